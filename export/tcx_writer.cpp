// The TCX writer: a header with the lap's figures, then one trackpoint per
// heart-rate sample, with the position of the GPS sample the merge cursor
// finds for its time.

#include "export/tcx_writer.h"

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_lib.h"
#include "export/export_formats.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using cl_Lib::FloatText;
using cl_Lib::_DateTime2GPS;
using cl_Lib::IntText;

// A heart rate the schema accepts (HeartRateInBeatsPerMinute_t).
bool ValidHeartRate(qint32 hr) { return hr >= 1 && hr <= 255; }

void AddHeartRate(TLineBuilder &sl, const char *indent, const char *element, qint32 hr)
{
    if (!ValidHeartRate(hr))
        return;
    sl.Add(indent, "<", element, ">");
    sl.Add(indent, "  <Value>", IntText(hr), "</Value>");
    sl.Add(indent, "</", element, ">");
}

struct THeartRateColumns
{
    const TRecordTable &table;
    int utcDate, puls;

    explicit THeartRateColumns(const TRecordTable &t)
        : table(t), utcDate(t.FieldByName(QStringLiteral("utcDate")).Index()),
          puls(t.FieldByName(QStringLiteral("puls")).Index())
    {
    }
    int Count() const { return table.RecordCount(); }
    TDateTime Utc(int row) const { return table.FloatAt(utcDate, row); }
    qint32 Puls(int row) const { return table.IntegerAt(puls, row); }
};

// The lap's header: start, duration from the first to the last sample,
// distance, calories and the average and highest heart rate.
void AddLapHeader(TLineBuilder &sl, const THeartRateColumns &hr, const TExportEvent &event)
{
    const int hrCount = hr.Count();
    // Times are taken from the UTC field: the local "datum" may carry different
    // offsets before and after a change to or from summer time. The duration
    // is counted in whole milliseconds, so that a difference of day fractions
    // can't come out as 4.999999 seconds.
    const TDateTime first = hrCount > 0 ? hr.Utc(0) : 0.0;
    const TDateTime last = hrCount > 0 ? hr.Utc(hrCount - 1) : 0.0;
    const double dauer = double(dt::ToUnixMSecs(last) - dt::ToUnixMSecs(first)) / 1000.0;

    qint64 pulsSum = 0;
    qint32 pulsMax = 0;
    for (int row = 0; row < hrCount; ++row) {
        const qint32 p = hr.Puls(row);
        pulsSum += p;
        pulsMax = std::max(pulsMax, p);
    }
    const qint32 pulsAvg = hrCount > 0 ? qint32(pulsSum / hrCount) : 0;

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
    sl.Add("        <TotalTimeSeconds>", FloatText(dauer), "</TotalTimeSeconds>");
    sl.Add("        <DistanceMeters>", IntText(event.Distance), ".0</DistanceMeters>");
    sl.Add("        <MaximumSpeed>0.0</MaximumSpeed>");
    // The schema wants a whole number from 0 to 65535.
    sl.Add("        <Calories>", IntText(std::clamp<qint32>(event.Calories, 0, 65535)), "</Calories>");
    AddHeartRate(sl, "        ", "AverageHeartRateBpm", pulsAvg);
    AddHeartRate(sl, "        ", "MaximumHeartRateBpm", pulsMax);
    sl.Add("        <Intensity>Active</Intensity>");
    sl.Add("        <TriggerMethod>Manual</TriggerMethod>");
}

// The GPS rows merged into the trackpoints, walked with an index that
// behaves like the table's cursor: a step past the last row stays on it and
// sets eof, and after eof no further row is merged.
class TGpsMergeCursor
{
public:
    explicit TGpsMergeCursor(const TRecordTable &t)
        : FTable(t), FUtcDate(t.FieldByName(QStringLiteral("utcDate")).Index()),
          FLatitude(t.FieldByName(QStringLiteral("latitude")).Index()),
          FLongitude(t.FieldByName(QStringLiteral("longitude")).Index()),
          FAltitude(t.FieldByName(QStringLiteral("altitude")).Index()),
          FGroundspeed(t.FieldByName(QStringLiteral("groundspeed")).Index()), FCount(t.RecordCount())
    {
        // DistanceMeters of a trackpoint is the distance covered since the
        // start, while the column holds the distance since the sample before:
        // the running sum over every GPS row up to and including the one
        // merged. Rows without a fix count too (their distance, usually 0, was
        // still covered), so the sum never depends on which rows were merged.
        const int distance = t.FieldByName(QStringLiteral("distance")).Index();
        FCumulative.resize(size_t(FCount));
        double sum = 0.0;
        for (int row = 0; row < FCount; ++row) {
            sum += At(distance, row);
            FCumulative[size_t(row)] = sum;
        }
        FActive = FCount > 0;
    }

    // The row whose time span holds the heart-rate time dthr, or -1. The
    // merge compares the UTC times, which orders the rows as their local
    // times do.
    int Merge(TDateTime dthr)
    {
        if (!FActive)
            return -1;
        int merged = -1;
        for (;;) {
            const TDateTime dtgp1 = At(FUtcDate, FRow);
            TDateTime dtgp2 = 0;
            bool pastEnd = false; // dtgp2 "0": the cursor already stood at the end
            if (!FEof) {
                if (FRow + 1 < FCount)
                    ++FRow;
                else
                    FEof = true;
                dtgp2 = At(FUtcDate, FRow);
            } else {
                pastEnd = true;
            }
            if (dtgp1 > dthr)
                break;
            if (pastEnd || dtgp2 > dthr) {
                merged = FRow;
                break;
            }
        }
        if (FEof)
            FActive = false;
        else
            --FRow;
        return merged;
    }

    bool HasFix(int row) const { return ::HasFix(At(FLatitude, row), At(FLongitude, row)); }
    double Latitude(int row) const { return At(FLatitude, row); }
    double Longitude(int row) const { return At(FLongitude, row); }
    double Altitude(int row) const { return At(FAltitude, row); }
    double Groundspeed(int row) const { return At(FGroundspeed, row); }
    double DistanceSoFar(int row) const { return FCumulative[size_t(row)]; }

private:
    double At(int column, int row) const { return FTable.FloatAt(column, row); }

    const TRecordTable &FTable;
    int FUtcDate, FLatitude, FLongitude, FAltitude, FGroundspeed;
    int FCount;
    std::vector<double> FCumulative;
    int FRow = 0;
    bool FEof = false;
    bool FActive = false;
};

// One trackpoint: the heart-rate sample's own time, the merged GPS row's
// position when it has a fix, the distance and the heart rate. A trackpoint
// without a position (before the track, on a row without a fix, after the
// track) repeats the last distance written, so the distances of the file
// never fall back.
void AddTrackpoint(TLineBuilder &sl, std::string_view time, qint32 puls, const TGpsMergeCursor *gps, int merged,
                   double &lastDistance)
{
    sl.Add("          <Trackpoint>");
    sl.Add("            <Time>", time, "</Time>");
    if (merged >= 0 && gps->HasFix(merged)) {
        sl.Add("            <Position>");
        sl.Add("              <LatitudeDegrees>", FloatText(gps->Latitude(merged)), "</LatitudeDegrees>");
        sl.Add("              <LongitudeDegrees>", FloatText(gps->Longitude(merged)), "</LongitudeDegrees>");
        sl.Add("            </Position>");
        if (HasAltitude(gps->Altitude(merged)))
            sl.Add("            <AltitudeMeters>", FloatText(gps->Altitude(merged)), "</AltitudeMeters>");
        lastDistance = gps->DistanceSoFar(merged);
        sl.Add("            <DistanceMeters>", FloatText(lastDistance), "</DistanceMeters>");
    } else {
        sl.Add("            <DistanceMeters>", FloatText(lastDistance), "</DistanceMeters>");
        merged = -1;
    }
    AddHeartRate(sl, "            ", "HeartRateBpm", puls);
    if (merged >= 0) {
        const double speed = gps->Groundspeed(merged);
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

} // namespace

void WriteTcx(const TExportEvent &event, TLineSink &lines)
{
    const THeartRateColumns hr(event.HeartRate);
    const int hrCount = hr.Count();
    const bool withGps = event.WithGps && event.Gps.Active() && event.Gps.RecordCount() > 0;

    TLineBuilder sl(lines);
    sl.Reserve(qsizetype(hrCount) * (withGps ? 760 : 240) + 2048);
    AddLapHeader(sl, hr, event);

    std::optional<TGpsMergeCursor> gps;
    if (withGps)
        gps.emplace(event.Gps);
    double lastDistance = 0.0;

    if (hrCount > 0)
        sl.Add("        <Track>");
    for (int row = 0; row < hrCount; ++row) {
        const TDateTime dthr = hr.Utc(row);
        // The trackpoint's Time is the heart-rate sample's own time; the merge
        // only chooses the position.
        const int merged = gps ? gps->Merge(dthr) : -1;
        AddTrackpoint(sl, _DateTime2GPS(dthr), hr.Puls(row), gps ? &*gps : nullptr, merged, lastDistance);
    }
    if (hrCount > 0)
        sl.Add("        </Track>");
    sl.Add("      </Lap>");
    sl.Add("    </Activity>");
    sl.Add("  </Activities>");
    sl.Add("</TrainingCenterDatabase>");
    sl.Flush();
}

void TfbData::ExportTCX(TRecordTable &_DSHR, TRecordTable &_DSGP, const QString &fileName, bool ExpGps, qint32 dist,
                        qint32 calo)
{
    SaveExport(*FindExportFormat(u"tcx"), {_DSHR, _DSGP, dist, calo, ExpGps, false, fileName}, fileName);
}
