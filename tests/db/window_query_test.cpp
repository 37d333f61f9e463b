// The rows of a time window read by stretches of rowids must be the rows of
// the window's plain query, in its order, whatever the table holds and
// however it changes between loads.

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_lib.h"
#include "db/cl_trainingevent.h"
#include "db/window_query.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "tools/demo_db.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

constexpr qint64 Base = 1465800000000; // 2016-06-13 06:40:00 UTC

// Every cell of every row, as the layer reads it.
using TRows = std::vector<QStringList>;

TRows Ours(const TDbSession &session, const QString &table, qint64 von, qint64 bis, bool *stretched = nullptr,
          const QStringList &columns = {})
{
    TSQLiteDatabase db(session);
    TWindowRows rows(db, table, TTimeWindow{von, bis}, columns);
    if (stretched)
        *stretched = rows.ReadsStretches();
    TRows out;
    while (rows.Step()) {
        QStringList cells;
        for (int c = 0; c < rows.Row().ColumnCount(); ++c)
            cells << rows.Row().ColumnName(c) + QLatin1Char('=') + rows.Row().FieldAsString(c);
        out.push_back(cells);
    }
    return out;
}

TRows Ours(const QString &path, const QString &table, qint64 von, qint64 bis, bool *stretched = nullptr,
          const QStringList &columns = {})
{
    return Ours(TDbSession(path), table, von, bis, stretched, columns);
}

// The plain query on a connection of its own.
TRows Bare(const QString &path, const QString &table, qint64 von, qint64 bis)
{
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = TTimeWindow{von, bis}.Sql(table).toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // The cells as the layer reads the plain query.
    TSQLiteDatabase layer(path);
    TSQLiteRows rows(layer, QString::fromUtf8(sql));
    TRows out;
    while (rows.Step()) {
        QStringList cells;
        for (int c = 0; c < rows.ColumnCount(); ++c)
            cells << rows.ColumnName(c) + QLatin1Char('=') + rows.FieldAsString(c);
        out.push_back(cells);
    }
    return out;
}

// 3000 samples over several stretches: a run forward, a run that steps back
// into it, repeated timestamps, a jump of days, and a late row with an old
// timestamp at the end. A table with a column "k" gets keys that fall.
QString Samples(const QString &table, bool withKey = false)
{
    const QString key = withKey ? QStringLiteral(", k") : QString();
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
               "INSERT INTO %1 (timestamp, correctedHr%3) SELECT CASE "
               "WHEN i < 1000 THEN %2 + i * 1000 "
               "WHEN i < 1500 THEN %2 + 300000 - (i - 1000) * 700 "
               "WHEN i < 1700 THEN %2 + 2000000 "
               "ELSE %2 + 864000000 + i * 1000 END, 60 + i %4 100%5 FROM n;"
               "INSERT INTO %1 (timestamp, correctedHr%3) VALUES (%2 + 999, 111%6);")
        .arg(table)
        .arg(Base)
        .arg(key, QStringLiteral("%"), withKey ? QStringLiteral(", 3000 - i") : QString(),
             withKey ? QStringLiteral(", -1") : QString());
}

// Windows in whole seconds: both bounds, the edges of the runs, open bounds,
// the stray row alone, nothing.
const std::vector<std::pair<qint64, qint64>> Windows = {
    {Base / 1000, Base / 1000 + 100},   {Base / 1000 + 50, Base / 1000 + 400}, {Base / 1000 + 2000, Base / 1000 + 2000},
    {Base / 1000 + 864001, 0},          {0, Base / 1000 + 1},                  {0, 0},
    {Base / 1000 - 100, Base / 1000 - 1}, {-5, Base / 1000 + 10},              {Base / 1000 + 999999, Base / 1000 + 999999},
};

struct TSchema
{
    const char *Name;
    const char *Sql;
    bool Stretches; // whether the stretches can describe the table
};

} // namespace

TEST(WindowRows, SameRowsInTheSameOrderAsThePlainQueryForEveryKindOfTable)
{
    const std::vector<TSchema> schemas = {
        {"rowid table", "CREATE TABLE s (id INTEGER PRIMARY KEY AUTOINCREMENT, timestamp INTEGER NOT NULL, correctedHr INTEGER);", true},
        {"no declared types", "CREATE TABLE s (timestamp, correctedHr);", true},
        {"column named rowid", "CREATE TABLE s (rowid INTEGER, timestamp INTEGER, correctedHr INTEGER);", true},
        // Negative rowids, gaps wider than a stretch, the last rowid there is.
        {"rowids far apart", "CREATE TABLE s (timestamp INTEGER, correctedHr INTEGER);", true},
        {"index on timestamp", "CREATE TABLE s (timestamp INTEGER, correctedHr INTEGER); CREATE INDEX s_t ON s (timestamp);", false},
        {"timestamps as text", "CREATE TABLE s (timestamp TEXT, correctedHr INTEGER);", false},
        {"without rowid", "CREATE TABLE s (timestamp INTEGER, correctedHr INTEGER, k INTEGER PRIMARY KEY) WITHOUT ROWID;", false},
        {"view", "CREATE TABLE raw (timestamp INTEGER, correctedHr INTEGER); CREATE VIEW s AS SELECT * FROM raw;", false},
    };
    for (const TSchema &schema : schemas) {
        SCOPED_TRACE(schema.Name);
        const QString name = QString::fromLatin1(schema.Name);
        QString sql = QString::fromLatin1(schema.Sql) +
                      Samples(name == QLatin1String("view") ? "raw" : "s", name == QLatin1String("without rowid"));
        if (name == QLatin1String("rowids far apart"))
            sql += QStringLiteral("UPDATE s SET rowid = CASE WHEN rowid = 3001 THEN 9223372036854775807 "
                                  "WHEN rowid < 1500 THEN rowid - 9000000000000000000 ELSE rowid * 997 END;");
        const QString path = testdb::Create(sql);
        for (const auto &[von, bis] : Windows) {
            SCOPED_TRACE(TTimeWindow({von, bis}).Sql(QStringLiteral("s")).toStdString());
            bool stretched = false;
            const TRows ours = Ours(path, QStringLiteral("s"), von, bis, &stretched);
            const TRows bare = Bare(path, QStringLiteral("s"), von, bis);
            EXPECT_EQ(ours, bare);
            EXPECT_EQ(stretched, schema.Stretches);
            // Only the columns a reader uses: the same cells of the same rows.
            TRows used = bare;
            for (QStringList &cells : used) {
                const QStringList all = cells;
                cells.clear();
                for (const char *name : {"correctedHr", "timestamp"})
                    for (const QString &cell : all)
                        if (cell.startsWith(QLatin1String(name) + QLatin1Char('=')))
                            cells << cell;
            }
            EXPECT_EQ(Ours(path, QStringLiteral("s"), von, bis, nullptr, {"CORRECTEDHR", "timestamp"}), used);
        }
    }
}

TEST(WindowRows, TimestampsThatAreNoWholeNumbersAreReadWhereThePlainQueryFindsThem)
{
    // Text sorts above every number, NULL matches nothing, a real compares
    // by its value; no declared type keeps each as it is.
    const QString path = testdb::Create(
        "CREATE TABLE s (timestamp, correctedHr);" + Samples("s") +
        QStringLiteral("INSERT INTO s VALUES (NULL, 1), ('abc', 2), ('%1', 3), (%1.5, 4), (-%1, 5), (0, 6), (X'00', 7),"
                       " (9.3e18, 8), (-9.3e18, 9);"
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
                       "INSERT INTO s SELECT 't' || i, 10 FROM n;")
            .arg(Base + 50000));
    for (const auto &[von, bis] : Windows) {
        SCOPED_TRACE(TTimeWindow({von, bis}).Sql(QStringLiteral("s")).toStdString());
        bool stretched = false;
        EXPECT_EQ(Ours(path, QStringLiteral("s"), von, bis, &stretched), Bare(path, QStringLiteral("s"), von, bis));
        EXPECT_TRUE(stretched);
    }
}

TEST(WindowRows, ChangesByAnotherProgramShowOnTheNextLoad)
{
    const QString path = testdb::Create(Samples("fbData"));
    // One session throughout, as the window keeps one.
    const TDbSession session(path);
    const qint64 von = Base / 1000, bis = Base / 1000 + 400;
    const auto same = [&](const char *what) {
        SCOPED_TRACE(what);
        for (const auto &[v, b] : Windows) {
            bool stretched = false;
            EXPECT_EQ(Ours(session, QStringLiteral("fbData"), v, b, &stretched), Bare(path, QStringLiteral("fbData"), v, b));
            EXPECT_TRUE(stretched);
        }
    };
    same("before");
    const size_t before = Ours(session, QStringLiteral("fbData"), von, bis).size();

    // Appended in the window, and far outside it.
    testdb::Exec(path, testdb::Hr(Base + 200500, 150) + testdb::Hr(Base + 9000000000, 151));
    EXPECT_EQ(Ours(session, QStringLiteral("fbData"), von, bis).size(), before + 1);
    same("appended");

    // An old row moved into the window; rows deleted at the end and their
    // rowids given again to rows of the window.
    testdb::Exec(path, QStringLiteral("UPDATE fbData SET timestamp = %1 WHERE id = 2900;"
                                      "DELETE FROM fbData WHERE id > 2500;")
                           .arg(Base + 100) +
                           testdb::Hr(Base + 1500, 152) + testdb::Hr(Base + 2500, 153));
    same("moved, deleted and rowids reused");

    // Inserted with a rowid of its own into the middle; an index made and
    // dropped again.
    testdb::Exec(path, QStringLiteral("DELETE FROM fbData WHERE id = 10;"
                                      "INSERT INTO fbData (id, timestamp, correctedHr) VALUES (10, %1, 154);")
                           .arg(Base + 300000));
    same("rowid given again in the middle");
    testdb::Exec(path, "CREATE INDEX fbData_timestamp ON fbData (timestamp);");
    bool stretched = true;
    EXPECT_EQ(Ours(session, QStringLiteral("fbData"), von, bis, &stretched), Bare(path, QStringLiteral("fbData"), von, bis));
    EXPECT_FALSE(stretched);
    testdb::Exec(path, "DROP INDEX fbData_timestamp;");
    same("index dropped");

    // Within one read snapshot too.
    {
        const TReadSnapshot snapshot(session);
        same("in a snapshot");
    }
    testdb::Exec(path, testdb::Hr(Base + 200600, 155));
    {
        const TReadSnapshot snapshot(session);
        same("appended, then in a snapshot");
    }
}

TEST(WindowRows, ReadersGiveTheSameTablesAndFiguresWithAndWithoutTheIndex)
{
    const QString indexed = testenv::TempDir() + "/pulsedb.sqlite";
    demodb::MakeDemoDatabase(indexed);
    const QString bare = testenv::TempDir() + "/pulsedb.sqlite";
    ASSERT_TRUE(QFile::copy(indexed, bare));
    testdb::Exec(bare, "DROP INDEX fbData_timestamp; DROP INDEX gpstrack_timestamp;");

    TRecordTable events;
    TTrainingevent te;
    te.SetDataBase(TDbSession(indexed));
    te.SetDataSet(events);
    ASSERT_GT(events.RecordCount(), 3);
    const auto table = [](const TRecordTable &t) {
        std::vector<QStringList> rows;
        for (int r = 0; r < t.RecordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t.FieldDefs.Count(); ++c)
                cells << QString::number(t.FloatAt(c, r), 'g', 17);
            rows.push_back(cells);
        }
        return rows;
    };
    std::vector<std::pair<qint64, qint64>> windows = {{0, 0}};
    for (events.First(); !events.Eof(); events.Next())
        windows.emplace_back(dt::ToUnixSeconds(events.FieldByName("utcDateBegin").AsDateTime()),
                             dt::ToUnixSeconds(events.FieldByName("utcDateEnded").AsDateTime()));
    for (const auto &[von, bis] : windows) {
        SCOPED_TRACE(von);
        TRecordTable hrA, hrB, gpsA, gpsB;
        TfbData fbA, fbB;
        fbA.SetDataBase(TDbSession(indexed));
        fbB.SetDataBase(TDbSession(bare));
        fbA.SetDataSet(hrA, von, bis);
        fbB.SetDataSet(hrB, von, bis);
        EXPECT_EQ(table(hrA), table(hrB));
        EXPECT_EQ(fbA.Data().anzahl, fbB.Data().anzahl);
        EXPECT_EQ(fbA.Data().puls_min, fbB.Data().puls_min);
        EXPECT_EQ(fbA.Data().puls_max, fbB.Data().puls_max);
        EXPECT_EQ(fbA.Data().puls_avg, fbB.Data().puls_avg);
        EXPECT_EQ(fbA.Data().datum, fbB.Data().datum);

        TGpsTrack gA, gB;
        gA.SetDataBase(TDbSession(indexed));
        gB.SetDataBase(TDbSession(bare));
        gA.SetDataSet(gpsA, von, bis);
        gB.SetDataSet(gpsB, von, bis);
        EXPECT_EQ(table(gpsA), table(gpsB));
        const TGpsTrackData &a = gA.Data(), &b = gB.Data();
        EXPECT_EQ(a.anzahl, b.anzahl);
        EXPECT_EQ(a.timestamp, b.timestamp);
        for (const auto field : {&TGpsTrackData::Datum, &TGpsTrackData::utcDate, &TGpsTrackData::lon, &TGpsTrackData::lat,
                                 &TGpsTrackData::alt, &TGpsTrackData::speed, &TGpsTrackData::dist, &TGpsTrackData::dir,
                                 &TGpsTrackData::speed_avg, &TGpsTrackData::speed_min, &TGpsTrackData::speed_max,
                                 &TGpsTrackData::dist_sum, &TGpsTrackData::alt_min, &TGpsTrackData::alt_max,
                                 &TGpsTrackData::alt_hmp, &TGpsTrackData::alt_hmm, &TGpsTrackData::alt_prev,
                                 &TGpsTrackData::lat_min, &TGpsTrackData::lat_max, &TGpsTrackData::lon_min,
                                 &TGpsTrackData::lon_max})
            EXPECT_EQ(a.*field, b.*field);
    }
}

// list's counts through the index: as many rows as the plain query
// delivers, for every window; a table they can't be counted in leaves them
// to the caller's walk.
TEST(WindowCounts, AsManyAsThePlainQueryDeliversOrNone)
{
    const QString index = QStringLiteral("CREATE INDEX s_t ON s (timestamp);");
    const QString table = QStringLiteral("CREATE TABLE s (id INTEGER PRIMARY KEY, timestamp INTEGER, correctedHr INTEGER);");
    const struct
    {
        const char *Name;
        QString Sql;
        bool Counted;
    } cases[] = {
        // Out of rowid order: a run back, repeats, a late row with an old timestamp.
        {"index, rows out of order", table + index + Samples("s"), true},
        {"holes in the rowids", table + index + Samples("s") + "UPDATE s SET id = -id; UPDATE s SET id = -id * 997 + (-id % 3) * 100;", true},
        {"an index on timestamp and more", table + "CREATE INDEX s_th ON s (timestamp, correctedHr);" + Samples("s"), true},
        {"no rows", table + index, true},
        // A real compares by its value in the query, as the readers load it.
        {"reals, NULL and numbers below 1",
         table + index + Samples("s") +
             QStringLiteral("INSERT INTO s (timestamp) VALUES (%1.5), (%2.5), (0.5), (NULL), (0), (-7);")
                 .arg(Base + 99999)
                 .arg(Base + 100000),
         true},
        {"no index", table + Samples("s"), false},
        {"an index that begins with another column", table + "CREATE INDEX s_ht ON s (correctedHr, timestamp);" + Samples("s"), false},
        {"a text timestamp", table + index + Samples("s") + "INSERT INTO s (timestamp) VALUES ('x');", false},
        {"a blob timestamp", table + index + Samples("s") + "INSERT INTO s (timestamp) VALUES (X'00');", false},
        {"a real highest timestamp", table + index + Samples("s") + "INSERT INTO s (timestamp) VALUES (9.3e18);", false},
        // An index the counts can't search: each would read the whole table.
        {"a partial index", table + "CREATE INDEX s_p ON s (timestamp) WHERE timestamp > 5;" + Samples("s"), false},
        {"an index of another collation", table + "CREATE INDEX s_c ON s (timestamp COLLATE NOCASE);" + Samples("s"), false},
        {"an index of an expression", table + "CREATE INDEX s_e ON s (timestamp + 0);" + Samples("s"), false},
        {"a partial index beside a whole one",
         table + "CREATE INDEX s_p ON s (timestamp) WHERE timestamp > 5;" + index + Samples("s"), true},
        {"a column of another collation, an index in BINARY",
         QStringLiteral("CREATE TABLE s (id INTEGER PRIMARY KEY, timestamp INTEGER COLLATE NOCASE, correctedHr INTEGER);"
                        "CREATE INDEX s_b ON s (timestamp COLLATE BINARY);") +
             Samples("s"),
         true},
    };
    std::vector<TTimeWindow> windows;
    for (const auto &[von, bis] : Windows)
        windows.push_back({von, bis});
    // Between the runs, and after every row.
    windows.push_back({Base / 1000 + 5000, Base / 1000 + 6000});
    windows.push_back({Base / 1000 + 2000000, 0});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = testdb::Create(c.Sql);
        TSQLiteDatabase db(path);
        const auto counts = CountWindowRows(db, QStringLiteral("s"), windows);
        ASSERT_EQ(counts.has_value(), c.Counted);
        if (!counts)
            continue;
        ASSERT_EQ(counts->size(), windows.size());
        for (size_t i = 0; i < windows.size(); ++i) {
            SCOPED_TRACE(windows[i].Sql(QStringLiteral("s")).toStdString());
            EXPECT_EQ((*counts)[i], qint64(Bare(path, QStringLiteral("s"), windows[i].utc_von, windows[i].utc_bis).size()));
        }
        // A bound beyond 64 bits of milliseconds is a real in the query.
        EXPECT_FALSE(CountWindowRows(db, QStringLiteral("s"), {TTimeWindow{Base / 1000, 0}, TTimeWindow{0, 9300000000000000}}));
    }
}

// An export of one event reads a table without an index as the plain query
// does, learning nothing; the window's session learns the stretches.
TEST(WindowRows, ASessionReadingOneWindowEachReadsThePlainQuery)
{
    const QString path = testdb::Create("CREATE TABLE s (timestamp INTEGER, correctedHr INTEGER);" + Samples("s") +
                                        "UPDATE s SET rowid = -rowid; UPDATE s SET rowid = -rowid * 997;");
    for (const bool once : {true, false}) {
        SCOPED_TRACE(once);
        TDbSession session(path);
        if (once)
            session.ReadOneWindowEach();
        for (const auto &[von, bis] : Windows) {
            SCOPED_TRACE(TTimeWindow({von, bis}).Sql(QStringLiteral("s")).toStdString());
            bool stretched = false;
            EXPECT_EQ(Ours(session, QStringLiteral("s"), von, bis, &stretched, {"timestamp", "correctedHr"}),
                      Bare(path, QStringLiteral("s"), von, bis));
            EXPECT_EQ(stretched, !once);
        }
    }
}
