#include "ui/tab_strip.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QRegion>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

// What the strip does follows QTabBar step by step (its layout, the scroll
// offset that keeps the current tab in sight, the scroll buttons, wheel and
// keys), with the tabs' positions taken from the vector of right edges.

namespace {

QToolButton *NewScrollButton(QTabBar *surface, const char *name, const char *accessibleName)
{
    auto *button = new QToolButton(surface);
    button->setObjectName(QLatin1String(name));
    button->setAutoRepeat(true);
#if QT_CONFIG(accessibility)
    button->setAccessibleName(QCoreApplication::translate("QTabBar", accessibleName));
#else
    Q_UNUSED(accessibleName);
#endif
    button->hide();
    return button;
}

} // namespace

TTabStrip::TTabStrip(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);

    FSurface = new QTabBar(this);
    FSurface->setObjectName(QStringLiteral("TabStripSurface"));
    FSurface->setFocusPolicy(Qt::NoFocus);
    FSurface->setDocumentMode(true);
    FSurface->setDrawBase(false);
    FSurface->setExpanding(false);
    FSurface->setUsesScrollButtons(true);
    FSurface->setElideMode(Qt::ElideNone);
    FSurface->setGeometry(rect());
    FSurface->installEventFilter(this);

    // Styles look up the caption's place by the tab bar and the tab's index:
    // each tab is drawn as the one tab of a hidden bar. That bar runs right
    // to left, so that a width for it puts its tab where the tab drawn lies,
    // also partly left of the strip.
    FStandIn = new QTabBar(FSurface);
    FStandIn->setObjectName(QStringLiteral("TabStripStandIn"));
    FStandIn->hide();
    FStandIn->setLayoutDirection(Qt::RightToLeft);
    FStandIn->setDocumentMode(true);
    FStandIn->setDrawBase(false);
    FStandIn->setExpanding(false);
    FStandIn->setUsesScrollButtons(false);
    FStandIn->setElideMode(Qt::ElideNone);
    FStandIn->addTab(QString());

    FLeftButton = NewScrollButton(FSurface, "ScrollLeftButton", "Scroll Left");
    FRightButton = NewScrollButton(FSurface, "ScrollRightButton", "Scroll Right");
    connect(FLeftButton, &QToolButton::clicked, this, [this] { ScrollTabs(true); });
    connect(FRightButton, &QToolButton::clicked, this, [this] { ScrollTabs(false); });
}

void TTabStrip::SetScrollArrowsTakeFocus(bool takeFocus)
{
    // These and the tab bars' own, which QTabBar makes focusable.
    for (QToolButton *button : FSurface->findChildren<QToolButton *>())
        button->setFocusPolicy(takeFocus ? Qt::TabFocus : Qt::NoFocus);
}

// --- tabs -------------------------------------------------------------------

void TTabStrip::AppendTab(const QString &text)
{
    // Measured with the theme's rules in force.
    FSurface->ensurePolished();
    const int left = Extent();
    FTexts.push_back(text);
    FRightEdges.push_back(left + MeasureTab(text));
    if (count() == 1)
        setCurrentIndex(0);
    Refresh();
}

void TTabStrip::RemoveAllTabs()
{
    if (FTexts.empty())
        return;
    const bool hadCurrent = FCurrent >= 0;
    FTexts.clear();
    FRightEdges.clear();
    FTabHeight = 0;
    FCurrent = -1;
    FPressed = -1;
    FScrollOffset = 0;
    FHoverRect = QRect();
    if (hadCurrent)
        emit currentChanged(-1);
    Refresh();
}

void TTabStrip::removeTab(int index)
{
    if (index < 0 || index >= count())
        return;
    const int width = FRightEdges[size_t(index)] - TabLeft(index);
    FTexts.erase(FTexts.begin() + index);
    FRightEdges.erase(FRightEdges.begin() + index);
    for (size_t i = size_t(index); i < FRightEdges.size(); ++i)
        FRightEdges[i] -= width;
    if (FPressed == index)
        FPressed = -1;
    else if (FPressed > index)
        --FPressed;

    if (index == FCurrent) {
        // The tab right of it becomes current, the last when there is none.
        FCurrent = -1;
        if (count() > 0)
            setCurrentIndex(std::min(index, count() - 1));
        else
            emit currentChanged(-1);
    } else if (index < FCurrent) {
        setCurrentIndex(FCurrent - 1);
    }
    Refresh();
    if (FHoverRect.isValid()) {
        FSurface->update(FHoverRect);
        FHoverRect = QRect();
    }
}

QString TTabStrip::tabText(int index) const
{
    return index >= 0 && index < count() ? FTexts[size_t(index)] : QString();
}

QRect TTabStrip::tabRect(int index) const
{
    if (index < 0 || index >= count())
        return QRect();
    const int left = TabLeft(index);
    return QRect(left - FScrollOffset, 0, FRightEdges[size_t(index)] - left, FTabHeight);
}

int TTabStrip::tabAt(const QPoint &position) const
{
    if (tabRect(FCurrent).contains(position))
        return FCurrent;
    if (position.y() < 0 || position.y() >= FTabHeight)
        return -1;
    const int x = position.x() + FScrollOffset;
    const int index = FirstTabEndingAt(x);
    return index < count() && TabLeft(index) <= x ? index : -1;
}

void TTabStrip::setCurrentIndex(int index)
{
    if (index == FCurrent || index < 0 || index >= count())
        return;
    const int previous = FCurrent;
    const int oldOffset = FScrollOffset;
    FCurrent = index;
    if (!isVisible())
        FLayoutDirty = true;
    else
        MakeVisible(index);
    // Unscrolled, only the two tabs change, and their neighbours. One
    // rectangle over both: the painter's antialiasing and gradients come out
    // the same under a rectangle's clip as in a whole paint, not under a
    // region of several.
    if (previous >= 0 && previous < count() && FScrollOffset == oldOffset && !FLayoutDirty) {
        FSurface->update(TabArea(previous) | TabArea(index));
    } else {
        FSurface->update();
    }
    emit currentChanged(index);
}

int TTabStrip::FirstTabStartingAt(int x) const
{
    if (x <= 0)
        return 0;
    // Tab i starts where tab i - 1 ends.
    return int(std::lower_bound(FRightEdges.begin(), FRightEdges.end(), x) - FRightEdges.begin()) + 1;
}

int TTabStrip::FirstTabEndingAt(int x) const
{
    return int(std::upper_bound(FRightEdges.begin(), FRightEdges.end(), x) - FRightEdges.begin());
}

// --- measuring --------------------------------------------------------------

int TTabStrip::MeasureTab(const QString &text)
{
    // QTabBar::tabSizeHint of a caption without icon or buttons; the style's
    // part depends only on the width of the contents here.
    const QFontMetrics metrics = FSurface->fontMetrics();
    const int textWidth = TextWidth(metrics, text);
    auto known = FSizeOfContents.find(textWidth);
    if (known == FSizeOfContents.end()) {
        QStyleOptionTab option;
        option.initFrom(FSurface);
        option.shape = QTabBar::RoundedNorth;
        option.documentMode = true;
        option.position = QStyleOptionTab::Middle;
        option.text = text;
        QStyle *style = FSurface->style();
        const int hframe = style->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, FSurface);
        const int vframe = style->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, FSurface);
        const QSize contents(textWidth + hframe, metrics.height() + vframe);
        known = FSizeOfContents.emplace(textWidth, style->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, FSurface)).first;
    }
    FTabHeight = std::max(FTabHeight, known->second.height());
    return known->second.width();
}

namespace {

// The characters of dates and times in the locales' formats ("13.06.2016
// 07:00:00", "6/13/2016 7:00:00 AM"), digits first.
constexpr char16_t kCaptionCharacters[] = u"0123456789 .:,/-'APM";
constexpr int kDigits = 10;
// Captions measured each before the digits' classes are learnt: a few
// events' captions are measured quicker than the classes are learnt.
constexpr int kCaptionsBeforeClasses = 64;

bool CaptionCharacter(char16_t c)
{
    static const std::array<bool, 128> table = [] {
        std::array<bool, 128> known{};
        for (const char16_t k : kCaptionCharacters)
            known[k] = k != 0;
        return known;
    }();
    return c < table.size() && table[c];
}

} // namespace

int TTabStrip::TextWidth(const QFontMetrics &metrics, const QString &text)
{
    // Shaping each of thousands of captions is most of a start, while the
    // captions of a format differ in their digits. A text's shaped width
    // is made of its characters' advances, the kerning of each pair of
    // neighbours and the bearings at its ends: digits that measure alike
    // alone and next to each character of a caption (on either side) give
    // the same width wherever one stands for the other. Captions written
    // with their digits' classes share the width measured once.
    if (!FDigitClassesKnown && ++FCaptionsMeasured >= kCaptionsBeforeClasses)
        LearnDigitClasses(metrics);
    if (!FDigitClassesKnown)
        return metrics.size(Qt::TextShowMnemonic, text).width();
    FShape.resize(text.size());
    QChar *shape = FShape.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!CaptionCharacter(c))
            return metrics.size(Qt::TextShowMnemonic, text).width();
        shape[i] = c >= u'0' && c <= u'9' ? QChar(FDigitClass[size_t(c - u'0')]) : QChar(c);
    }
    auto known = FWidthOfShape.constFind(FShape);
    if (known == FWidthOfShape.constEnd())
        known = FWidthOfShape.insert(FShape, metrics.size(Qt::TextShowMnemonic, text).width());
    return known.value();
}

void TTabStrip::LearnDigitClasses(const QFontMetrics &metrics)
{
    // Each text measured as a caption is, with its fraction.
    const QFontMetricsF exact(metrics);
    QHash<QString, qreal> widths;
    const auto width = [&](std::initializer_list<char16_t> characters) {
        const QString text(reinterpret_cast<const QChar *>(characters.begin()), qsizetype(characters.size()));
        auto found = widths.constFind(text);
        if (found == widths.constEnd())
            found = widths.insert(text, exact.size(Qt::TextShowMnemonic, text).width());
        return found.value();
    };
    const auto alike = [&](char16_t a, char16_t b) {
        if (width({a}) != width({b}))
            return false;
        for (const char16_t x : kCaptionCharacters) {
            if (x != 0 && (width({a, x}) != width({b, x}) || width({x, a}) != width({x, b})))
                return false;
        }
        return true;
    };
    for (int d = 0; d < kDigits; ++d) {
        const char16_t digit = kCaptionCharacters[d];
        FDigitClass[size_t(d)] = digit;
        for (int r = 0; r < d; ++r) {
            const char16_t first = kCaptionCharacters[r];
            if (FDigitClass[size_t(r)] == first && alike(first, digit)) {
                FDigitClass[size_t(d)] = first;
                break;
            }
        }
    }
    FDigitClassesKnown = true;
}

void TTabStrip::MeasureAll()
{
    FSizeOfContents.clear();
    FWidthOfShape.clear();
    FCaptionsMeasured = 0;
    FDigitClassesKnown = false;
    FTabHeight = 0;
    int left = 0;
    for (size_t i = 0; i < FTexts.size(); ++i) {
        left += MeasureTab(FTexts[i]);
        FRightEdges[i] = left;
    }
}

// --- layout and scrolling ---------------------------------------------------

void TTabStrip::Refresh()
{
    if (!isVisible()) {
        FLayoutDirty = true;
        return;
    }
    Relayout();
    MakeVisible(FCurrent);
    FSurface->update();
    updateGeometry();
}

void TTabStrip::Relayout()
{
    FLayoutDirty = false;
    if (count() > 0 && Extent() > width()) {
        const QRect scrollRect = ScrollRect(0);
        QStyleOption option;
        option.initFrom(FSurface);
        option.rect = rect();
        QStyle *style = FSurface->style();
        QRect leftRect = style->subElementRect(QStyle::SE_TabBarScrollLeftButton, &option, FSurface);
        QRect rightRect = style->subElementRect(QStyle::SE_TabBarScrollRightButton, &option, FSurface);
        const int buttonWidth = style->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, &option, FSurface);
        // Space the style gives a button beyond that width is a margin
        // towards the tabs.
        leftRect.setWidth(buttonWidth);
        rightRect.setX(rightRect.right() + 1 - buttonWidth);
        rightRect.setWidth(buttonWidth);
        FLeftButton->setArrowType(Qt::LeftArrow);
        FRightButton->setArrowType(Qt::RightArrow);

        // Laid out anew, the strip starts scrolled to its start.
        FScrollOffset = -scrollRect.left();
        FLeftButton->setGeometry(leftRect);
        FLeftButton->setEnabled(false);
        FLeftButton->show();
        FRightButton->setGeometry(rightRect);
        FRightButton->setEnabled(Extent() + scrollRect.left() > scrollRect.x() + scrollRect.width());
        FRightButton->show();
    } else {
        FScrollOffset = 0;
        FLeftButton->hide();
        FRightButton->hide();
    }
}

QRect TTabStrip::ScrollRect(int index) const
{
    // The free space between the scroll buttons and the tear indicators; the
    // tear next to the tab `index` is left out.
    if (FLeftButton->isHidden())
        return rect();

    QStyleOptionTab option;
    InitTabOption(&option, FCurrent);
    option.rect = rect();
    QStyle *style = FSurface->style();
    const QRect leftButton = style->subElementRect(QStyle::SE_TabBarScrollLeftButton, &option, FSurface);
    const QRect rightButton = style->subElementRect(QStyle::SE_TabBarScrollRightButton, &option, FSurface);
    const QRect tearLeft = style->subElementRect(QStyle::SE_TabBarTearIndicatorLeft, &option, FSurface);
    const QRect tearRight = style->subElementRect(QStyle::SE_TabBarTearIndicatorRight, &option, FSurface);

    int leftEdge;
    int rightEdge;
    const bool leftButtonOnLeft = leftButton.x() < width() / 2;
    const bool rightButtonOnLeft = rightButton.x() < width() / 2;
    if (leftButtonOnLeft && rightButtonOnLeft) {
        leftEdge = leftButton.united(rightButton).right();
        rightEdge = width();
    } else if (!leftButtonOnLeft && !rightButtonOnLeft) {
        leftEdge = 0;
        rightEdge = leftButton.united(rightButton).left();
    } else {
        leftEdge = leftButton.right();
        rightEdge = rightButton.left();
    }
    // A tear shows where tabs are cut off: the strip is scrolled off its
    // start, or its end lies further right.
    const bool tearLeftVisible = index != 0 && leftEdge != -FScrollOffset;
    const bool tearRightVisible = index != count() - 1 && rightEdge != Extent() - FScrollOffset;
    if (tearLeftVisible && !tearLeft.isNull())
        leftEdge = tearLeft.right() + 1;
    if (tearRightVisible && !tearRight.isNull())
        rightEdge = tearRight.left();
    return QRect(leftEdge, 0, rightEdge - leftEdge, height());
}

void TTabStrip::MakeVisible(int index)
{
    // Without scroll buttons all tabs fit, from the start.
    if (index < 0 || index >= count() || FLeftButton->isHidden())
        return;
    const int oldOffset = FScrollOffset;
    const int tabStart = TabLeft(index);
    const int tabEnd = TabEnd(index);
    const int lastTabEnd = TabEnd(count() - 1);
    const QRect scrollRect = ScrollRect(index);
    const QRect entireScrollRect = ScrollRect(0);
    const int scrolledStart = std::max(1, scrollRect.left() + FScrollOffset);
    const int scrolledEnd = std::min(lastTabEnd - 1, scrollRect.right() + FScrollOffset);

    if (width() >= lastTabEnd)
        FScrollOffset = 0; // all tabs fit
    else if (tabStart < scrolledStart)
        FScrollOffset = tabStart - scrollRect.left();
    else if (tabEnd > scrolledEnd)
        FScrollOffset = std::max(0, tabEnd - scrollRect.right());
    else if (FScrollOffset + entireScrollRect.width() > lastTabEnd + 1)
        // No free space right of the last tab.
        FScrollOffset = std::max(0, lastTabEnd - entireScrollRect.width() + 1);

    FLeftButton->setEnabled(FScrollOffset > -scrollRect.left());
    FRightButton->setEnabled(FScrollOffset < lastTabEnd - scrollRect.right());
    if (oldOffset != FScrollOffset)
        FSurface->update();
}

void TTabStrip::ScrollTabs(bool left)
{
    // One tab further: the one cut by the edge scrolled towards.
    const QRect scrollRect = ScrollRect(-1).translated(FScrollOffset, 0);
    if (left) {
        const int index = FirstTabStartingAt(scrollRect.left()) - 1;
        if (index >= 0)
            MakeVisible(index);
        return;
    }
    int index = FirstTabEndingAt(scrollRect.right() + 1);
    if (index < count() && TabLeft(index) <= scrollRect.left())
        ++index;
    if (index < count())
        MakeVisible(index);
}

void TTabStrip::StepCurrent(int offset)
{
    if (offset != 0 && FCurrent + offset >= 0 && FCurrent + offset < count())
        setCurrentIndex(FCurrent + offset);
}

QSize TTabStrip::sizeHint() const
{
    return count() == 0 ? QSize(0, 0) : QSize(Extent(), FTabHeight);
}

QSize TTabStrip::minimumSizeHint() const
{
    return QSize(FRightButton->sizeHint().width() * 2 + 75, sizeHint().height());
}

// --- events -----------------------------------------------------------------

bool TTabStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FSurface)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        Paint(static_cast<QPaintEvent *>(event)->rect());
        return true;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
        Hover(event);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // Ignored here, the event goes on to the strip.
        event->ignore();
        return true;
    case QEvent::FontChange:
    case QEvent::StyleChange:
        MeasureAll();
        Refresh();
        break;
    default:
        break;
    }
    return false;
}

void TTabStrip::changeEvent(QEvent *event)
{
    // Under a style sheet (the program's theme) Qt leaves a font to the
    // sheet and hands none from a widget to its children: the bars are
    // given the strip's font here, and the surface's font change measures
    // the tabs anew.
    if (event->type() == QEvent::FontChange) {
        FSurface->setFont(font());
        FStandIn->setFont(font());
    }
    QWidget::changeEvent(event);
}

void TTabStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FSurface->setGeometry(rect());
    if (FLayoutDirty)
        updateGeometry();
    // The scroll offset stays as far as the current tab stays in sight.
    Relayout();
    MakeVisible(FCurrent);
}

void TTabStrip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (FLayoutDirty)
        Refresh();
    if (FCurrent < 0)
        setCurrentIndex(0);
    else
        MakeVisible(FCurrent);
}

void TTabStrip::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    FSurface->update();
}

void TTabStrip::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    FSurface->update();
}

void TTabStrip::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        event->ignore();
        return;
    }
    StepCurrent(event->key() == Qt::Key_Left ? -1 : 1);
}

void TTabStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    FPressed = tabAt(event->position().toPoint());
    if (FPressed < 0)
        return;
    QStyleOptionTabBarBase option;
    option.initFrom(FSurface);
    option.documentMode = true;
    if (event->type() == FSurface->style()->styleHint(QStyle::SH_TabBar_SelectMouseType, &option, FSurface))
        setCurrentIndex(FPressed);
    FSurface->update(tabRect(FPressed));
}

void TTabStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int index = tabAt(event->position().toPoint()) == FPressed ? FPressed : -1;
    const int pressed = FPressed;
    FPressed = -1;
    QStyleOptionTabBarBase option;
    option.initFrom(FSurface);
    option.documentMode = true;
    if (FSurface->style()->styleHint(QStyle::SH_TabBar_SelectMouseType, &option, FSurface) == QEvent::MouseButtonRelease)
        setCurrentIndex(index);
    if (pressed >= 0)
        FSurface->update(tabRect(pressed));
}

#if QT_CONFIG(wheelevent)
void TTabStrip::wheelEvent(QWheelEvent *event)
{
    if (FSurface->style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, FSurface)) {
        const bool wheelVertical = qAbs(event->angleDelta().y()) > qAbs(event->angleDelta().x());
        if (event->device()->capabilities().testFlag(QInputDevice::Capability::PixelScroll)) {
            // Touch pads scroll the strip, sideways only.
            const int delta = wheelVertical ? 0 : event->pixelDelta().x();
            if (delta != 0 && count() > 0) {
                const int oldOffset = FScrollOffset;
                const QRect scrollRect = ScrollRect(count() - 1);
                int extent = scrollRect.right();
                if (!FLeftButton->isVisible())
                    extent += FLeftButton->width();
                if (!FRightButton->isVisible())
                    extent += FRightButton->width();
                const int maxOffset = std::max(TabEnd(count() - 1) - extent, 0);
                FScrollOffset = qBound(0, FScrollOffset - delta, maxOffset);
                FLeftButton->setEnabled(FScrollOffset > -scrollRect.left());
                FRightButton->setEnabled(FScrollOffset < maxOffset);
                if (oldOffset != FScrollOffset) {
                    event->accept();
                    FSurface->update();
                    return;
                }
            }
        } else {
            // A wheel's notch moves to the neighbouring tab.
            FAccumulatedAngleDelta += event->angleDelta();
            const int xSteps = FAccumulatedAngleDelta.x() / QWheelEvent::DefaultDeltasPerStep;
            const int ySteps = FAccumulatedAngleDelta.y() / QWheelEvent::DefaultDeltasPerStep;
            int offset = 0;
            if (xSteps > 0 || ySteps > 0) {
                offset = -1;
                FAccumulatedAngleDelta = QPoint();
            } else if (xSteps < 0 || ySteps < 0) {
                offset = 1;
                FAccumulatedAngleDelta = QPoint();
            }
            const int oldCurrent = FCurrent;
            StepCurrent(offset);
            if (oldCurrent != FCurrent) {
                event->accept();
                return;
            }
        }
        QWidget::wheelEvent(event);
    }
    event->ignore();
}
#endif

void TTabStrip::Hover(QEvent *event)
{
    if (event->type() == QEvent::HoverLeave) {
        if (FHoverRect.isValid())
            FSurface->update(FHoverRect);
        FHoverRect = QRect();
        FAccumulatedAngleDelta = QPoint();
        return;
    }
    const QPoint position = static_cast<QHoverEvent *>(event)->position().toPoint();
    if (FHoverRect.contains(position))
        return;
    if (FHoverRect.isValid())
        FSurface->update(FHoverRect);
    FHoverRect = QRect();
    const int index = tabAt(position);
    if (index >= 0) {
        FHoverRect = tabRect(index);
        FSurface->update(FHoverRect);
    }
}

// --- painting ---------------------------------------------------------------

void TTabStrip::InitTabOption(QStyleOptionTab *option, int index) const
{
    if (index < 0 || index >= count())
        return;
    option->initFrom(FSurface);
    option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option->rect = tabRect(index);
    option->row = 0;
    if (index == FPressed)
        option->state |= QStyle::State_Sunken;
    if (index == FCurrent) {
        option->state |= QStyle::State_Selected;
        if (hasFocus())
            option->state |= QStyle::State_HasFocus;
    }
    if (isActiveWindow())
        option->state |= QStyle::State_Active;
    if (option->rect == FHoverRect)
        option->state |= QStyle::State_MouseOver;
    option->shape = QTabBar::RoundedNorth;
    // Never elided.
    option->text = FTexts[size_t(index)];
    option->iconSize = FSurface->iconSize();
    option->documentMode = true;
    if (index > 0 && index - 1 == FCurrent)
        option->selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else if (index + 1 < count() && index + 1 == FCurrent)
        option->selectedPosition = QStyleOptionTab::NextIsSelected;
    else
        option->selectedPosition = QStyleOptionTab::NotAdjacent;
    const bool first = index == 0;
    const bool last = index == count() - 1;
    option->position = first ? (last ? QStyleOptionTab::OnlyOneTab : QStyleOptionTab::Beginning)
                             : (last ? QStyleOptionTab::End : QStyleOptionTab::Middle);
    // No tabIndex: styles would ask the surface, which has no tabs, for it.
}

QRect TTabStrip::TabArea(int index) const
{
    QRect area = tabRect(index);
    for (const int neighbour : {index - 1, index + 1}) {
        if (neighbour >= 0 && neighbour < count())
            area |= tabRect(neighbour);
    }
    // Far more than any style draws beyond a tab.
    return area.adjusted(-FTabHeight, 0, FTabHeight, 0);
}

void TTabStrip::Paint(const QRect &exposed)
{
    QPainter painter(FSurface);
    if (count() == 0)
        return;
    QStyle *style = FSurface->style();
    const QRect scrollRect = ScrollRect(-1);

    // The buttons may not cover their area: keep tabs out of it.
    if (FLeftButton->isVisible() || FRightButton->isVisible()) {
        QStyleOption option;
        option.initFrom(FSurface);
        QRegion buttons;
        if (FLeftButton->isVisible())
            buttons |= style->subElementRect(QStyle::SE_TabBarScrollLeftButton, &option, FSurface);
        if (FRightButton->isVisible())
            buttons |= style->subElementRect(QStyle::SE_TabBarScrollRightButton, &option, FSurface);
        if (!buttons.isEmpty())
            painter.setClipRegion(QRegion(rect()) - buttons);
    }

    const auto paintTab = [&](int index) {
        QStyleOptionTab option;
        InitTabOption(&option, index);
        // The stand-in's one tab takes this tab's caption, so its size, and
        // its place.
        if (FStandIn->tabText(0) != option.text)
            FStandIn->setTabText(0, option.text);
        FStandIn->resize(option.rect.right() + 1, option.rect.height());
        option.tabIndex = 0;
        style->drawControl(QStyle::CE_TabBarTab, &option, &painter, FStandIn);
    };
    // The tabs in sight, the selected one last, on top of its neighbours;
    // a tab far from the exposed part leaves its pixels as they are.
    const auto reaches = [&](int index) {
        return tabRect(index).adjusted(-FTabHeight, 0, FTabHeight, 0).intersects(exposed);
    };
    const int first = FirstTabEndingAt(FScrollOffset);
    int last = first;
    for (; last < count() && TabLeft(last) - FScrollOffset <= width(); ++last) {
        if (last != FCurrent && reaches(last))
            paintTab(last);
    }
    if (FCurrent >= first && FCurrent < last && reaches(FCurrent))
        paintTab(FCurrent);

    // Tear indicators where tabs are cut by the edges of the free space.
    const int scrolledLeft = scrollRect.left() + FScrollOffset;
    const int scrolledRight = scrollRect.right() + FScrollOffset;
    const int cutLeft = FirstTabStartingAt(scrolledLeft) - 1;
    const int lastTab = count() - 1;
    const int cutRight = TabLeft(lastTab) >= scrolledLeft && TabEnd(lastTab) > scrolledRight ? lastTab : -1;
    const auto paintTear = [&](int index, QStyle::SubElement element, QStyle::PrimitiveElement primitive) {
        QStyleOptionTab option;
        InitTabOption(&option, index);
        option.rect = rect();
        option.rect = style->subElementRect(element, &option, FSurface);
        style->drawPrimitive(primitive, &option, &painter, FSurface);
    };
    if (FLeftButton->isVisible() && cutLeft >= 0)
        paintTear(cutLeft, QStyle::SE_TabBarTearIndicatorLeft, QStyle::PE_IndicatorTabTearLeft);
    if (FRightButton->isVisible() && cutRight >= 0)
        paintTear(cutRight, QStyle::SE_TabBarTearIndicatorRight, QStyle::PE_IndicatorTabTearRight);
}
