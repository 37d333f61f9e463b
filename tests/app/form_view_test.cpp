// The overview's view "Form" on the load fixture: for three chosen days the
// tooltip shows the figures of hartlyn-export load; a double-click on a day
// with an event selects it. "Meine Pulsraten" shows the load of the times
// it counts, of the event or of the zoomed part.

#include "tests/app/app_test_support.h"
#include "tests/support/load_fixture.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include "app/chart/chart_zoom.h"
#include "ui/tab_strip.h"
#include "windows/dlg_pulszonen.h"
#include "windows/form_chart.h"
#include "windows/form_view.h"
#include "windows/overview.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using apptest::TTestForm;
using apptest::WaitFor;

namespace {

// The line of `load` for a day, its figures with the window's comma.
QStringList LoadLine(const QString &db, const QDate &day)
{
    QProcess cli;
    cli.start(QStringLiteral(HARTLYN_EXPORT_EXE), {"--db", db, "load", "--from", day.toString(Qt::ISODate), "--to",
                                                   day.toString(Qt::ISODate)});
    cli.waitForFinished(60000);
    QStringList f = QString::fromUtf8(cli.readAllStandardOutput()).trimmed().split(QLatin1Char('\t'));
    for (QString &field : f)
        field.replace(QLatin1Char('.'), QLatin1Char(','));
    return f;
}

// The load "Meine Pulsraten" shows.
QString ShownLoad(TTestForm &f)
{
    QString text;
    QTimer::singleShot(0, [&] {
        if (DlgPulszonen != nullptr) {
            text = DlgPulszonen->Load->text();
            DlgPulszonen->close();
        }
    });
    f.Button1Click();
    return text;
}

} // namespace

TEST(FormView, ShowsTheFiguresOfLoadAndADoubleClickSelectsTheDaysEvent)
{
    apptest::ErrorLog().clear();
    const QString db = testdb::Create(loadfixture::Sql());
    TTestForm f;
    f.Start(db);
    ASSERT_EQ(f.TabControl1->count(), 7);
    QTest::mouseClick(f.BtnOverview, Qt::LeftButton);
    TOverviewWindow *w = f.Overview;
    ASSERT_NE(w, nullptr);
    w->ByForm->click();
    ASSERT_TRUE(WaitFor([&] { return w->HasFigures(); }));
    TFormChart *chart = w->Form->Chart;
    EXPECT_TRUE(chart->isVisible());
    EXPECT_FALSE(w->Table->isVisible());
    // 2 to 31 March.
    ASSERT_EQ(chart->Count(), 30);

    // Two events, a day without, the day of the change to summer time.
    for (const QDate &date : {QDate(2016, 3, 2), QDate(2016, 3, 20), QDate(2016, 3, 27)}) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        const int day = chart->DayOf(date);
        ASSERT_GE(day, 0);
        chart->ShowDay(day);
        const QPoint point = chart->DayPoint(day);
        ASSERT_FALSE(point.isNull());
        ASSERT_EQ(chart->DayAt(point), day);
        const QStringList line = LoadLine(db, date);
        ASSERT_EQ(line.size(), 6);
        const QStringList tip = chart->ToolTipText(day).split(QLatin1Char('\n'));
        ASSERT_GE(tip.size(), 5);
        EXPECT_TRUE(tip[0].endsWith(date.toString(QStringLiteral("dd.MM.yyyy")))) << tip[0].toStdString();
        EXPECT_EQ(tip.mid(1, 4), QStringList({QStringLiteral("Belastung: ") + line[1], QStringLiteral("Fitness: ") + line[2],
                                              QStringLiteral("Ermüdung: ") + line[3], QStringLiteral("Form: ") + line[4]}));
        // One line per event of the day.
        EXPECT_EQ(tip.size() - 5, line[5].toInt());
    }
    // The 27th's events: E4 at 00:30 and E5 at 01:55 local time (CET).
    const QStringList tip = chart->ToolTipText(chart->DayOf(QDate(2016, 3, 27))).split(QLatin1Char('\n'));
    ASSERT_EQ(tip.size(), 7);
    EXPECT_EQ(tip[5], QStringLiteral("  00:30:00 (00:06:40)  Belastung 12,7"));
    EXPECT_EQ(tip[6], QStringLiteral("  01:55:00 (00:06:40)  Belastung 13,0"));

    // A day without events: nothing happens.
    const int empty = chart->DayOf(QDate(2016, 3, 20));
    QTest::mouseDClick(chart, Qt::LeftButton, {}, chart->DayPoint(empty));
    EXPECT_TRUE(w->isVisible());
    // The 10th: its event (tab 3) is selected, the window closes.
    const int tenth = chart->DayOf(QDate(2016, 3, 10));
    QTest::mouseDClick(chart, Qt::LeftButton, {}, chart->DayPoint(tenth));
    EXPECT_EQ(f.TabControl1->currentIndex(), 2);
    EXPECT_FALSE(w->isVisible());

    // Opened again: the view as it was, the figures at once.
    QTest::mouseClick(f.BtnOverview, Qt::LeftButton);
    EXPECT_FALSE(w->Computing());
    EXPECT_TRUE(w->ByForm->isChecked());
    EXPECT_EQ(chart->Count(), 30);
    w->ByMonth->click();
    EXPECT_FALSE(chart->isVisible());
    EXPECT_TRUE(w->Table->isVisible());
    w->close();
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(QLatin1Char('\n')).toStdString();
}

TEST(FormView, MeinePulsratenShowsTheLoadOfTheEventOrOfThePartShown)
{
    apptest::ErrorLog().clear();
    TTestForm f;
    f.Start(testdb::Create(loadfixture::Sql()));
    ASSERT_EQ(f.TabControl1->count(), 7);
    EXPECT_EQ(ShownLoad(f), QStringLiteral("Belastung: 34,9"));
    // The first 31 samples: 301 s in zone 3, 15.05 rounded up.
    f.ChartZoom->ZoomPositions(0, 31);
    EXPECT_EQ(ShownLoad(f), QStringLiteral("Belastung: 15,1"));
    // Without heart-rate samples: no load.
    f.TabControl1->setCurrentIndex(6);
    EXPECT_EQ(ShownLoad(f), QString());
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(QLatin1Char('\n')).toStdString();
}
