#pragma once

// Records: the highest average heart rate held over 1, 5, 10, 20 and 60
// minutes and the fastest 1 km, 5 km, 10 km and half marathon, per event and
// over all events. The window's list "Bestwerte" and `hartlyn-export bests`
// show the same figures.
//
// Heart rate over D: every window [t, t + D) that starts at a sample t and
// ends at or before the event's last sample; the samples in it weighted as
// the time in zone weighs them (until the next sample, at most
// MaxSampleSeconds), the last one cut at the window's end; the average
// truncated to whole bpm; the highest and, of equal ones, the earliest.
// Distance X: the shortest time between two GPS samples whose cumulative
// distances (the running sum the TCX trackpoints write) differ by at least X
// metres, no interpolation; of equal times the earliest.
//
// Both are walked with the samples as they come (in time order), keeping
// only the samples of the longest window: no scan over an event per sample.

#include "export/table_output.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <vector>

class TDbSession;
class TEventCatalog;
class TSampleCounter;
class TSQLiteDatabase;
class TfbData;

enum class TRecordMeasure
{
    Hr1,
    Hr5,
    Hr10,
    Hr20,
    Hr60,
    Km1,
    Km5,
    Km10,
    Hm
};
constexpr int RecordMeasureCount = 9;
constexpr int HeartRateMeasureCount = 5;

struct TRecordMeasureInfo
{
    // "hr1" … "hm": the name `bests` prints.
    const char *Name;
    // The name the window shows (UTF-8): "Ø Puls 20 min", "5 km", "Halbmarathon".
    const char *Label;
    // Seconds of a heart-rate window; metres of a distance.
    double Size;
    bool Distance;
};
const TRecordMeasureInfo &RecordMeasure(int measure);

struct TRecord
{
    bool Reached = false;
    // bpm, or the stretch's seconds.
    qint64 Value = 0;
    // The stretch: whole seconds since 1970 (UTC), both ends included.
    qint64 From = 0;
    qint64 To = 0;
    // The event (from 0 in tab order), set when the records are gathered.
    int Event = -1;

    // Better than the other: a higher heart rate, a shorter time; a record
    // beats none reached. Equal ones don't beat each other.
    bool Beats(const TRecord &other, bool distance) const;
};

using TRecordSet = std::array<TRecord, RecordMeasureCount>;

// The heart-rate records of one event, from its samples in time order.
class THeartRateRecords
{
public:
    THeartRateRecords();
    // A sample at milliseconds since 1970 (UTC); an earlier one than the
    // sample before ends the walk (InOrder() false).
    void Add(qint64 timestamp, qint32 hr);
    bool InOrder() const { return FInOrder; }
    bool IsEmpty() const { return FCount == 0; }
    // Whole seconds of the first sample.
    qint64 FirstSecond() const { return FFirst; }
    // The walk is past the event: the samples kept are let go; a sample
    // still to come counts as out of order.
    void Close();
    // Walks the samples still pending first.
    void Result(TRecordSet &records);

private:
    struct TWindow
    {
        qint64 Seconds = 0;
        // The window starting at sample Start holds samples [Start, End).
        qint64 Start = 0;
        qint64 End = 1;
        TRecord Best;
    };
    // The windows over the samples added since the last walk: each window
    // in its own tight loop over them rather than all five per sample.
    void Walk();
    void Advance(TWindow &w) const;
    void Compact();
    void Release();

    // The samples kept, from sample FBase on, with the running sums of
    // heart rate × weight and of weight over the samples before each one,
    // shared by all windows (the sum wraps, its differences don't). Apart,
    // each stays small enough to come from the heap rather than its own
    // mapping, one per event.
    std::vector<qint64> FSecond;
    std::vector<qint32> FHr;
    std::vector<quint64> FSum;
    std::vector<qint64> FWeight;
    qint64 FBase = 0;
    qint64 FPending = 0;
    std::array<TWindow, HeartRateMeasureCount> FWindows;
    qint64 FLastTimestamp = 0;
    qint64 FFirst = 0;
    qint64 FCount = 0;
    bool FInOrder = true;
    bool FClosed = false;
};

// The distance records of one event, from its GPS samples in time order.
class TDistanceRecords
{
public:
    TDistanceRecords();
    // A GPS sample at milliseconds since 1970 with its "distance" (metres
    // since the sample before).
    void Add(qint64 timestamp, double distance);
    bool InOrder() const { return FInOrder; }
    bool IsEmpty() const { return FCount == 0; }
    qint64 FirstSecond() const { return FFirst; }
    void Close();
    void Result(TRecordSet &records) const;

private:
    struct TPoint
    {
        qint64 Second;
        double Distance;
    };
    static constexpr int Measures = RecordMeasureCount - HeartRateMeasureCount;
    // The starts still worth trying, by rising cumulative distance: one
    // list for all distances (which starts a later one outdoes doesn't
    // depend on the distance), each distance from its own head on.
    std::vector<TPoint> FPoints;
    std::array<size_t, Measures> FHead{};
    std::array<double, Measures> FMetres{};
    std::array<TRecord, Measures> FBest;
    double FSoFar = 0;
    qint64 FLastTimestamp = 0;
    qint64 FFirst = 0;
    qint64 FCount = 0;
    bool FInOrder = true;
    bool FClosed = false;
};

// Closes the walks of the events the table walk has passed, so that only
// the events under way keep samples: the windows by their end.
class TPassedEvents
{
public:
    explicit TPassedEvents(const std::vector<qint64> &highs);
    // Calls close(event) for each event whose window ends before the
    // timestamp, once.
    template <class F>
    void Passed(qint64 timestamp, F &&close)
    {
        while (FNext < FOrder.size() && FHigh[FOrder[FNext]] < timestamp)
            close(int(FOrder[FNext++]));
    }

private:
    std::vector<qint64> FHigh;
    std::vector<size_t> FOrder;
    size_t FNext = 0;
};

// The records of every event and the best of them.
class TRecords
{
public:
    // A year's best (of the events starting in it, by local date).
    struct TYear
    {
        int Year = 0;
        TRecordSet Best;
    };

    TRecords() = default;
    // records: one set per event in tab order; years: each event's year;
    // zero: the second each event's offsets count from (its first
    // heart-rate sample).
    TRecords(std::vector<TRecordSet> records, const std::vector<int> &years, std::vector<qint64> zero,
             QStringList captions = {});

    int EventCount() const { return int(FEvents.size()); }
    const TRecordSet &Event(int event) const { return FEvents[size_t(event)]; }
    const TRecordSet &AllTime() const { return FAllTime; }
    // In time order.
    const std::vector<TYear> &Years() const { return FYears; }
    // Seconds from the event's first heart-rate sample (its first GPS
    // sample without heart rate) to the record's start.
    qint64 Offset(const TRecord &record) const;
    // The event's tab caption.
    QString Caption(int event) const { return FCaptions.value(event); }

    // The line of `bests` for a record reached: measure, value (bpm or the
    // time, H:MM:SS in TSV), the event's number N, its caption (its start
    // in CSV and JSON), the start as H:MM:SS after the event's first
    // heart-rate sample.
    TTableRow Row(int measure, const TRecord &record, const TEventCatalog &events) const;
    // The row's keys.
    static QStringList Keys();

private:
    std::vector<TRecordSet> FEvents;
    std::vector<qint64> FZero;
    QStringList FCaptions;
    TRecordSet FAllTime;
    std::vector<TYear> FYears;
};

// Gathers the records while the training summary walks the heart-rate
// table, then walks the GPS table once.
class TRecordsCollector
{
public:
    explicit TRecordsCollector(const TEventCatalog &events);
    // A heart-rate sample of the event, as the walk meets it.
    void HeartRate(int event, qint64 timestamp, qint32 hr)
    {
        FPassed.Passed(timestamp, [this](int e) { FHeartRate[size_t(e)].Close(); });
        FHeartRate[size_t(event)].Add(timestamp, hr);
    }
    // After the heart-rate walk: the events whose samples came out of time
    // order from their samples read in order, the GPS table in one walk.
    TRecords Finish(const TDbSession &dataBase, TSQLiteDatabase &db, const TEventCatalog &events,
                    TSampleCounter &gpsCounter);

private:
    std::vector<THeartRateRecords> FHeartRate;
    TPassedEvents FPassed;
};

// "1:02:03"; a negative time with a leading "-".
QString RecordTimeText(qint64 seconds);
