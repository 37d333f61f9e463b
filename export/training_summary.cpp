/*
 * Reads the events of a catalog with their heart-rate samples once, in the constructor, and
 * answers from memory afterwards. The constructor first takes date, duration, distance and
 * calories from the catalog, then fills in the sample figures from a walk over the heart-rate
 * table, with a second walk for events whose samples came out of time order. Periods groups the
 * finished events by week, month or year on each call. The vectors of windows, sums and events
 * share one index, the event's place in the catalog.
 */
#include "export/training_summary.h"

#include "db/cl_fbData.h"
#include "db/datetime.h"
#include "db/sample_counter.h"
#include "db/sqlite_db.h"
#include "db/time_in_zone.h"
#include "db/event_catalog.h"

#include <map>
#include <optional>

// TFigures gives its zone array a plain 6 as its size, so a different zone count has to stop the
// build.
static_assert(PulsZoneCount == 6, "a period has six zone columns");

bool PeriodKindFromName(const QString &name, TPeriodKind &kind)
{
    if (name == QLatin1String("week"))
        kind = TPeriodKind::Week;
    else if (name == QLatin1String("month"))
        kind = TPeriodKind::Month;
    else if (name == QLatin1String("year"))
        kind = TPeriodKind::Year;
    else
        return false;
    return true;
}

void TFigures::Add(const TFigures &other)
{
    Seconds += other.Seconds;
    Distance += other.Distance;
    Calories += other.Calories;
    // Samples must still hold the count from before the addition: at 0 the other's maximum is
    // taken as it is, and another without samples never touches MaxBpm.
    if (other.Samples > 0 && (Samples == 0 || other.MaxBpm > MaxBpm))
        MaxBpm = other.MaxBpm;
    Samples += other.Samples;
    BpmSum += other.BpmSum;
    for (size_t z = 0; z < ZoneSeconds.size(); ++z)
        ZoneSeconds[z] += other.ZoneSeconds[z];
}

QStringList TPeriodFigures::Fields() const
{
    QStringList fields{Period,
                       QString::number(Events),
                       dt::FormatDuration(Seconds),
                       QString::number(Distance, 'f', 1),
                       QString::number(Calories, 'f', 1),
                       QString::number(Samples),
                       QString::number(AverageBpm()),
                       QString::number(MaxBpm)};
    for (const qint64 s : ZoneSeconds)
        fields << QString::number(s);
    return fields;
}

TTrainingSummary::TTrainingSummary(const TDbSession &dataBase, const TEventCatalog &events,
                                   const std::function<void(double)> &progress, const TfbData *given,
                                   bool withRecords)
{
    const int n = events.Count();
    FEvents.resize(size_t(n));
    std::vector<TTimeWindow> windows;
    windows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        TEvent &e = FEvents[size_t(i)];
        e.Start = events.Datum(i);
        const QDate date = dt::ToQDateTime(e.Start).date();
        e.Date = date;
        e.Year = date.year();
        e.Month = date.month();
        // The ISO week can belong to a neighbouring year, so its year is kept apart from the
        // calendar year: 1 January 2016 has year 2016 and month 1, but lies in week 53 of 2015.
        e.Week = date.weekNumber(&e.WeekYear);
        e.Seconds = events.DurationSeconds(i);
        e.Distance = events.Distance(i);
        e.Calories = events.Calories(i);
        windows.push_back(events.Window(i));
    }
    if (n == 0)
        return;

    // A copy, so that setting the database below leaves the caller's object as it was.
    TfbData zones = given != nullptr ? *given : TfbData();
    zones.SetDataBase(dataBase);
    TSQLiteDatabase db(dataBase);
    TSampleCounter counter(windows);
    std::vector<THeartRateSums> sums;
    std::optional<TRecordsCollector> records;
    if (withRecords)
        records.emplace(events);
    // The records hear each sample through the callback during this same walk; without them an
    // empty function is passed. The callback refers to the local collector, which outlives the
    // call.
    counter.SumHeartRate(db, zones.TableName(), zones, sums, progress,
                         records ? std::function<void(int, qint64, qint32)>(
                                       [&](int event, qint64 timestamp, qint32 hr) { records->HeartRate(event, timestamp, hr); })
                                 : std::function<void(int, qint64, qint32)>());
    std::vector<int> unordered;
    for (int i = 0; i < n; ++i) {
        TEvent &e = FEvents[size_t(i)];
        const THeartRateSums &sum = sums[size_t(i)];
        e.Samples = counter.Counts()[size_t(i)];
        e.BpmSum = sum.BpmSum;
        e.MaxBpm = e.Samples > 0 ? sum.MaxBpm : 0;
        // A time in zone depends on the order of the samples, while count, sum and maximum don't.
        // Only the zone seconds of an event out of order are therefore put off to the second walk.
        if (sum.Zones.InOrder())
            e.ZoneSeconds = sum.Zones.Result().Seconds;
        else
            unordered.push_back(i);
    }
    // Samples that came out of time order: those events' time in zone from
    // their samples sorted, in a second walk that keeps them.
    if (!unordered.empty()) {
        std::vector<TTimeWindow> again;
        for (const int i : unordered)
            again.push_back(windows[size_t(i)]);
        // This counter numbers its windows from 0 again: its result k belongs to event
        // unordered[k]. With events 3 and 7 out of order, timers[1] is for event 7.
        TSampleCounter second(again);
        std::vector<TZoneTimer> timers;
        second.CountHeartRate(db, zones.TableName(), zones, timers);
        for (size_t k = 0; k < unordered.size(); ++k)
            FEvents[size_t(unordered[k])].ZoneSeconds = timers[k].Result().Seconds;
    }
    if (records) {
        TSampleCounter gps(windows);
        FRecords = records->Finish(dataBase, db, events, gps);
    }
}

QString TTrainingSummary::PeriodName(TPeriodKind kind, const TEvent &e)
{
    const QLatin1Char zero('0');
    switch (kind) {
    case TPeriodKind::Week:
        return QStringLiteral("%1-W%2").arg(e.WeekYear, 4, 10, zero).arg(e.Week, 2, 10, zero);
    case TPeriodKind::Month:
        return QStringLiteral("%1-%2").arg(e.Year, 4, 10, zero).arg(e.Month, 2, 10, zero);
    case TPeriodKind::Year:
        break;
    }
    return QStringLiteral("%1").arg(e.Year, 4, 10, zero);
}

std::vector<TPeriodFigures> TTrainingSummary::Periods(TPeriodKind kind) const
{
    std::map<int, TPeriodFigures> periods;
    for (size_t i = 0; i < FEvents.size(); ++i) {
        const TEvent &e = FEvents[i];
        // The keys rise with time, so the map hands out the periods in order: 2015-W53 becomes
        // 201553 and comes before 2016-W01 with 201601. The week has to go with WeekYear here, as
        // in PeriodName.
        const int key = kind == TPeriodKind::Week    ? e.WeekYear * 100 + e.Week
                        : kind == TPeriodKind::Month ? e.Year * 100 + e.Month
                                                     : e.Year;
        TPeriodFigures &p = periods[key];
        // No events yet means that the map has just created the entry. Later events replace
        // FirstEvent only with a strictly earlier start, so the lower index wins a tie.
        if (p.Events == 0) {
            p.Period = PeriodName(kind, e);
            p.FirstEvent = int(i);
        } else if (e.Start < FEvents[size_t(p.FirstEvent)].Start) {
            p.FirstEvent = int(i);
        }
        ++p.Events;
        p.Add(e);
    }
    std::vector<TPeriodFigures> out;
    out.reserve(periods.size());
    for (auto &[key, figures] : periods)
        out.push_back(std::move(figures));
    return out;
}
