/*
 * Keeps the measured size of each tab in FSizes and paints just the tabs in view, so that a strip
 * with very many tabs stays quick. An invalid QSize marks a tab still to be measured, which
 * tabSizeHint does on demand. AppendTab and RemoveAllTabs adjust the cache themselves and set
 * FKeepSizes meanwhile; a tab inserted or removed in another way makes tabInserted or tabRemoved
 * drop all sizes.
 */
#include "app/tab_strip.h"

#include <QEvent>
#include <QRegion>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>

TTabStrip::TTabStrip(QWidget *parent) : QTabBar(parent)
{
    setDocumentMode(true);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
}

void TTabStrip::AppendTab(const QString &text)
{
    // The last tab becomes a middle one: measure it again.
    Forget(count() - 1);
    // The entry goes in before addTab, so that a layout during the insertion finds one entry per
    // tab, as tabSizeHint demands.
    FSizes.push_back(QSize());
    FKeepSizes = true;
    addTab(text);
    FKeepSizes = false;
}

void TTabStrip::RemoveAllTabs()
{
    // Removes from the end, so the other indexes hold. With three tabs the cache is cut to two
    // entries and entry 1 is forgotten, as its tab becomes the last one; then tab 2 goes.
    while (count() > 0) {
        FSizes.resize(size_t(count() - 1));
        Forget(count() - 2);
        FKeepSizes = true;
        removeTab(count() - 1);
        FKeepSizes = false;
    }
    FSizes.clear();
}

QSize TTabStrip::tabSizeHint(int index) const
{
    // While cache and strip differ in length an entry could belong to another tab, so QTabBar
    // measures without the cache.
    if (FSizes.size() != size_t(count()) || index < 0 || index >= count())
        return QTabBar::tabSizeHint(index);
    QSize &size = FSizes[size_t(index)];
    if (!size.isValid())
        size = QTabBar::tabSizeHint(index);
    return size;
}

QSize TTabStrip::minimumTabSizeHint(int index) const
{
    // Captions are never elided: the smallest size is the size. QTabBar
    // measures it anew for every tab on every layout, and it lays out all
    // tabs for every tab added.
    if (elideMode() == Qt::ElideNone)
        return tabSizeHint(index);
    return QTabBar::minimumTabSizeHint(index);
}

void TTabStrip::Forget(int index)
{
    // An index outside the cache is ignored: callers pass -1 when no neighbour is left.
    if (index >= 0 && size_t(index) < FSizes.size())
        FSizes[size_t(index)] = QSize();
}

void TTabStrip::tabInserted(int index)
{
    // An insertion elsewhere shifts the indexes behind it, so no stored size can be kept.
    if (!FKeepSizes)
        FSizes.assign(size_t(count()), QSize());
    QTabBar::tabInserted(index);
}

void TTabStrip::tabRemoved(int index)
{
    if (!FKeepSizes)
        FSizes.assign(size_t(count()), QSize());
    QTabBar::tabRemoved(index);
}

void TTabStrip::changeEvent(QEvent *event)
{
    // Dropped before QTabBar handles the event, whose new layout would otherwise use sizes of the
    // old font or style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FSizes.assign(FSizes.size(), QSize());
    QTabBar::changeEvent(event);
}

// Binary search for the first tab whose chosen edge is at x or right of it, count() when there is
// none. It needs tab edges that rise with the index. With right edges 49, 99 and 149, x = 60 gives
// tab 1.
int TTabStrip::FirstTabFrom(int x, bool byRightEdge) const
{
    int lo = 0;
    int hi = count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const QRect r = tabRect(mid);
        if ((byRightEdge ? r.right() : r.left()) < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void TTabStrip::paintEvent(QPaintEvent *event)
{
    // Only the one-row, left-to-right strip is painted here (its tabs are
    // never hidden, so they lie side by side in order); anything else as
    // QTabBar paints it.
    const bool horizontal = shape() == QTabBar::RoundedNorth || shape() == QTabBar::TriangularNorth ||
                            shape() == QTabBar::RoundedSouth || shape() == QTabBar::TriangularSouth;
    if (!horizontal || isRightToLeft() || drawBase() || count() == 0) {
        QTabBar::paintEvent(event);
        return;
    }

    QStylePainter painter(this);
    // QTabBar's own scroll buttons, found by their object names; if either is missing, the strip
    // is painted as one that doesn't scroll.
    const auto *left = findChild<QToolButton *>(QStringLiteral("ScrollLeftButton"), Qt::FindDirectChildrenOnly);
    const auto *right = findChild<QToolButton *>(QStringLiteral("ScrollRightButton"), Qt::FindDirectChildrenOnly);
    const bool scrolling = left && right && (left->isVisible() || right->isVisible());

    // The free space between the scroll buttons and the tear indicators.
    int scrollLeft = 0;
    int scrollRight = width() - 1;
    if (scrolling) {
        QStyleOptionTab option;
        initStyleOption(&option, currentIndex());
        option.rect = rect();
        const QRect leftButton = style()->subElementRect(QStyle::SE_TabBarScrollLeftButton, &option, this);
        const QRect rightButton = style()->subElementRect(QStyle::SE_TabBarScrollRightButton, &option, this);
        const QRect tearLeft = style()->subElementRect(QStyle::SE_TabBarTearIndicatorLeft, &option, this);
        const QRect tearRight = style()->subElementRect(QStyle::SE_TabBarTearIndicatorRight, &option, this);
        // Counts as a left button only when it lies wholly in the left half. In a strip 400 wide
        // with buttons at 360 to 379 and 380 to 399, scrollLeft stays 0 and scrollRight becomes
        // 360.
        scrollLeft = leftButton.left() < rightButton.left() && leftButton.right() < width() / 2 ? leftButton.right() : 0;
        scrollRight = qMin(leftButton.left(), rightButton.left());
        if (tearLeft.isValid() && tabRect(0).left() < scrollLeft)
            scrollLeft = qMax(scrollLeft, tearLeft.right());
        if (tearRight.isValid() && tabRect(count() - 1).right() > scrollRight)
            scrollRight = qMin(scrollRight, tearRight.left());

        // The scroll buttons may not cover their area: keep tabs out of it.
        QRegion buttons;
        QStyleOption plain;
        plain.initFrom(this);
        if (left->isVisible())
            buttons |= style()->subElementRect(QStyle::SE_TabBarScrollLeftButton, &plain, this);
        if (right->isVisible())
            buttons |= style()->subElementRect(QStyle::SE_TabBarScrollRightButton, &plain, this);
        if (!buttons.isEmpty())
            painter.setClipRegion(QRegion(rect()) - buttons);
    }

    // Tabs scrolled out on the left end before 0 and are skipped without being visited.
    const int first = FirstTabFrom(0, true);
    const int selected = currentIndex();
    int last = first;
    const auto paintTab = [&](int index) {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        if (!(option.state & QStyle::State_Enabled))
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        painter.drawControl(QStyle::CE_TabBarTab, option);
    };
    // Stops at the first tab beyond the right edge; last then is one after the final tab in view,
    // which bounds the check for the selected one.
    for (; last < count() && tabRect(last).left() <= width(); ++last) {
        if (last != selected)
            paintTab(last);
    }
    // The selected tab last, on top of its neighbours.
    if (selected >= first && selected < last)
        paintTab(selected);

    // Tear indicators where tabs are cut by the edges of the free space.
    if (scrolling && left->isVisible()) {
        // The tab before the first one starting at or after scrollLeft is the one cut: with left
        // edges -30 and 40 and scrollLeft 0, that is tab 0.
        const int cutLeft = FirstTabFrom(scrollLeft, false) - 1;
        if (cutLeft >= 0) {
            QStyleOptionTab option;
            initStyleOption(&option, cutLeft);
            // The style places the indicator within the whole strip, so the option carries that
            // rectangle for the query and then the indicator's own for drawing.
            option.rect = rect();
            option.rect = style()->subElementRect(QStyle::SE_TabBarTearIndicatorLeft, &option, this);
            painter.drawPrimitive(QStyle::PE_IndicatorTabTearLeft, option);
        }
    }
    if (scrolling && right->isVisible()) {
        const QRect lastRect = tabRect(count() - 1);
        if (lastRect.left() >= scrollLeft && lastRect.right() > scrollRight) {
            QStyleOptionTab option;
            initStyleOption(&option, count() - 1);
            option.rect = rect();
            option.rect = style()->subElementRect(QStyle::SE_TabBarTearIndicatorRight, &option, this);
            painter.drawPrimitive(QStyle::PE_IndicatorTabTearRight, option);
        }
    }
}
