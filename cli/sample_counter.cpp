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

// A cell as the readers read it: the text of a whole number; an integer cell
// without making a text of it.
qint64 Int64Cell(sqlite3_stmt *stmt, int column)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER)
        return sqlite3_column_int64(stmt, column);
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return cl_Lib::StrToInt64(QString::fromUtf8(text ? text : ""));
}

qint32 Int32Cell(sqlite3_stmt *stmt, int column)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER) {
        const qint64 value = sqlite3_column_int64(stmt, column);
        if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
            return qint32(value);
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return cl_Lib::StrToInt(QString::fromUtf8(text ? text : ""));
}

} // namespace

void TSampleCounter::CountHeartRate(TSQLiteDatabase &db, const QString &tableName, TfbData &zones,
                                    std::vector<TZoneTimer> &timers)
{
    timers.assign(FCounts.size(), TZoneTimer());
    db.ForEachRow(QStringLiteral("SELECT timestamp, correctedHr FROM ") + tableName +
                      QStringLiteral(" WHERE (timestamp > 0)"),
                  [&](sqlite3_stmt *stmt) {
                      const qint64 timestamp = Int64Cell(stmt, 0);
                      bool counted = false;
                      int zone = 0;
                      ForEachWindow(timestamp, [&](int window) {
                          if (!counted) {
                              zone = zones.GetPulsZone(Int32Cell(stmt, 1));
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
    // The cell read as the readers read it (TSQLiteDatabase::GetTable): in a
    // column declared INTEGER a text is the number SQLite reads from it, and
    // a real its whole part. The declared type is the statement's, looked at
    // once.
    int integerColumn = -1;
    db.ForEachRow(QStringLiteral("SELECT timestamp FROM ") + tableName + QStringLiteral(" WHERE (timestamp > 0)"),
                  [this, &integerColumn](sqlite3_stmt *stmt) {
                      const int type = sqlite3_column_type(stmt, 0);
                      if (type == SQLITE_INTEGER) {
                          Add(sqlite3_column_int64(stmt, 0));
                          return;
                      }
                      if (integerColumn < 0) {
                          const char *decl = sqlite3_column_decltype(stmt, 0);
                          integerColumn =
                              decl && (!std::strcmp(decl, "INTEGER") || !std::strcmp(decl, "BOOLEAN")) ? 1 : 0;
                      }
                      if (integerColumn && type != SQLITE_FLOAT) {
                          Add(sqlite3_column_int64(stmt, 0));
                      } else if (integerColumn && std::fabs(sqlite3_column_double(stmt, 0)) < 9.2e18) {
                          Add(qint64(sqlite3_column_double(stmt, 0)));
                      } else {
                          const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
                          Add(cl_Lib::StrToInt64(QString::fromUtf8(text ? text : "")));
                      }
                  });
}
