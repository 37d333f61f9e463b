#include "tools/demo_db.h"

#include "db/errors.h"
#include "tools/athlete_profile.h"
#include "tools/event_summary.h"
#include "tools/geo.h"
#include "tools/prng.h"
#include "tools/pulsedb_writer.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace demodb {

namespace {

using TSport = TEventSummary::TSport;

constexpr double Pi = std::numbers::pi;

struct TRoute
{
    double Lat;
    double Lon;
    double Alt;      // altitude at the start, metres
    double Climb;    // height of the main climb (up and down again)
    double Hills;    // amplitude of the rolling hills on top
    double Heading;  // course at the start, degrees
    bool OutAndBack; // out along a line and back; otherwise a loop
};

// Places the demo's tracks start from.
enum TRouteId
{
    EnglischerGarten,
    Killesberg,
    Starnberg,
    Olympiapark,
    Garmisch,
    Kesselberg,
    Copacabana,
    Neckar,
    Tegernsee,
    Isar,
    Theresienwiese,
    RouteCount
};

const TRoute kRoutes[RouteCount] = {
    {48.15203, 11.59178, 515.0, 12.0, 3.0, 20.0, false},    // München, Englischer Garten
    {48.80480, 9.16530, 300.0, 160.0, 8.0, 250.0, false},   // Stuttgart, Killesberg - Birkenkopf
    {47.99870, 11.34120, 586.0, 45.0, 12.0, 170.0, false},  // Starnberger See
    {48.17310, 11.55140, 510.0, 52.0, 4.0, 90.0, false},    // München, Olympiapark
    {47.49180, 11.09530, 708.0, 520.0, 6.0, 160.0, true},   // Garmisch-Partenkirchen - Eckbauer
    {47.65830, 11.36480, 605.0, 253.0, 5.0, 180.0, true},   // Kochel am See - Kesselberg
    {-22.98580, -43.18930, 4.0, 0.0, 2.0, 35.0, true},      // Rio de Janeiro, Copacabana
    {48.79030, 9.23010, 225.0, 30.0, 8.0, 60.0, false},     // Stuttgart, Neckar
    {47.71310, 11.75810, 735.0, 120.0, 6.0, 200.0, false},  // Tegernsee
    {48.11420, 11.57830, 520.0, 15.0, 3.0, 180.0, false},   // München, Isarauen
    {48.13160, 11.54950, 520.0, 8.0, 2.0, 300.0, false},    // München, Theresienwiese
};

struct TSportModel
{
    double Speed;  // m/s on the flat
    double Grade;  // how much a climb slows down
};

TSportModel Model(TSport sport)
{
    switch (sport) {
    case TEventSummary::Run:
        return {2.9, 5.0};
    case TEventSummary::Ride:
        return {6.8, 7.0};
    case TEventSummary::Walk:
        return {1.35, 3.0};
    }
    return {2.0, 4.0};
}

struct TEventPlan
{
    qint64 BeginMs = 0;
    int Seconds = 0;
    TSport Sport = TEventSummary::Run;
    int Route = 0;
    bool Hr = true;
    bool Gps = true;
    int GpsInterval = 1; // seconds between GPS samples
    int NoFix = 0;       // GPS samples without a fix at the start
    int AltitudeZero = 0; // GPS samples with altitude 0 halfway
};

// Heart-rate samples of the day outside any event (the monitor is worn on
// the wrist all day).
struct TRestBlock
{
    qint64 BeginMs = 0;
    int Seconds = 0;
};

qint64 LocalToUtcMs(int y, int mo, int d, int h, int mi, int s, int ms, int offsetMinutes)
{
    const QDateTime local(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
    return local.toMSecsSinceEpoch() - qint64(offsetMinutes) * 60000;
}

int EventSeconds(const TDemoOptions &o, TSplitMix64 &rng, int ownMinutes)
{
    if (o.MinMinutes <= 0)
        return ownMinutes * 60;
    return int(rng.Int(o.MinMinutes, std::max(o.MinMinutes, o.MaxMinutes))) * 60;
}

// The twelve events of the demo, in local time (Europe/Berlin; the Rio run
// in Rio's time).
void DemoPlan(const TDemoOptions &o, std::vector<TEventPlan> &events, std::vector<TRestBlock> &rest)
{
    constexpr int CET = 60, CEST = 120, BRT = -180;
    TSplitMix64 rng = TSplitMix64::Stream(o.Seed, 0xD0);
    auto add = [&](qint64 beginMs, int minutes, TSport sport, int route) -> TEventPlan & {
        TEventPlan p;
        p.BeginMs = beginMs;
        p.Seconds = EventSeconds(o, rng, minutes);
        p.Sport = sport;
        p.Route = route;
        events.push_back(p);
        return events.back();
    };
    using S = TEventSummary;
    // Winter: a run in the snow; the watch needs a few seconds for a fix.
    add(LocalToUtcMs(2016, 1, 17, 10, 12, 33, 250, CET), 42, S::Run, EnglischerGarten).NoFix = 4;
    // A walk whose barometer drops out for three samples.
    add(LocalToUtcMs(2016, 2, 28, 14, 30, 5, 0, CET), 55, S::Walk, Killesberg).AltitudeZero = 3;
    // Treadmill: heart rate, no GPS.
    {
        TEventPlan &p = add(LocalToUtcMs(2016, 3, 20, 9, 45, 40, 0, CET), 35, S::Run, Isar);
        p.Gps = false;
    }
    add(LocalToUtcMs(2016, 4, 24, 11, 3, 17, 800, CEST), 75, S::Ride, Starnberg).GpsInterval = 2;
    // Summer.
    add(LocalToUtcMs(2016, 6, 13, 9, 5, 9, 600, CEST), 48, S::Run, Olympiapark);
    // A hike in the Alps: 500 m up and down again.
    add(LocalToUtcMs(2016, 7, 9, 8, 20, 0, 0, CEST), 90, S::Walk, Garmisch).NoFix = 3;
    add(LocalToUtcMs(2016, 7, 30, 7, 15, 42, 0, CEST), 70, S::Ride, Kesselberg).GpsInterval = 2;
    // West of Greenwich and south of the equator.
    add(LocalToUtcMs(2016, 8, 14, 7, 30, 12, 0, BRT), 40, S::Run, Copacabana);
    // The heart-rate sensor wasn't worn: GPS only.
    add(LocalToUtcMs(2016, 9, 18, 16, 40, 27, 0, CEST), 60, S::Ride, Neckar).Hr = false;
    add(LocalToUtcMs(2016, 10, 23, 15, 10, 51, 0, CEST), 50, S::Walk, Tegernsee).AltitudeZero = 2;
    add(LocalToUtcMs(2016, 11, 27, 13, 2, 33, 0, CET), 38, S::Run, Isar);
    // New Year's run starting at midnight, local time.
    add(LocalToUtcMs(2017, 1, 1, 0, 0, 0, 0, CET), 30, S::Run, Theresienwiese);

    rest.push_back({LocalToUtcMs(2016, 1, 17, 9, 0, 0, 0, CET), 600});
    rest.push_back({LocalToUtcMs(2016, 7, 9, 14, 30, 0, 0, CEST), 300});
    rest.push_back({LocalToUtcMs(2017, 1, 1, 9, 15, 0, 0, CET), 300});

    // Long events (--minutes) must not swallow the samples of the day: such
    // a block moves to half an hour after the event.
    for (TRestBlock &block : rest) {
        for (bool moved = true; moved;) {
            moved = false;
            for (const TEventPlan &e : events) {
                const qint64 end = e.BeginMs + qint64(e.Seconds) * 1000;
                if (block.BeginMs + qint64(block.Seconds) * 1000 > e.BeginMs - 60000 && block.BeginMs < end + 60000) {
                    block.BeginMs = end + 1800000;
                    moved = true;
                }
            }
        }
    }
    std::sort(rest.begin(), rest.end(), [](const TRestBlock &a, const TRestBlock &b) { return a.BeginMs < b.BeginMs; });
}

// A series of events for benchmarks: runs, rides and walks on the demo's
// routes, spread evenly over the span.
void SeriesPlan(const TDemoOptions &o, std::vector<TEventPlan> &events)
{
    TSplitMix64 rng = TSplitMix64::Stream(o.Seed, 0x5E);
    const QDate start = o.Start.isValid() ? o.Start : QDate(2016, 1, 4);
    const qint64 startMs = QDateTime(start, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const double spanSeconds = o.Years > 0 ? o.Years * 365.25 * 86400.0 : double(o.Events) * 2.0 * 86400.0;
    const double slot = spanSeconds / o.Events;
    const int minMinutes = o.MinMinutes > 0 ? o.MinMinutes : 20;
    const int maxMinutes = o.MinMinutes > 0 ? std::max(o.MinMinutes, o.MaxMinutes) : 75;
    qint64 earliest = startMs;
    events.reserve(size_t(o.Events));
    for (int i = 0; i < o.Events; ++i) {
        TEventPlan p;
        p.Seconds = int(rng.Int(minMinutes, maxMinutes)) * 60;
        const double r = rng.Uniform();
        p.Sport = r < 0.45 ? TEventSummary::Run : r < 0.75 ? TEventSummary::Ride : TEventSummary::Walk;
        p.Route = int(rng.Int(0, RouteCount - 1));
        qint64 begin;
        if (slot >= 86400.0) {
            // One event on a day now and then, in the daytime.
            const qint64 day = qint64(std::floor(i * slot / 86400.0));
            begin = startMs + day * 86400000 + qint64((5.0 + rng.Uniform() * 11.0) * 3600000.0);
        } else {
            const double room = std::max(0.0, slot - p.Seconds - 600.0);
            begin = startMs + qint64((i * slot + rng.Uniform() * room) * 1000.0);
        }
        begin += rng.Int(0, 999);
        p.BeginMs = std::max(begin, earliest);
        earliest = p.BeginMs + qint64(p.Seconds) * 1000 + 600000;
        events.push_back(p);
    }
}

// Points of a piecewise-linear heart-rate plan: (share of the event, share
// of HRmax). Warm up from rest, steady work, a hard stretch above 90 %,
// cool down.
constexpr double kHrPlan[][2] = {{0.00, 0.44}, {0.12, 0.72}, {0.55, 0.82}, {0.66, 0.88},
                                 {0.70, 0.955}, {0.76, 0.955}, {0.84, 0.78}, {1.00, 0.56}};

double HrShare(double p)
{
    constexpr int n = int(std::size(kHrPlan));
    for (int k = 1; k < n; ++k) {
        if (p <= kHrPlan[k][0]) {
            const double t = (p - kHrPlan[k - 1][0]) / (kHrPlan[k][0] - kHrPlan[k - 1][0]);
            return kHrPlan[k - 1][1] + t * (kHrPlan[k][1] - kHrPlan[k - 1][1]);
        }
    }
    return kHrPlan[n - 1][1];
}

double Round(double value, double unit) { return std::round(value / unit) * unit; }

class TEventSimulation
{
public:
    TEventSimulation(const TEventPlan &plan, const TRoute &route, TSplitMix64 rng)
        : FPlan(plan), FRoute(route), FRng(rng)
    {
        FHills = rng.Range(0.5, 1.0) * route.Hills;
        FHillWaves = double(rng.Int(2, 4));
        FHillPhase = rng.Range(0.0, 2.0 * Pi);
        FWigglePhase = rng.Range(0.0, 2.0 * Pi);
        FWiggles = double(rng.Int(3, 8));
        FWiggleSize = rng.Range(12.0, 35.0);
        // Start a few dozen metres away from last time.
        geo::Destination(route.Lat, route.Lon, rng.Range(0.0, 360.0), rng.Range(0.0, 60.0), FLat, FLon);
        FHeading0 = route.Heading + (route.OutAndBack ? 0.0 : rng.Range(-20.0, 20.0));
        // Some days are easier than others.
        FPace = rng.Range(0.88, 1.1);
        FEffort = rng.Range(-0.06, 0.03) - (plan.Sport == TEventSummary::Walk ? 0.04 : 0.0);
    }

    // Runs the event second by second into the writer and the summary.
    void Run(TPulseDbWriter &writer, TEventSummary &summary)
    {
        const int T = FPlan.Seconds;
        const TSportModel model = Model(FPlan.Sport);
        const double tau = std::clamp(T / 40.0, 1.5, 20.0);
        const double follow = 1.0 - std::exp(-1.0 / tau);
        double hr = 0.44 * DemoHrMax;
        double altNoise = 0.0;
        int gpsIndex = 0;
        int lastFix = -1;
        double lastLat = 0, lastLon = 0, lastDir = std::fmod(FHeading0 + 360.0, 360.0);
        const int gpsCount = (T + FPlan.GpsInterval - 1) / FPlan.GpsInterval;
        const int zeroFrom = gpsCount / 2;

        for (int i = 0; i < T; ++i) {
            const double p = double(i) / T;
            const qint64 ts = FPlan.BeginMs + qint64(i) * 1000;
            const double alt = Altitude(p);
            const double grade = (Altitude(double(i + 1) / T) - alt) / model.Speed;

            // Heart rate: follows the plan with a lag, a climb adds to it.
            if (i > 0) {
                const double share = HrShare(p);
                // The effort moves the steady part; warm-up start and the
                // hard stretch stay where they are.
                const double effort = share > 0.6 && share < 0.9 ? FEffort : 0.0;
                // Downhill eases the pulse, but not in the hard stretch.
                const double slope = std::clamp(grade * 150.0, share > 0.9 ? 0.0 : -8.0, 15.0);
                const double target = (share + effort) * DemoHrMax + slope +
                                      3.0 * std::sin(2.0 * Pi * 9.0 * p);
                hr += (target - hr) * follow + 0.8 * FRng.Noise();
            }
            const int bpm = std::clamp(int(std::lround(hr)), 40, 220);
            if (FPlan.Hr) {
                writer.AddHr(ts, bpm, bpm + int(FRng.Int(-2, 2)), int(FRng.Int(2, 3)));
                summary.AddHr(bpm, 1.0);
            }

            // GPS: the position at this second.
            altNoise = 0.85 * altNoise + 0.15 * 0.6 * FRng.Noise();
            if (FPlan.Gps && i % FPlan.GpsInterval == 0) {
                TGpsRow row;
                row.timestamp = ts;
                if (gpsIndex < FPlan.NoFix) {
                    row.accuracy = 0.0; // no fix yet: everything 0
                } else {
                    row.latitude = Round(FLat, 1e-7);
                    row.longitude = Round(FLon, 1e-7);
                    row.altitude = Round(std::max(0.5, alt + altNoise), 0.1);
                    if (gpsIndex >= zeroFrom && gpsIndex < zeroFrom + FPlan.AltitudeZero)
                        row.altitude = 0.0;
                    if (lastFix >= 0) {
                        const double d = geo::HaversineMetres(lastLat, lastLon, row.latitude, row.longitude);
                        row.distance = Round(d, 0.01);
                        row.groundspeed = Round(d / (i - lastFix), 0.01);
                        if (d > 0.05)
                            lastDir = geo::BearingDegrees(lastLat, lastLon, row.latitude, row.longitude);
                    }
                    row.direction = Round(lastDir, 0.1);
                    if (row.direction >= 360.0)
                        row.direction = 0.0;
                    row.accuracy = Round(FRng.Range(3.0, 8.0), 0.1);
                    lastFix = i;
                    lastLat = row.latitude;
                    lastLon = row.longitude;
                }
                writer.AddGps(row);
                summary.AddGps(row.groundspeed, row.distance);
                ++gpsIndex;
            }

            // Move on for one second.
            double factor = 1.0;
            if (p < 0.06)
                factor = 0.75;
            else if (p > 0.92)
                factor = 0.55;
            else if (p >= 0.70 && p < 0.76)
                factor = 1.12;
            double v = model.Speed * FPace * factor * std::clamp(1.0 - model.Grade * grade, 0.35, 1.5) *
                       (1.0 + 0.04 * FRng.Noise());
            if (FPlan.Gps && i / FPlan.GpsInterval < FPlan.NoFix)
                v = 0.0; // waiting for the fix
            geo::Destination(FLat, FLon, Heading(p), std::max(0.0, v), FLat, FLon);
        }
    }

private:
    double Altitude(double p) const
    {
        const double climb = FRoute.Climb * std::pow(std::sin(Pi * std::clamp(p, 0.0, 1.0)), 1.5);
        const double hills = FRoute.OutAndBack ? FHills * std::cos(2.0 * Pi * FHillWaves * (p - 0.5))
                                               : FHills * std::sin(2.0 * Pi * FHillWaves * p + FHillPhase);
        return FRoute.Alt + climb + hills;
    }

    double Heading(double p) const
    {
        if (FRoute.OutAndBack)
            return FHeading0 + 12.0 * std::sin(2.0 * Pi * 7.0 * p + FWigglePhase) + (p >= 0.5 ? 180.0 : 0.0);
        return FHeading0 + 360.0 * p + FWiggleSize * std::sin(2.0 * Pi * FWiggles * p + FWigglePhase) +
               8.0 * std::sin(2.0 * Pi * 13.0 * p);
    }

    TEventPlan FPlan;
    TRoute FRoute;
    TSplitMix64 FRng;
    double FLat = 0;
    double FLon = 0;
    double FHeading0 = 0;
    double FHills = 0;
    double FHillWaves = 3;
    double FHillPhase = 0;
    double FWigglePhase = 0;
    double FWiggles = 5;
    double FWiggleSize = 25;
    double FPace = 1;
    double FEffort = 0;
};

void WriteRest(TPulseDbWriter &writer, const TRestBlock &block, TSplitMix64 rng)
{
    double hr = 60.0;
    for (int i = 0; i < block.Seconds; ++i) {
        hr += (58.0 + 4.0 * std::sin(i / 40.0) - hr) * 0.1 + 0.6 * rng.Noise();
        const int bpm = int(std::lround(hr));
        writer.AddHr(block.BeginMs + qint64(i) * 1000, bpm, bpm + int(rng.Int(-2, 2)), 3);
    }
}

int YearOf(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).date().year(); }

} // namespace

bool ParseMinutes(const QString &text, int &minMinutes, int &maxMinutes)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,5})\\s*(?:-\\s*(\\d{1,5})\\s*)?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    const int lo = m.captured(1).toInt();
    const int hi = m.captured(2).isEmpty() ? lo : m.captured(2).toInt();
    if (lo < 1 || hi < lo || hi > MaxEventMinutes)
        return false;
    minMinutes = lo;
    maxMinutes = hi;
    return true;
}

TDemoResult MakeDemoDatabase(const QString &path, const TDemoOptions &options, bool overwrite)
{
    if (options.Events < 0 || options.Events > 1000000)
        throw EHartlynError(QStringLiteral("Ungültige Anzahl von Ereignissen: %1").arg(options.Events));
    if (options.Years < 0 || options.Years > 100)
        throw EHartlynError(QStringLiteral("Ungültige Anzahl von Jahren: %1").arg(options.Years));
    if (options.MinMinutes < 0 || options.MaxMinutes > MaxEventMinutes)
        throw EHartlynError(QStringLiteral("Ungültige Dauer in Minuten"));

    TDemoOptions o = options;
    if (o.Events == 0 && (o.Years > 0 || o.Start.isValid()))
        o.Events = o.Years > 0 ? std::max(1, int(std::lround(o.Years * 200.0))) : 12;

    std::vector<TEventPlan> events;
    std::vector<TRestBlock> rest;
    if (o.Events == 0)
        DemoPlan(o, events, rest);
    else
        SeriesPlan(o, events);

    const TAthleteProfile profile;
    TPulseDbWriter writer(path, overwrite);
    profile.WriteTo(writer);

    size_t nextRest = 0;
    for (size_t e = 0; e < events.size(); ++e) {
        const TEventPlan &plan = events[e];
        // Samples of the day before this event, in time order.
        while (nextRest < rest.size() && rest[nextRest].BeginMs < plan.BeginMs) {
            WriteRest(writer, rest[nextRest], TSplitMix64::Stream(o.Seed, 0x100000 + nextRest));
            ++nextRest;
        }
        TEventSummary summary(profile, YearOf(plan.BeginMs));
        TEventSimulation sim(plan, kRoutes[plan.Route], TSplitMix64::Stream(o.Seed, e + 1));
        sim.Run(writer, summary);
        writer.AddEvent(summary.Row(plan.BeginMs, plan.Seconds, plan.Sport, plan.Gps ? 2 : 1));
        if (o.Progress)
            o.Progress(int(e + 1), int(events.size()));
    }
    for (; nextRest < rest.size(); ++nextRest)
        WriteRest(writer, rest[nextRest], TSplitMix64::Stream(o.Seed, 0x100000 + nextRest));

    TDemoResult result;
    result.Events = int(events.size());
    result.HrRows = writer.HrRows();
    result.GpsRows = writer.GpsRows();
    writer.Commit();
    return result;
}

} // namespace demodb
