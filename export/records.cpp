/*
 * Finds the highest average heart rates over fixed time windows and the shortest times over fixed
 * distances, for each event, each year and all events together. Samples go one by one, in time
 * order, into one collector per event, which keeps only what its open windows still need. A
 * collector that meets a sample out of order, or after it was closed, gives up, and Finish reads
 * that event again sorted by time. Finish expects the heart rates to be collected already, walks
 * the distances itself and hands both results to TRecords, which picks the best.
 */
#include "export/records.h"

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/datetime.h"
#include "db/event_catalog.h"
#include "db/event_span.h"
#include "db/record_table.h"
#include "db/sample_counter.h"
#include "db/sqlite_db.h"
#include "db/time_in_zone.h"

#include <algorithm>
#include <numeric>

namespace {

// The index is the measure: the heart-rate measures must come first and the distances after them,
// since the two collectors split the table at HeartRateMeasureCount. The size is in seconds for
// heart rates and in metres for distances.
const std::array<TRecordMeasureInfo, RecordMeasureCount> Measures = {{
    {"hr1", "Ø Puls 1 min", 60, false},
    {"hr5", "Ø Puls 5 min", 300, false},
    {"hr10", "Ø Puls 10 min", 600, false},
    {"hr20", "Ø Puls 20 min", 1200, false},
    {"hr60", "Ø Puls 60 min", 3600, false},
    {"km1", "1 km", 1000, true},
    {"km5", "5 km", 5000, true},
    {"km10", "10 km", 10000, true},
    {"hm", "Halbmarathon", 21097.5, true},
}};

// A walk lets go of the samples before its windows once that many pile up.
constexpr qint64 CompactAt = 4096;
// The heart-rate windows walk the samples in batches of that many.
constexpr qint64 WalkAt = 1024;

} // namespace

const TRecordMeasureInfo &RecordMeasure(int measure) { return Measures[size_t(measure)]; }

// A distance record is a time, where less is better; a heart rate is better when higher. Both
// comparisons are strict, so an equal record doesn't replace the one already held.
bool TRecord::Beats(const TRecord &other, bool distance) const
{
    if (!Reached)
        return false;
    if (!other.Reached)
        return true;
    return distance ? Value < other.Value : Value > other.Value;
}

THeartRateRecords::THeartRateRecords()
{
    for (int m = 0; m < HeartRateMeasureCount; ++m)
        FWindows[size_t(m)].Seconds = qint64(Measures[size_t(m)].Size);
}

// Keeps running sums, so that a window's total is one subtraction. FSum and FWeight at a sample
// cover the samples before it, not itself: rates 100, 120, 130 at seconds 0, 10, 20 give sums 0,
// 1000, 2200 and weights 0, 10, 20, if MaxSampleSeconds is at least 10.
void THeartRateRecords::Add(qint64 timestamp, qint32 hr)
{
    if (!FInOrder)
        return;
    // The whole seconds the readers and the time in zone take.
    const qint64 second = timestamp / 1000;
    // Order is judged in whole seconds: 5900 ms followed by 5100 ms is accepted, as both fall in
    // second 5. The flag is never set back here, so the samples can be dropped at once.
    if (FClosed || (FCount > 0 && second < FLastTimestamp / 1000)) {
        FInOrder = false;
        Release();
        return;
    }
    if (FCount == 0) {
        FFirst = second;
        FSum.push_back(0);
        FWeight.push_back(0);
    } else {
        // The sample before weighs until this one, as the time in zone has it.
        const size_t last = FSecond.size() - 1;
        // The cap keeps a long gap in the recording from counting as a long stretch at the last
        // rate. Two samples of one second give the first a weight of 0.
        const qint64 weight = std::min(second - FSecond[last], MaxSampleSeconds);
        FSum.push_back(FSum[last] + quint64(qint64(FHr[last]) * weight));
        FWeight.push_back(FWeight[last] + weight);
    }
    FLastTimestamp = timestamp;
    ++FCount;
    FSecond.push_back(second);
    FHr.push_back(hr);
    if (++FPending >= WalkAt)
        Walk();
}

void THeartRateRecords::Walk()
{
    // After Release there are no samples left, while Advance reads the one at the window's start;
    // this test keeps it from running on empty vectors.
    if (FPending == 0 || FSecond.empty())
        return;
    FPending = 0;
    for (TWindow &w : FWindows)
        Advance(w);
    Compact();
}

// Slides one window over the held samples. Both ends only move forward, so a sample is passed once
// per window however long it is. Start and End count from the event's first sample; FBase, the
// number already dropped, turns them into positions in the vectors. On leaving the loop start is
// still a held sample, and the next call goes on from there.
void THeartRateRecords::Advance(TWindow &w) const
{
    const qint64 *second = FSecond.data();
    const qint32 *hr = FHr.data();
    const quint64 *sum = FSum.data();
    const qint64 *weight = FWeight.data();
    const size_t n = FSecond.size();
    size_t start = size_t(w.Start - FBase);
    size_t end = size_t(w.End - FBase);
    // Local copies: the compiler keeps them in registers.
    const qint64 seconds = w.Seconds;
    TRecord best = w.Best;
    while (true) {
        const qint64 until = second[start] + seconds;
        // Takes in the samples before the window's end.
        while (end < n && second[end] < until)
            ++end;
        // No sample at or after the end yet: the window may still grow.
        if (end >= n)
            break;
        // The last sample cut at the window's end.
        const size_t last = end - 1;
        // The last sample counts until the next one, at most MaxSampleSeconds and not beyond the
        // window. With samples every 10 seconds and a window of 60, the sample at 50 adds 10 to
        // the 50 before it, if the cap allows.
        const qint64 cut = std::min({second[end] - second[last], MaxSampleSeconds, until - second[last]});
        // The seconds really covered, which gaps can make fewer than the window's length; the
        // average is taken over these.
        const qint64 total = weight[last] - weight[start] + cut;
        if (total > 0) {
            const qint64 held = qint64(sum[last] - sum[start]) + qint64(hr[last]) * cut;
            // Below the best + 1 on average can't beat it: no division for
            // most windows.
            const bool below = best.Reached && held >= 0 && best.Value >= 0 && held < (best.Value + 1) * total;
            if (!below) {
                const qint64 average = held / total;
                if (!best.Reached || average > best.Value) {
                    best.Reached = true;
                    best.Value = average;
                    best.From = second[start];
                    // The last second inside the window: one of 60 seconds from second 0 ends at
                    // 59.
                    best.To = until - 1;
                }
            }
        }
        // The next window starts at the next sample.
        ++start;
        end = std::max(end, start + 1);
    }
    w.Best = best;
    w.Start = FBase + qint64(start);
    w.End = FBase + qint64(end);
}

void THeartRateRecords::Compact()
{
    // Starts from the newest sample, which must stay because Add weighs it when the next one
    // comes.
    qint64 first = FBase + qint64(FSecond.size()) - 1;
    for (const TWindow &w : FWindows)
        first = std::min(first, w.Start);
    const qint64 drop = first - FBase;
    // Dropping only when at least half goes means an erase moves no more samples than it removes.
    // Of 10000 held samples, 4500 finished ones stay for now, 5000 go.
    if (drop < CompactAt || drop * 2 < qint64(FSecond.size()))
        return;
    FSecond.erase(FSecond.begin(), FSecond.begin() + drop);
    FHr.erase(FHr.begin(), FHr.begin() + drop);
    FSum.erase(FSum.begin(), FSum.begin() + drop);
    FWeight.erase(FWeight.begin(), FWeight.begin() + drop);
    // The windows' absolute positions stay valid through the new base. The sums needn't be
    // changed, as only differences of them are used.
    FBase = first;
}

void THeartRateRecords::Release()
{
    // Assigning an empty vector gives the memory back; clear() would keep the capacity.
    FSecond = std::vector<qint64>();
    FHr = std::vector<qint32>();
    FSum = std::vector<quint64>();
    FWeight = std::vector<qint64>();
}

void THeartRateRecords::Close()
{
    // Must come before the release, or the samples since the last batch would be lost to the
    // records.
    Walk();
    FClosed = true;
    Release();
}

void THeartRateRecords::Result(TRecordSet &records)
{
    // Takes in the last partial batch; after Close there is nothing left to do. A window needs a
    // sample at or after its end, so samples at seconds 0 to 59 don't reach the one-minute record.
    Walk();
    for (int m = 0; m < HeartRateMeasureCount; ++m)
        records[size_t(m)] = FWindows[size_t(m)].Best;
}

TDistanceRecords::TDistanceRecords()
{
    // Inside the class, Measures is the number of distances; the leading :: reaches the table.
    for (int m = 0; m < Measures; ++m)
        FMetres[size_t(m)] = ::Measures[size_t(m + HeartRateMeasureCount)].Size;
}

// FPoints holds possible starts with their running distance, and each distance has a head, the
// first start it hasn't finished. No position is interpolated: a stretch runs from sample to
// sample and may be slightly longer than the distance.
void TDistanceRecords::Add(qint64 timestamp, double distance)
{
    if (!FInOrder)
        return;
    const qint64 second = timestamp / 1000;
    if (FClosed || (FCount > 0 && second < FLastTimestamp / 1000)) {
        FInOrder = false;
        FPoints = std::vector<TPoint>();
        return;
    }
    if (FCount == 0)
        FFirst = second;
    FLastTimestamp = timestamp;
    ++FCount;
    // The running sum the TCX trackpoints write, in the same order.
    FSoFar += distance;
    size_t lowest = FPoints.size();
    for (int m = 0; m < Measures; ++m) {
        size_t &head = FHead[size_t(m)];
        TRecord &best = FBest[size_t(m)];
        // Every start far enough back ends here; a later end would only be
        // slower from it, so it is tried no more.
        while (head < FPoints.size() && FSoFar - FPoints[head].Distance >= FMetres[size_t(m)]) {
            // Later starts give shorter times, so all that are far enough back are tried. For 1000
            // metres, at second 300 and 1035 metres, starts at second 0 with 0 metres and second 8
            // with 30 metres both end; the second wins with 292.
            const TPoint &start = FPoints[head++];
            const qint64 seconds = second - start.Second;
            if (!best.Reached || seconds < best.Value) {
                best.Reached = true;
                best.Value = seconds;
                best.From = start.Second;
                best.To = second;
            }
        }
        // Starts before the lowest head are finished for every distance.
        lowest = std::min(lowest, head);
    }
    // A start no further on than this later one is never the better one.
    while (FPoints.size() > lowest && FPoints.back().Distance >= FSoFar)
        FPoints.pop_back();
    // A head may have stood beyond the points just removed; it is pulled back to the place the new
    // point takes, so that this start isn't missed.
    for (size_t &head : FHead)
        head = std::min(head, FPoints.size());
    FPoints.push_back({second, FSoFar});
    // Heads are never below lowest here, so subtracting it can't wrap around.
    if (lowest >= size_t(CompactAt) && lowest * 2 >= FPoints.size()) {
        FPoints.erase(FPoints.begin(), FPoints.begin() + qint64(lowest));
        for (size_t &head : FHead)
            head -= lowest;
    }
}

// Nothing has to be worked off first, unlike with the heart rates: each Add has already tried all
// the starts that end there.
void TDistanceRecords::Close()
{
    FClosed = true;
    FPoints = std::vector<TPoint>();
}

void TDistanceRecords::Result(TRecordSet &records) const
{
    for (int m = 0; m < Measures; ++m)
        records[size_t(m + HeartRateMeasureCount)] = FBest[size_t(m)];
}

TPassedEvents::TPassedEvents(const std::vector<qint64> &highs) : FHigh(highs), FOrder(highs.size())
{
    // Sorts event numbers rather than the ends, so the ends keep their event index. Ends 50, 20,
    // 50 give the order 1, 0, 2.
    std::iota(FOrder.begin(), FOrder.end(), size_t(0));
    std::stable_sort(FOrder.begin(), FOrder.end(), [this](size_t a, size_t b) { return FHigh[a] < FHigh[b]; });
}

TRecords::TRecords(std::vector<TRecordSet> records, const std::vector<int> &years, std::vector<qint64> zero,
                   QStringList captions)
    : FEvents(std::move(records)), FZero(std::move(zero)), FCaptions(std::move(captions))
{
    // Of equal records the first event's (in tab order) stays.
    for (size_t e = 0; e < FEvents.size(); ++e) {
        TRecordSet &set = FEvents[e];
        // Must precede the comparisons, as the winners are copied together with their event
        // number.
        for (TRecord &r : set)
            r.Event = int(e);
        auto year = std::find_if(FYears.begin(), FYears.end(), [&](const TYear &y) { return y.Year == years[e]; });
        if (year == FYears.end()) {
            FYears.push_back(TYear{years[e], {}});
            // Taken anew, because push_back can invalidate the iterator.
            year = FYears.end() - 1;
        }
        for (int m = 0; m < RecordMeasureCount; ++m) {
            const bool distance = Measures[size_t(m)].Distance;
            const TRecord &r = set[size_t(m)];
            if (r.Beats(FAllTime[size_t(m)], distance))
                FAllTime[size_t(m)] = r;
            if (r.Beats(year->Best[size_t(m)], distance))
                year->Best[size_t(m)] = r;
        }
    }
    std::stable_sort(FYears.begin(), FYears.end(), [](const TYear &a, const TYear &b) { return a.Year < b.Year; });
}

qint64 TRecords::Offset(const TRecord &record) const
{
    // A record that belongs to no event has no start to count from and gives 0.
    if (record.Event < 0 || size_t(record.Event) >= FZero.size())
        return 0;
    return record.From - FZero[size_t(record.Event)];
}

// The cells must stay in the order of Keys. The event number is shown counting from 1, while the
// catalog is asked with the index from 0.
TTableRow TRecords::Row(int measure, const TRecord &record, const TEventCatalog &events) const
{
    const TRecordMeasureInfo &info = Measures[size_t(measure)];
    const qint64 offset = Offset(record);
    return {TTableCell::Of(QString::fromLatin1(info.Name)),
            info.Distance ? TTableCell::Seconds(record.Value, RecordTimeText(record.Value)) : TTableCell::Of(record.Value),
            TTableCell::Of(qint64(record.Event + 1)),
            TTableCell::Time(events.Caption(record.Event), events.StartIso(record.Event)),
            TTableCell::Seconds(offset, RecordTimeText(offset))};
}

QStringList TRecords::Keys()
{
    return {QStringLiteral("measure"), QStringLiteral("value"), QStringLiteral("n"), QStringLiteral("start"),
            QStringLiteral("offset")};
}

QString RecordTimeText(qint64 seconds)
{
    // The sign is kept apart, since the hours of a short negative time are 0 and would lose it:
    // -65 gives -0:01:05, and 3725 gives 1:02:05.
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    const qint64 s = seconds < 0 ? -seconds : seconds;
    return sign + QStringLiteral("%1:%2:%3")
                      .arg(s / 3600)
                      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

namespace {

std::vector<qint64> WindowEnds(const TEventCatalog &events)
{
    std::vector<qint64> highs;
    highs.reserve(size_t(events.Count()));
    for (int i = 0; i < events.Count(); ++i)
        highs.push_back(events.Window(i).High());
    return highs;
}

// The samples of a loaded table in time order (samples of one second in
// the table's order), as the window's chart takes them.
template <class F>
void InTimeOrder(const TRecordTable &table, F &&f)
{
    const TTimeOrder order(table);
    // The seconds are turned back into milliseconds, because both Add methods divide by 1000.
    for (int k = 0; k < order.Count(); ++k)
        f(order.RowAt(k), order.SecondAt(k) * 1000);
}

} // namespace

TRecordsCollector::TRecordsCollector(const TEventCatalog &events)
    : FHeartRate(size_t(events.Count())), FPassed(WindowEnds(events))
{
}

// Repairs the heart rates first, then walks and repairs the distances, and only then gathers the
// results, so that records and first seconds come from the collectors that replaced the failed
// ones.
TRecords TRecordsCollector::Finish(const TDbSession &dataBase, TSQLiteDatabase &db, const TEventCatalog &events,
                                   TSampleCounter &gpsCounter)
{
    const int n = events.Count();
    // Events whose samples the walk met out of time order: their samples
    // read by time, as the window loads them.
    for (int i = 0; i < n; ++i) {
        if (FHeartRate[size_t(i)].InOrder())
            continue;
        TRecordTable samples;
        TfbData reader;
        reader.SetDataBase(dataBase);
        const TTimeWindow window = events.Window(i);
        reader.SetDataSet(samples, window.utc_von, window.utc_bis);
        // A fresh collector is needed, as the old one ignores whatever is added after it met a
        // sample out of order.
        THeartRateRecords again;
        if (samples.RecordCount() > 0) {
            const std::vector<qint32> &puls = samples.IntegerColumn(samples.FieldIndex(QStringLiteral("puls")));
            InTimeOrder(samples, [&](int row, qint64 timestamp) { again.Add(timestamp, puls[size_t(row)]); });
        }
        FHeartRate[size_t(i)] = std::move(again);
    }

    std::vector<TDistanceRecords> distance(static_cast<size_t>(n));
    TPassedEvents passed(WindowEnds(events));
    gpsCounter.WalkDistance(db, TGpsTrack().TableName(), [&](int event, qint64 timestamp, double metres) {
        // Frees the starts of finished events during the walk. Should a sample still come for a
        // closed event, Add marks it out of order and the loop below reads it again.
        passed.Passed(timestamp, [&](int e) { distance[size_t(e)].Close(); });
        distance[size_t(event)].Add(timestamp, metres);
    });
    for (int i = 0; i < n; ++i) {
        if (distance[size_t(i)].InOrder())
            continue;
        TRecordTable samples;
        TGpsTrack reader;
        reader.SetDataBase(dataBase);
        const TTimeWindow window = events.Window(i);
        reader.SetDataSet(samples, window.utc_von, window.utc_bis);
        TDistanceRecords again;
        if (samples.RecordCount() > 0) {
            const std::vector<double> &metres = samples.FloatColumn(samples.FieldIndex(QStringLiteral("distance")));
            InTimeOrder(samples, [&](int row, qint64 timestamp) { again.Add(timestamp, metres[size_t(row)]); });
        }
        distance[size_t(i)] = std::move(again);
    }

    std::vector<TRecordSet> records(static_cast<size_t>(n));
    std::vector<int> years(static_cast<size_t>(n));
    std::vector<qint64> zero(static_cast<size_t>(n));
    QStringList captions;
    for (int i = 0; i < n; ++i) {
        captions << events.Caption(i);
        FHeartRate[size_t(i)].Result(records[size_t(i)]);
        distance[size_t(i)].Result(records[size_t(i)]);
        years[size_t(i)] = dt::ToQDateTime(events.Datum(i)).date().year();
        // Offsets count from the first heart-rate sample when there is one, also for distances: if
        // GPS begins 30 seconds later, a record from its first point has the offset 30.
        zero[size_t(i)] = !FHeartRate[size_t(i)].IsEmpty() ? FHeartRate[size_t(i)].FirstSecond()
                                                             : distance[size_t(i)].FirstSecond();
    }
    return TRecords(std::move(records), years, std::move(zero), std::move(captions));
}
