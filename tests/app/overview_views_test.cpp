// The overview's views "Kalender" and "Bestwerte" and Ctrl+G "Gehe zu
// Datum", offscreen on the fixtures: events land on their local days (one
// across midnight, two on days of a summer-time change), the keys move and
// choose, a record chosen lands on its stretch, and the list agrees with
// hartlyn-export bests.

#include "tests/app/app_test_support.h"
#include "tests/support/records_fixture.h"
#include "tests/support/summary_fixture.h"
#include "tests/support/test_db.h"

#include "app/chart/chart.h"
#include "app/chart/chart_zoom.h"
#include "ui/tab_strip.h"
#include "export/records.h"
#include "windows/overview.h"
#include "windows/overview_calendar.h"
#include "windows/overview_records.h"

#include <QApplication>
#include <QInputDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using apptest::TTestForm;
using apptest::WaitFor;

namespace {

class OverviewViewsTest : public ::testing::Test
{
protected:
    void SetUp() override { apptest::ErrorLog().clear(); }
    void TearDown() override { apptest::ErrorLog().clear(); }
};

TOverviewWindow *OpenOverview(TTestForm &f)
{
    QTest::mouseClick(f.BtnOverview, Qt::LeftButton);
    TOverviewWindow *w = f.Overview;
    if (w == nullptr || !WaitFor([&] { return w->HasFigures(); }))
        return nullptr;
    return w;
}

// Types the text into the dialog Ctrl+G opens and confirms it.
void GoToDate(TTestForm &f, const QString &text)
{
    QTimer::singleShot(0, [text] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Gehe zu Datum"));
        dialog->setTextValue(text);
        dialog->accept();
    });
    // The window active again after the last dialog, as for a user.
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    QTest::keyClick(&f, Qt::Key_G, Qt::ControlModifier);
}

} // namespace

TEST_F(OverviewViewsTest, CalendarPutsEventsOnTheirDaysAndItsKeysMoveAndChoose)
{
    const QString db = testdb::Create(summaryfixture::Sql());
    TTestForm f;
    f.Start(db);
    ASSERT_EQ(f.TabControl1->count(), 7);
    TOverviewWindow *w = OpenOverview(f);
    ASSERT_NE(w, nullptr);
    // Designed 900 pixels wide, on the offscreen screen's 800: never wider or
    // taller than its available area.
    const QRect available = w->screen()->availableGeometry();
    EXPECT_LE(w->frameGeometry().width(), available.width());
    EXPECT_LE(w->frameGeometry().height(), available.height());
    // Radio buttons readable on the dark palette: the unchecked one's ring
    // stands out from its inside, and checked and unchecked differ inside.
    const auto indicator = [](QRadioButton *button) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect r = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
        const QImage image = button->grab().toImage();
        return std::pair<QColor, QColor>(image.pixelColor(r.center()), image.pixelColor(r.left() + 1, r.center().y()));
    };
    const auto [checkedInside, checkedRing] = indicator(w->ByWeek);
    const auto [uncheckedInside, uncheckedRing] = indicator(w->ByMonth);
    EXPECT_GT(std::abs(uncheckedRing.lightness() - uncheckedInside.lightness()), 100);
    EXPECT_GT(std::abs(checkedInside.lightness() - uncheckedInside.lightness()), 60);

    w->Views->setCurrentWidget(w->Calendar);
    TOverviewCalendar *c = w->Calendar;
    // It opens at the selected event's month: Z, 30 October 2016.
    EXPECT_EQ(c->Month(), QDate(2016, 10, 1));

    // Berlin: Z at 02:59:40 on the day summer time ends, S at 01:59:50 on the
    // day it begins, M at 23:30 running past midnight on its start's day; O1
    // (tab 4) before O2 (tab 3) on one day.
    const struct
    {
        QDate Day;
        std::vector<int> Events;
    } days[] = {{{2016, 10, 30}, {0}}, {{2016, 3, 27}, {5}},  {{2016, 12, 31}, {4}}, {{2017, 1, 1}, {1}},
                {{2016, 6, 12}, {3, 2}}, {{2017, 1, 2}, {6}}, {{2016, 6, 13}, {}}};
    for (const auto &d : days) {
        SCOPED_TRACE(d.Day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(c->EventsOn(d.Day), d.Events);
    }
    c->SetDay(QDate(2016, 6, 12));
    // O1 and O2: 20 minutes; load (3 x 10 s + 4 x 1 s + 4 x 10 s + 1 x 1 s) / 60 = 1.25.
    const QString week = c->WeekText(QDate(2016, 6, 6));
    EXPECT_TRUE(week.startsWith(QStringLiteral("0:20:00\nBelastung 1,"))) << week.toStdString();
    EXPECT_TRUE(c->WeekText(QDate(2016, 6, 13)).isEmpty());
    const QRect o1 = c->BlockRect(3), o2 = c->BlockRect(2);
    ASSERT_FALSE(o1.isEmpty());
    EXPECT_LT(o1.bottom(), o2.top());

    // Keys: a month on, a day back, to the first and the newest event.
    c->setFocus();
    QTest::keyClick(c, Qt::Key_PageDown);
    EXPECT_EQ(c->Day(), QDate(2016, 7, 12));
    QTest::keyClick(c, Qt::Key_Left);
    EXPECT_EQ(c->Day(), QDate(2016, 7, 11));
    QTest::keyClick(c, Qt::Key_Home);
    EXPECT_EQ(c->Day(), QDate(2016, 3, 27));
    QTest::keyClick(c, Qt::Key_End);
    EXPECT_EQ(c->Day(), QDate(2017, 1, 2));
    QTest::keyClick(c, Qt::Key_PageUp);
    QTest::keyClick(c, Qt::Key_Up);
    EXPECT_EQ(c->Day(), QDate(2016, 11, 25));

    // Enter on 31 December chooses M and closes the overview.
    c->SetDay(QDate(2016, 12, 31));
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(f.TabControl1->currentIndex(), 4);
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(f.WaitForLoad());

    // Opened again at M's month; a double-click on N's block chooses N.
    QTest::mouseClick(f.BtnOverview, Qt::LeftButton);
    EXPECT_EQ(c->Month(), QDate(2016, 12, 1));
    const QRect n = c->BlockRect(1);
    ASSERT_FALSE(n.isEmpty());
    QTest::mouseDClick(c, Qt::LeftButton, {}, n.center());
    EXPECT_EQ(f.TabControl1->currentIndex(), 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(QLatin1Char('\n')).toStdString();
}

TEST_F(OverviewViewsTest, GoToDateSelectsTheFirstEventOnOrAfterIt)
{
    const QString db = testdb::Create(summaryfixture::Sql());
    TTestForm f;
    f.Start(db);
    ASSERT_TRUE(f.WaitForLoad());
    const struct
    {
        const char *Text;
        int Tab;
    } cases[] = {
        // Between O2 (12 June) and Z (30 October): Z.
        {"1.7.2016", 0},
        // Between Z and M: M, across midnight.
        {"01.11.16", 4},
        // O1 starts before O2, whose tab comes first.
        {"12.6.2016", 3},
        {" 1.1.2017 ", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        GoToDate(f, QString::fromLatin1(c.Text));
        EXPECT_EQ(f.TabControl1->currentIndex(), c.Tab);
        ASSERT_TRUE(f.WaitForLoad());
    }
    EXPECT_TRUE(apptest::ErrorLog().isEmpty());
    // Nothing after today, a text that is no date: the error box, the tab
    // stays.
    for (const char *text : {"heute", "32.1.2016", "morgen"}) {
        SCOPED_TRACE(text);
        apptest::ErrorLog().clear();
        GoToDate(f, QString::fromLatin1(text));
        EXPECT_EQ(f.TabControl1->currentIndex(), 1);
        EXPECT_EQ(apptest::ErrorLog().size(), 1);
    }
}

TEST_F(OverviewViewsTest, RecordsListAgreesWithBestsAndADoubleClickZoomsToTheStretch)
{
    const QString db = testdb::Create(recordsfixture::Sql());
    TTestForm f;
    f.Start(db);
    ASSERT_TRUE(f.WaitForLoad());
    TOverviewWindow *w = OpenOverview(f);
    ASSERT_NE(w, nullptr);
    w->Views->setCurrentWidget(w->Records);
    QTreeWidget *list = w->Records;
    ASSERT_EQ(list->topLevelItemCount(), 2); // all events, 2016
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("2016"));

    QProcess cli;
    cli.start(QStringLiteral(HARTLYN_EXPORT_EXE), {"--db", db, "bests"});
    cli.waitForFinished(60000);
    const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), recordsfixture::AllTimeLines());
    QTreeWidgetItem *all = list->topLevelItem(0);
    ASSERT_EQ(all->childCount(), lines.size());
    // The same records, as the window writes them.
    for (int k = 0; k < all->childCount(); ++k) {
        const QStringList f = lines[k].split(QLatin1Char('\t'));
        const QTreeWidgetItem *item = all->child(k);
        SCOPED_TRACE(lines[k].toStdString());
        int measure = 0;
        while (QLatin1String(RecordMeasure(measure).Name) != f[0])
            ++measure;
        EXPECT_EQ(item->text(0), QString::fromUtf8(RecordMeasure(measure).Label));
        EXPECT_EQ(item->text(1), RecordMeasure(measure).Distance ? f[1] : f[1] + QStringLiteral(" /min"));
        EXPECT_EQ(item->text(2), QStringLiteral("%1 (%2)").arg(f[2], f[3]));
        EXPECT_EQ(item->text(3), f[4]);
    }

    // hr20 of A (tab 1): its twenty minutes at 160.
    QTreeWidgetItem *hr20 = all->child(3);
    list->setCurrentItem(hr20);
    const QPoint at = list->visualItemRect(hr20).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(f.WaitForLoad());
    EXPECT_EQ(f.TabControl1->currentIndex(), 0);
    ASSERT_TRUE(f.Chart->Zoom().Zoomed());
    EXPECT_EQ(f.Chart->Zoom().Figures().HeartRates, 1200);
    EXPECT_EQ(f.Chart->Zoom().Figures().PulsAvg, 160);
    EXPECT_EQ(f.Chart->Zoom().Figures().Seconds, 1199);

    // km1 of C (tab 3), by Enter: the 31 GPS samples of its 300 s.
    QTest::mouseClick(f.BtnOverview, Qt::LeftButton);
    list->setCurrentItem(all->child(5));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(f.WaitForLoad());
    EXPECT_EQ(f.TabControl1->currentIndex(), 2);
    ASSERT_TRUE(f.Chart->Zoom().Zoomed());
    EXPECT_EQ(f.Chart->Zoom().Figures().GpsSamples, 31);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(QLatin1Char('\n')).toStdString();
}
