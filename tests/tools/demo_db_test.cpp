/*
 * Checks the generator of demo databases by reading its files back with SQL and, for the pulse
 * zones, through TfbData. The DemoSpecialCases tests run on two databases, one with the default
 * event lengths and one with events of a minute; DemoPath makes each once per process and the
 * tests share it, so they must only read. Events, EventWhere and Count turn the event rows into
 * time windows and count the samples inside. The DemoDb tests cover seeds, table layout, series,
 * overwriting and the syntax for minutes, and write further files where they need other options.
 */
#include "db/cl_fbData.h"
#include "db/datetime.h"
#include "db/errors.h"
#include "db/record_table.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "tests/tools/sql_query.h"
#include "tools/demo_db.h"
#include "tools/geo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The default demo, and the same with every event one minute long: the
// special cases must hold in both.
const QString &DemoPath(int minutes)
{
    // Keyed by the event length, with 0 for the defaults. Entries of a std::map stay where they
    // are when others are added, so the returned reference remains valid.
    static std::map<int, QString> paths;
    auto it = paths.find(minutes);
    if (it == paths.end()) {
        demodb::TDemoOptions o;
        if (minutes > 0)
            o.MinMinutes = o.MaxMinutes = minutes;
        const QString path = testenv::TempDir() + "/pulsedb.sqlite";
        demodb::MakeDemoDatabase(path, o);
        // Entered only once the file is complete: if the generator throws, the next call tries
        // again.
        it = paths.emplace(minutes, path).first;
    }
    return it->second;
}

// One row of trainingevent: Timestamp is in UTC milliseconds, Seconds is the training time. The
// tests below treat type 1 as a run, 2 as a ride and 3 as a walk.
struct TEvent
{
    qint64 Id;
    qint64 Timestamp;
    qint64 Seconds;
    int Type;
};

// Sorted by id, not by time; the tests that compare neighbours thereby also check that events are
// stored in time order.
std::vector<TEvent> Events(const QString &path)
{
    std::vector<TEvent> events;
    for (const QVariantList &r :
         sqlq::Rows(path, "SELECT id, timestamp, trainingTime, eventType FROM trainingevent ORDER BY id"))
        events.push_back({r[0].toLongLong(), r[1].toLongLong(), r[2].toLongLong(), r[3].toInt()});
    return events;
}

// The window starts at the event's start cut to the full second and includes both ends. A start at
// 5000700 ms with 60 s gives 5000000 to 5060000, which is room for 61 samples at one a second.
QString EventWhere(const TEvent &e)
{
    return QStringLiteral("timestamp >= %1 AND timestamp <= %2").arg(e.Timestamp / 1000 * 1000).arg((e.Timestamp / 1000 + e.Seconds) * 1000);
}

// The extra condition is appended as it stands, so it has to begin with AND.
qint64 Count(const QString &path, const QString &table, const TEvent &e, const QString &extra = QString())
{
    return sqlq::Int(path, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 %3").arg(table, EventWhere(e), extra));
}

// Names the zone itself, so the result does not depend on the TZ of the process.
QDateTime BerlinTime(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone("Europe/Berlin")); }

// The parameter is the length of every event in minutes, or 0 for the default lengths.
class DemoSpecialCases : public ::testing::TestWithParam<int>
{
protected:
    const QString &Path() const { return DemoPath(GetParam()); }
};

TEST_P(DemoSpecialCases, ProfileWithUnitsAndASettingHoldingABlank)
{
    std::map<QString, QString> conf;
    for (const QVariantList &r : sqlq::Rows(Path(), "SELECT confName, confVal FROM config"))
        conf[r[0].toString()] = r[1].toString();
    // A missing setting makes operator[] return an empty string, which fails the comparison and
    // lets the other checks go on.
    EXPECT_EQ(conf["yearOfBirth"], "1979");
    EXPECT_EQ(conf["gender"], "0");
    EXPECT_EQ(conf["height"], "182");
    EXPECT_EQ(conf["heightUnit"], "cm");
    EXPECT_EQ(conf["weight"], "76");
    EXPECT_EQ(conf["weightUnit"], "kg");
    EXPECT_EQ(conf["note"], "am Morgen");
}

TEST_P(DemoSpecialCases, ADozenRunsRidesAndWalksInTimeOrder)
{
    const auto events = Events(Path());
    ASSERT_EQ(events.size(), 12u);
    std::set<int> types;
    for (size_t i = 0; i < events.size(); ++i) {
        types.insert(events[i].Type);
        // With the default options the lengths differ from event to event, so only the fixed
        // length can be checked.
        if (GetParam() > 0) {
            EXPECT_EQ(events[i].Seconds, GetParam() * 60);
        }
        if (i > 0) { // no two events share a sample
            // Strictly greater, because the window of EventWhere includes its last second: an
            // event of 60 s from second 100 claims 100 to 160, so the next may start at 161 at the
            // earliest.
            EXPECT_GT(events[i].Timestamp / 1000, events[i - 1].Timestamp / 1000 + events[i - 1].Seconds);
        }
    }
    EXPECT_EQ(types, (std::set<int>{1, 2, 3}));
}

TEST_P(DemoSpecialCases, EventsWithoutGpsAndWithoutHeartRate)
{
    int noGps = 0, noHr = 0;
    for (const TEvent &e : Events(Path())) {
        const qint64 hr = Count(Path(), "fbData", e);
        const qint64 gps = Count(Path(), "gpstrack", e);
        EXPECT_TRUE(hr > 0 || gps > 0);
        if (gps == 0)
            ++noGps;
        if (hr == 0)
            ++noHr;
        if (hr > 0) { // one sample a second, all of the event
            // The window has room for one sample more than this, so the count also shows that the
            // event's end second holds none.
            EXPECT_EQ(hr, e.Seconds);
        }
    }
    // Each event has at least one kind of sample, so the one without GPS and the one without heart
    // rate are two different events.
    EXPECT_EQ(noGps, 1);
    EXPECT_EQ(noHr, 1);
}

TEST_P(DemoSpecialCases, MidnightWinterAndSummerStarts)
{
    int midnight = 0;
    std::set<int> months;
    for (const TEvent &e : Events(Path())) {
        const QDateTime local = BerlinTime(e.Timestamp);
        // Exact to the millisecond, and in Berlin time: in UTC the same start falls at 22:00 or
        // 23:00 of the day before.
        if (local.time() == QTime(0, 0))
            ++midnight;
        months.insert(local.date().month());
    }
    EXPECT_EQ(midnight, 1);
    EXPECT_TRUE(months.count(12) || months.count(1) || months.count(2));
    EXPECT_TRUE(months.count(6) || months.count(7) || months.count(8));
}

TEST_P(DemoSpecialCases, OneTrackWestOfGreenwichAndSouthOfTheEquator)
{
    int westSouth = 0;
    for (const TEvent &e : Events(Path())) {
        // Counts the samples with a position only. Those without a fix hold 0 and 0, lie outside
        // the box below, and would make the two counts differ.
        const qint64 fixed = Count(Path(), "gpstrack", e, "AND longnitude <> 0 AND latitude <> 0");
        if (fixed == 0)
            continue;
        // A box around Rio de Janeiro: negative longitude is west, negative latitude south.
        const qint64 inRio = Count(Path(), "gpstrack", e,
                                   "AND longnitude BETWEEN -43.4 AND -43.0 AND latitude BETWEEN -23.1 AND -22.8");
        // A track lies in the box with all its fixes or with none; one that is partly inside
        // fails.
        if (inRio == fixed)
            ++westSouth;
        else
            EXPECT_EQ(inRio, 0);
    }
    EXPECT_EQ(westSouth, 1);
}

TEST_P(DemoSpecialCases, SamplesWithoutFixAndWithAltitudeZero)
{
    // Without a fix: position, altitude, speed and distance all 0.
    EXPECT_GE(sqlq::Int(Path(), "SELECT count(*) FROM gpstrack WHERE longnitude = 0 AND latitude = 0"), 3);
    EXPECT_EQ(sqlq::Int(Path(), "SELECT count(*) FROM gpstrack WHERE longnitude = 0 AND latitude = 0 AND "
                                "(altitude <> 0 OR groundspeed <> 0 OR distance <> 0)"),
              0);
    // Altitude 0 with a real longitude: the position is known, the height is not.
    EXPECT_GE(sqlq::Int(Path(), "SELECT count(*) FROM gpstrack WHERE altitude = 0 AND longnitude <> 0"), 2);
    // Every sample lies in an event.
    EXPECT_EQ(sqlq::Int(Path(), "SELECT count(*) FROM gpstrack g WHERE NOT EXISTS (SELECT 1 FROM trainingevent e "
                                "WHERE g." + sqlq::InEvent() + ")"),
              0);
}

TEST_P(DemoSpecialCases, HeartRateSamplesOutsideEveryEvent)
{
    // At least a minute of heart rate belongs to no event, so code that ignores an event's bounds
    // gets wrong figures from this database.
    EXPECT_GE(sqlq::Int(Path(), "SELECT count(*) FROM fbData f WHERE NOT EXISTS (SELECT 1 FROM trainingevent e "
                                "WHERE f." + sqlq::InEvent() + ")"),
              60);
}

TEST_P(DemoSpecialCases, SamplesStoredInTimeOrder)
{
    for (const char *table : {"fbData", "gpstrack"}) {
        // Ids follow the order of insertion. Strictly rising times along them also rule out two
        // samples of one table with the same timestamp.
        const auto rows = sqlq::Rows(Path(), QStringLiteral("SELECT timestamp FROM %1 ORDER BY id").arg(table));
        // An empty table would pass the loop below without a single comparison.
        ASSERT_FALSE(rows.empty()) << table;
        for (size_t i = 1; i < rows.size(); ++i)
            ASSERT_LT(rows[i - 1][0].toLongLong(), rows[i][0].toLongLong()) << table << " row " << i;
    }
}

TEST_P(DemoSpecialCases, EveryHeartRateEventPassesThroughAllZones)
{
    int checked = 0;
    for (const TEvent &e : Events(Path())) {
        TfbData fb;
        fb.SetDataBase(TDbSession(Path()));
        TRecordTable ds;
        // The bounds are full seconds here, while the table holds milliseconds.
        fb.SetDataSet(ds, e.Timestamp / 1000, e.Timestamp / 1000 + e.Seconds);
        // Skips the event without heart rate, which can reach no zone.
        if (fb.Data().anzahl == 0)
            continue;
        std::set<int> zones;
        const int puls = ds.FieldIndex("puls");
        for (qint32 hr : ds.IntegerColumn(puls))
            zones.insert(fb.GetPulsZone(hr));
        // Six zones, because 0 stands for a pulse below the first bound. An exact set also fails
        // on a zone number outside 0 to 5.
        EXPECT_EQ(zones, (std::set<int>{0, 1, 2, 3, 4, 5})) << "event " << e.Id;
        ++checked;
    }
    // Twelve events less the one without heart rate. The count keeps the test from passing when
    // the loop has skipped more than that.
    EXPECT_EQ(checked, 11);
}

TEST_P(DemoSpecialCases, EventFiguresAgreeWithTheirSamples)
{
    for (const TEvent &e : Events(Path())) {
        // front() needs a row; there is one, since the id was read from this same table.
        const auto row = sqlq::Rows(Path(), QStringLiteral("SELECT maxHR, avgHR, distance, avgSpeed, maxSpeed, "
                                                           "caloriesBurned, trainingEffect FROM trainingevent WHERE id = %1")
                                                .arg(e.Id))
                             .front();
        // SQLite divides two integers without a remainder, so the average is expected truncated:
        // 100 and 101 give 201 / 2 = 100.
        const auto hr = sqlq::Rows(Path(), "SELECT max(correctedHr), sum(correctedHr) / count(*), count(*) FROM fbData WHERE " +
                                               EventWhere(e))
                            .front();
        const auto gps = sqlq::Rows(Path(), "SELECT sum(distance), max(groundspeed), count(*) FROM gpstrack WHERE " +
                                                EventWhere(e))
                             .front();
        SCOPED_TRACE(e.Id);
        // Without samples max and sum are NULL, so the count decides, and the event has to store
        // 0.
        EXPECT_EQ(row[0].toLongLong(), hr[2].toLongLong() ? hr[0].toLongLong() : 0);
        EXPECT_EQ(row[1].toLongLong(), hr[2].toLongLong() ? hr[1].toLongLong() : 0);
        // Leaves room for a stored distance rounded to one decimal, which is up to 0.05 m off; the
        // speeds below get the same for two decimals.
        EXPECT_NEAR(row[2].toDouble(), gps[0].toDouble(), 0.051);
        EXPECT_NEAR(row[3].toDouble(), gps[0].toDouble() / e.Seconds, 0.0051);
        EXPECT_NEAR(row[4].toDouble(), gps[1].toDouble(), 0.0051);
        EXPECT_GT(row[5].toDouble(), 0.0);
        if (hr[2].toLongLong() > 0) {
            EXPECT_GE(row[6].toDouble(), 1.0);
            EXPECT_LE(row[6].toDouble(), 5.0);
        }
    }
}

TEST_P(DemoSpecialCases, TracksMoveLikeRunsRidesAndWalks)
{
    for (const TEvent &e : Events(Path())) {
        const auto rows = sqlq::Rows(Path(), "SELECT timestamp, longnitude, latitude, altitude, groundspeed, distance, "
                                             "direction FROM gpstrack WHERE " +
                                                 EventWhere(e) + " ORDER BY id");
        if (rows.empty())
            continue;
        SCOPED_TRACE(e.Id);
        double total = 0;
        // Points into rows, which does not change during the loop.
        const QVariantList *prev = nullptr;
        for (const QVariantList &r : rows) {
            const double lon = r[1].toDouble(), lat = r[2].toDouble();
            // The previous fix is kept over such samples, so the next step is measured across the
            // gap: fixes at 10 s and 13 s that lie 12 m apart need a distance of 12 and a speed of
            // 4.
            if (lon == 0 && lat == 0)
                continue;
            const double dir = r[6].toDouble();
            // Half open: due north is 0, never 360.
            EXPECT_TRUE(dir >= 0 && dir < 360) << dir;
            if (prev) {
                // "distance": metres since the sample before; speed: that over the time between.
                const double d = geo::HaversineMetres((*prev)[2].toDouble(), (*prev)[1].toDouble(), lat, lon);
                ASSERT_NEAR(r[5].toDouble(), d, 0.011);
                const double seconds = (r[0].toLongLong() - (*prev)[0].toLongLong()) / 1000.0;
                ASSERT_NEAR(r[4].toDouble(), d / seconds, 0.011);
            }
            total += r[5].toDouble();
            prev = &r;
        }
        // The average over the whole event, with standing time and seconds without a fix included.
        const double speed = total / e.Seconds;
        // Metres per second: 6.5 to 16.2 km/h for runs, 12.6 to 36 for rides, 2.2 to 7.9 for
        // walks.
        const auto [lo, hi] = e.Type == 1 ? std::pair(1.8, 4.5) : e.Type == 2 ? std::pair(3.5, 10.0) : std::pair(0.6, 2.2);
        if (GetParam() == 0) { // a one-minute event is mostly warm-up
            EXPECT_GE(speed, lo);
            EXPECT_LE(speed, hi);
        }
    }
    // A climb in the Alps.
    EXPECT_GT(sqlq::Real(Path(), "SELECT max(altitude) - min(altitude) FROM gpstrack WHERE altitude > 0 AND "
                                 "longnitude BETWEEN 11.0 AND 11.2 AND latitude BETWEEN 47.4 AND 47.6"),
              400.0);
}

// The values go to DemoPath as minutes; the names replace the bare index in the test list.
INSTANTIATE_TEST_SUITE_P(Demo, DemoSpecialCases, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 0 ? std::string("Default") : std::string("OneMinute"); });

TEST(DemoDb, SameSeedGivesTheSameFileAnotherSeedAnother)
{
    const QString dir = testenv::TempDir();
    demodb::MakeDemoDatabase(dir + "/a.sqlite");
    demodb::MakeDemoDatabase(dir + "/b.sqlite");
    demodb::TDemoOptions other;
    other.Seed = 2;
    demodb::MakeDemoDatabase(dir + "/c.sqlite", other);
    // Equal hashes mean equal bytes, so nothing like the time of creation or an unseeded random
    // number may get into the file.
    EXPECT_EQ(testdb::Hash(dir + "/a.sqlite"), testdb::Hash(dir + "/b.sqlite"));
    EXPECT_NE(testdb::Hash(dir + "/a.sqlite"), testdb::Hash(dir + "/c.sqlite"));
    // The seed changes the samples, not the events' times.
    EXPECT_EQ(sqlq::Rows(dir + "/a.sqlite", "SELECT timestamp, trainingTime FROM trainingevent"),
              sqlq::Rows(dir + "/c.sqlite", "SELECT timestamp, trainingTime FROM trainingevent"));

    // The same check for a series with a given number of events and a range of lengths, where the
    // lengths must repeat as well.
    demodb::TDemoOptions series;
    series.Events = 4;
    series.MinMinutes = 2;
    series.MaxMinutes = 5;
    series.Seed = 77;
    demodb::MakeDemoDatabase(dir + "/s1.sqlite", series);
    demodb::MakeDemoDatabase(dir + "/s2.sqlite", series);
    EXPECT_EQ(testdb::Hash(dir + "/s1.sqlite"), testdb::Hash(dir + "/s2.sqlite"));
}

TEST(DemoDb, TablesDeclaredAsTheCompanionAppDeclaresThem)
{
    // name type notnull pk, one column after the other.
    const struct
    {
        const char *table;
        // The text the query below builds for the table: "id INTEGER 0 1" is a column that is not
        // declared NOT NULL and is the first of the primary key.
        const char *columns;
    } expected[] = {
        {"trainingevent", "id INTEGER 0 1|timestamp INTEGER 1 0|eventType INTEGER 0 0|trainingTime INTEGER 0 0|"
                          "caloriesBurned REAL 0 0|maxHR INTEGER 0 0|avgHR INTEGER 0 0|trainingIntensity REAL 0 0|"
                          "trainingEffect REAL 0 0|recoveryAfterSports INTEGER 0 0|avgSpeed REAL 0 0|"
                          "maxSpeed REAL 0 0|distance REAL 0 0|trainingLoadPeak INTEGER 0 0|eventClass INTEGER 0 0|"
                          "synced INTEGER 0 0"},
        {"config", "id INTEGER 0 1|confName TEXT 1 0|confVal TEXT 0 0"},
        {"fbData", "id INTEGER 0 1|timestamp INTEGER 1 0|correctedHr INTEGER 0 0|rawHr INTEGER 0 0|quality INTEGER 0 0"},
        {"gpstrack", "id INTEGER 0 1|timestamp INTEGER 1 0|longnitude REAL 0 0|latitude REAL 0 0|altitude REAL 0 0|"
                     "groundspeed REAL 0 0|distance REAL 0 0|direction REAL 0 0|accuracy REAL 0 0"},
    };
    const QString &demo = DemoPath(0);
    for (const auto &e : expected) {
        // The inner query sorts by cid so that the columns are joined in declared order. The name
        // notnull is quoted because it is a keyword in SQLite.
        const QString sql =
            QStringLiteral("SELECT group_concat(name || ' ' || type || ' ' || \"notnull\" || ' ' || pk, '|') "
                           "FROM (SELECT * FROM pragma_table_info('%1') ORDER BY cid)")
                .arg(QLatin1String(e.table));
        EXPECT_EQ(sqlq::Value(demo, sql).toString(), QLatin1String(e.columns)) << e.table;
    }
    for (const char *table : {"fbData", "gpstrack"}) {
        // Lists the columns of the table's indexes and expects timestamp, the column the time
        // windows select by.
        EXPECT_EQ(sqlq::Value(demo, QStringLiteral("SELECT ii.name FROM pragma_index_list('%1') il, "
                                                   "pragma_index_info(il.name) ii")
                                        .arg(table))
                      .toString(),
                  "timestamp")
            << table;
    }
}

TEST(DemoDb, SeriesSpreadOverTheYears)
{
    struct Case
    {
        int events;
        double years;
        int minMinutes, maxMinutes;
        int expectedEvents;
    };
    // The second case is tight: 40 events of an hour within 3.65 days leave about 2.2 hours for
    // each. In the third, 0 events leaves the number to the span, and 0.05 years (18 days) has to
    // give 10.
    for (const Case &c : {Case{6, 1.0, 2, 3, 6}, Case{40, 0.01, 60, 60, 40}, Case{0, 0.05, 1, 1, 10}}) {
        SCOPED_TRACE(c.events);
        demodb::TDemoOptions o;
        o.Events = c.events;
        o.Years = c.years;
        o.MinMinutes = c.minMinutes;
        o.MaxMinutes = c.maxMinutes;
        o.Start = QDate(2018, 3, 1);
        const QString path = testenv::TempDir() + "/series.sqlite";
        const demodb::TDemoResult r = demodb::MakeDemoDatabase(path, o);
        EXPECT_EQ(r.Events, c.expectedEvents);
        const auto events = Events(path);
        // Stops here on a wrong number, since back() further down needs at least one event.
        ASSERT_EQ(int(events.size()), c.expectedEvents);
        const qint64 startMs = QDateTime(QDate(2018, 3, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        qint64 hrTotal = 0;
        for (size_t i = 0; i < events.size(); ++i) {
            const TEvent &e = events[i];
            EXPECT_GE(e.Timestamp, startMs);
            EXPECT_GE(e.Seconds, c.minMinutes * 60);
            EXPECT_LE(e.Seconds, c.maxMinutes * 60);
            // Lengths are whole minutes.
            EXPECT_EQ(e.Seconds % 60, 0);
            EXPECT_EQ(Count(path, "fbData", e), e.Seconds);
            EXPECT_EQ(Count(path, "gpstrack", e), e.Seconds);
            hrTotal += e.Seconds;
            if (i > 0) {
                EXPECT_GT(e.Timestamp / 1000, events[i - 1].Timestamp / 1000 + events[i - 1].Seconds);
            }
        }
        // One total serves both tables, because each holds one sample per second of every event.
        // The counts the generator returns have to agree with the rows found.
        EXPECT_EQ(r.HrRows, hrTotal);
        EXPECT_EQ(r.GpsRows, hrTotal);
        // Spread over the span, not bunched at its start.
        if (c.years >= 1.0) {
            // For one year the last of the six events has to start more than 255 days after the
            // first of March.
            EXPECT_GT(events.back().Timestamp - startMs, qint64(0.7 * c.years * 365 * 86400000.0));
        }
    }
}

TEST(DemoDb, AnExistingFileIsReplacedOnlyWhenAskedTo)
{
    const QString dir = testenv::TempDir();
    const QString path = dir + "/pulsedb.sqlite";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Content that is no database shows that the refusal depends on the file being there, not
        // on what it holds.
        f.write("not a database");
    }
    const QByteArray before = testdb::Hash(path);
    try {
        demodb::MakeDemoDatabase(path);
        // Reached only when nothing was thrown. FAIL also leaves the test, so the checks below do
        // not run on a replaced file.
        FAIL() << "no error";
    } catch (const EHartlynError &e) {
        EXPECT_TRUE(e.Message().contains("existiert bereits")) << e.Message().toStdString();
    }
    EXPECT_EQ(testdb::Hash(path), before);

    demodb::TDemoOptions small;
    small.MinMinutes = small.MaxMinutes = 1;
    // The third argument allows the replacement.
    demodb::MakeDemoDatabase(path, small, true);
    EXPECT_EQ(sqlq::Int(path, "SELECT count(*) FROM trainingevent"), 12);
    // Nothing else is left in the folder.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"pulsedb.sqlite"});

    // A folder that doesn't exist: an error, nothing written.
    EXPECT_THROW(demodb::MakeDemoDatabase(dir + "/missing/pulsedb.sqlite"), EHartlynError);
    EXPECT_FALSE(QDir(dir + "/missing").exists());
}

TEST(DemoDb, MinutesAsANumberOrARange)
{
    struct Case
    {
        const char *text;
        bool ok;
        int lo, hi;
    };
    // The upper limit is 20160 minutes, or 14 days of 1440, so 20161 is refused. Blanks around the
    // numbers are accepted; zero, a sign, a fraction and a range that runs backwards are not.
    for (const Case &c : {Case{"45", true, 45, 45}, Case{"20-75", true, 20, 75}, Case{" 5 - 9 ", true, 5, 9},
                          Case{"2880", true, 2880, 2880}, Case{"20160", true, 20160, 20160}, Case{"", false, 0, 0}, Case{"0", false, 0, 0},
                          Case{"9-5", false, 0, 0}, Case{"20161", false, 0, 0}, Case{"-5", false, 0, 0},
                          Case{"abc", false, 0, 0}, Case{"1.5", false, 0, 0}}) {
        int lo = 0, hi = 0;
        EXPECT_EQ(demodb::ParseMinutes(c.text, lo, hi), c.ok) << c.text;
        // The bounds are compared only after success; for a refused text the test asks nothing of
        // them.
        if (c.ok) {
            EXPECT_EQ(lo, c.lo) << c.text;
            EXPECT_EQ(hi, c.hi) << c.text;
        }
    }
}

} // namespace
