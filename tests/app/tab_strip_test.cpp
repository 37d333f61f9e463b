// The event tab strip paints only the tabs it shows; what it shows must be
// what QTabBar's own painting (every tab styled) shows, wherever the strip is
// scrolled to, in the program's theme.

#include "app/tab_strip.h"

#include <QImage>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each bar is a window of its own; the theme draws the scroll buttons of the
// active window brighter, so each is grabbed while it is the active one.
QImage Grab(QTabBar &bar)
{
    bar.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&bar));
    return bar.grab().toImage();
}

} // namespace

TEST(TabStrip, PaintsWhatQTabBarPaintsAtEveryScrollPosition)
{
    TTabStrip strip;
    QTabBar plain;
    plain.setDocumentMode(true);
    plain.setDrawBase(false);
    plain.setExpanding(false);
    plain.setUsesScrollButtons(true);
    plain.setElideMode(Qt::ElideNone);
    for (int i = 0; i < 400; ++i) {
        // Captions of two widths, as at midnight (date only) and otherwise.
        const QString caption = QStringLiteral("%1.06.2016").arg(1 + i % 28, 2, 10, QLatin1Char('0')) +
                                (i % 5 == 0 ? QString() : QStringLiteral(" 09:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')));
        strip.AppendTab(caption);
        plain.addTab(caption);
    }
    for (QTabBar *bar : {static_cast<QTabBar *>(&strip), &plain}) {
        // Without the focus mark, which only one of them could carry.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setGeometry(10, 10, 861, 24);
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
    }
    ASSERT_EQ(strip.tabRect(399), plain.tabRect(399));
    for (const int index : {0, 1, 7, 200, 398, 399, 3, 0}) {
        strip.setCurrentIndex(index);
        plain.setCurrentIndex(index);
        ASSERT_EQ(strip.tabRect(index), plain.tabRect(index)) << index;
        EXPECT_EQ(Grab(strip), Grab(plain)) << index;
    }
    // Fewer tabs than fit: no scrolling at all.
    for (QTabBar *bar : {static_cast<QTabBar *>(&strip), &plain}) {
        while (bar->count() > 3)
            bar->removeTab(bar->count() - 1);
        bar->setCurrentIndex(1);
    }
    EXPECT_EQ(Grab(strip), Grab(plain));
}
