/*
 * Times the TCX, FIT, GPX and map page exports of one 24-hour event, and the counting of samples
 * per event in a database of many events. The exports share the tables that Day() returns and
 * fetch them ahead of their timed loops, so loading isn't measured. The file exports write to the
 * same name in each iteration, in a temporary folder that goes away with the benchmark.
 */
#include "bench/bench_db.h"
#include "db/sample_counter.h"
#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/sqlite_db.h"
#include "export/export_formats.h"
#include "export/gpx_writer.h"

#include "export/tcx_writer.h"
#include "export/map_page.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The samples of the 24-hour event, loaded once.
struct TDayTables
{
    TRecordTable hr, gps;
    TDayTables()
    {
        const QString path = benchdb::DayEvent();
        TfbData fb;
        fb.SetDataBase(TDbSession(path));
        fb.SetDataSet(hr, benchdb::kStartSeconds, benchdb::kStartSeconds + 86400);
        TGpsTrack track;
        track.SetDataBase(TDbSession(path));
        track.SetDataSet(gps, benchdb::kStartSeconds, benchdb::kStartSeconds + 86400);
    }
};

TDayTables &Day()
{
    // Filled on the first call and kept until the program ends; a run that selects no export
    // benchmark never loads it.
    static TDayTables tables;
    return tables;
}

} // namespace

// The TCX file of a 24-hour event with the GPS merge: 86,400 trackpoints.
static void BM_ExportTcxDay(benchmark::State &state)
{
    TDayTables &day = Day();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("day.tcx"));
    for (auto _ : state)
        ExportTCX(day.hr, day.gps, file, state.range(0) != 0, 100000, 3000);
    // Items are samples, so the reported rate is samples per second: 10 iterations over 86,400
    // records count as 864,000 items.
    state.SetItemsProcessed(state.iterations() * day.hr.RecordCount());
}
BENCHMARK(BM_ExportTcxDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The FIT file of the same event: 86,400 records with positions.
static void BM_ExportFitDay(benchmark::State &state)
{
    TDayTables &day = Day();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("day.fit"));
    // Finding the format by its key is part of the timed work, along with the writing.
    for (auto _ : state)
        SaveExport(*FindExportFormat(u"fit"), {day.hr, day.gps, 100000, 3000, true, false, file, QString()}, file);
    state.SetItemsProcessed(state.iterations() * day.hr.RecordCount());
}
BENCHMARK(BM_ExportFitDay)->Unit(benchmark::kMillisecond);

// The GPX file of the same event, without and with heart rates.
static void BM_ExportGpxDay(benchmark::State &state)
{
    TDayTables &day = Day();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("day.gpx"));
    // Argument 0 passes a null pointer in place of the heart-rate table, argument 1 the shared
    // table.
    for (auto _ : state)
        gpxexport::ExportGPX(day.gps, file, state.range(0) ? &day.hr : nullptr);
    state.SetItemsProcessed(state.iterations() * day.gps.RecordCount());
}
BENCHMARK(BM_ExportGpxDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_MapPageDay(benchmark::State &state)
{
    TDayTables &day = Day();
    // Handing the size to DoNotOptimize keeps the page's result in use.
    for (auto _ : state)
        benchmark::DoNotOptimize(MapPageHtml(day.gps).size());
    state.SetItemsProcessed(state.iterations() * day.gps.RecordCount());
}
BENCHMARK(BM_MapPageDay)->Unit(benchmark::kMillisecond);

// hartlyn-export list: the samples of both tables counted per event in one
// walk each.
static void BM_ListCounts(benchmark::State &state)
{
    const int events = int(state.range(0));
    const QString path = benchdb::ManyEvents(events);
    std::vector<TTimeWindow> windows;
    // Event 2, for example, runs from 1465801200 + 172800 = 1465974000 to 1465977600. The cast to
    // qint64 comes before the multiplication, which would overflow an int from event 24,856 on.
    for (int i = 0; i < events; ++i)
        windows.push_back({benchdb::kStartSeconds + qint64(i) * 86400, benchdb::kStartSeconds + qint64(i) * 86400 + 3600});
    qint64 rows = 0;
    for (auto _ : state) {
        TSQLiteDatabase db(path);
        TSampleCounter hr(windows), gps(windows);
        hr.CountTable(db, QStringLiteral("fbData"));
        gps.CountTable(db, QStringLiteral("gpstrack"));
        // Starts again in each iteration, so that rows holds the total of one pass; the item count
        // below multiplies it by the iterations.
        rows = 0;
        for (const qint32 n : hr.Counts())
            rows += n;
        for (const qint32 n : gps.Counts())
            rows += n;
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ListCounts)->Arg(1000)->Unit(benchmark::kMillisecond);
