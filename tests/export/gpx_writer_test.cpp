// The GPX file: its lines, samples without a fix, the escaped name, the
// heart rates of the command-line variant, the schema and gpsbabel.

#include "db/cl_gpstrack.h"
#include "db/errors.h"
#include "export/gpx_writer.h"
#include "tests/export/export_fixture.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace exportfix;

namespace {

const char *const GpxSchema = "gpx-with-extensions.xsd";

QStringList Export(TRecordTable &gps, const QString &name = QStringLiteral("Lauf.gpx"), const TRecordTable *hr = nullptr)
{
    const QString file = TempFile(name);
    if (hr)
        gpxexport::ExportGPX(gps, file, hr);
    else
        gpxexport::ExportGPX(gps, file, nullptr);
    EXPECT_EQ(SchemaErrors(file, QLatin1String(GpxSchema)), QString());
    return ReadLines(file);
}

// The hr values of the track points, 0 for a point without one.
std::vector<int> HeartRates(const QStringList &lines)
{
    std::vector<int> rates;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("    <trkpt ")))
            rates.push_back(0);
        const auto at = line.indexOf(QLatin1String("<gpxtpx:hr>"));
        if (at >= 0)
            rates.back() = line.mid(at + 11, line.indexOf(QLatin1Char('<'), at + 11) - at - 11).toInt();
    }
    return rates;
}

} // namespace

TEST(GpxWriter, LinesOfATrack)
{
    TRecordTable gps;
    FillGps(gps, {{At(10, 0, 0), -0.5, 48.1, 0.0}, {At(10, 0, 1), 9.123456, -33.5, 505.25}});
    const QStringList expected = QString::fromUtf8(R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<gpx xmlns="http://www.topografix.com/GPX/1/1"
 xmlns:gpxtpx="http://www.garmin.com/xmlschemas/TrackPointExtension/v1" creator="OruxMaps" version="1.1"
 xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
 xsi:schemaLocation="http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd">
<trk>
  <name>Lauf.gpx</name>
  <trkseg>
    <trkpt lat="48.100000" lon="-0.500000">
      <ele>0.000000</ele>
      <time>2016-06-13T10:00:00.000Z</time>
    </trkpt>
    <trkpt lat="-33.500000" lon="9.123456">
      <ele>505.250000</ele>
      <time>2016-06-13T10:00:01.000Z</time>
    </trkpt>
  </trkseg>
</trk>
</gpx>)").split(QLatin1Char('\n'));
    for (const QLocale &locale : {testenv::German(), testenv::English()}) {
        testenv::LocaleGuard guard(locale);
        const QStringList lines = Export(gps);
        ASSERT_EQ(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines.at(i).toStdString(), expected.at(i).toStdString()) << "line " << i + 1;
    }
}

// 11 + 4 N lines for N samples with a fix; samples at 0/0 are left out, and
// an empty table gives the eleven lines of the frame.
TEST(GpxWriter, SamplesWithoutFixAreLeftOut)
{
    TRecordTable gps;
    FillGps(gps, {{At(10, 0, 0), 0.0, 0.0}, {At(10, 0, 1), 9.5, 48.1}, {At(10, 0, 2), 0.0, 0.0},
                  {At(10, 0, 3), 9.5, 0.0}, {At(10, 0, 4), 0.0, 48.1}});
    const QStringList lines = Export(gps);
    EXPECT_EQ(lines.size(), 11 + 4 * 3);
    EXPECT_EQ(lines.filter(QStringLiteral("lat=\"0.000000\" lon=\"0.000000\"")).size(), 0);
    EXPECT_EQ(lines.filter(QStringLiteral("<time>2016-06-13T10:00:03.000Z</time>")).size(), 1);

    TRecordTable empty;
    FillGps(empty, {});
    EXPECT_EQ(Export(empty).size(), 11);
}

// The track name is the file's name, with the characters XML reserves
// written as entities.
TEST(GpxWriter, NameIsTheEscapedFileName)
{
    TRecordTable gps;
    FillGps(gps, {{At(10, 0, 0), 9.5, 48.1}});
    const struct
    {
        const char *file;
        const char *line;
    } cases[] = {
        {"Activity 13-06-2016 09_05_09.gpx", "  <name>Activity 13-06-2016 09_05_09.gpx</name>"},
        {"A&B <x> \"q\" 'p'.gpx", "  <name>A&amp;B &lt;x&gt; &quot;q&quot; &apos;p&apos;.gpx</name>"},
        {"Lauf über den Berg.gpx", "  <name>Lauf über den Berg.gpx</name>"},
        // Control characters XML 1.0 can't hold are left out; tab, DEL and
        // characters beyond the 16-bit range stay.
        {"ctl\x01\x1b[0m\tx\x7f.gpx", "  <name>ctl[0m\tx\x7f.gpx</name>"},
        {"Lauf \xF0\x9F\x8F\x83.gpx", "  <name>Lauf \xF0\x9F\x8F\x83.gpx</name>"},
    };
    for (const auto &c : cases) {
        const QStringList lines = Export(gps, QString::fromUtf8(c.file));
        EXPECT_EQ(lines.at(6).toStdString(), std::string(c.line));
    }
}

// Times come from the samples' UTC: the timestamp 1462096800999 is written as
// 2016-05-01T10:00:00.000Z under any zone.
TEST(GpxWriter, TimesAreUtc)
{
    const QString db = testdb::Create(testdb::Gps(1462096800999, 9.5, 48.1, 500.0));
    for (const auto &source : {std::shared_ptr<const TTimeZoneSource>(),
                               std::shared_ptr<const TTimeZoneSource>(
                                   std::make_shared<TFixedTimeZoneSource>(TIME_ZONE_ID_DAYLIGHT, 300, -60))}) {
        testenv::ZoneGuard zone(source);
        TRecordTable gps;
        TGpsTrack reader;
        reader.SetDataBase(TDbSession(db));
        reader.SetDataSet(gps, 0, 0);
        EXPECT_TRUE(Export(gps).contains(QStringLiteral("      <time>2016-05-01T10:00:00.000Z</time>")));
    }
}

// With a heart-rate table each track point takes the nearest heart rate
// within 5 seconds (the earlier one on a tie); none further away, and none
// outside 1..255.
TEST(GpxWriter, HeartRatesOfTheNearestSample)
{
    TRecordTable hr, gps;
    FillHr(hr, {{At(10, 0, 0), 100}, {At(10, 0, 4), 104}, {At(10, 0, 6), 106}, {At(10, 0, 30), 0},
                {At(10, 0, 40), 140}});
    FillGps(gps, {{At(9, 59, 54), 9.5, 48.1},   // 6 s before the first: none
                  {At(9, 59, 55), 9.5, 48.1},   // 5 s before: 100
                  {At(10, 0, 2), 9.5, 48.1},    // tie between :00 and :04: the earlier
                  {At(10, 0, 5), 9.5, 48.1},    // tie between :04 and :06: the earlier
                  {At(10, 0, 6), 9.5, 48.1},    // exact
                  {At(10, 0, 12), 9.5, 48.1},   // 6 s after :06: none
                  {At(10, 0, 31), 9.5, 48.1},   // nearest is 0: none
                  {At(10, 0, 36), 9.5, 48.1},   // 4 s before :40
                  {At(10, 0, 1), 9.5, 48.1},    // back in time: 100
                  {At(10, 0, 45), 9.5, 48.1}}); // 5 s after the last: 140
    const QStringList lines = Export(gps, QStringLiteral("hr.gpx"), &hr);
    EXPECT_EQ(HeartRates(lines), (std::vector<int>{0, 100, 100, 104, 106, 0, 0, 140, 100, 140}));
    EXPECT_TRUE(lines.contains(QStringLiteral("      <extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>106</gpxtpx:hr>"
                                              "</gpxtpx:TrackPointExtension></extensions>")));

    TRecordTable noHr;
    FillHr(noHr, {});
    EXPECT_EQ(HeartRates(Export(gps, QStringLiteral("none.gpx"), &noHr)), std::vector<int>(10, 0));
}

TEST(GpxWriter, GpsbabelReadsItBack)
{
    TRecordTable hr, gps;
    FillHr(hr, {{At(10, 0, 0), 131}, {At(10, 0, 1), 132}, {At(10, 0, 2), 133}});
    FillGps(gps, {{At(10, 0, 0), 9.5, 48.1, 505.0}, {At(10, 0, 1), 0.0, 0.0, 0.0}, {At(10, 0, 2), -0.654321, 51.123456, 12.5}});
    const QString file = TempFile(QStringLiteral("babel.gpx"));
    gpxexport::ExportGPX(gps, file, &hr);
    ASSERT_EQ(SchemaErrors(file, QLatin1String(GpxSchema)), QString());
    const auto points = GpsbabelRead(QStringLiteral("gpx"), file);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].Time.toStdString(), "10:00:00");
    EXPECT_EQ(points[1].Time.toStdString(), "10:00:02");
    EXPECT_EQ(points[0].Date.toStdString(), "2016/06/13");
    EXPECT_EQ(points[0].Lat.toDouble(), 48.1);
    EXPECT_EQ(points[1].Lon.toDouble(), -0.654321);
    EXPECT_EQ(points[1].Lat.toDouble(), 51.123456);
    EXPECT_EQ(points[1].Alt.toDouble(), 12.5);
    EXPECT_EQ(points[0].Hr.toStdString(), "131");
    EXPECT_EQ(points[1].Hr.toStdString(), "133");
}

TEST(GpxWriter, FailedWriteKeepsNothingHalfWritten)
{
    TRecordTable gps;
    FillGps(gps, {{At(10, 0, 0), 9.5, 48.1}});
    const QString missing = TempFile(QStringLiteral("gone/x.gpx"));
    try {
        gpxexport::ExportGPX(gps, missing, nullptr);
        FAIL() << "no error";
    } catch (const EHartlynError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Datei kann nicht geschrieben werden: "))) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}
