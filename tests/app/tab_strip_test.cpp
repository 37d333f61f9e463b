// The event tab strip next to a plain QTabBar with the same settings and
// captions, in the program's theme: whatever is done to both (scrolling to a
// tab, the scroll buttons, clicks, keys, the wheel, hovering, resizing),
// both must show the same pixels, put the tabs at the same places and make
// the same tab current.

#include "ui/tab_strip.h"

#include <QBackingStore>
#include <QCursor>
#include <QFontInfo>
#include <QHoverEvent>
#include <QImage>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <array>
#include <gtest/gtest.h>

namespace {

// Each bar is a window of its own; the theme draws the scroll buttons of the
// active window brighter, so each is grabbed while it is the active one.
QImage Grab(QWidget &bar)
{
    bar.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&bar));
    return bar.grab().toImage();
}

// Equal images, else where they differ.
::testing::AssertionResult SameImage(const QImage &strip, const QImage &plain)
{
    if (strip.size() != plain.size())
        return ::testing::AssertionFailure() << "sizes differ";
    const QImage a = strip.convertToFormat(QImage::Format_ARGB32);
    const QImage b = plain.convertToFormat(QImage::Format_ARGB32);
    QRect differing;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                differing |= QRect(x, y, 1, 1);
                ++count;
            }
        }
    }
    if (count > 0)
        return ::testing::AssertionFailure() << count << " pixels differ in (" << differing.x() << "," << differing.y() << " "
                                             << differing.width() << "x" << differing.height() << ")";
    return ::testing::AssertionSuccess();
}

QString Caption(int i)
{
    // Captions of two widths, as at midnight (date only) and otherwise.
    return QStringLiteral("%1.06.2016").arg(1 + i % 28, 2, 10, QLatin1Char('0')) +
           (i % 5 == 0 ? QString() : QStringLiteral(" 09:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')));
}

QToolButton *Button(QWidget &bar, bool left)
{
    // The scroll buttons of a QTabBar; the strip's surface is a QTabBar
    // whose own come first.
    const QString name = left ? QStringLiteral("ScrollLeftButton") : QStringLiteral("ScrollRightButton");
    const QList<QToolButton *> buttons = bar.findChildren<QToolButton *>(name);
    return buttons.isEmpty() ? nullptr : buttons.last();
}

class TabStrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FPlain.setDocumentMode(true);
        FPlain.setDrawBase(false);
        FPlain.setExpanding(false);
        FPlain.setUsesScrollButtons(true);
        FPlain.setElideMode(Qt::ElideNone);
        for (int i = 0; i < 400; ++i) {
            FStrip.AppendTab(Caption(i));
            FPlain.addTab(Caption(i));
        }
        // Nothing hovered unless a test hovers it.
        QCursor::setPos(QPoint(3000, 3000));
        for (QWidget *bar : Bars()) {
            // Without the focus mark, which only one of them could carry.
            bar->setFocusPolicy(Qt::NoFocus);
            bar->setGeometry(10, 10, 861, 24);
            bar->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
        }
    }

    std::array<QWidget *, 2> Bars() { return {&FStrip, &FPlain}; }

    // Both show the same, scrolled alike, with the same tab current.
    void ExpectSame(const std::string &step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(FStrip.currentIndex(), FPlain.currentIndex());
        EXPECT_EQ(FStrip.tabRect(0), FPlain.tabRect(0));
        // A scroll button disabled or hidden hands the focus on alike.
        const auto focused = [](QWidget &bar) { return bar.focusWidget() ? bar.focusWidget()->objectName() : QString(); };
        EXPECT_EQ(focused(FStrip), focused(FPlain));
        for (const bool left : {true, false}) {
            QToolButton *strip = Button(FStrip, left);
            QToolButton *plain = Button(FPlain, left);
            ASSERT_EQ(strip != nullptr, plain != nullptr);
            if (strip == nullptr)
                continue;
            EXPECT_EQ(strip->isVisible(), plain->isVisible()) << (left ? "left" : "right");
            if (!plain->isVisible())
                continue;
            EXPECT_EQ(strip->isEnabled(), plain->isEnabled()) << (left ? "left" : "right");
            EXPECT_EQ(strip->geometry(), plain->geometry()) << (left ? "left" : "right");
        }
        EXPECT_TRUE(SameImage(Grab(FStrip), Grab(FPlain)));
    }

    TTabStrip FStrip;
    QTabBar FPlain;
};

} // namespace

TEST_F(TabStrip, PaintsWhatQTabBarPaintsAtEveryScrollPosition)
{
    for (int i = 0; i < FStrip.count(); ++i)
        ASSERT_EQ(FStrip.tabRect(i), FPlain.tabRect(i)) << i;
    EXPECT_EQ(FStrip.sizeHint(), FPlain.sizeHint());
    EXPECT_EQ(FStrip.minimumSizeHint(), FPlain.minimumSizeHint());
    for (const int index : {0, 1, 7, 200, 398, 399, 3, 0}) {
        FStrip.setCurrentIndex(index);
        FPlain.setCurrentIndex(index);
        ExpectSame("current " + std::to_string(index));
    }
    // Fewer tabs than fit: no scrolling at all; the tab right of a removed
    // current one becomes current.
    QSignalSpy stripChanges(&FStrip, &TTabStrip::currentChanged);
    QSignalSpy plainChanges(&FPlain, &QTabBar::currentChanged);
    for (const int index : {5, 0, 2}) {
        FStrip.removeTab(index);
        FPlain.removeTab(index);
    }
    while (FStrip.count() > 3)
        FStrip.removeTab(FStrip.count() - 1);
    while (FPlain.count() > 3)
        FPlain.removeTab(FPlain.count() - 1);
    EXPECT_EQ(stripChanges, plainChanges);
    ExpectSame("three tabs");
    FStrip.setCurrentIndex(1);
    FPlain.setCurrentIndex(1);
    ExpectSame("three tabs, the middle one current");
    for (int i = 0; i < FStrip.count(); ++i)
        EXPECT_EQ(FStrip.tabText(i), FPlain.tabText(i));
}

TEST_F(TabStrip, ScrollButtonsAndResizingScrollAsInQTabBar)
{
    const auto click = [this](bool left, int times) {
        for (int i = 0; i < times; ++i) {
            Button(FStrip, left)->click();
            Button(FPlain, left)->click();
        }
        ExpectSame(std::string(left ? "left " : "right ") + std::to_string(times));
    };
    click(false, 1);
    click(false, 4);
    click(true, 2);
    click(true, 5);
    FStrip.setCurrentIndex(399);
    FPlain.setCurrentIndex(399);
    click(true, 3);
    click(false, 5);
    FStrip.setCurrentIndex(200);
    FPlain.setCurrentIndex(200);
    click(true, 1);
    for (const int width : {1200, 600, 861, 90, 50000, 861}) {
        for (QWidget *bar : Bars())
            bar->resize(width, 24);
        QCoreApplication::processEvents();
        ExpectSame("width " + std::to_string(width));
    }
    FStrip.setCurrentIndex(399);
    FPlain.setCurrentIndex(399);
    for (QWidget *bar : Bars())
        bar->resize(1300, 24);
    ExpectSame("last tab, wider");
    for (int i = 400; i < 403; ++i) {
        FStrip.AppendTab(Caption(i));
        FPlain.addTab(Caption(i));
    }
    ExpectSame("tabs added while shown");
}

TEST_F(TabStrip, TouchpadScrollsAsInQTabBar)
{
    QPointingDevice touchpad(QStringLiteral("touchpad"), 4711, QInputDevice::DeviceType::TouchPad,
                             QPointingDevice::PointerType::Finger,
                             QInputDevice::Capability::Position | QInputDevice::Capability::Scroll |
                                 QInputDevice::Capability::PixelScroll,
                             1, 0);
    // Sideways only; beyond either end it stops there.
    for (const QPoint delta : {QPoint(-300, 0), QPoint(-45, 0), QPoint(200, 0), QPoint(0, -80), QPoint(-100000, 0),
                               QPoint(100000, 0)}) {
        for (QWidget *bar : Bars()) {
            const QPointF at(100, 10);
            QWheelEvent wheel(at, bar->mapToGlobal(at), delta, delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false, Qt::MouseEventNotSynthesized, &touchpad);
            QCoreApplication::sendEvent(bar, &wheel);
        }
        ExpectSame("touchpad " + std::to_string(delta.x()) + "," + std::to_string(delta.y()));
    }
}

TEST_F(TabStrip, FocusMarkAsInQTabBar)
{
    FStrip.setCurrentIndex(5);
    FPlain.setCurrentIndex(5);
    // Each carries the focus while it is grabbed.
    const auto grabFocused = [](QWidget &bar) {
        bar.setFocusPolicy(Qt::StrongFocus);
        bar.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&bar));
        bar.setFocus();
        EXPECT_TRUE(bar.hasFocus());
        return bar.grab().toImage();
    };
    EXPECT_TRUE(SameImage(grabFocused(FStrip), grabFocused(FPlain)));
    FStrip.clearFocus();
    FPlain.clearFocus();
    ExpectSame("focus gone");
}

TEST_F(TabStrip, ClicksKeysAndWheelSelectAsInQTabBar)
{
    FStrip.setCurrentIndex(150);
    FPlain.setCurrentIndex(150);
    // On every edge of the tabs in sight and off them, below the tabs and
    // under the scroll buttons.
    std::vector<QPoint> points;
    for (int i = 140; i < 160; ++i) {
        const QRect r = FPlain.tabRect(i);
        if (r.left() < 0 || r.right() >= FPlain.width())
            continue;
        for (const int x : {r.left() - 1, r.left(), r.center().x(), r.right()})
            points.emplace_back(x, i % 2 == 0 ? r.top() : r.bottom());
    }
    points.emplace_back(FPlain.tabRect(150).center().x(), FPlain.height());
    points.emplace_back(840, 5);
    points.emplace_back(855, 5);
    for (const QPoint &point : points) {
        for (QWidget *bar : Bars())
            QTest::mouseClick(bar, Qt::LeftButton, {}, point);
        ASSERT_EQ(FStrip.currentIndex(), FPlain.currentIndex()) << point.x() << "," << point.y();
        ASSERT_EQ(FStrip.tabRect(0), FPlain.tabRect(0)) << point.x() << "," << point.y();
    }
    ExpectSame("after the clicks");
    // Other buttons select nothing.
    for (QWidget *bar : Bars())
        QTest::mouseClick(bar, Qt::RightButton, {}, FPlain.tabRect(FPlain.currentIndex() + 1).center());
    ExpectSame("right button");

    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_Up}) {
        for (QWidget *bar : Bars())
            QTest::keyClick(bar, key);
        ExpectSame("key " + std::to_string(key));
    }
    FStrip.setCurrentIndex(399);
    FPlain.setCurrentIndex(399);
    for (QWidget *bar : Bars())
        QTest::keyClick(bar, Qt::Key_Right);
    ExpectSame("right past the last tab");

    // A wheel's notches, also in halves.
    for (const int delta : {-120, 120, 120, -60, -60, 60, 240}) {
        for (QWidget *bar : Bars()) {
            const QPointF at(100, 10);
            QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(bar, &wheel);
        }
        ExpectSame("wheel " + std::to_string(delta));
    }

    // As a user clicks: through the window, to the widget under the mouse.
    // The mouse stays over the one window clicked last, which shows its
    // buttons lit: only where the strip scrolls to and what becomes current
    // are compared.
    const auto clickWindow = [this](QPoint point, const std::string &step) {
        SCOPED_TRACE(step);
        for (QWidget *bar : Bars())
            QTest::mouseClick(bar->windowHandle(), Qt::LeftButton, {}, point);
        EXPECT_EQ(FStrip.currentIndex(), FPlain.currentIndex());
        EXPECT_EQ(FStrip.tabRect(0), FPlain.tabRect(0));
    };
    FStrip.setCurrentIndex(150);
    FPlain.setCurrentIndex(150);
    clickWindow(FPlain.tabRect(152).center(), "window, tab");
    EXPECT_EQ(FStrip.currentIndex(), 152);
    clickWindow(Button(FPlain, false)->geometry().center(), "window, right button");
    clickWindow(Button(FPlain, true)->geometry().center(), "window, left button");
}

TEST_F(TabStrip, HoverLightsTheTabUnderTheMouseAsInQTabBar)
{
    FStrip.setCurrentIndex(3);
    FPlain.setCurrentIndex(3);
    // The strip's tabs are drawn on its surface, which gets the hover events.
    auto *surface = FStrip.findChild<QTabBar *>();
    ASSERT_NE(surface, nullptr);
    const auto hover = [&](QEvent::Type type, QPoint at, const std::string &step) {
        for (QWidget *receiver : {static_cast<QWidget *>(surface), static_cast<QWidget *>(&FPlain)}) {
            QHoverEvent event(type, at, at, QPoint(-1, -1));
            QCoreApplication::sendEvent(receiver, &event);
        }
        ExpectSame(step);
    };
    hover(QEvent::HoverEnter, FPlain.tabRect(1).center(), "enter tab 1");
    hover(QEvent::HoverMove, FPlain.tabRect(2).center(), "move to tab 2");
    hover(QEvent::HoverMove, FPlain.tabRect(3).center(), "move to the current tab");
    hover(QEvent::HoverLeave, QPoint(-1, -1), "leave");
}

// A change of the current tab repaints only part of the strip: what the
// window holds afterwards (its backing store, painted piece by piece) must
// be what a whole paint shows, at every kind of step.
TEST_F(TabStrip, AnotherCurrentTabLeavesTheWindowAsAWholePaintWould)
{
    FStrip.setFocusPolicy(Qt::StrongFocus);
    FStrip.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FStrip));
    FStrip.setFocus();
    FStrip.setCurrentIndex(150);
    QCoreApplication::processEvents();
    const auto shown = [this] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const auto *image = dynamic_cast<const QImage *>(FStrip.backingStore()->paintDevice());
        return image != nullptr ? image->copy(QRect(QPoint(0, 0), FStrip.size() * image->devicePixelRatio()))
                                : QImage();
    };
    const auto expectWhole = [&](const std::string &step) {
        SCOPED_TRACE(step);
        const QImage window = shown();
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(SameImage(window, FStrip.grab().toImage()));
    };
    expectWhole("start");
    // Neighbours both ways, a tab further off in sight, the first tab in
    // sight, and tabs out of sight that scroll the strip.
    for (const int step : {1, -1, -1, 3, -5}) {
        FStrip.setCurrentIndex(FStrip.currentIndex() + step);
        expectWhole("by " + std::to_string(step));
    }
    for (const int index : {FStrip.tabAt(QPoint(1, 5)), 399, 398, 0, 1}) {
        FStrip.setCurrentIndex(index);
        expectWhole("to " + std::to_string(index));
    }
    for (int i = 2; i < 6; ++i) {
        QTest::mouseClick(&FStrip, Qt::LeftButton, {}, FStrip.tabRect(i).center());
        expectWhole("click on " + std::to_string(i));
    }
    QTest::keyClick(&FStrip, Qt::Key_Left);
    expectWhole("left key");
}

TEST(TabStripWidths, EveryTabAsWideAsInQTabBar)
{
    // Captions of a few shapes, each often and with other digits each time,
    // and captions of characters that fonts kern.
    QStringList captions;
    for (int i = 0; i < 60; ++i) {
        const int d = (i * 7) % 10;
        captions << QStringLiteral("%1%2.0%3.201%4 %5%6:%7%8:%9%1")
                        .arg(d)
                        .arg((d + 3) % 10)
                        .arg(1 + i % 9)
                        .arg(i % 10)
                        .arg(i % 3)
                        .arg(d)
                        .arg((i + 1) % 6)
                        .arg((i * 3) % 10)
                        .arg(i % 6)
                 << QStringLiteral("%1.%2.2016").arg(10 + i % 18).arg(11 - i % 10, 2, 10, QLatin1Char('0'))
                 << QStringLiteral("AV%1 To%2").arg(i % 10).arg((i * 3) % 10)
                 << QStringLiteral("1/%1 Tag").arg(i % 10);
    }
    captions << QStringLiteral("Ärger 11") << QStringLiteral("&Neu 17") << QStringLiteral("&&Neu 71")
             << QStringLiteral("Wäsche 4.4") << QStringLiteral("1111") << QStringLiteral("4444");

    // The program's font, and fonts found by name (scripts/test installs
    // them) in another size: one whose digits are all equally wide, given
    // before the tabs come, and one whose digits differ (captions of one
    // shape differ in width), given once the tabs are there.
    const struct
    {
        QString Family;
        bool AfterTheTabs;
    } fonts[] = {
        {QString(), false},
        {QStringLiteral("DejaVu Sans"), false},
        {QStringLiteral("EB Garamond"), true},
    };
    QStringList missing;
    for (const auto &[family, afterTheTabs] : fonts) {
        SCOPED_TRACE(family.isEmpty() ? std::string("the program's font") : family.toStdString());
        QFont font(family);
        font.setPixelSize(17);
        if (!family.isEmpty() && QFontInfo(font).family() != family) {
            missing << family;
            continue;
        }
        TTabStrip strip;
        QTabBar plain;
        plain.setDocumentMode(true);
        plain.setDrawBase(false);
        plain.setExpanding(false);
        plain.setUsesScrollButtons(true);
        plain.setElideMode(Qt::ElideNone);
        if (!family.isEmpty() && !afterTheTabs) {
            strip.setFont(font);
            plain.setFont(font);
        }
        for (const QString &caption : captions) {
            strip.AppendTab(caption);
            plain.addTab(caption);
        }
        if (!family.isEmpty() && afterTheTabs) {
            strip.setFont(font);
            plain.setFont(font);
        }
        for (QWidget *bar : {static_cast<QWidget *>(&strip), static_cast<QWidget *>(&plain)}) {
            bar->setGeometry(10, 10, 861, 24);
            bar->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
        }
        ASSERT_EQ(strip.count(), plain.count());
        for (int i = 0; i < plain.count(); ++i) {
            ASSERT_EQ(strip.tabRect(i).size(), plain.tabRect(i).size()) << captions[i].toStdString();
            ASSERT_EQ(strip.tabRect(i).left() - strip.tabRect(0).left(), plain.tabRect(i).left() - plain.tabRect(0).left())
                << captions[i].toStdString();
        }
        EXPECT_EQ(strip.sizeHint(), QSize(plain.tabRect(plain.count() - 1).right() + 1, plain.tabRect(0).height()));
    }
    if (!missing.isEmpty())
        GTEST_SKIP() << "not installed (scripts/test installs them): " << missing.join(QStringLiteral(", ")).toStdString();
}
