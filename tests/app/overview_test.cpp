// The window "Übersicht" on the summary fixture: the table holds the lines
// of hartlyn-export summary, a double-click on a row or a bar chooses the
// period's first event, the figures come back at once until the file
// changes, and a computation that never ends stops with Escape.

#include "tests/app/app_test_support.h"
#include "tests/support/summary_fixture.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include "ui/tab_strip.h"
#include "windows/overview.h"
#include "windows/overview_chart.h"
#include "windows/overview_model.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using apptest::TTestForm;
using apptest::WaitFor;

namespace {

class OverviewTest : public ::testing::Test
{
protected:
    void SetUp() override { apptest::ErrorLog().clear(); }
    void TearDown() override { apptest::ErrorLog().clear(); }
};

// The table's rows as summary writes them, in the table's order.
QString TableLines(const TOverviewWindow &w)
{
    QString out;
    const QAbstractItemModel *model = w.Table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

QString CommandLine(const QString &db, const QString &kind)
{
    QProcess cli;
    cli.start(QStringLiteral(HARTLYN_EXPORT_EXE), {"--db", db, "summary", "--by", kind});
    cli.waitForFinished(60000);
    return QString::fromUtf8(cli.readAllStandardOutput());
}

void DoubleClickRow(QTableView *table, int row)
{
    const QRect cell = table->visualRect(table->model()->index(row, 0));
    ASSERT_TRUE(table->viewport()->rect().contains(cell.center())) << cell.x() << "," << cell.y();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

TEST_F(OverviewTest, TableHoldsTheCommandLinesLinesAndADoubleClickChoosesTheFirstEvent)
{
    const QString db = testdb::Create(summaryfixture::Sql());
    TTestForm f;
    f.Start(db);
    ASSERT_EQ(f.TabControl1->count(), 7);
    QTest::mouseClick(f.BtnOverview, Qt::LeftButton);
    TOverviewWindow *w = f.Overview;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(WaitFor([&] { return w->HasFigures(); }));
    EXPECT_EQ(w->Table->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Ø Puls"));

    const struct
    {
        QRadioButton *Button;
        const char *Kind;
    } kinds[] = {{w->ByMonth, "month"}, {w->ByYear, "year"}, {w->ByWeek, "week"}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.Kind);
        kind.Button->click();
        const QString expected = summaryfixture::Lines(QStringLiteral("Europe/Berlin"), QLatin1String(kind.Kind));
        EXPECT_EQ(CommandLine(db, QLatin1String(kind.Kind)), expected);
        EXPECT_EQ(TableLines(*w), apptest::SummaryAsWindowWrites(expected));
        EXPECT_EQ(w->Chart->Count(), w->Table->model()->rowCount());
    }
    // Sorted by the time in zone 4, highest first: 2016-W23 (11 s) leads.
    w->Table->sortByColumn(12, Qt::DescendingOrder);
    EXPECT_EQ(w->Table->model()->index(0, 0).data().toString(), QStringLiteral("2016-W23"));

    // 2016-W23: O2 has the earlier tab (3), O1 the earlier start (tab 4).
    DoubleClickRow(w->Table, 0);
    EXPECT_EQ(f.TabControl1->currentIndex(), summaryfixture::FirstEventOfBerlinWeek[1]);
    EXPECT_FALSE(w->isVisible());

    // Shown again at once; a double-click on the bar of 2016-W52 chooses M
    // (tab 5), which starts before N.
    QTest::mouseClick(f.BtnOverview, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Computing());
    EXPECT_TRUE(w->HasFigures());
    const QRect bar = w->Chart->BarRect(3);
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_TRUE(w->Chart->ToolTipText(3).startsWith(QStringLiteral("Zeitraum: 2016-W52\nEinheiten: 2\n")));
    QTest::mouseDClick(w->Chart, Qt::LeftButton, {}, bar.center());
    EXPECT_EQ(f.TabControl1->currentIndex(), summaryfixture::FirstEventOfBerlinWeek[3]);
    EXPECT_FALSE(w->isVisible());

    // Another program adds an event: the figures are computed anew.
    testdb::Exec(db, testdb::Event(apptest::UtcMs(2018, 5, 1, 8, 0, 0), 600));
    QTest::mouseClick(f.BtnOverview, Qt::LeftButton);
    EXPECT_TRUE(w->Computing());
    ASSERT_TRUE(WaitFor([&] { return !w->Computing(); }));
    EXPECT_EQ(w->Table->model()->rowCount(), 6);
    EXPECT_EQ(w->Table->model()->index(5, 0).data().toString(), QStringLiteral("2018-W18"));

    // Another database opened: the window adds up its events.
    const QString other = testenv::TempDir() + QStringLiteral("/other.sqlite");
    ASSERT_TRUE(QFile::copy(db, other));
    testdb::Exec(other, QStringLiteral("DELETE FROM trainingevent WHERE rowid > 1;"));
    ASSERT_TRUE(f.OpenDataBase(other));
    EXPECT_EQ(w->DataBase(), other);
    ASSERT_TRUE(WaitFor([&] { return w->HasFigures(); }));
    EXPECT_EQ(TableLines(*w), apptest::SummaryAsWindowWrites(CommandLine(other, QStringLiteral("week"))));
    EXPECT_EQ(w->Table->model()->rowCount(), 1);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(QLatin1Char('\n')).toStdString();
}

// A view in place of the heart-rate table that recurses without end: the
// progress shows after a second, Escape stops the computation without an
// error box, the window's thread stays free; a table that is missing gives
// the error box.
TEST_F(OverviewTest, EscapeStopsAComputationThatNeverEndsAndErrorsGoToTheBox)
{
    const QString db = testdb::Create(testdb::Event(apptest::UtcMs(2016, 6, 13, 9, 0, 0), 600));
    testdb::Exec(db, "DROP TABLE fbData; CREATE VIEW fbData AS WITH RECURSIVE r(timestamp, correctedHr) "
                     "AS (SELECT -1, 1 UNION ALL SELECT timestamp - 1, 1 FROM r) SELECT * FROM r;");
    TOverviewWindow w;
    w.SetDataBase(db);
    w.ShowOverview();
    ASSERT_TRUE(w.Computing());
    ASSERT_TRUE(WaitFor([&] { return w.Progress->isVisible() && w.isActiveWindow(); }));
    EXPECT_TRUE(w.CancelButton->isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return !w.Computing(); }));
    EXPECT_FALSE(w.HasFigures());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(QLatin1Char('\n')).toStdString();

    testdb::Exec(db, "DROP VIEW fbData;");
    w.CancelButton->click();
    ASSERT_TRUE(WaitFor([&] { return !w.Computing(); }));
    ASSERT_EQ(apptest::ErrorLog().size(), 1);
    EXPECT_TRUE(apptest::ErrorLog().first().contains(QLatin1String("Tabelle fehlt: fbData")))
        << apptest::ErrorLog().first().toStdString();
}
