// The window following its database while it is open: events another
// program appends get their tabs without a click (rollback journal and WAL),
// the event shown and its zoom staying; another file copied over the open
// one is read afresh with the event of the same start selected; a file that
// can't be read leaves the window as it was and says why.

#include "app/chart/chart_zoom.h"
#include "app/labeled_edit.h"
#include "ui/tab_strip.h"
#include "db/event_catalog.h"
#include "tests/app/app_test_support.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "tools/demo_db.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using apptest::TTestForm;
using apptest::UtcMs;
using apptest::WaitFor;

namespace {

QString DemoCopy(const QString &name, quint64 seed = 1)
{
    const QString path = testenv::TempDir() + QLatin1Char('/') + name;
    demodb::TDemoOptions options;
    options.Seed = seed;
    demodb::MakeDemoDatabase(path, options);
    return path;
}

QByteArray Bytes(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Puts the bytes in the file's place as cp does after rm: a new file,
// written in pieces.
void CopyOver(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (qsizetype at = 0; at < bytes.size(); at += 65536) {
        f.write(bytes.constData() + at, qMin<qsizetype>(65536, bytes.size() - at));
        f.flush();
    }
}

// Counts the paints of the widgets it watches.
struct TPaintCounter : QObject
{
    int Count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

QStringList Captions(const TTabStrip &strip)
{
    QStringList captions;
    for (int i = 0; i < strip.count(); ++i)
        captions << strip.tabText(i);
    return captions;
}

} // namespace

TEST(FollowDatabase, EventsAppendedByAnotherProgramAppearAndTheShownEventStays)
{
    for (const char *mode : {"DELETE", "WAL"}) {
        SCOPED_TRACE(mode);
        apptest::ErrorLog().clear();
        const QString db = DemoCopy(QStringLiteral("pulsedb-%1.sqlite").arg(QLatin1String(mode)));
        {
            sqlite3 *set = nullptr;
            ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &set), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(set, (QByteArray("PRAGMA journal_mode=") + mode).constData(), nullptr, nullptr,
                                   nullptr),
                      SQLITE_OK);
            sqlite3_close(set);
        }
        TTestForm form;
        form.Start(db);
        ASSERT_TRUE(form.WaitForOpen());
        ASSERT_TRUE(form.WaitForLoad());
        const int before = form.TabControl1->count();
        ASSERT_GT(before, 3);
        // The third event, zoomed into.
        form.TabControl1->setCurrentIndex(2);
        ASSERT_TRUE(form.WaitForLoad());
        form.ChartZoom->ZoomPositions(20, 220);
        ASSERT_TRUE(form.ChartZoom->Zoomed());
        const QString spanLine = form.ChartZoom->Line()->text();
        const QString start = form.LabeledEdit1->text();
        const QStringList shown = Captions(*form.TabControl1);
        QSignalSpy loads(&form, &TMainForm::LoadFinished);

        // Another program appends ten events, one transaction each: the event
        // row first, then its samples, as the companion app syncs.
        constexpr int Added = 10;
        std::atomic<int> committed{0};
        std::atomic<bool> failed{false};
        std::thread writer([&] {
            sqlite3 *w = nullptr;
            if (sqlite3_open(db.toUtf8().constData(), &w) != SQLITE_OK)
                failed = true;
            sqlite3_busy_timeout(w, 10000);
            for (int i = 0; i < Added && !failed; ++i) {
                const qint64 t = UtcMs(2018, 1, 1 + i, 8, 0, 0);
                QString sql = QStringLiteral("BEGIN IMMEDIATE;") + testdb::Event(t, 600);
                for (int s = 0; s < 600; ++s)
                    sql += testdb::Hr(t + s * 1000, 100 + s % 60);
                sql += QStringLiteral("COMMIT;");
                if (sqlite3_exec(w, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                    failed = true;
                committed = i + 1;
            }
            sqlite3_close(w);
        });
        // Each count seen is one the writer had committed; tabs only grow.
        int seen = before;
        const bool all = WaitFor(
            [&] {
                const int now = form.TabControl1->count();
                if (now < seen || now - before > committed.load())
                    failed = true;
                seen = now;
                return now == before + Added;
            },
            60000);
        writer.join();
        ASSERT_FALSE(failed.load());
        ASSERT_TRUE(all) << form.TabControl1->count();

        // The new tabs follow in the order written, the old ones as they were.
        const QStringList captions = Captions(*form.TabControl1);
        EXPECT_EQ(captions.mid(0, before), shown);
        TEventCatalog catalog{TDbSession(db)};
        for (int i = before; i < catalog.Count(); ++i)
            EXPECT_EQ(captions[i], catalog.Caption(i));
        // The event shown, its chart and its zoom stay; nothing loaded again.
        EXPECT_EQ(form.TabControl1->currentIndex(), 2);
        EXPECT_EQ(form.LabeledEdit1->text(), start);
        EXPECT_TRUE(form.ChartZoom->Zoomed());
        EXPECT_EQ(form.ChartZoom->Line()->text(), spanLine);
        EXPECT_EQ(loads.count(), 0);
        EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(form.StatusLine->text().isEmpty());

        // A commit that changes nothing shown (a sample outside every event)
        // is looked at and repaints nothing.
        {
            TPaintCounter paints;
            for (QWidget *w : form.findChildren<QWidget *>())
                w->installEventFilter(&paints);
            QSignalSpy checked(&form, &TMainForm::DataBaseChecked);
            testdb::Exec(db, testdb::Hr(UtcMs(2015, 1, 1, 0, 0, 0), 90));
            ASSERT_TRUE(checked.wait(30000));
            EXPECT_EQ(paints.Count, 0);
            EXPECT_EQ(form.TabControl1->count(), before + Added);
        }

        // A new tab shows its event as any other.
        form.TabControl1->setCurrentIndex(before + Added - 1);
        ASSERT_TRUE(form.WaitForLoad());
        EXPECT_EQ(form.LabeledEdit2->text(), catalog.DurationText(before + Added - 1));
        EXPECT_TRUE(form.Button5->isEnabled());
    }
}

TEST(FollowDatabase, AnotherFileCopiedOverIsReadAfreshAndAnUnreadableOneSaysWhy)
{
    apptest::ErrorLog().clear();
    const QString db = DemoCopy(QStringLiteral("pulsedb.sqlite"));
    // The same events less the first two, one of them with another
    // calorie count: another file, with the shown event's start in it.
    const QString other = testenv::TempDir() + QStringLiteral("/other.sqlite");
    QFile::copy(db, other);
    testdb::Exec(other, QStringLiteral("DELETE FROM trainingevent WHERE id IN (SELECT id FROM trainingevent ORDER BY id "
                                       "LIMIT 2); UPDATE trainingevent SET caloriesBurned = 1 WHERE id = "
                                       "(SELECT max(id) FROM trainingevent);"));
    const QByteArray original = Bytes(db);
    TTestForm form;
    form.Start(db);
    ASSERT_TRUE(form.WaitForOpen());
    ASSERT_TRUE(form.WaitForLoad());
    const int before = form.TabControl1->count();
    form.TabControl1->setCurrentIndex(4);
    ASSERT_TRUE(form.WaitForLoad());
    form.ChartZoom->ZoomPositions(20, 220);
    const QString caption = form.TabControl1->tabText(4);
    const QString start = form.LabeledEdit1->text();

    // Not SQLite: the window stays as it was, the status line says why.
    CopyOver(db, QByteArray(8192, 'x'));
    ASSERT_TRUE(WaitFor([&] { return !form.StatusLine->text().isEmpty(); }, 30000));
    EXPECT_TRUE(form.StatusLine->text().contains(QStringLiteral("keine SQLite-Datenbank")))
        << form.StatusLine->text().toStdString();
    EXPECT_EQ(form.TabControl1->count(), before);
    EXPECT_EQ(form.TabControl1->currentIndex(), 4);
    EXPECT_TRUE(form.ChartZoom->Zoomed());
    EXPECT_TRUE(apptest::ErrorLog().isEmpty());

    // The other database: read afresh, the event of the same start selected.
    CopyOver(db, Bytes(other));
    ASSERT_TRUE(WaitFor([&] { return form.TabControl1->count() == before - 2 && !form.Loading(); }, 30000));
    EXPECT_EQ(form.TabControl1->currentIndex(), 2);
    EXPECT_EQ(form.TabControl1->tabText(2), caption);
    EXPECT_EQ(form.LabeledEdit1->text(), start);
    EXPECT_FALSE(form.ChartZoom->Zoomed());
    EXPECT_TRUE(form.StatusLine->text().isEmpty());
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(QLatin1Char('\n')).toStdString();

    // The first file again: the same event selected; then, with an event
    // selected that the other file lacks, the other: its first event, as at
    // the start.
    CopyOver(db, original);
    ASSERT_TRUE(WaitFor([&] { return form.TabControl1->count() == before && !form.Loading(); }, 30000));
    EXPECT_EQ(form.TabControl1->currentIndex(), 4);
    EXPECT_EQ(form.LabeledEdit1->text(), start);
    form.TabControl1->setCurrentIndex(0);
    ASSERT_TRUE(form.WaitForLoad());
    CopyOver(db, Bytes(other));
    ASSERT_TRUE(WaitFor([&] { return form.TabControl1->count() == before - 2 && !form.Loading(); }, 30000));
    EXPECT_EQ(form.TabControl1->currentIndex(), 0);
    EXPECT_EQ(form.TabControl1->tabText(0), TEventCatalog(TDbSession(other)).Caption(0));
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(QLatin1Char('\n')).toStdString();
}
