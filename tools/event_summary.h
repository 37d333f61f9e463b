#pragma once

// The figures of one "trainingevent" row, gathered from its samples:
// heart-rate extremes and average, calories (from the heart rate, or from
// the sport when there is none), intensity, training effect, load and
// recovery time, distance and speeds.

#include "tools/athlete_profile.h"
#include "tools/pulsedb_writer.h"

class TEventSummary
{
public:
    enum TSport
    {
        Run = 1,
        Ride = 2,
        Walk = 3
    };

    // `year`: the year of the event, for the age in the formulas.
    TEventSummary(const TAthleteProfile &profile, int year);

    // A heart-rate sample standing for `seconds` of the event.
    void AddHr(int hr, double seconds);
    // A GPS sample: its speed (m/s) and metres since the sample before.
    void AddGps(double speed, double distance);

    // The row; `calories` < 0 computes them.
    TEventRow Row(qint64 beginMs, qint32 trainingTime, TSport sport, qint32 eventClass, double calories = -1) const;

private:
    TAthleteProfile FProfile;
    int FYear;
    int FHrMax;
    qint64 FHrCount = 0;
    qint64 FHrSum = 0;
    int FHrPeak = 0;
    double FKcal = 0;
    double FTrimp = 0;
    double FDistance = 0;
    double FSpeedMax = 0;
};
