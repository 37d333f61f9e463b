/*
 * Fills SQLite files with computed training events and samples, so that benchmarks run on data of
 * a known size. The public functions only choose a file name, the number of events and their
 * length; Make writes the file, or returns the path at once if it exists. All values follow from
 * the event's and the second's index, so every run gets the same rows.
 */
#include "bench/bench_db.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <sqlite3.h>
#include <stdexcept>

namespace benchdb {

namespace {

// Created on the first call and kept until the process ends, when its destructor deletes the
// folder with the databases.
QTemporaryDir &Dir()
{
    static QTemporaryDir dir;
    return dir;
}

void Exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Writes events with a sample every second into a new file.
QString Make(const QString &name, int events, int seconds, int dayStep)
{
    // The name is the key for reuse, so it has to carry whatever varies between calls: 3600
    // seconds give day_3600.sqlite.
    const QString path = Dir().path() + QLatin1Char('/') + name;
    if (QFile::exists(path))
        return path;
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    Exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF; BEGIN;"
             "CREATE TABLE trainingevent (id INTEGER PRIMARY KEY, timestamp INTEGER, eventType INTEGER, "
             "trainingTime INTEGER, caloriesBurned REAL, maxHR INTEGER, avgHR INTEGER, trainingIntensity REAL, "
             "trainingEffect REAL, recoveryAfterSports INTEGER, avgSpeed REAL, maxSpeed REAL, distance REAL, "
             "trainingLoadPeak INTEGER, eventClass INTEGER);"
             "CREATE TABLE config (id INTEGER PRIMARY KEY, confName TEXT, confVal TEXT);"
             "CREATE TABLE fbData (id INTEGER PRIMARY KEY, timestamp INTEGER, correctedHr INTEGER);"
             "CREATE TABLE gpstrack (id INTEGER PRIMARY KEY, timestamp INTEGER, longnitude REAL, latitude REAL, "
             "altitude REAL, groundspeed REAL, distance REAL, direction REAL);"
             "INSERT INTO config (confName, confVal) VALUES ('yearOfBirth', '1979'), ('weight', '76');");
    sqlite3_stmt *ev, *hr, *gps;
    sqlite3_prepare_v2(db, "INSERT INTO trainingevent VALUES (NULL, ?, 1, ?, 500.5, 170, 130, 2.5, 3.1, 12, 2.5, "
                           "4.5, 9000.5, 80, 2)", -1, &ev, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO fbData VALUES (NULL, ?, ?)", -1, &hr, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO gpstrack VALUES (NULL, ?, ?, ?, ?, 2.5, 2.5, 90.0)", -1, &gps, nullptr);
    for (int e = 0; e < events; ++e) {
        // The third event (e = 2, dayStep = 1) begins at 1465801200 + 172800 = 1465974000. The
        // 64-bit product matters from e = 24856 on, where 86400 * e no longer fits an int. The
        // tables store milliseconds, hence the factor 1000 below.
        const qint64 begin = kStartSeconds + qint64(e) * dayStep * 86400;
        sqlite3_bind_int64(ev, 1, begin * 1000);
        sqlite3_bind_int(ev, 2, seconds);
        sqlite3_step(ev);
        sqlite3_reset(ev);
        for (int s = 0; s < seconds; ++s) {
            const qint64 ts = (begin + s) * 1000;
            sqlite3_bind_int64(hr, 1, ts);
            // Rises by one every 7 seconds from 90 to 189 and is back at 90 after 700 seconds; s =
            // 20 gives 92.
            sqlite3_bind_int(hr, 2, 90 + (s / 7) % 100);
            sqlite3_step(hr);
            sqlite3_reset(hr);
            sqlite3_bind_int64(gps, 1, ts);
            sqlite3_bind_double(gps, 2, 11.5 + s * 1e-5);
            sqlite3_bind_double(gps, 3, 48.1 + std::sin(s / 600.0) * 0.01);
            sqlite3_bind_double(gps, 4, 520 + 40 * std::sin(s / 900.0));
            sqlite3_step(gps);
            sqlite3_reset(gps);
        }
    }
    sqlite3_finalize(ev);
    sqlite3_finalize(hr);
    sqlite3_finalize(gps);
    // Building the indexes after the inserts is cheaper than updating them for every row.
    Exec(db, "CREATE INDEX fbData_ts ON fbData (timestamp); CREATE INDEX gpstrack_ts ON gpstrack (timestamp); COMMIT;");
    sqlite3_close(db);
    return path;
}

} // namespace

QString DayEvent(int seconds)
{
    return Make(QStringLiteral("day_%1.sqlite").arg(seconds), 1, seconds, 1);
}

QString ManyEvents(int events)
{
    // 1000 events make 3.6 million rows in each of the two sample tables.
    return Make(QStringLiteral("many_%1.sqlite").arg(events), events, 3600, 1);
}

} // namespace benchdb
