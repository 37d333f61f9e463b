#include "cli/sample_counter.h"

#include "db/cl_fbData.h"
#include "db/cl_lib.h"
#include "db/time_in_zone.h"
#include "db/sqlite_db.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <sqlite3.h>

TSampleCounter::TSampleCounter(const std::vector<TTimeWindow> &windows) : FCounts(windows.size(), 0)
{
    // The readers' rule: timestamp >= von*1000 (or > 0 without a lower bound),
    // timestamp <= bis*1000 when there is an upper bound.
    const auto low = [](const TTimeWindow &w) { return w.utc_von > 0 ? w.utc_von * 1000 : qint64(1); };
    const auto high = [](const TTimeWindow &w) {
        return w.utc_bis > 0 ? w.utc_bis * 1000 : std::numeric_limits<qint64>::max();
    };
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

namespace {

// A cell read as the readers read it (TSQLiteDatabase::GetTable): in a
// column declared INTEGER a text is the number SQLite reads from it, and a
// real its whole part. The declared type is the statement's, looked at once
// (declaredInteger: -1 until then).
qint64 IntegerCell(sqlite3_stmt *stmt, int column, int &declaredInteger)
{
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_INTEGER)
        return sqlite3_column_int64(stmt, column);
    if (declaredInteger < 0) {
        const char *decl = sqlite3_column_decltype(stmt, column);
        declaredInteger = decl && (!std::strcmp(decl, "INTEGER") || !std::strcmp(decl, "BOOLEAN")) ? 1 : 0;
    }
    if (declaredInteger && type != SQLITE_FLOAT)
        return sqlite3_column_int64(stmt, column);
    if (declaredInteger && std::fabs(sqlite3_column_double(stmt, column)) < 9.2e18)
        return qint64(sqlite3_column_double(stmt, column));
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return cl_Lib::StrToInt64(QString::fromUtf8(text ? text : ""));
}

} // namespace

void TSampleCounter::CountHeartRate(TSQLiteDatabase &db, const QString &tableName, TfbData &zones,
                                    std::vector<TZoneTimer> &timers)
{
    timers.assign(FCounts.size(), TZoneTimer());
    int timestampInteger = -1;
    int hrInteger = -1;
    db.ForEachRow(QStringLiteral("SELECT timestamp, correctedHr FROM ") + tableName +
                      QStringLiteral(" WHERE (timestamp > 0)"),
                  [&](sqlite3_stmt *stmt) {
                      const qint64 timestamp = IntegerCell(stmt, 0, timestampInteger);
                      bool counted = false;
                      int zone = 0;
                      ForEachWindow(timestamp, [&](int window) {
                          if (!counted) {
                              const qint64 hr = IntegerCell(stmt, 1, hrInteger);
                              if (hr < std::numeric_limits<qint32>::min() || hr > std::numeric_limits<qint32>::max())
                                  throw EHartlynError(cl_Lib::IntegerError(QString::number(hr)));
                              zone = zones.GetPulsZone(qint32(hr));
                              counted = true;
                          }
                          ++FCounts[size_t(window)];
                          // The readers' whole seconds: the milliseconds dropped.
                          timers[size_t(window)].Add(timestamp / 1000, zone);
                      });
                  });
}

void TSampleCounter::CountTable(TSQLiteDatabase &db, const QString &tableName)
{
    int declaredInteger = -1;
    db.ForEachRow(QStringLiteral("SELECT timestamp FROM ") + tableName + QStringLiteral(" WHERE (timestamp > 0)"),
                  [this, &declaredInteger](sqlite3_stmt *stmt) { Add(IntegerCell(stmt, 0, declaredInteger)); });
}
