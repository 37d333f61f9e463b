// The measures of scripts/bench on the cached databases: each of ours next to
// its bare reference, the query of the same window with the same columns on
// a kept connection, every cell read.
// Registered only for the databases present in HARTLYN_BENCH_DIR.

#include "bench/bench_cache.h"
#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/sqlite_db.h"
#include "export/export_formats.h"
#include "export/gpx_writer.h"

#include "export/tcx_writer.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>

using benchcache::TWindow;

namespace {

// The event a click loads: the middle one.
TWindow MiddleEvent(const QString &path)
{
    static std::map<QString, TWindow> windows;
    auto found = windows.find(path);
    if (found == windows.end()) {
        const std::vector<TWindow> all = benchcache::EventWindows(path);
        found = windows.emplace(path, all.empty() ? TWindow() : all[all.size() / 2]).first;
    }
    return found->second;
}

void LoadHr(const TDbSession &session, const TWindow &w, TRecordTable &ads, TfbData &fb)
{
    fb.SetDataBase(session);
    fb.SetDataSet(ads, w.utc_von, w.utc_bis);
}

void LoadGps(const TDbSession &session, const TWindow &w, TRecordTable &ads)
{
    TGpsTrack gps;
    gps.SetDataBase(session);
    gps.SetDataSet(ads, w.utc_von, w.utc_bis);
}

// iterations 0: as many as Google Benchmark takes; repetitions: runs of
// them, each a figure of its own, of which scripts/bench takes the best.
void Register(const std::string &name, const QString &path, int iterations,
              const std::function<void(benchmark::State &, const QString &)> &run, int repetitions = 1)
{
    auto *b = benchmark::RegisterBenchmark(name.c_str(), [run, path](benchmark::State &state) { run(state, path); });
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (iterations > 0)
        b->Iterations(iterations);
    if (repetitions > 1)
        b->Repetitions(repetitions);
}

// The exports and the reads they are set against: the best of five runs.
constexpr int kExportRuns = 5;

// A tab click's loads: the heart-rate and GPS samples of the event. The
// clicks after the first: one click before the measured ones, which on a
// database without index learns the stretches.
void Click(benchmark::State &state, const QString &path)
{
    const TWindow w = MiddleEvent(path);
    TRecordTable hr, gps;
    const TDbSession session(path);
    {
        TfbData fb;
        LoadHr(session, w, hr, fb);
        LoadGps(session, w, gps);
    }
    for (auto _ : state) {
        TfbData fb;
        LoadHr(session, w, hr, fb);
        LoadGps(session, w, gps);
    }
    state.counters["rows"] = double(hr.RecordCount() + gps.RecordCount());
}

// The first click after start: a new connection that knows nothing of the
// file yet.
void FirstClick(benchmark::State &state, const QString &path)
{
    const TWindow w = MiddleEvent(path);
    TRecordTable hr, gps;
    for (auto _ : state) {
        const TDbSession session(path);
        TfbData fb;
        LoadHr(session, w, hr, fb);
        LoadGps(session, w, gps);
    }
    state.counters["rows"] = double(hr.RecordCount() + gps.RecordCount());
}

void BareClick(benchmark::State &state, const QString &path)
{
    const TWindow w = MiddleEvent(path);
    qint64 rows = 0;
    for (auto _ : state)
        rows = benchcache::BareQuery(path, QStringLiteral("fbData"), w) +
               benchcache::BareQuery(path, QStringLiteral("gpstrack"), w);
    state.counters["rows"] = double(rows);
}

// Loading the heart rates and walking them through the zones, as the
// heart-rate loader does.
void Zones(benchmark::State &state, const QString &path)
{
    const TWindow w = MiddleEvent(path);
    const TDbSession session(path);
    TRecordTable hr;
    for (auto _ : state) {
        TfbData fb;
        LoadHr(session, w, hr, fb);
        qint64 sum = 0;
        for (const qint32 p : hr.IntegerColumn(hr.FieldByName(QStringLiteral("puls")).Index()))
            sum += fb.GetPulsZone(p);
        benchmark::DoNotOptimize(sum);
    }
}

struct TRegistrar
{
    TRegistrar()
    {
        for (const char *years : {"y1", "y5", "y10"}) {
            for (const char *variant : {"", "-noidx"}) {
                const QString name = QString::fromLatin1(years) + QString::fromLatin1(variant);
                const QString path = benchcache::Database(name);
                if (path.isEmpty())
                    continue;
                const int iterations = *variant ? 2 : 0;
                Register("click/" + name.toStdString(), path, iterations, Click);
                if (*variant)
                    Register("first_click/" + name.toStdString(), path, iterations, FirstClick);
                Register("bare_click/" + name.toStdString(), path, iterations, BareClick);
            }
        }
        const QString day = benchcache::Database(QStringLiteral("day24"));
        if (!day.isEmpty()) {
            Register("load_hr/day24", day, 0, [](benchmark::State &state, const QString &path) {
                const TDbSession session(path);
                TRecordTable hr;
                for (auto _ : state) {
                    TfbData fb;
                    LoadHr(session, MiddleEvent(path), hr, fb);
                }
            }, kExportRuns);
            Register("bare_hr/day24", day, 0, [](benchmark::State &state, const QString &path) {
                for (auto _ : state)
                    benchcache::BareQuery(path, QStringLiteral("fbData"), MiddleEvent(path));
            }, kExportRuns);
            Register("load_gps/day24", day, 0, [](benchmark::State &state, const QString &path) {
                const TDbSession session(path);
                TRecordTable gps;
                for (auto _ : state)
                    LoadGps(session, MiddleEvent(path), gps);
            }, kExportRuns);
            Register("bare_gps/day24", day, 0, [](benchmark::State &state, const QString &path) {
                for (auto _ : state)
                    benchcache::BareQuery(path, QStringLiteral("gpstrack"), MiddleEvent(path));
            }, kExportRuns);
            // The exports as the window runs them: the loads and the writing.
            Register("tcx/day24", day, 0, [](benchmark::State &state, const QString &path) {
                const TDbSession session(path);
                QTemporaryDir dir;
                TRecordTable hr, gps;
                for (auto _ : state) {
                    TfbData fb;
                    LoadHr(session, MiddleEvent(path), hr, fb);
                    LoadGps(session, MiddleEvent(path), gps);
                    ExportTCX(hr, gps, dir.filePath(QStringLiteral("day.tcx")), true, 100000, 3000);
                }
            }, kExportRuns);
            Register("fit/day24", day, 0, [](benchmark::State &state, const QString &path) {
                const TDbSession session(path);
                QTemporaryDir dir;
                TRecordTable hr, gps;
                const QString file = dir.filePath(QStringLiteral("day.fit"));
                for (auto _ : state) {
                    TfbData fb;
                    LoadHr(session, MiddleEvent(path), hr, fb);
                    LoadGps(session, MiddleEvent(path), gps);
                    SaveExport(*FindExportFormat(u"fit"), {hr, gps, 100000, 3000, true, false, file, QString()}, file);
                }
            }, kExportRuns);
            Register("gpx/day24", day, 0, [](benchmark::State &state, const QString &path) {
                const TDbSession session(path);
                QTemporaryDir dir;
                TRecordTable gps;
                for (auto _ : state) {
                    LoadGps(session, MiddleEvent(path), gps);
                    gpxexport::ExportGPX(gps, dir.filePath(QStringLiteral("day.gpx")), nullptr);
                }
            }, kExportRuns);
            Register("zones/day24", day, 0, Zones, kExportRuns);
        }
        const QString zero = benchcache::Database(QStringLiteral("day24-hrmax0"));
        if (!zero.isEmpty())
            Register("zones/day24-hrmax0", zero, 0, Zones, kExportRuns);
        // What `summary` reads at the least: the events and one pass over
        // the heart-rate table, its timestamps and heart rates.
        for (const char *name : {"y1", "y1-noidx", "y10", "y10-noidx"}) {
            const QString path = benchcache::Database(QString::fromLatin1(name));
            if (path.isEmpty())
                continue;
            Register(std::string("bare_summary/") + name, path, 0, [](benchmark::State &state, const QString &path) {
                for (auto _ : state) {
                    benchcache::BareCells(path, QStringLiteral("SELECT * FROM trainingevent"));
                    benchcache::BareCells(path, QStringLiteral("SELECT timestamp, correctedHr FROM fbData NOT INDEXED"));
                }
            });
        }
    }
};

const TRegistrar registrar;

} // namespace
