#include "cli/sample_counter.h"

#include "db/cl_fbData.h"
#include "db/cl_lib.h"
#include "db/time_in_zone.h"
#include "db/sqlite_db.h"

#include <algorithm>
#include <limits>
#include <numeric>

TSampleCounter::TSampleCounter(const std::vector<TTimeWindow> &windows) : FCounts(windows.size(), 0)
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
    TSQLiteRows rows(db, QStringLiteral("SELECT timestamp FROM ") + tableName + QStringLiteral(" WHERE (timestamp > 0)"));
    while (rows.Step())
        Add(cl_Lib::SQLiteStrToInt64(rows, 0));
}
