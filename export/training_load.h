#pragma once

// Training load and form, for the overview's view "Form", "Meine Pulsraten"
// and `hartlyn-export load` / `list --load`.
//
// The load of an event is Edwards' TRIMP: the minutes in each pulse zone
// times the zone's number, summed over zones 1 to 5 (zone 0 counts
// nothing). A day's load is the sum of the loads of the events that start
// on that local date. Fitness (chronic load) and fatigue (acute load) are
// exponentially weighted averages of the daily loads over 42 and 7 days,
// computed for every calendar day from the first event's day on and both 0
// on the day before it:
//   f(d) = f(d-1) + (load(d) - f(d-1)) * (1 - e^(-1/N)),  N = 42 or 7.
// The form of a day is fitness minus fatigue of the day before (what one
// brings into the day), 0 on the first day. The figures come from the
// summary's one pass over the heart-rate samples; memory grows with the
// days and events, not with the samples.

#include "db/time_in_zone.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <vector>

class TTrainingSummary;

// The load of an event from its seconds in zones 0 to 5.
double EventLoad(const std::array<qint64, PulsZoneCount> &zoneSeconds);

// A figure in tenths, rounded half away from zero.
qint64 LoadTenths(double value);
// For files and scripts: one decimal and a point, "123.4", "-12.3".
QString LoadText(double value);
// For the screen: one decimal in the locale's digits and separator, without
// group separators: "123,4" in German.
QString FormatLoad(double value, const QLocale &locale = QLocale());

// The weights of a day's load in fitness and in fatigue.
double FitnessWeight();
double FatigueWeight();

struct TLoadDay
{
    QDate Date;
    double Load = 0;
    double Fitness = 0;
    double Fatigue = 0;
    double Form = 0;
    int Events = 0;

    // The six fields of `load`: date YYYY-MM-DD, load, fitness, fatigue and
    // form (LoadText), the number of events.
    QStringList Fields() const;
};

class TTrainingLoad
{
public:
    // The loads of the summary's events, by the local date of their start.
    explicit TTrainingLoad(const TTrainingSummary &summary);

    // Calls f for every calendar day from the first event's day to `to`
    // (the last event's day when invalid), in date order, each day's
    // figures by the formulas; days after the last event have load 0.
    // Nothing without events or when `to` lies before the first day.
    void ForEachDay(const QDate &to, const std::function<void(const TLoadDay &)> &f) const;
    // The days from the first to the last event's day.
    std::vector<TLoadDay> Days() const;

    // The events that start on a day, counted from 0 in tab order, in the
    // order of their start (the earlier tab of two equal starts first).
    std::vector<int> EventsOn(const QDate &date) const;
    // An event's load.
    double Load(int event) const { return FLoads[size_t(event)]; }

private:
    struct TEventDay
    {
        qint64 Day = 0; // Julian day of the local start
        double Start = 0;
        int Event = 0;
    };
    // Sorted by day and start.
    std::vector<TEventDay> FEvents;
    // Per event in tab order.
    std::vector<double> FLoads;
};
