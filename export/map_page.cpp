// The map page writer.

#include "export/map_page.h"

#include "db/cl_gpstrack.h"
#include "db/cl_lib.h"

namespace {

using cl_Lib::_FloatToStr;

// "lon, lat" with six decimals and a decimal point, whatever the locale.
QString LonLat(double lon, double lat) { return _FloatToStr(lon) + QLatin1StringView(", ") + _FloatToStr(lat); }

} // namespace

// Goes over the samples twice: the first pass stops at the first fix to find the centre, the
// second writes one AddMarker call for each fix. The order of the lines matters, because the
// browser runs the script from top to bottom: map and vectorSource must have their values before
// AddMarkers2 is called near the end.
void WriteMapPage(const TExportEvent &event, TLineSink &lines)
{
    const TRecordTable &_DS = event.Gps;
    const int colLon = _DS.FieldByName(QStringLiteral("longitude")).Index();
    const int colLat = _DS.FieldByName(QStringLiteral("latitude")).Index();
    const int n = _DS.RecordCount();

    // Samples without a fix get no marker, and the map is centred on the
    // first sample with one.
    const auto hasFix = [&](int row) { return HasFix(_DS.FloatAt(colLat, row), _DS.FloatAt(colLon, row)); };
    // Stays at 0, 0 when the table is empty or no sample has a fix; the page is then still
    // complete, with a map but no markers.
    QString centre = LonLat(0.0, 0.0);
    for (int row = 0; row < n; ++row) {
        if (hasFix(row)) {
            centre = LonLat(_DS.FloatAt(colLon, row), _DS.FloatAt(colLat, row));
            break;
        }
    }

    TLineSink &sl = lines;
    // Roughly 48 bytes a marker line and 3072 for the fixed text, so 1000 samples ask for 51072
    // bytes. The count is widened before the multiplication, so it can't overflow int.
    sl.Reserve(qsizetype(n) * 48 + 3072);
    sl.Add("<!doctype html>");
    sl.Add("<html lang=\"en\">");
    sl.Add("<head>");
    sl.Add("  <style>");
    sl.Add("    .map {height: 100%;width: 100%;}");
    sl.Add("  </style>");
    sl.Add("\t<link rel=\"stylesheet\" href=\"https://openlayers.org/en/v3.4.0/css/ol.css\" type=\"text/css\">");
    sl.Add("  <script src=\"https://openlayers.org/en/v3.4.0/build/ol.js\" type=\"text/javascript\"></script>");
    sl.Add("<title>MyTrack</title>");
    sl.Add("</head>");
    sl.Add("<body>");
    sl.Add("<div id=\"map\" class=\"map\"></div>");
    sl.Add("<script type=\"text/javascript\">");
    sl.Add("    var map = new ol.Map({");
    sl.Add("        target: 'map',");
    sl.Add("        layers: [");
    sl.Add("            new ol.layer.Tile({");
    sl.Add("                source: new ol.source.OSM()");
    sl.Add("            })");
    sl.Add("        ],");
    sl.Add("\t\tview: new ol.View({");
    // The centre goes in as longitude, then latitude, the order the transform from EPSG:4326
    // takes; AddMarker passes x and y the same way.
    sl.Add("            center: ol.proj.transform([", centre, "], 'EPSG:4326', 'EPSG:3857'),");
    sl.Add("            zoom: 14");
    sl.Add("        })");
    sl.Add("    });");
    sl.Add("    var vectorSource = new ol.source.Vector({");
    sl.Add("    });");
    sl.Add("    var markers = [];");
    sl.Add("    function AddMarker(i, x, y) {");
    sl.Add("\t      var iconFeature = new ol.Feature({");
    sl.Add("                geometry: new ol.geom.Point(ol.proj.transform([x,y], 'EPSG:4326', 'EPSG:3857')),");
    sl.Add("                name: 'Marker ' + i");
    sl.Add("            });");
    sl.Add("        markers[i]= [x,y];");
    sl.Add("        vectorSource.addFeature(iconFeature);");
    sl.Add("    }");
    // The marker calls are written into the body of this function, so they run when the page calls
    // it, and the source is filled before its layer joins the map.
    sl.Add("    function AddMarkers2() {");
    // Counts the markers, not the rows: with fixes in rows 0 and 2 only, the markers are numbered
    // 1 and 2.
    int counter = 1;
    for (int row = 0; row < n; ++row) {
        if (!hasFix(row))
            continue;
        sl.Add("AddMarker(", QString::number(counter), ", ",
               LonLat(_DS.FloatAt(colLon, row), _DS.FloatAt(colLat, row)), ");");
        ++counter;
    }
    sl.Add("        var iconStyle = new ol.style.Style({");
    sl.Add("            image: new ol.style.Circle({");
    sl.Add("                radius: 2,");
    sl.Add("                fill: new ol.style.Fill({ color: '#ff0000' })");
    sl.Add("            })");
    sl.Add("        });");
    sl.Add("        var vectorLayer = new ol.layer.Vector({");
    sl.Add("            source: vectorSource,");
    sl.Add("            style: iconStyle");
    sl.Add("        });");
    sl.Add("        return vectorLayer;");
    sl.Add("    }");
    sl.Add("    var layerMarkers = AddMarkers2();");
    sl.Add("    map.addLayer(layerMarkers);");
    sl.Add("</script>");
    sl.Add("</body>");
    sl.Add("</html>");
}

QString MapPageHtml(const TRecordTable &_DS)
{
    // A sink that keeps the page in memory. Take may be called several times for a long page, so
    // it appends.
    struct TPage : TLineSink
    {
        QByteArray Bytes;
        void Reserve(qsizetype bytes) override { Bytes.reserve(bytes); }
        void Take(std::string_view bytes) override { Bytes.append(bytes.data(), qsizetype(bytes.size())); }
        QString Text()
        {
            // Fetches the lines still in the sink's buffer; a page shorter than 262144 bytes is
            // there in full, and without this call the text would be empty.
            Pass();
            return QString::fromUtf8(Bytes);
        }
    } page;
    // The writer reads only the GPS table of the event, so the remaining members just need some
    // value.
    WriteMapPage({_DS, _DS, 0, 0, false, false, QString(), QString()}, page);
    return page.Text();
}
