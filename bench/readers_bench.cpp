/*
 * Times the loading of heart rates, GPS samples and event lists from generated databases, and the
 * appending of rows without any database. The loading benchmarks keep one session and one table
 * across their iterations but make a new reader object each time. Their item counts are taken from
 * the table after the loop, which works because every iteration loads the same rows.
 */
#include "bench/bench_db.h"
#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_trainingevent.h"

#include <benchmark/benchmark.h>

// Loading the samples of a 24-hour event, as selecting its tab does.
static void BM_LoadHeartRateDay(benchmark::State &state)
{
    const QString path = benchdb::DayEvent();
    const TDbSession session(path);
    TRecordTable ads;
    for (auto _ : state) {
        TfbData fb;
        fb.SetDataBase(session);
        fb.SetDataSet(ads, benchdb::kStartSeconds, benchdb::kStartSeconds + 86400);
        benchmark::DoNotOptimize(fb.Data().puls_avg);
    }
    state.SetItemsProcessed(state.iterations() * ads.RecordCount());
}
BENCHMARK(BM_LoadHeartRateDay)->Unit(benchmark::kMillisecond);

static void BM_LoadGpsDay(benchmark::State &state)
{
    const QString path = benchdb::DayEvent();
    const TDbSession session(path);
    TRecordTable ads;
    for (auto _ : state) {
        TGpsTrack gps;
        gps.SetDataBase(session);
        gps.SetDataSet(ads, benchdb::kStartSeconds, benchdb::kStartSeconds + 86400);
        benchmark::DoNotOptimize(gps.Data().alt_hmp);
    }
    state.SetItemsProcessed(state.iterations() * ads.RecordCount());
}
BENCHMARK(BM_LoadGpsDay)->Unit(benchmark::kMillisecond);

// The event list of years of training: one event a day.
static void BM_LoadEvents(benchmark::State &state)
{
    const QString path = benchdb::ManyEvents(int(state.range(0)));
    const TDbSession session(path);
    TRecordTable ads;
    for (auto _ : state) {
        TTrainingevent te;
        te.SetDataBase(session);
        te.SetDataSet(ads);
    }
    state.SetItemsProcessed(state.iterations() * ads.RecordCount());
}
BENCHMARK(BM_LoadEvents)->Arg(1000)->Unit(benchmark::kMillisecond);

// A selection before any event: every heart-rate sample of the database.
static void BM_LoadAllHeartRates(benchmark::State &state)
{
    const QString path = benchdb::ManyEvents(1000);
    const TDbSession session(path);
    TRecordTable ads;
    for (auto _ : state) {
        TfbData fb;
        fb.SetDataBase(session);
        fb.SetDataSet(ads, 0, 0);
    }
    state.SetItemsProcessed(state.iterations() * ads.RecordCount());
}
BENCHMARK(BM_LoadAllHeartRates)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_AppendMillionRows(benchmark::State &state)
{
    for (auto _ : state) {
        // Made inside the loop, so each iteration also pays for growing the table from empty.
        TRecordTable ads;
        TfbData::DefineFields(ads);
        // Times are in days, one second apart: row 86,400 falls on 42535.0, a day after row 0. The
        // divisor must be a double, since integer division would give whole days only. The heart
        // rates cycle from 100 to 179.
        for (int i = 0; i < 1000000; ++i)
            ads.AppendRecord(42534.0 + i / 86400.0, 100 + i % 80, 42534.0 + i / 86400.0);
        benchmark::DoNotOptimize(ads.RecordCount());
    }
}
BENCHMARK(BM_AppendMillionRows)->Unit(benchmark::kMillisecond);
