#include "db/sample_counter.h"

#include "db/cl_fbData.h"
#include "db/cl_lib.h"
#include "db/time_in_zone.h"
#include "db/sqlite_db.h"
#include "db/window_query.h"

#include <algorithm>
#include <array>
#include <memory>
#include <limits>
#include <numeric>

TSampleCounter::TSampleCounter(const std::vector<TTimeWindow> &windows) : FWindows(windows), FCounts(windows.size(), 0)
{
    // The readers' rule, the windows' own.
    const auto low = [](const TTimeWindow &w) { return w.Low(); };
    const auto high = [](const TTimeWindow &w) { return w.High(); };
    FIndex.resize(windows.size());
    std::iota(FIndex.begin(), FIndex.end(), 0);
    std::stable_sort(FIndex.begin(), FIndex.end(),
                     [&](int a, int b) { return low(windows[size_t(a)]) < low(windows[size_t(b)]); });
    FLow.reserve(windows.size());
    FHigh.reserve(windows.size());
    FHighPrefixMax.reserve(windows.size());
    qint64 highest = std::numeric_limits<qint64>::min();
    for (const int i : FIndex) {
        FLow.push_back(low(windows[size_t(i)]));
        FHigh.push_back(high(windows[size_t(i)]));
        highest = std::max(highest, FHigh.back());
        FHighPrefixMax.push_back(highest);
    }
}

template <class F>
void TSampleCounter::ForEachWindow(qint64 timestamp, F &&f)
{
    // The last window that begins at or before the sample: the one of the
    // sample before, as long as the rows come in time order, else a binary
    // search.
    const qsizetype n = qsizetype(FLow.size());
    qsizetype j = FHint;
    if (!((j < 0 || FLow[size_t(j)] <= timestamp) && (j + 1 >= n || FLow[size_t(j + 1)] > timestamp))) {
        j = std::upper_bound(FLow.begin(), FLow.end(), timestamp) - FLow.begin() - 1;
        FHint = j;
    }
    // Walk back while a window that far back can still reach the sample.
    for (; j >= 0 && FHighPrefixMax[size_t(j)] >= timestamp; --j) {
        if (FHigh[size_t(j)] >= timestamp)
            f(FIndex[size_t(j)]);
    }
}

void TSampleCounter::Add(qint64 timestamp)
{
    ForEachWindow(timestamp, [this](int window) { ++FCounts[size_t(window)]; });
}

void TSampleCounter::CountHeartRate(TSQLiteDatabase &db, const QString &tableName, TfbData &zones,
                                    std::vector<TZoneTimer> &timers)
{
    timers.assign(FCounts.size(), TZoneTimer());
    // Cells read as the readers read them; a heart rate is read only for a
    // sample that falls into a window.
    TSQLiteRows rows(db, QStringLiteral("SELECT timestamp, correctedHr FROM ") + tableName +
                             QStringLiteral(" WHERE (timestamp > 0)"));
    while (rows.Step()) {
        const qint64 timestamp = cl_Lib::SQLiteStrToInt64(rows, 0);
        bool counted = false;
        int zone = 0;
        ForEachWindow(timestamp, [&](int window) {
            if (!counted) {
                // A sample without a heart rate counts in zone 0.
                const qint32 hr = rows.CellKind(1) == TCellKind::Null ? 0 : cl_Lib::_SQLiteStrToInt(rows, 1);
                zone = zones.GetPulsZone(hr);
                counted = true;
            }
            ++FCounts[size_t(window)];
            // The readers' whole seconds: the milliseconds dropped.
            timers[size_t(window)].Add(timestamp / 1000, zone);
        });
    }
}

void TSampleCounter::CountTable(TSQLiteDatabase &db, const QString &tableName)
{
    // SQLite counts each window's rows where it can, without handing a row
    // out; otherwise every timestamp is read here.
    if (const auto counts = CountWindowRows(db, tableName, FWindows)) {
        for (size_t i = 0; i < counts->size(); ++i)
            FCounts[i] += qint32((*counts)[i]);
        return;
    }
    TSQLiteRows rows(db, QStringLiteral("SELECT timestamp FROM ") + tableName + QStringLiteral(" WHERE (timestamp > 0)"));
    while (rows.Step())
        Add(cl_Lib::SQLiteStrToInt64(rows, 0));
}

template <class F>
void TSampleCounter::WalkHeartRate(TSQLiteDatabase &db, const QString &tableName, TfbData &zones,
                                   const std::function<void(double)> &progress, F &&f)
{
    // NOT INDEXED: one pass over the table's pages; an index on the
    // timestamps would fetch every row through it. The other walks' filter
    // "timestamp > 0" is applied here on a column declared INTEGER, by
    // SQLite's rule for it: no NULL, a number above 0, any text or blob
    // (which sort above every number); on any other column by SQLite.
    const QString sql = QStringLiteral("SELECT timestamp, correctedHr FROM ") + tableName + QStringLiteral(" NOT INDEXED");
    auto found = std::make_unique<TSQLiteRows>(db, sql);
    const bool filterHere = found->DeclaredInteger(0);
    if (!filterHere)
        found = std::make_unique<TSQLiteRows>(db, sql + QStringLiteral(" WHERE (timestamp > 0)"));
    TSQLiteRows &rows = *found;
    // The zones of the usual heart rates, asked once each.
    std::array<qint8, 256> zoneOf;
    zoneOf.fill(-1);
    const auto zoneFor = [&](qint32 hr) {
        if (hr < 0 || hr >= qint32(zoneOf.size()))
            return int(zones.GetPulsZone(hr));
        qint8 &zone = zoneOf[size_t(hr)];
        if (zone < 0)
            zone = qint8(zones.GetPulsZone(hr));
        return int(zone);
    };
    const qint64 first = FLow.empty() ? 0 : FLow.front();
    const double span = FLow.empty() ? 1.0 : std::max(1.0, double(FHighPrefixMax.back()) - double(first));
    quint32 stepped = 0;
    while (rows.Step()) {
        qint64 timestamp;
        if (filterHere && rows.IntegerCell(0, timestamp)) {
            if (timestamp <= 0)
                continue;
        } else {
            if (filterHere && !rows.StoredAboveZero(0))
                continue;
            timestamp = cl_Lib::SQLiteStrToInt64(rows, 0);
        }
        if (progress && (++stepped & 0xFFFF) == 0)
            progress(std::clamp((double(timestamp) - double(first)) / span, 0.0, 1.0));
        bool read = false;
        qint32 hr = 0;
        int zone = 0;
        ForEachWindow(timestamp, [&](int window) {
            if (!read) {
                // An integer cell as it is; any other as the readers read it.
                qint64 cell;
                if (rows.IntegerCell(1, cell) && cell >= 0 && cell < 65536)
                    hr = qint32(cell);
                else
                    hr = rows.CellKind(1) == TCellKind::Null ? 0 : cl_Lib::_SQLiteStrToInt(rows, 1);
                zone = zoneFor(hr);
                read = true;
            }
            ++FCounts[size_t(window)];
            f(window, timestamp, hr, zone);
        });
    }
}

void TSampleCounter::SumHeartRate(TSQLiteDatabase &db, const QString &tableName, TfbData &zones,
                                  std::vector<THeartRateSums> &sums, const std::function<void(double)> &progress,
                                  const std::function<void(int, qint64, qint32)> &each)
{
    sums.assign(FCounts.size(), THeartRateSums());
    const auto add = [&](int window, qint64 timestamp, qint32 hr, int zone) {
        THeartRateSums &sum = sums[size_t(window)];
        if (FCounts[size_t(window)] == 1 || hr > sum.MaxBpm)
            sum.MaxBpm = hr;
        sum.BpmSum += hr;
        sum.Zones.Add(timestamp / 1000, zone);
    };
    if (!each) {
        WalkHeartRate(db, tableName, zones, progress, add);
        return;
    }
    WalkHeartRate(db, tableName, zones, progress, [&](int window, qint64 timestamp, qint32 hr, int zone) {
        add(window, timestamp, hr, zone);
        each(window, timestamp, hr);
    });
}

void TSampleCounter::WalkDistance(TSQLiteDatabase &db, const QString &tableName,
                                  const std::function<void(int, qint64, double)> &f)
{
    // The filter of the other walks, by SQLite; one pass over the pages.
    TSQLiteRows rows(db, QStringLiteral("SELECT timestamp, distance FROM ") + tableName +
                             QStringLiteral(" NOT INDEXED WHERE (timestamp > 0)"));
    while (rows.Step()) {
        qint64 timestamp;
        if (!rows.IntegerCell(0, timestamp))
            timestamp = cl_Lib::SQLiteStrToInt64(rows, 0);
        bool read = false;
        double distance = 0;
        ForEachWindow(timestamp, [&](int window) {
            if (!read) {
                distance = cl_Lib::_SQLiteStrToFloat(rows, 1);
                read = true;
            }
            ++FCounts[size_t(window)];
            f(window, timestamp, distance);
        });
    }
}

void TSampleCounter::CountHeartRateZones(TSQLiteDatabase &db, const QString &tableName, TfbData &zones,
                                         std::vector<TTimeInZone> &times)
{
    const size_t n = FCounts.size();
    std::vector<TZoneStream> streams(n);
    // The last timestamp of each window; a window whose samples come out of
    // order by the millisecond is summed up again by the second walk.
    std::vector<qint64> last(n, std::numeric_limits<qint64>::min());
    std::vector<bool> unordered(n, false);
    WalkHeartRate(db, tableName, zones, {}, [&](int window, qint64 timestamp, qint32, int zone) {
        const size_t w = size_t(window);
        if (timestamp < last[w])
            unordered[w] = true;
        last[w] = timestamp;
        // The readers' whole seconds: the milliseconds dropped.
        streams[w].Add(timestamp / 1000, zone);
    });
    times.assign(n, TTimeInZone());
    std::vector<TTimeWindow> again;
    std::vector<size_t> which;
    for (size_t w = 0; w < n; ++w) {
        if (unordered[w]) {
            again.push_back(FWindows[w]);
            which.push_back(w);
        } else {
            times[w] = streams[w].Result();
        }
    }
    if (again.empty())
        return;
    // Samples out of order: those windows' time in zone from a second walk
    // that keeps their samples and takes them as the readers do (by time
    // through an index on the timestamps).
    TSampleCounter second(again);
    std::vector<TZoneTimer> timers;
    second.CountHeartRate(db, tableName, zones, timers);
    for (size_t k = 0; k < which.size(); ++k)
        times[which[k]] = timers[k].Result();
}
