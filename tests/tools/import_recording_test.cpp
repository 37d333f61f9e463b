/*
 * Tests the way of a recording from TCX or GPX text through ReadRecording into a TRecording, and
 * from there through importrec into a database. The stored rows are read back twice, with plain
 * SQL from sqlq and with the program's own readers TfbData and TGpsTrack. Recorded sample files,
 * described by one table of expected values, drive the parameterised tests; short inline texts
 * cover odd points, time formats and errors. Times are milliseconds since the epoch, while event
 * lengths and reader windows are in whole seconds, so many checks concern the rounding between the
 * two.
 */
#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/errors.h"
#include "db/record_table.h"
#include "tests/support/test_env.h"
#include "tests/tools/sql_query.h"
#include "tools/geo.h"
#include "tools/import_recording.h"
#include "tools/recording.h"

#include <QBuffer>
#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Takes expected times from Qt's ISO parser and not from ParseXmlDateTime, which is itself under
// test here. The texts end in Z, so the result does not depend on the machine's time zone.
qint64 Ms(const char *isoUtc) { return QDateTime::fromString(isoUtc, Qt::ISODateWithMs).toMSecsSinceEpoch(); }

// Expected values for one sample file. HrMin and HrMax cover all its points, First and Last are
// its outermost times in UTC milliseconds, and a MaxKm of 0 turns the distance check off.
struct TSample
{
    const char *File;
    const char *Format;
    int Points;
    int HrMin;
    int HrMax;
    qint64 First;
    qint64 Last;
    double MinKm; // distance of the track, where the recording says it
    double MaxKm;
};

const TSample kSamples[] = {
    {"polarm400_run.tcx", "TCX", 3507, 45, 168, Ms("2019-01-29T10:25:13.000Z"), Ms("2019-01-29T11:30:16.719Z"), 0, 0},
    {"strava_marathon_hr_cad.gpx", "GPX", 9890, 112, 173, Ms("2016-08-28T13:03:35Z"), Ms("2016-08-28T15:57:11Z"), 41.5,
     43.5},
    {"etrex30_hr_atemp.gpx", "GPX", 2429, 69, 167, Ms("2023-02-05T06:41:48Z"), Ms("2023-02-05T16:30:41Z"), 44.0, 46.5},
    {"fitbit_versa_ride_local_offset.tcx", "TCX", 465, 115, 156, Ms("2020-12-27T14:59:36Z"), Ms("2020-12-27T15:07:19Z"),
     0, 0},
};

// The sample by its file name in GoogleTest's messages and ctest's list.
void PrintTo(const TSample &s, std::ostream *os) { *os << s.File; }

class SharedSample : public ::testing::TestWithParam<TSample>
{
protected:
    void SetUp() override { HARTLYN_SKIP_WITHOUT_SAMPLES(); }
    QString File() const { return testenv::SamplePath(QString::fromLatin1(GetParam().File)); }
};

TEST_P(SharedSample, ReadsEveryTrackPoint)
{
    const TSample &s = GetParam();
    const TRecording rec = ReadRecording(File());
    EXPECT_EQ(rec.Format, s.Format);
    // The count is asserted before the loop because front() and back() below need at least one
    // point.
    ASSERT_EQ(int(rec.Points.size()), s.Points);
    EXPECT_EQ(rec.PointsWithoutTime, 0);
    // Both start outside the expected rates, so the first point replaces them. A point without a
    // heart rate has Hr 0 and would pull lo down to 0, so a matching HrMin also shows that every
    // point carries a rate.
    int lo = 1000, hi = 0;
    for (const TTrackPoint &p : rec.Points) {
        EXPECT_TRUE(p.HasPosition);
        EXPECT_TRUE(p.HasAltitude);
        lo = std::min(lo, p.Hr);
        hi = std::max(hi, p.Hr);
    }
    EXPECT_EQ(lo, s.HrMin);
    EXPECT_EQ(hi, s.HrMax);
    EXPECT_EQ(rec.Points.front().TimeMs, s.First);
    EXPECT_EQ(rec.Points.back().TimeMs, s.Last);
}

TEST_P(SharedSample, ImportedDatabaseHoldsOneEventWithEverySample)
{
    const TSample &s = GetParam();
    const TRecording rec = ReadRecording(File());
    const QString db = testenv::TempDir() + "/pulsedb.sqlite";
    const importrec::TImportResult r = importrec::ImportRecording(rec, db, false);
    // Both counts equal the number of points because each point in these samples has a heart rate
    // and a position; a point lacking one of them gets no row in the matching table.
    EXPECT_EQ(r.HrRows, s.Points);
    EXPECT_EQ(r.GpsRows, s.Points);

    // One event whose window holds the first and the last point, and no more.
    const auto ev = sqlq::Rows(db, "SELECT timestamp, trainingTime, maxHR, eventClass FROM trainingevent");
    ASSERT_EQ(ev.size(), 1u);
    const qint64 begin = ev[0][0].toLongLong();
    const qint64 seconds = ev[0][1].toLongLong();
    EXPECT_EQ(begin, s.First);
    // Together these two lines pin trainingTime to the smallest number of whole seconds that still
    // reaches the last point. For the first sample, 10:25:13.000 to 11:30:16.719 is 3903.719 s:
    // 3904 ends at 11:30:17 and covers it, 3903 ends at 11:30:16 and does not.
    EXPECT_GE((begin / 1000 + seconds) * 1000, s.Last);
    EXPECT_LT((begin / 1000 + seconds - 1) * 1000, s.Last);
    EXPECT_EQ(ev[0][2].toInt(), s.HrMax);
    EXPECT_EQ(ev[0][3].toInt(), 2);

    // Every time and heart rate as recorded, positions to the last digit.
    const auto hr = sqlq::Rows(db, "SELECT timestamp, correctedHr FROM fbData ORDER BY id");
    const auto gps = sqlq::Rows(db, "SELECT timestamp, longnitude, latitude, altitude, distance, groundspeed FROM "
                                    "gpstrack ORDER BY id");
    ASSERT_EQ(int(hr.size()), s.Points);
    ASSERT_EQ(int(gps.size()), s.Points);
    double metres = 0;
    for (int i = 0; i < s.Points; ++i) {
        const TTrackPoint &p = rec.Points[size_t(i)];
        // ASSERT inside the loop ends the test at the first differing row, so one shifted row does
        // not report thousands of failures.
        ASSERT_EQ(hr[size_t(i)][0].toLongLong(), p.TimeMs) << i;
        ASSERT_EQ(hr[size_t(i)][1].toInt(), p.Hr) << i;
        const QVariantList &g = gps[size_t(i)];
        ASSERT_EQ(g[0].toLongLong(), p.TimeMs) << i;
        ASSERT_NEAR(g[1].toDouble(), p.Lon, 1e-9) << i;
        ASSERT_NEAR(g[2].toDouble(), p.Lat, 1e-9) << i;
        ASSERT_NEAR(g[3].toDouble(), p.Altitude, 1e-9) << i;
        // The first row has no predecessor, so its distance is 0.
        if (i == 0) {
            EXPECT_EQ(g[4].toDouble(), 0.0);
        } else {
            // The stored distance is the step from the previous point, not a running total; the
            // track length therefore has to be summed up in metres.
            const TTrackPoint &q = rec.Points[size_t(i - 1)];
            const double d = geo::HaversineMetres(q.Lat, q.Lon, p.Lat, p.Lon);
            ASSERT_NEAR(g[4].toDouble(), d, 1e-6) << i;
            // Speed is metres per second: 5 m in 2000 ms gives 5 * 1000 / 2000 = 2.5. Two points
            // with the same time would divide by zero, so their speed is not compared.
            if (p.TimeMs > q.TimeMs) {
                ASSERT_NEAR(g[5].toDouble(), d * 1000.0 / double(p.TimeMs - q.TimeMs), 1e-6) << i;
            }
        }
        metres += g[4].toDouble();
    }
    if (s.MaxKm > 0) {
        EXPECT_GT(metres / 1000.0, s.MinKm);
        EXPECT_LT(metres / 1000.0, s.MaxKm);
    }
}

TEST_P(SharedSample, ProgramReadersFindTheSamplesInTheEventWindow)
{
    const TSample &s = GetParam();
    const QString db = testenv::TempDir() + "/pulsedb.sqlite";
    const importrec::TImportResult r = importrec::ImportRecordingFile(File(), db, false);
    // BeginMs is in milliseconds, but SetDataSet takes its bounds in seconds. Cutting to the whole
    // second moves the start back by less than a second, so the first point stays inside;
    // TrainingTime is counted from that same cut second.
    const qint64 von = r.BeginMs / 1000;
    const qint64 bis = von + r.TrainingTime;

    TRecordTable hr;
    TfbData fb;
    fb.SetDataBase(TDbSession(db));
    fb.SetDataSet(hr, von, bis);
    EXPECT_EQ(fb.Data().anzahl, s.Points);
    EXPECT_EQ(fb.Data().puls_min, s.HrMin);
    EXPECT_EQ(fb.Data().puls_max, s.HrMax);

    TRecordTable gps;
    TGpsTrack track;
    track.SetDataBase(TDbSession(db));
    track.SetDataSet(gps, von, bis);
    EXPECT_EQ(track.Data().anzahl, s.Points);
    // Compares the reader's own sum over the rows with the total the import reported, with a small
    // tolerance for floating-point addition.
    EXPECT_NEAR(track.Data().dist_sum, r.Distance, 1e-6);
    // No latitude exceeds 90, so a value of 9999 or more would mean that lat_min did not come from
    // a track point.
    EXPECT_LT(track.Data().lat_min, 9999.0);
}

// The test name is the file name up to its first underscore, for example "etrex30". GoogleTest
// accepts only unique names without dots or other punctuation, so a new sample needs an underscore
// and a prefix no other sample has.
INSTANTIATE_TEST_SUITE_P(Samples, SharedSample, ::testing::ValuesIn(kSamples), [](const auto &info) {
    std::string name = info.param.File;
    return name.substr(0, name.find('_'));
});

TEST(XmlDateTime, ZonesFractionsAndBadTexts)
{
    const qint64 base = Ms("2019-01-29T10:25:13Z");
    struct Case
    {
        const char *text;
        bool ok;
        qint64 ms;
    };
    // Every accepted text means the same second, apart from its fraction. Offsets are subtracted,
    // so 15:55:13+05:30 becomes 10:25:13, and a text without a zone counts as UTC. Fractions are
    // scaled to milliseconds and cut after three digits: .7 gives 700, .123456 gives 123.
    // Surrounding white space is allowed, but trailing letters, impossible dates, an offset of 25
    // hours and a bare date are refused.
    for (const Case &c : {Case{"2019-01-29T10:25:13Z", true, base}, Case{"2019-01-29T10:25:13.719Z", true, base + 719},
                          Case{"2019-01-29T10:25:13.7Z", true, base + 700},
                          Case{"2019-01-29T10:25:13.123456Z", true, base + 123},
                          Case{"2019-01-29T11:25:13.000+01:00", true, base},
                          Case{"2019-01-29T07:25:13-03:00", true, base}, Case{"2019-01-29T11:25:13+0100", true, base},
                          Case{"2019-01-29T15:55:13+05:30", true, base}, Case{"2019-01-29T10:25:13", true, base},
                          Case{" 2019-01-29T10:25:13Z\n", true, base}, Case{"2019-01-29T10:25:13+25:00", false, 0},
                          Case{"2019-13-01T10:25:13Z", false, 0}, Case{"2019-02-30T10:25:13Z", false, 0},
                          Case{"2019-01-29", false, 0}, Case{"2019-01-29T10:25:13.Z", false, 0},
                          Case{"2019-01-29T10:25:13Zx", false, 0}, Case{"", false, 0}, Case{"gestern", false, 0}}) {
        qint64 ms = 0;
        EXPECT_EQ(ParseXmlDateTime(QString::fromLatin1(c.text), ms), c.ok) << c.text;
        // For a refused text only the return value is checked, so callers should not rely on what
        // ms holds then.
        if (c.ok) {
            EXPECT_EQ(ms, c.ms) << c.text;
        }
    }
}

// Feeds text to the reader through memory, without a file. The data must be set before open(),
// because QBuffer ignores setData() while it is open.
TRecording ReadText(const QByteArray &text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return ReadRecording(buffer, QStringLiteral("probe"));
}

TEST(Recording, GpxPointsWithoutTimeOrPositionAndOutOfOrder)
{
    // Four points, each with its own purpose: the first two are in reverse time order, the third
    // has no time, and the fourth has an unreadable latitude but a valid time and heart rate. The
    // rate "118.0" also checks that a decimal text is accepted.
    const QByteArray gpx = R"(<?xml version="1.0"?>
<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1" xmlns:ns3="http://www.garmin.com/xmlschemas/TrackPointExtension/v1">
 <trk><type>cycling</type><trkseg>
  <trkpt lat="48.1000000" lon="11.5000000"><ele>520.5</ele><time>2020-05-01T10:00:02Z</time>
   <extensions><ns3:TrackPointExtension><ns3:hr>121</ns3:hr></ns3:TrackPointExtension></extensions></trkpt>
  <trkpt lat="48.1001000" lon="11.5000000"><ele>521</ele><time>2020-05-01T10:00:00Z</time>
   <extensions><ns3:TrackPointExtension><ns3:hr>118.0</ns3:hr></ns3:TrackPointExtension></extensions></trkpt>
  <trkpt lat="48.1002" lon="11.5"><ele>522</ele></trkpt>
  <trkpt lat="x" lon="11.5"><time>2020-05-01T10:00:04Z</time>
   <extensions><ns3:TrackPointExtension><ns3:hr>125</ns3:hr></ns3:TrackPointExtension></extensions></trkpt>
 </trkseg></trk></gpx>)";
    // German writes a decimal comma, so running under both locales shows that numbers such as
    // 520.5 are read the same way whatever the default locale is.
    for (const QLocale &locale : {testenv::German(), testenv::English()}) {
        testenv::LocaleGuard guard(locale);
        const TRecording rec = ReadText(gpx);
        EXPECT_EQ(rec.Sport, "cycling");
        // The point without a time is dropped and only counted, while the one without a usable
        // position is kept. The reader leaves the points in file order, so index 0 is still the
        // later one, at 10:00:02.
        ASSERT_EQ(rec.Points.size(), 3u);
        EXPECT_EQ(rec.PointsWithoutTime, 1);
        EXPECT_DOUBLE_EQ(rec.Points[0].Altitude, 520.5);
        EXPECT_EQ(rec.Points[1].Hr, 118);
        EXPECT_FALSE(rec.Points[2].HasPosition);
        EXPECT_FALSE(rec.Points[2].HasAltitude);

        const QString db = testenv::TempDir() + "/pulsedb.sqlite";
        importrec::ImportRecording(rec, db, false);
        // Stored in time order; the point without a position has a heart rate only.
        EXPECT_EQ(sqlq::Rows(db, "SELECT timestamp % 100000, correctedHr FROM fbData ORDER BY id"),
                  (std::vector<QVariantList>{{qint64(0), qint64(118)}, {qint64(2000), qint64(121)}, {qint64(4000), qint64(125)}}));
        const auto gps = sqlq::Rows(db, "SELECT latitude, distance, groundspeed, direction FROM gpstrack ORDER BY id");
        ASSERT_EQ(gps.size(), 2u);
        EXPECT_DOUBLE_EQ(gps[0][0].toDouble(), 48.1001);
        EXPECT_NEAR(gps[1][1].toDouble(), 11.12, 0.01); // 0.0001 degrees of latitude
        // The two positions are 2 seconds apart, so the speed is half the distance.
        EXPECT_NEAR(gps[1][2].toDouble(), gps[1][1].toDouble() / 2.0, 1e-9);
        EXPECT_NEAR(gps[1][3].toDouble(), 180.0, 1e-6); // heading south
        EXPECT_EQ(sqlq::Int(db, "SELECT eventType FROM trainingevent"), 2);
        // The point without a position still counts for the length of the event: 10:00:00 to
        // 10:00:04 is 4 seconds, though the last GPS row is at 10:00:02.
        EXPECT_EQ(sqlq::Int(db, "SELECT trainingTime FROM trainingevent"), 4);
    }
}

TEST(Recording, TcxHeartRateOnlyPointsAndLapCalories)
{
    const QByteArray tcx = R"(<?xml version="1.0"?>
<TrainingCenterDatabase xmlns="http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2"><Activities>
<Activity Sport="Biking"><Id>2021-03-01T08:00:00Z</Id>
<Lap StartTime="2021-03-01T08:00:00Z"><Calories>120</Calories>
 <AverageHeartRateBpm><Value>99</Value></AverageHeartRateBpm><Track>
 <Trackpoint><Time>2021-03-01T08:00:00.500Z</Time><HeartRateBpm><Value>101</Value></HeartRateBpm></Trackpoint>
 <Trackpoint><Time>2021-03-01T08:00:01.500Z</Time><Position><LatitudeDegrees>-22.97</LatitudeDegrees>
  <LongitudeDegrees>-43.18</LongitudeDegrees></Position></Trackpoint>
</Track></Lap>
<Lap StartTime="2021-03-01T08:10:00Z"><Calories>30</Calories><Track>
 <Trackpoint><Time>2021-03-01T08:10:00.250Z</Time><Position><LatitudeDegrees>-22.98</LatitudeDegrees>
  <LongitudeDegrees>-43.19</LongitudeDegrees></Position><AltitudeMeters>12</AltitudeMeters>
  <HeartRateBpm><Value>140</Value></HeartRateBpm></Trackpoint>
</Track></Lap></Activity></Activities></TrainingCenterDatabase>)";
    const TRecording rec = ReadText(tcx);
    EXPECT_EQ(rec.Format, "TCX");
    EXPECT_EQ(rec.Sport, "Biking");
    // Calories are added up over the laps, 120 + 30.
    EXPECT_DOUBLE_EQ(rec.Calories, 150.0);
    ASSERT_EQ(rec.Points.size(), 3u);
    EXPECT_EQ(rec.Points[0].Hr, 101); // not the lap's average
    EXPECT_FALSE(rec.Points[0].HasPosition);
    // Hr 0 marks a point without a heart rate. It gets no fbData row, which is why three points
    // give two heart rate rows below.
    EXPECT_EQ(rec.Points[1].Hr, 0);

    const QString db = testenv::TempDir() + "/pulsedb.sqlite";
    const importrec::TImportResult r = importrec::ImportRecording(rec, db, false, false);
    EXPECT_EQ(r.HrRows, 2);
    EXPECT_EQ(r.GpsRows, 2);
    // With the last argument of ImportRecording false, the config table stays without rows.
    EXPECT_EQ(sqlq::Int(db, "SELECT count(*) FROM config"), 0);
    const auto ev = sqlq::Rows(db, "SELECT timestamp, trainingTime, caloriesBurned, maxHR, eventType FROM trainingevent");
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0][0].toLongLong(), Ms("2021-03-01T08:00:00.500Z"));
    // The length is counted from the start cut to 08:00:00, not from 08:00:00.500. The last point
    // at 08:10:00.250 is rounded up, which gives 601, although the points themselves lie only
    // 599.75 seconds apart.
    EXPECT_EQ(ev[0][1].toLongLong(), 601); // up to 08:10:01 in whole seconds
    EXPECT_DOUBLE_EQ(ev[0][2].toDouble(), 150.0);
    EXPECT_EQ(ev[0][3].toInt(), 140);
    EXPECT_EQ(ev[0][4].toInt(), 2);
    // The GPS row of the last point has its altitude; the first none (0).
    EXPECT_EQ(sqlq::Rows(db, "SELECT altitude FROM gpstrack ORDER BY id"),
              (std::vector<QVariantList>{{0.0}, {12.0}}));
}

TEST(Recording, FilesThatAreNoRecordingGiveAnError)
{
    struct Case
    {
        const char *text;
        const char *message;
    };
    // The cases fail at successive stages: text that is not well-formed XML, including a cut-off
    // file and an empty one, then a well-formed document with a foreign root, then the right root
    // without any timed point. Each stage has its own message.
    for (const Case &c :
         {Case{"hello", "keine gültige XML-Datei"}, Case{"<gpx><trk><trkseg><trkpt lat='1' lon='2'>", "keine gültige XML-Datei"},
          Case{"<kml><Document/></kml>", "weder eine TCX- noch eine GPX-Datei"}, Case{"", "keine gültige XML-Datei"},
          Case{"<gpx><trk><trkseg><trkpt lat='1' lon='2'><ele>3</ele></trkpt></trkseg></trk></gpx>",
               "keine Trackpunkte mit Zeitangabe"},
          Case{"<TrainingCenterDatabase/>", "keine Trackpunkte mit Zeitangabe"}}) {
        try {
            ReadText(c.text);
            // Reached only when ReadText returns normally; without it, a text that is wrongly
            // accepted would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EHartlynError &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.Message().toStdString();
        }
    }
    EXPECT_THROW(ReadRecording(testenv::TempDir() + "/missing.gpx"), EHartlynError);
}

} // namespace
