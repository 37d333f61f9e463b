/*
 * Converts a recording's track points into heart-rate rows, GPS rows and one event row. The points
 * are sorted by time and checked first, then two passes write the rows and feed the same samples
 * to a TEventSummary. The event row comes last because it needs the finished totals, and the
 * commit follows it. The checks throw before the writer is created, so a rejected recording never
 * gets as far as the target path.
 */
#include "tools/import_recording.h"

#include "db/errors.h"
#include "tools/athlete_profile.h"
#include "tools/event_summary.h"
#include "tools/geo.h"
#include "tools/pulsedb_writer.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>

namespace importrec {

namespace {

// Matches parts of the lower-cased name, so both "Biking" and "cycling" are rides. An empty or
// unknown name counts as a run.
TEventSummary::TSport SportOf(const QString &name)
{
    const QString s = name.toLower();
    if (s.contains(QStringLiteral("bik")) || s.contains(QStringLiteral("cycl")) || s.contains(QStringLiteral("ride")))
        return TEventSummary::Ride;
    if (s.contains(QStringLiteral("walk")) || s.contains(QStringLiteral("hik")))
        return TEventSummary::Walk;
    return TEventSummary::Run;
}

// Rounds towards minus infinity where plain division rounds towards zero: -1 by 1000 gives -1, not
// 0.
qint64 FloorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

} // namespace

TImportResult ImportRecording(const TRecording &recording, const QString &path, bool overwrite, bool withProfile)
{
    if (recording.Points.empty())
        throw EHartlynError(QStringLiteral("Die Aufzeichnung enthält keine Trackpunkte mit Zeitangabe"));

    // The readers take the rows in the order they are stored as ascending
    // time: store them so.
    std::vector<TTrackPoint> points = recording.Points;
    // Stable, so points with equal times keep their recorded order.
    std::stable_sort(points.begin(), points.end(),
                     [](const TTrackPoint &a, const TTrackPoint &b) { return a.TimeMs < b.TimeMs; });
    // After sorting, the first point is the earliest, so this one test covers them all.
    if (points.front().TimeMs <= 0)
        throw EHartlynError(QStringLiteral("Die Aufzeichnung beginnt nicht nach dem 01.01.1970"));

    TImportResult result;
    result.BeginMs = points.front().TimeMs;
    // The event's window runs from its begin in whole seconds for
    // trainingTime seconds: long enough to hold the last point.
    const qint64 beginSecondMs = FloorDiv(result.BeginMs, 1000) * 1000;
    // Adding 999 rounds up: a begin at 10400 ms and a last point at 15200 ms give (5200 + 999) /
    // 1000 = 6 seconds.
    const qint64 span = (points.back().TimeMs - beginSecondMs + 999) / 1000;
    if (span > std::numeric_limits<qint32>::max())
        throw EHartlynError(QStringLiteral("Die Aufzeichnung ist zu lang"));
    result.TrainingTime = qint32(span);

    const TAthleteProfile profile;
    const int year = QDateTime::fromMSecsSinceEpoch(result.BeginMs, Qt::UTC).date().year();
    TEventSummary summary(profile, year);

    TPulseDbWriter writer(path, overwrite);
    if (withProfile)
        profile.WriteTo(writer);

    // Heart rate: each sample stands for the time up to the next one (a
    // pause counts at most a minute).
    std::vector<size_t> withHr;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].Hr > 0)
            withHr.push_back(i);
    for (size_t k = 0; k < withHr.size(); ++k) {
        const TTrackPoint &p = points[withHr[k]];
        writer.AddHr(p.TimeMs, p.Hr, p.Hr, 3);
        // The next sample is the next point with a heart rate, whatever lies between. Samples at
        // 0, 5 and 300 seconds stand for 5, 60 and 1 seconds.
        const qint64 next = k + 1 < withHr.size() ? points[withHr[k + 1]].TimeMs : p.TimeMs + 1000;
        summary.AddHr(p.Hr, std::clamp(double(next - p.TimeMs) / 1000.0, 0.0, 60.0));
        ++result.HrRows;
    }

    const TTrackPoint *last = nullptr;
    double direction = 0;
    for (const TTrackPoint &p : points) {
        if (!p.HasPosition)
            continue;
        TGpsRow row;
        row.timestamp = p.TimeMs;
        row.latitude = p.Lat;
        row.longitude = p.Lon;
        row.altitude = p.HasAltitude ? p.Altitude : 0.0;
        if (last) {
            row.distance = geo::HaversineMetres(last->Lat, last->Lon, p.Lat, p.Lon);
            const qint64 dt = p.TimeMs - last->TimeMs;
            // Points with the same time get speed 0 instead of a division by zero; their distance
            // still counts.
            row.groundspeed = dt > 0 ? row.distance / (double(dt) / 1000.0) : 0.0;
            // Two equal positions have no course between them, so the previous direction is kept.
            if (row.distance > 0)
                direction = geo::BearingDegrees(last->Lat, last->Lon, p.Lat, p.Lon);
        }
        row.direction = direction;
        writer.AddGps(row);
        summary.AddGps(row.groundspeed, row.distance);
        result.Distance += row.distance;
        ++result.GpsRows;
        // Moves on only at points with a position, so the next distance bridges any points without
        // one. The pointer stays valid because the vector no longer changes.
        last = &p;
    }

    const TEventSummary::TSport sport = SportOf(recording.Sport);
    // A recorded calorie value of 0 is passed as -1 so that Row computes the figure; Row would
    // store a 0 as it is.
    writer.AddEvent(summary.Row(result.BeginMs, result.TrainingTime, sport, result.GpsRows > 0 ? 2 : 1,
                                recording.Calories > 0 ? recording.Calories : -1.0));
    writer.Commit();
    return result;
}

TImportResult ImportRecordingFile(const QString &input, const QString &path, bool overwrite, bool withProfile)
{
    return ImportRecording(ReadRecording(input), path, overwrite, withProfile);
}

} // namespace importrec
