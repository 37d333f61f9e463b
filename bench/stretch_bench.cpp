// Loads of an event's samples next to the bare query of the same window (the
// window's query stepped to the end and nothing else), on the databases that
// scripts/bench keeps in HARTLYN_BENCH_DIR: years of events with and without
// the timestamp indexes (y1, y1-noidx, y5-noidx, y10-noidx) and one 24-hour
// event (day24). Registered only for the databases present.

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_lib.h"
#include "db/cl_trainingevent.h"
#include "db/sqlite_db.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// An event's begin and end in Unix seconds. Both stay 0 in the default value, which Middle returns
// for a database without events.
struct TWindow
{
    qint64 Von = 0;
    qint64 Bis = 0;
};

// Resolves "y1" to y1.sqlite in the bench folder. The result is empty when the variable is unset
// or no such file exists, and the registrar then leaves out that database's benchmarks.
QString Database(const QString &name)
{
    const QString dir = qEnvironmentVariable("HARTLYN_BENCH_DIR");
    if (dir.isEmpty())
        return {};
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".sqlite");
    return QFileInfo(path).isFile() ? path : QString();
}

// Reads the events of a file once and keeps their windows, so later calls, also those inside timed
// loops, cost only a map lookup. The returned reference stays valid when other paths are added,
// because std::map doesn't move its entries.
const std::vector<TWindow> &Windows(const QString &path)
{
    static std::map<QString, std::vector<TWindow>> cache;
    auto found = cache.find(path);
    if (found == cache.end()) {
        TRecordTable ads;
        TTrainingevent events;
        events.SetDataBase(TDbSession(path));
        events.SetDataSet(ads);
        std::vector<TWindow> windows;
        for (ads.First(); !ads.Eof(); ads.Next())
            windows.push_back({dt::ToUnixSeconds(ads.FieldByName(QStringLiteral("utcDateBegin")).AsDateTime()),
                               dt::ToUnixSeconds(ads.FieldByName(QStringLiteral("utcDateEnded")).AsDateTime())});
        found = cache.emplace(path, std::move(windows)).first;
    }
    return found->second;
}

// Picks by index, not by time: of 365 windows it takes number 182 counted from 0, of a single one
// number 0.
TWindow Middle(const QString &path)
{
    const auto &w = Windows(path);
    return w.empty() ? TWindow() : w[w.size() / 2];
}

// Opens and closes a connection of its own on each call, so the opening is part of what its
// callers measure. Rows are stepped and counted, but no cell is read.
qint64 BareSql(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open");
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    qint64 rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Uses the window's SQL as TTimeWindow makes it, without narrowing the columns.
qint64 Bare(const QString &path, const char *table, const TWindow &w)
{
    return BareSql(path, TTimeWindow{w.Von, w.Bis}.Sql(QString::fromLatin1(table)));
}

// Fills new tables through new readers on each call, so only the session can carry anything over
// from one call to the next. The result adds the rows of both tables.
qint64 Load(const TDbSession &session, const TWindow &w)
{
    TRecordTable hr, gps;
    TfbData fb;
    fb.SetDataBase(session);
    fb.SetDataSet(hr, w.Von, w.Bis);
    TGpsTrack track;
    track.SetDataBase(session);
    track.SetDataSet(gps, w.Von, w.Bis);
    return hr.RecordCount() + gps.RecordCount();
}

// With iterations at 0 the library picks the count itself. The lambda copies run and path, because
// it is called long after the registrar's local variables are gone. Real time is used so that
// waiting for the disk counts too.
void Register(const std::string &name, const QString &path, int iterations,
              const std::function<void(benchmark::State &, const QString &)> &run)
{
    auto *b = benchmark::RegisterBenchmark(name.c_str(), [run, path](benchmark::State &state) { run(state, path); });
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (iterations > 0)
        b->Iterations(iterations);
}

// The first click after start: the connection and what it learnt are new.
void FirstClick(benchmark::State &state, const QString &path)
{
    const TWindow w = Middle(path);
    qint64 rows = 0;
    for (auto _ : state) {
        // The session is a temporary, made and destroyed in each iteration, so no iteration
        // profits from the one before. The window was looked up ahead of the loop and isn't timed.
        rows = Load(TDbSession(path), w);
    }
    state.counters["rows"] = double(rows);
}

// Every click after the first, each on another event.
void Click(benchmark::State &state, const QString &path)
{
    const auto &windows = Windows(path);
    const TDbSession session(path);
    // This load runs before the timing starts, so the session is no longer new when the first
    // measured click comes.
    Load(session, Middle(path));
    size_t i = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        // Steps of 97 spread the clicks over the whole list: with 365 events they go to 97, 194,
        // 291 and then 388 - 365 = 23. As 97 is prime, every event gets its turn before one
        // repeats, unless the number of events is a multiple of 97.
        i = (i + 97) % windows.size();
        rows += Load(session, windows[i]);
    }
    // The events may differ in their number of rows, so the sum is divided by the iterations:
    // 21,600 rows over 3 clicks are shown as 7,200.
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void BareClick(benchmark::State &state, const QString &path)
{
    const auto &windows = Windows(path);
    size_t i = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        // The same start and step as in Click, so both go through the events in the same order,
        // even if they run for different numbers of iterations.
        i = (i + 97) % windows.size();
        rows += Bare(path, "fbData", windows[i]) + Bare(path, "gpstrack", windows[i]);
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// hartlyn-export all without the writing: every event's samples, from a new
// connection on.
void AllLoads(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        // One session serves all events of an iteration, so what it learns from one event can help
        // with the next.
        const TDbSession session(path);
        for (const TWindow &w : Windows(path)) {
            // Covers both loads of one event and ends with the loop body, before the next event's
            // snapshot is taken.
            const TReadSnapshot snapshot(session);
            benchmark::DoNotOptimize(Load(session, w));
        }
    }
}

// What `list` reads: the events and one pass over each sample table.
void ListSql(benchmark::State &state, const QString &path)
{
    // Each of the three statements runs on its own connection, opened and closed by BareSql. The
    // condition on the timestamp also drops rows where it is NULL.
    for (auto _ : state) {
        BareSql(path, QStringLiteral("SELECT * FROM trainingevent"));
        BareSql(path, QStringLiteral("SELECT timestamp FROM fbData WHERE (timestamp > 0)"));
        BareSql(path, QStringLiteral("SELECT timestamp FROM gpstrack WHERE (timestamp > 0)"));
    }
}

struct TRegistrar
{
    TRegistrar()
    {
        for (const char *name : {"y1", "y1-noidx", "y5-noidx", "y10-noidx", "y10"}) {
            const QString path = Database(QString::fromLatin1(name));
            if (path.isEmpty())
                continue;
            const bool noIndex = QString::fromLatin1(name).endsWith(QLatin1String("-noidx"));
            const std::string n = name;
            // Databases without indexes get fixed counts, which bound the time their slow scans
            // may take; 0 leaves the indexed ones to the library. Click gets 50 where BareClick
            // gets 2.
            Register("stretch/first_click/" + n, path, noIndex ? 1 : 0, FirstClick);
            Register("stretch/click/" + n, path, noIndex ? 50 : 0, Click);
            Register("stretch/bare_click/" + n, path, noIndex ? 2 : 0, BareClick);
            // These two go through all events or whole tables, so they run once each and only on
            // the one-year databases.
            if (n == "y1-noidx" || n == "y1") {
                Register("stretch/all_loads/" + n, path, 1, AllLoads);
                Register("stretch/list_sql/" + n, path, 1, ListSql);
            }
        }
        const QString day = Database(QStringLiteral("day24"));
        if (!day.isEmpty()) {
            Register("stretch/load_hr/day24", day, 0, [](benchmark::State &state, const QString &path) {
                const TDbSession session(path);
                TRecordTable hr;
                // Looked up before the loop, so that finding the event isn't timed with the load.
                const TWindow w = Middle(path);
                for (auto _ : state) {
                    TfbData fb;
                    fb.SetDataBase(session);
                    fb.SetDataSet(hr, w.Von, w.Bis);
                }
            });
            Register("stretch/bare_hr/day24", day, 0, [](benchmark::State &state, const QString &path) {
                // Middle is called in each iteration here, but once the windows are cached that is
                // only a lookup.
                for (auto _ : state)
                    Bare(path, "fbData", Middle(path));
            });
            Register("stretch/load_gps/day24", day, 0, [](benchmark::State &state, const QString &path) {
                const TDbSession session(path);
                TRecordTable gps;
                const TWindow w = Middle(path);
                for (auto _ : state) {
                    TGpsTrack track;
                    track.SetDataBase(session);
                    track.SetDataSet(gps, w.Von, w.Bis);
                }
            });
            Register("stretch/bare_gps/day24", day, 0, [](benchmark::State &state, const QString &path) {
                for (auto _ : state)
                    Bare(path, "gpstrack", Middle(path));
            });
        }
    }
};

// Its constructor runs during static initialization, so the benchmarks are registered before main
// starts to run them.
const TRegistrar registrar;

} // namespace
