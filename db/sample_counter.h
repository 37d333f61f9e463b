#pragma once

// The number of samples of a sample table ("fbData", "gpstrack") that falls
// into each event's time window, from one walk over the table: every row is
// assigned to its events by a binary search over the windows sorted by
// their begin.

#include "db/datetime.h"
#include "db/time_in_zone.h"
#include "db/time_window.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

class TfbData;
class TSQLiteDatabase;
class TZoneTimer;

// What the training summary adds up per event from its heart-rate samples.
struct THeartRateSums
{
    qint64 BpmSum = 0;
    // The highest heart rate; meaningful when the event has samples.
    qint32 MaxBpm = 0;
    TZoneStream Zones;
};

class TSampleCounter
{
public:
    explicit TSampleCounter(const std::vector<TTimeWindow> &windows);

    // Counts the rows of one timestamp (milliseconds since 1970).
    void Add(qint64 timestamp);
    // Counts the rows of the table in each window: SQLite counts each
    // window's rows through an index on the timestamps (CountWindowRows);
    // without one, one walk over the table reads every timestamp.
    void CountTable(TSQLiteDatabase &db, const QString &tableName);
    // Walks the heart-rate table ("fbData") once, counting its rows and
    // adding each to the zone timer of its windows (one timer per window, in
    // the order given), with the zones of the profile in zones.
    void CountHeartRate(TSQLiteDatabase &db, const QString &tableName, TfbData &zones,
                        std::vector<TZoneTimer> &timers);

    // Walks the heart-rate table once, the table itself rather than an index
    // on its timestamps, counting each window's rows as the other walks do
    // and adding up their heart rates (a missing one as 0, as in zone 0),
    // the highest one and the time in zone. progress, when given, hears now
    // and then how far the walk got (0 to 1, by the timestamps of the rows,
    // which mostly come in time order).
    // each, when given, hears every sample of a window (window, timestamp,
    // heart rate) in the order of the walk.
    void SumHeartRate(TSQLiteDatabase &db, const QString &tableName, TfbData &zones,
                      std::vector<THeartRateSums> &sums, const std::function<void(double)> &progress = {},
                      const std::function<void(int, qint64, qint32)> &each = {});

    // Walks the heart-rate table once, as SumHeartRate does, counting each
    // window's rows and adding up each window's time in zone (in the order
    // given). The windows whose samples the walk meets out of time order (by
    // the millisecond) take their time in zone from a second walk, that of
    // CountHeartRate.
    void CountHeartRateZones(TSQLiteDatabase &db, const QString &tableName, TfbData &zones,
                             std::vector<TTimeInZone> &times);

    // Walks the GPS table ("gpstrack") once, as SumHeartRate walks the
    // heart-rate table, counting each window's rows and handing f each row
    // of a window: f(window, timestamp, "distance" as the reader reads it).
    void WalkDistance(TSQLiteDatabase &db, const QString &tableName,
                      const std::function<void(int, qint64, double)> &f);

    // Per window, in the order given.
    const std::vector<qint32> &Counts() const { return FCounts; }

private:
    // Calls f with the index (in the order given) of each window holding
    // the timestamp.
    template <class F>
    void ForEachWindow(qint64 timestamp, F &&f);
    // The walk of SumHeartRate: counts each row of a window and calls
    // f(window, timestamp, heart rate, zone) for each window holding it.
    template <class F>
    void WalkHeartRate(TSQLiteDatabase &db, const QString &tableName, TfbData &zones,
                       const std::function<void(double)> &progress, F &&f);

    std::vector<TTimeWindow> FWindows;

    // Windows as inclusive bounds in milliseconds, sorted by the lower bound.
    std::vector<qint64> FLow;
    std::vector<qint64> FHigh;
    // The highest upper bound among the windows up to each one, so that the
    // search back over overlapping windows knows when to stop.
    std::vector<qint64> FHighPrefixMax;
    std::vector<int> FIndex;
    std::vector<qint32> FCounts;
    // The window the last sample fell behind (-1: before all of them).
    qsizetype FHint = -1;
};
