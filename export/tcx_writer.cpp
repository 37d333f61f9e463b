// TfbData::ExportTCX: the heart-rate samples of one event as a Garmin
// Training Center file (TrainingCenterDatabase v2), one activity with one lap,
// optionally with the positions of the GPS samples merged into the
// trackpoints.

#include "db/cl_fbData.h"
#include "db/cl_lib.h"
#include "export/controls_guard.h"
#include "export/line_list.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using cl_Lib::FloatText;
using cl_Lib::GPSTimeText;
using cl_Lib::IntText;

// A heart rate the schema accepts (HeartRateInBeatsPerMinute_t).
bool ValidHeartRate(qint32 hr) { return hr >= 1 && hr <= 255; }

void AddHeartRate(TLineFile &sl, const char *indent, const char *element, qint32 hr)
{
    if (!ValidHeartRate(hr))
        return;
    sl.Add(indent, "<", element, ">");
    sl.Add(indent, "  <Value>", IntText(hr), "</Value>");
    sl.Add(indent, "</", element, ">");
}

struct TGpsColumns
{
    const TRecordTable &table;
    int utcDate, latitude, longitude, altitude, distance, groundspeed;

    explicit TGpsColumns(const TRecordTable &t)
        : table(t), utcDate(t.FieldByName("utcDate").Index()), latitude(t.FieldByName("latitude").Index()),
          longitude(t.FieldByName("longitude").Index()), altitude(t.FieldByName("altitude").Index()),
          distance(t.FieldByName("distance").Index()), groundspeed(t.FieldByName("groundspeed").Index())
    {
    }
    double At(int column, int row) const { return table.FloatAt(column, row); }
    // Longitude and latitude both 0: the receiver had no fix.
    bool HasFix(int row) const { return At(longitude, row) != 0.0 || At(latitude, row) != 0.0; }
};

} // namespace

void TfbData::ExportTCX(TRecordTable &_DSHR, TRecordTable &_DSGP, const QString &fileName, bool ExpGps, qint32 dist,
                        qint32 calo)
{
    // Resumed on every way out, also when a field is missing or the file
    // can't be written.
    TControlsGuard hrGuard(&_DSHR);
    TControlsGuard gpsGuard(_DSGP.Active() ? &_DSGP : nullptr);

    bool gd = ExpGps && _DSGP.Active() && _DSGP.RecordCount() > 0;

    const int hrCount = _DSHR.RecordCount();
    const int colHrUtc = _DSHR.FieldByName("utcDate").Index();
    const int colPuls = _DSHR.FieldByName("puls").Index();

    // Times are taken from the UTC field: the local "datum" may carry different
    // offsets before and after a change to or from summer time. The duration
    // is counted in whole milliseconds, so that a difference of day fractions
    // can't come out as 4.999999 seconds.
    const TDateTime first = hrCount > 0 ? _DSHR.FloatAt(colHrUtc, 0) : 0.0;
    const TDateTime last = hrCount > 0 ? _DSHR.FloatAt(colHrUtc, hrCount - 1) : 0.0;
    const double dauer = double(dt::ToUnixMSecs(last) - dt::ToUnixMSecs(first)) / 1000.0;

    qint64 pulsSum = 0;
    qint32 pulsMax = 0;
    for (int row = 0; row < hrCount; ++row) {
        const qint32 p = _DSHR.IntegerAt(colPuls, row);
        pulsSum += p;
        pulsMax = std::max(pulsMax, p);
    }
    const qint32 pulsAvg = hrCount > 0 ? qint32(pulsSum / hrCount) : 0;

    // Written as the lines come: memory doesn't grow with the event.
    TLineFile sl(fileName);

    const auto startTime = GPSTimeText(first);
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
    sl.Add("        <TotalTimeSeconds>", FloatText(dauer), "</TotalTimeSeconds>");
    sl.Add("        <DistanceMeters>", IntText(dist), ".0</DistanceMeters>");
    sl.Add("        <MaximumSpeed>0.0</MaximumSpeed>");
    // The schema wants a whole number from 0 to 65535.
    sl.Add("        <Calories>", IntText(std::clamp<qint32>(calo, 0, 65535)), "</Calories>");
    AddHeartRate(sl, "        ", "AverageHeartRateBpm", pulsAvg);
    AddHeartRate(sl, "        ", "MaximumHeartRateBpm", pulsMax);
    sl.Add("        <Intensity>Active</Intensity>");
    sl.Add("        <TriggerMethod>Manual</TriggerMethod>");

    // The GPS merge walks the GPS rows with an index that behaves like the
    // table's cursor: a step past the last row stays on it and sets eof.
    std::vector<double> cumulative;
    int g = 0;
    bool eof = false;
    const int gpsCount = gd ? _DSGP.RecordCount() : 0;
    std::optional<TGpsColumns> gps;
    if (gd) {
        gps.emplace(_DSGP);
        // DistanceMeters of a trackpoint is the distance covered since the
        // start, while the column holds the distance since the sample before:
        // the running sum over every GPS row up to and including the one
        // merged. Rows without a fix count too (their distance, usually 0, was
        // still covered), so the sum never depends on which rows were merged.
        // A trackpoint without a position (before the track, on a row without
        // a fix, after the track) repeats the last distance written, so the
        // distances of the file never fall back. The merge compares the UTC
        // times, which orders the rows as their local times do.
        cumulative.resize(size_t(gpsCount));
        double sum = 0.0;
        for (int row = 0; row < gpsCount; ++row) {
            sum += gps->At(gps->distance, row);
            cumulative[size_t(row)] = sum;
        }
    }
    double lastDistance = 0.0;

    if (hrCount > 0)
        sl.Add("        <Track>");
    for (int row = 0; row < hrCount; ++row) {
        const TDateTime dthr = _DSHR.FloatAt(colHrUtc, row);
        // The trackpoint's Time is the heart-rate sample's own time; the merge
        // only chooses the position.
        const auto time = GPSTimeText(dthr);
        int merged = -1;
        if (gd) {
            for (;;) {
                const TDateTime dtgp1 = gps->At(gps->utcDate, g);
                TDateTime dtgp2 = 0;
                bool pastEnd = false; // dtgp2 "0": the cursor already stood at the end
                if (!eof) {
                    if (g + 1 < gpsCount)
                        ++g;
                    else
                        eof = true;
                    dtgp2 = gps->At(gps->utcDate, g);
                } else {
                    pastEnd = true;
                }
                if (dtgp1 > dthr)
                    break;
                if (pastEnd || dtgp2 > dthr) {
                    merged = g;
                    break;
                }
            }
            if (eof)
                gd = false;
            else
                --g;
        }

        sl.Add("          <Trackpoint>");
        sl.Add("            <Time>", time, "</Time>");
        if (merged >= 0 && gps->HasFix(merged)) {
            sl.Add("            <Position>");
            sl.Add("              <LatitudeDegrees>", FloatText(gps->At(gps->latitude, merged)), "</LatitudeDegrees>");
            sl.Add("              <LongitudeDegrees>", FloatText(gps->At(gps->longitude, merged)),
                   "</LongitudeDegrees>");
            sl.Add("            </Position>");
            sl.Add("            <AltitudeMeters>", FloatText(gps->At(gps->altitude, merged)), "</AltitudeMeters>");
            lastDistance = cumulative[size_t(merged)];
            sl.Add("            <DistanceMeters>", FloatText(lastDistance), "</DistanceMeters>");
        } else {
            sl.Add("            <DistanceMeters>", FloatText(lastDistance), "</DistanceMeters>");
            merged = -1;
        }
        AddHeartRate(sl, "            ", "HeartRateBpm", _DSHR.IntegerAt(colPuls, row));
        if (merged >= 0) {
            const double speed = gps->At(gps->groundspeed, merged);
            if (speed > 0) {
                sl.Add("            <Extensions>");
                sl.Add("              <TPX xmlns=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\">");
                sl.Add("                <Speed>", FloatText(speed), "</Speed>");
                sl.Add("              </TPX>");
                sl.Add("            </Extensions>");
            }
        }
        sl.Add("          </Trackpoint>");
    }
    if (hrCount > 0)
        sl.Add("        </Track>");
    sl.Add("      </Lap>");
    sl.Add("    </Activity>");
    sl.Add("  </Activities>");
    sl.Add("</TrainingCenterDatabase>");

    sl.Commit();
}
