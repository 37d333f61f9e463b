// The map page: its lines, markers and centre, and the page in a browser.

#include "db/cl_gpstrack.h"
#include "export/map_page.h"
#include "tests/export/export_fixture.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

using namespace exportfix;

namespace {

// Cuts the page into lines without their CRLF. The last line ends in CRLF too, so the split leaves
// an empty string at the end, which is dropped to make size() count real lines; without that
// ending a real line would be lost, hence the check.
QStringList PageLines(TRecordTable &gps)
{
    const QString page = MapPageHtml(gps);
    EXPECT_TRUE(page.endsWith(QLatin1String("\r\n")));
    QStringList lines = page.split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// The exact centre line, longitude before latitude; the numbers come as text so that their six
// decimals are compared too.
QString Centre(const char *lonLat)
{
    return QStringLiteral("            center: ol.proj.transform([%1], 'EPSG:4326', 'EPSG:3857'),")
        .arg(QLatin1String(lonLat));
}

} // namespace

TEST(MapPage, FixedLinesAndOneMarker)
{
    TRecordTable gps;
    FillGps(gps, {{At(10, 0, 0), 9.5, 48.1}});
    const QStringList lines = PageLines(gps);
    // 54 lines plus one marker. A mismatch stops the test here, because at() below must not run
    // past the end.
    ASSERT_EQ(lines.size(), 55);
    EXPECT_EQ(lines.at(0), QStringLiteral("<!doctype html>"));
    EXPECT_EQ(lines.at(6).toStdString(),
              "\t<link rel=\"stylesheet\" href=\"https://openlayers.org/en/v3.4.0/css/ol.css\" type=\"text/css\">");
    EXPECT_EQ(lines.at(7).toStdString(),
              "  <script src=\"https://openlayers.org/en/v3.4.0/build/ol.js\" type=\"text/javascript\"></script>");
    EXPECT_EQ(lines.at(17).toStdString(), "                source: new ol.source.OSM()");
    EXPECT_EQ(lines.at(20).toStdString(), "\t\tview: new ol.View({");
    EXPECT_EQ(lines.at(21), Centre("9.500000, 48.100000"));
    EXPECT_EQ(lines.at(29).toStdString(), "\t      var iconFeature = new ol.Feature({");
    EXPECT_EQ(lines.at(36).toStdString(), "    function AddMarkers2() {");
    // Marker calls start at index 37, so the indexes after it hold for a single marker only; each
    // further one moves them by one.
    EXPECT_EQ(lines.at(37).toStdString(), "AddMarker(1, 9.500000, 48.100000);");
    EXPECT_EQ(lines.at(38).toStdString(), "        var iconStyle = new ol.style.Style({");
    EXPECT_EQ(lines.at(41).toStdString(), "                fill: new ol.style.Fill({ color: '#ff0000' })");
    EXPECT_EQ(lines.at(54).toStdString(), "</html>");
    for (const QString &line : lines) {
        for (const QChar c : line)
            EXPECT_LT(c.unicode(), 128) << line.toStdString();
    }
}

// 54 + N lines for N samples with a fix; samples at 0/0 get no marker, the
// markers are numbered without gaps, and the centre is the first sample with
// a fix (0/0 when there is none). The page is the same under any locale.
TEST(MapPage, MarkersCentreAndLocale)
{
    TRecordTable gps;
    // The fourth sample has latitude 0 and still counts as a fix; only both values at 0 do not.
    // Samples 2, 4 and 5 become markers 1, 2 and 3.
    FillGps(gps, {{At(10, 0, 0), 0.0, 0.0}, {At(10, 0, 1), -0.5, 51.25}, {At(10, 0, 2), 0.0, 0.0},
                  {At(10, 0, 3), 9.7, 0.0}, {At(10, 0, 4), 123.4567891, -33.1}});
    const QStringList lines = PageLines(gps);
    ASSERT_EQ(lines.size(), 54 + 3);
    EXPECT_EQ(lines.at(21), Centre("-0.500000, 51.250000"));
    EXPECT_EQ(lines.mid(37, 3), (QStringList{QStringLiteral("AddMarker(1, -0.500000, 51.250000);"),
                                             QStringLiteral("AddMarker(2, 9.700000, 0.000000);"),
                                             QStringLiteral("AddMarker(3, 123.456789, -33.100000);")}));
    {
        // The page must not change with the locale: a decimal comma in a coordinate would read as
        // an extra argument in the script.
        testenv::LocaleGuard english(testenv::English());
        EXPECT_EQ(PageLines(gps), lines);
    }

    TRecordTable empty;
    FillGps(empty, {});
    const QStringList none = PageLines(empty);
    EXPECT_EQ(none.size(), 54);
    EXPECT_EQ(none.at(21), Centre("0.000000, 0.000000"));

    // A row without a fix must give the same as no rows at all.
    TRecordTable noFix;
    FillGps(noFix, {{At(10, 0, 0), 0.0, 0.0}});
    EXPECT_EQ(PageLines(noFix).size(), 54);
    EXPECT_EQ(PageLines(noFix).at(21), Centre("0.000000, 0.000000"));
}
