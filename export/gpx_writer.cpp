// The GPX writer: the GPS samples of one event as a GPX 1.1 track.

#include "export/gpx_writer.h"

#include "db/cl_gpstrack.h"
#include "db/cl_lib.h"
#include "export/export_formats.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <vector>

using cl_Lib::_DateTime2GPS;
using cl_Lib::IntText;

namespace gpxexport {

namespace {


// Heart rates of a heart-rate table by time, for the look-up of the sample
// nearest to a GPS time.
class THeartRates
{
public:
    explicit THeartRates(const TRecordTable &hr)
    {
        const int colUtc = hr.FieldByName("utcDate").Index();
        const int colPuls = hr.FieldByName("puls").Index();
        const int n = hr.RecordCount();
        FMSecs.reserve(size_t(n));
        FPuls.reserve(size_t(n));
        for (int row = 0; row < n; ++row) {
            FMSecs.push_back(dt::ToUnixMSecs(hr.FloatAt(colUtc, row)));
            FPuls.push_back(hr.IntegerAt(colPuls, row));
        }
    }

    // The heart rate nearest to msecs within the reach (the earlier sample on
    // a tie), or 0 when there is none. Successive look-ups with rising times
    // move a hint forward, so a whole track costs one pass.
    qint32 Nearest(qint64 msecs)
    {
        const size_t n = FMSecs.size();
        if (n == 0)
            return 0;
        // First sample at or after msecs, starting from the last answer; falls
        // back to a binary search when the times go backwards.
        if (FHint > 0 && FMSecs[FHint - 1] >= msecs)
            FHint = size_t(std::lower_bound(FMSecs.begin(), FMSecs.end(), msecs) - FMSecs.begin());
        while (FHint < n && FMSecs[FHint] < msecs)
            ++FHint;
        const qint64 reach = HeartRateReachSeconds * 1000;
        qint64 best = reach + 1;
        qint32 puls = 0;
        if (FHint > 0 && msecs - FMSecs[FHint - 1] < best) {
            best = msecs - FMSecs[FHint - 1];
            puls = FPuls[FHint - 1];
        }
        if (FHint < n && FMSecs[FHint] - msecs < best)
            puls = FPuls[FHint];
        return puls;
    }

private:
    std::vector<qint64> FMSecs;
    std::vector<qint32> FPuls;
    size_t FHint = 0;
};

} // namespace

QString XmlEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '&': out += QLatin1StringView("&amp;"); break;
        case '<': out += QLatin1StringView("&lt;"); break;
        case '>': out += QLatin1StringView("&gt;"); break;
        case '"': out += QLatin1StringView("&quot;"); break;
        case '\'': out += QLatin1StringView("&apos;"); break;
        case '\t':
        case '\n':
        case '\r': out += c; break;
        default:
            // XML 1.0 holds no other control character, no U+FFFE or U+FFFF
            // and no half of a surrogate pair: those are left out.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += c;
                out += text[++i];
            } else if (c.unicode() >= 0x20 && !c.isSurrogate() && c.unicode() < 0xFFFE) {
                out += c;
            }
        }
    }
    return out;
}

} // namespace gpxexport

void WriteGpx(const TExportEvent &event, TLineSink &lines)
{
    const TRecordTable &_DS = event.Gps;
    const int colLat = _DS.FieldByName(QStringLiteral("latitude")).Index();
    const int colLon = _DS.FieldByName(QStringLiteral("longitude")).Index();
    const int colAlt = _DS.FieldByName(QStringLiteral("altitude")).Index();
    const int colUtc = _DS.FieldByName(QStringLiteral("utcDate")).Index();
    const int n = _DS.RecordCount();

    std::optional<gpxexport::THeartRates> rates;
    if (event.WithHeartRate)
        rates.emplace(event.HeartRate);

    TLineSink &sl = lines;
    sl.Add("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>");
    sl.Add("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"");
    sl.Add(" xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\" creator=\"OruxMaps\" "
           "version=\"1.1\"");
    sl.Add(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
    sl.Add(" xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">");
    sl.Add("<trk>");
    sl.Add("  <name>", gpxexport::XmlEscape(QFileInfo(event.FileName).fileName()), "</name>");
    sl.Add("  <trkseg>");
    for (int row = 0; row < n; ++row) {
        const double lat = _DS.FloatAt(colLat, row);
        const double lon = _DS.FloatAt(colLon, row);
        // A sample without a fix is no position and gets no track point.
        if (!HasFix(lat, lon))
            continue;
        const TDateTime utc = _DS.FloatAt(colUtc, row);
        sl.Add("    <trkpt lat=\"", FileFigure(event, "lat", lat), "\" lon=\"", FileFigure(event, "lon", lon), "\">");
        // GPX wants ele before time.
        if (const double ele = _DS.FloatAt(colAlt, row); HasAltitude(ele))
            sl.Add("      <ele>", FileFigure(event, "ele", ele), "</ele>");
        sl.Add("      <time>", _DateTime2GPS(utc), "</time>");
        if (rates) {
            const qint32 puls = rates->Nearest(dt::ToUnixMSecs(utc));
            // gpxtpx:hr takes 1 to 255.
            if (puls >= 1 && puls <= 255)
                sl.Add("      <extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>", IntText(puls),
                       "</gpxtpx:hr></gpxtpx:TrackPointExtension></extensions>");
        }
        sl.Add("    </trkpt>");
    }
    sl.Add("  </trkseg>");
    sl.Add("</trk>");
    sl.Add("</gpx>");
}

void gpxexport::ExportGPX(const TRecordTable &_DS, const QString &fileName, const TRecordTable *hr)
{
    SaveExport(*FindExportFormat(u"gpx"), {hr ? *hr : _DS, _DS, 0, 0, false, hr != nullptr, fileName, QString()},
               fileName);
}

