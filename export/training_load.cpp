/*
 * Turns the zone seconds of each event into a load and the loads into daily fitness, fatigue and
 * form. The constructor computes the loads once and keeps the dated events sorted by day and
 * start; ForEachDay then walks the calendar and that list side by side, and EventsOn searches the
 * same order. Both texts of a figure, for files and for the screen, round through LoadTenths, so
 * they show the same tenths.
 */
#include "export/training_load.h"

#include "export/training_summary.h"

#include <algorithm>
#include <cmath>

// 600 seconds in zone 2 and 300 in zone 3 give 2 * 10 + 3 * 5 = 35.
double EventLoad(const std::array<qint64, PulsZoneCount> &zoneSeconds)
{
    double load = 0;
    for (int zone = 1; zone < PulsZoneCount; ++zone)
        load += double(zone) * (double(zoneSeconds[size_t(zone)]) / 60.0);
    return load;
}

qint64 LoadTenths(double value)
{
    // std::llround rounds half away from zero; times ten first, so that a
    // load of k/60 minutes that ends in 5 hundredths rounds up as written.
    return std::llround(value * 10.0);
}

QString LoadText(double value)
{
    const qint64 tenths = LoadTenths(value);
    // The sign is written apart because the whole part can lose it: -4 tenths divided by 10 is 0,
    // yet the text has to be "-0.4".
    const qint64 magnitude = tenths < 0 ? -tenths : tenths;
    return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10) + QLatin1Char('.') +
           QString::number(magnitude % 10);
}

QString FormatLoad(double value, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    // The nearest double of a number of tenths shows as that number.
    return plain.toString(double(LoadTenths(value)) / 10.0, 'f', 1);
}

double FitnessWeight() { return 1.0 - std::exp(-1.0 / 42.0); }
double FatigueWeight() { return 1.0 - std::exp(-1.0 / 7.0); }

QStringList TLoadDay::Fields() const
{
    return {Date.toString(Qt::ISODate), LoadText(Load),    LoadText(Fitness),
            LoadText(Fatigue),          LoadText(Form),    QString::number(Events)};
}

TTrainingLoad::TTrainingLoad(const TTrainingSummary &summary)
{
    const int n = summary.EventCount();
    FLoads.reserve(size_t(n));
    FEvents.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Pushed for undated events too, since FLoads is indexed by event; such an event is left
        // out of FEvents alone and counts on no day.
        FLoads.push_back(EventLoad(summary.EventFigures(i).ZoneSeconds));
        const QDate date = summary.EventDate(i);
        if (date.isValid())
            FEvents.push_back({date.toJulianDay(), summary.EventStart(i), i});
    }
    std::stable_sort(FEvents.begin(), FEvents.end(), [](const TEventDay &a, const TEventDay &b) {
        return a.Day != b.Day ? a.Day < b.Day : a.Start < b.Start;
    });
}

void TTrainingLoad::ForEachDay(const QDate &to, const std::function<void(const TLoadDay &)> &f) const
{
    if (FEvents.empty())
        return;
    const qint64 first = FEvents.front().Day;
    const qint64 last = to.isValid() ? to.toJulianDay() : FEvents.back().Day;
    const double fitnessWeight = FitnessWeight();
    const double fatigueWeight = FatigueWeight();
    double fitness = 0;
    double fatigue = 0;
    size_t next = 0;
    TLoadDay day;
    for (qint64 d = first; d <= last; ++d) {
        day.Date = QDate::fromJulianDay(d);
        day.Load = 0;
        day.Events = 0;
        for (; next < FEvents.size() && FEvents[next].Day == d; ++next) {
            day.Load += FLoads[size_t(FEvents[next].Event)];
            ++day.Events;
        }
        // Has to come before the two updates, while both averages still stand at the day before. A
        // first day with load 100 has form 0 and ends with fitness 2.4 and fatigue 13.3, so the
        // next day's form is about -11.0.
        day.Form = fitness - fatigue;
        fitness += (day.Load - fitness) * fitnessWeight;
        fatigue += (day.Load - fatigue) * fatigueWeight;
        day.Fitness = fitness;
        day.Fatigue = fatigue;
        f(day);
    }
}

std::vector<TLoadDay> TTrainingLoad::Days() const
{
    std::vector<TLoadDay> days;
    // front and back need a list that isn't empty.
    if (!FEvents.empty())
        days.reserve(size_t(FEvents.back().Day - FEvents.front().Day + 1));
    ForEachDay(QDate(), [&](const TLoadDay &day) { days.push_back(day); });
    return days;
}

std::vector<int> TTrainingLoad::EventsOn(const QDate &date) const
{
    std::vector<int> events;
    if (!date.isValid())
        return events;
    const qint64 d = date.toJulianDay();
    auto it = std::lower_bound(FEvents.begin(), FEvents.end(), d, [](const TEventDay &e, qint64 day) { return e.Day < day; });
    for (; it != FEvents.end() && it->Day == d; ++it)
        events.push_back(it->Event);
    return events;
}
