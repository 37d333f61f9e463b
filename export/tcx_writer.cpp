// The TCX writer: a header with the lap's figures, then one trackpoint per
// heart-rate sample, with the position of the GPS sample the merge cursor
// finds for its time.

#include "export/tcx_writer.h"

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_lib.h"
#include "export/export_formats.h"
#include "export/trackpoints.h"

#include <algorithm>
#include <cmath>

namespace {

using cl_Lib::_DateTime2GPS;
using cl_Lib::IntText;

// A heart rate the schema accepts (HeartRateInBeatsPerMinute_t).
bool ValidHeartRate(qint32 hr) { return hr >= 1 && hr <= 255; }

void AddHeartRate(TLineSink &sl, const char *indent, const char *element, qint32 hr)
{
    if (!ValidHeartRate(hr))
        return;
    sl.Add(indent, "<", element, ">");
    sl.Add(indent, "  <Value>", IntText(hr), "</Value>");
    sl.Add(indent, "</", element, ">");
}

// The lap's header: start, duration from the first to the last sample,
// distance, calories and the average and highest heart rate.
void AddLapHeader(TLineSink &sl, const THeartRateColumns &hr, const TExportEvent &event)
{
    const TLapFigures lap = LapFigures(hr);
    const TDateTime first = lap.First;
    const double dauer = double(lap.DurationMs) / 1000.0;
    const qint32 pulsAvg = lap.PulsAvg;
    const qint32 pulsMax = lap.PulsMax;

    const auto startTime = _DateTime2GPS(first);
    sl.Add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    sl.Add("<TrainingCenterDatabase");
    sl.Add("xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\"");
    sl.Add("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
    sl.Add("xsi:schemaLocation=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2 "
           "http://www.garmin.com/xmlschemas/TrainingCenterDatabasev2.xsd\">");
    sl.Add("  <Activities>");
    sl.Add("    <Activity Sport=\"Other\">");
    sl.Add("      <Id>", startTime, "</Id>");
    sl.Add("      <Lap StartTime=\"", startTime, "\">");
    sl.Add("        <TotalTimeSeconds>", FileFigure(event, "TotalTimeSeconds", dauer), "</TotalTimeSeconds>");
    sl.Add("        <DistanceMeters>", IntText(event.Distance), ".0</DistanceMeters>");
    sl.Add("        <MaximumSpeed>0.0</MaximumSpeed>");
    // The schema wants a whole number from 0 to 65535.
    sl.Add("        <Calories>", IntText(std::clamp<qint32>(event.Calories, 0, 65535)), "</Calories>");
    AddHeartRate(sl, "        ", "AverageHeartRateBpm", pulsAvg);
    AddHeartRate(sl, "        ", "MaximumHeartRateBpm", pulsMax);
    sl.Add("        <Intensity>Active</Intensity>");
    sl.Add("        <TriggerMethod>Manual</TriggerMethod>");
}

// One trackpoint: the heart-rate sample's own time, the merged GPS row's
// position when it has a fix, the distance and the heart rate. A trackpoint
// without a position (before the track, on a row without a fix, after the
// track) repeats the last distance written; a distance that is no longer
// finite is left out.
void AddTrackpoint(TLineSink &sl, const TExportEvent &event, const TTrackpoint &tp)
{
    sl.Add("          <Trackpoint>");
    sl.Add("            <Time>", _DateTime2GPS(tp.Utc), "</Time>");
    if (tp.Position) {
        sl.Add("            <Position>");
        sl.Add("              <LatitudeDegrees>", FileFigure(event, "LatitudeDegrees", tp.Latitude),
               "</LatitudeDegrees>");
        sl.Add("              <LongitudeDegrees>", FileFigure(event, "LongitudeDegrees", tp.Longitude),
               "</LongitudeDegrees>");
        sl.Add("            </Position>");
        if (HasAltitude(tp.Altitude))
            sl.Add("            <AltitudeMeters>", FileFigure(event, "AltitudeMeters", tp.Altitude),
                   "</AltitudeMeters>");
    }
    // A sum of finite distances may still overflow: from there on no value.
    if (std::isfinite(tp.Distance))
        sl.Add("            <DistanceMeters>", FileFigure(event, "DistanceMeters", tp.Distance), "</DistanceMeters>");
    AddHeartRate(sl, "            ", "HeartRateBpm", tp.Puls);
    if (tp.Position && tp.Speed > 0) {
        sl.Add("            <Extensions>");
        sl.Add("              <TPX xmlns=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\">");
        sl.Add("                <Speed>", FileFigure(event, "Speed", tp.Speed), "</Speed>");
        sl.Add("              </TPX>");
        sl.Add("            </Extensions>");
    }
    sl.Add("          </Trackpoint>");
}

} // namespace

void WriteTcx(const TExportEvent &event, TLineSink &lines)
{
    TTrackpointWalk points(event.HeartRate, event.Gps, event.WithGps);
    const int hrCount = points.Count();

    TLineSink &sl = lines;
    AddLapHeader(sl, points.HeartRate(), event);

    if (hrCount > 0)
        sl.Add("        <Track>");
    for (int row = 0; row < hrCount; ++row)
        AddTrackpoint(sl, event, points.At(row));
    if (hrCount > 0)
        sl.Add("        </Track>");
    sl.Add("      </Lap>");
    sl.Add("    </Activity>");
    sl.Add("  </Activities>");
    sl.Add("</TrainingCenterDatabase>");
}

void ExportTCX(const TRecordTable &_DSHR, const TRecordTable &_DSGP, const QString &fileName, bool ExpGps, qint32 dist,
               qint32 calo)
{
    SaveExport(*FindExportFormat(u"tcx"), {_DSHR, _DSGP, dist, calo, ExpGps, false, fileName, QString()}, fileName);
}
