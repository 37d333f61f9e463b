/*
 * Accumulates one event's samples into running sums and peaks, then derives the event's row from
 * them. AddHr and AddGps share no totals, so their calls may be interleaved in any way. Row only
 * reads the totals and therefore has to come after the last sample. The profile and the event's
 * year fix the age and the maximum heart rate used in the formulas.
 */
#include "tools/event_summary.h"

#include <algorithm>
#include <cmath>

namespace {

double Round(double value, double unit) { return std::round(value / unit) * unit; }

// Metabolic equivalents for an event without heart rate.
double Met(TEventSummary::TSport sport)
{
    switch (sport) {
    case TEventSummary::Run:
        return 9.8;
    case TEventSummary::Ride:
        return 7.5;
    case TEventSummary::Walk:
        return 3.8;
    }
    return 5.0;
}

} // namespace

TEventSummary::TEventSummary(const TAthleteProfile &profile, int year)
    : FProfile(profile), FYear(year), FHrMax(profile.HrMax(year))
{
}

void TEventSummary::AddHr(int hr, double seconds)
{
    ++FHrCount;
    FHrSum += hr;
    FHrPeak = std::max(FHrPeak, hr);
    const double minutes = seconds / 60.0;
    // Energy from the heart rate (Keytel et al.), kcal per minute.
    const double age = FProfile.Age(FYear);
    const double weight = FProfile.Weight;
    const double perMinute = FProfile.Gender == 1
                                 ? (-20.4022 + 0.4472 * hr - 0.1263 * weight + 0.074 * age) / 4.184
                                 : (-55.0969 + 0.6309 * hr + 0.1988 * weight + 0.2017 * age) / 4.184;
    // The formula goes negative at low heart rates; such samples add nothing instead of lowering
    // the total.
    FKcal += std::max(0.0, perMinute) * minutes;
    // Banister's training impulse on the heart-rate reserve.
    const double rest = 60.0;
    // Share of the reserve above rest, with a divisor of at least 1. For a maximum of 178, a
    // minute at 119 gives x = 59 / 118 = 0.5 and adds about 0.84.
    const double x = std::clamp((hr - rest) / std::max(1.0, FHrMax - rest), 0.0, 1.0);
    FTrimp += minutes * x * 0.64 * std::exp(1.92 * x);
}

void TEventSummary::AddGps(double speed, double distance)
{
    FDistance += distance;
    FSpeedMax = std::max(FSpeedMax, speed);
}

TEventRow TEventSummary::Row(qint64 beginMs, qint32 trainingTime, TSport sport, qint32 eventClass, double calories) const
{
    TEventRow r;
    r.timestamp = beginMs;
    r.eventType = sport;
    r.trainingTime = trainingTime;
    r.eventClass = eventClass;
    r.distance = Round(FDistance, 0.1);
    r.maxSpeed = Round(FSpeedMax, 0.01);
    r.avgSpeed = trainingTime > 0 ? Round(FDistance / trainingTime, 0.01) : 0.0;
    if (FHrCount > 0) {
        // A plain mean over the samples, cut to a whole number; the seconds given to AddHr don't
        // weight it.
        r.avgHR = qint32(FHrSum / FHrCount);
        r.maxHR = FHrPeak;
        r.trainingIntensity = Round(100.0 * r.avgHR / FHrMax, 0.1);
        // An impulse of 90 gives effect 3.0 and recovery 27; from 180 up the effect stays at 5.0.
        r.trainingEffect = Round(std::clamp(1.0 + FTrimp / 45.0, 1.0, 5.0), 0.1);
        r.trainingLoadPeak = qint32(std::lround(FTrimp));
        r.recoveryAfterSports = qint32(std::lround(r.trainingEffect * r.trainingEffect * 3.0));
    }
    // Zero counts as a given value. Without heart rate, a 70 kg runner gets 9.8 * 70 * 0.5 = 343
    // kcal for 1800 seconds.
    if (calories >= 0)
        r.caloriesBurned = calories;
    else if (FHrCount > 0)
        r.caloriesBurned = Round(FKcal, 0.1);
    else
        r.caloriesBurned = Round(Met(sport) * FProfile.Weight * trainingTime / 3600.0, 0.1);
    return r;
}
