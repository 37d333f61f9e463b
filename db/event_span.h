#pragma once

// A part of a loaded event: the heart-rate and GPS samples whose time lies
// in a span of whole seconds, and their figures (time, heart rate, distance,
// ascent and descent, time in each pulse zone). The chart's zoom and
// `hartlyn-export zones N --from --to` both take their samples and figures
// from here.

#include "db/datetime.h"
#include "db/time_in_zone.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>
#include <vector>

class TRecordTable;
class TfbData;

// A span of time: whole seconds since 1970 (UTC), both ends inclusive.
struct TTimeSpan
{
    qint64 From = std::numeric_limits<qint64>::min();
    qint64 To = std::numeric_limits<qint64>::max();
};

// Rows of a sample table, in table order: [First, Last) or, for a table out
// of time order, the rows listed.
class TSpanRows
{
public:
    TSpanRows() = default;
    TSpanRows(int first, int last) : FFirst(first), FLast(qMax(first, last)) {}
    explicit TSpanRows(std::vector<int> rows) : FListed(true), FRows(std::move(rows)) {}

    int Count() const { return FListed ? int(FRows.size()) : FLast - FFirst; }
    bool IsEmpty() const { return Count() == 0; }
    // The k-th row (from 0) of the span.
    int Row(int k) const { return FListed ? FRows[size_t(k)] : FFirst + k; }

    template <class F>
    void ForEach(F &&f) const
    {
        if (FListed) {
            for (const int row : FRows)
                f(row);
        } else {
            for (int row = FFirst; row < FLast; ++row)
                f(row);
        }
    }

private:
    int FFirst = 0;
    int FLast = 0;
    bool FListed = false;
    std::vector<int> FRows;
};

// The samples of a loaded table ("utcDate") in time order, to find those of
// a span by binary search. A table in time order, as the companion app
// writes them, costs one look at every row; another one keeps the order of
// its rows by time (4 bytes a row). The table must outlive it and stay as
// it is.
class TTimeOrder
{
public:
    TTimeOrder() = default;
    explicit TTimeOrder(const TRecordTable &table);

    // Samples in the table (0 when it isn't loaded).
    int Count() const { return FCount; }
    // The whole-second UTC time of the sample at a position of the time
    // order (from 0).
    qint64 SecondAt(int position) const;
    // The positions [first, last) of the time order whose samples lie in
    // the span.
    void Positions(const TTimeSpan &span, int &first, int &last) const;
    // The rows of the samples that lie in the span, in table order.
    TSpanRows Rows(const TTimeSpan &span) const;
    // The position of a row in the time order.
    int PositionOf(int row) const;
    // The row of the sample at a position of the time order.
    int RowAt(int position) const { return FByTime.empty() ? position : FByTime[size_t(position)]; }
    // The table; none when it wasn't loaded.
    const TRecordTable *Table() const { return FTable; }

private:
    const TRecordTable *FTable = nullptr;
    const std::vector<double> *FUtc = nullptr;
    int FCount = 0;
    // Rows by time where the table isn't in time order; empty otherwise.
    std::vector<int> FByTime;
};

struct TSpanFigures
{
    // The span's samples.
    TSpanRows HrRows;
    TSpanRows GpsRows;
    int HeartRates = 0;
    int GpsSamples = 0;
    // Local times of the span's first and last sample (heart rate, or GPS
    // when it has no heart rate), and the seconds between them.
    TDateTime First = 0;
    TDateTime Last = 0;
    qint64 Seconds = 0;
    // Average (truncated) and highest heart rate.
    qint32 PulsAvg = 0;
    qint32 PulsMax = 0;
    // Whether the event has a track; then the span's distance (the sum of
    // its samples' "distance", metres), ascent and descent.
    bool Gps = false;
    double Distance = 0;
    double Ascent = 0;
    double Descent = 0;
    // The highest altitude other than 0, as the track's alt_max: 0 when
    // there is none above 0. It scales the chart's altitude curve.
    double AltMax = 0;
    // Seconds in each zone; only counted when asked for.
    TTimeInZone Zones;
};

// The time in each zone of a heart-rate table's rows, by the rule of the
// whole event's (TZoneTimer) applied to these samples alone: the last of
// them counts 1 s.
TTimeInZone SpanTimeInZone(const TRecordTable &hr, const TSpanRows &rows, TfbData &zones);

// The figures of the samples of an event whose time lies in the span. The
// time in zone by the rule of the whole event's (TZoneTimer), of the span's
// samples alone; ascent and descent by the rule of the whole track's
// (AddClimb), of the span's GPS samples alone. zones: the pulse-zone model
// for the time in zone, none to leave it out.
TSpanFigures SpanFigures(const TTimeOrder &hr, const TTimeOrder &gps, const TTimeSpan &span, TfbData *zones);

// The span from elapsed times since the event's first heart-rate sample;
// a bound left out is open.
TTimeSpan ElapsedSpan(const TTimeOrder &hr, std::optional<qint64> fromSeconds, std::optional<qint64> toSeconds);

// "Ausschnitt 07:12:05 – 07:45:30": the local times of the span's first and
// last sample.
QString SpanTimesText(const TSpanFigures &figures, const QLocale &locale = QLocale());
// The line the chart shows under a zoomed span: "Ausschnitt 07:12:05 –
// 07:45:30 (0:33:25)  ·  Ø Puls 142  ·  max. Puls 171  ·  5,42 km  ·
// Anstieg 85 m  ·  Abstieg 80 m"; the heart rates only with heart-rate
// samples, distance, ascent and descent only when the event has a track.
QString SpanLine(const TSpanFigures &figures, const QLocale &locale = QLocale());
