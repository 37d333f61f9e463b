// The TCX file: the lines for a merge of heart-rate and GPS samples, the
// lap's figures, the schema, and gpsbabel reading it back.

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/errors.h"
#include "db/read_cancel.h"
#include "export/export_formats.h"
#include "export/line_list.h"
#include "export/tcx_writer.h"
#include "tests/export/export_fixture.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

using namespace exportfix;

namespace {

const char *const TcxSchema = "tcx-with-extensions.xsd";

QStringList Split(const char *text) { return QString::fromUtf8(text).split(QLatin1Char('\n')); }

// Writes the file, checks it against the schema and returns its lines.
QStringList Export(TRecordTable &hr, TRecordTable &gps, bool expGps, qint32 dist = 1234, qint32 calo = 523)
{
    const QString file = TempFile(QStringLiteral("a.tcx"));
    ExportTCX(hr, gps, file, expGps, dist, calo);
    EXPECT_EQ(SchemaErrors(file, QLatin1String(TcxSchema)), QString());
    return ReadLines(file);
}

// The trackpoint blocks of a file, each as one text with "|" between lines
// and the indentation dropped.
QStringList Trackpoints(const QStringList &lines)
{
    QStringList points;
    QString current;
    for (const QString &line : lines) {
        const QString t = line.trimmed();
        if (t == QLatin1String("<Trackpoint>"))
            current.clear();
        else if (t == QLatin1String("</Trackpoint>"))
            points << current;
        else
            current += (current.isEmpty() ? QString() : QStringLiteral("|")) + t;
    }
    return points;
}

QString Body(const char *time, const char *distance, int hr)
{
    return QStringLiteral("<Time>2016-06-13T%1.000Z</Time>|<DistanceMeters>%2</DistanceMeters>|"
                          "<HeartRateBpm>|<Value>%3</Value>|</HeartRateBpm>")
        .arg(QLatin1String(time), QLatin1String(distance))
        .arg(hr);
}

QString GpsBody(const char *time, const char *lat, const char *lon, const char *alt, const char *distance, int hr,
                const char *speed = nullptr)
{
    QString s = QStringLiteral("<Time>2016-06-13T%1.000Z</Time>|<Position>|<LatitudeDegrees>%2</LatitudeDegrees>|"
                               "<LongitudeDegrees>%3</LongitudeDegrees>|</Position>|<AltitudeMeters>%4</AltitudeMeters>|"
                               "<DistanceMeters>%5</DistanceMeters>|<HeartRateBpm>|<Value>%6</Value>|</HeartRateBpm>")
                    .arg(QLatin1String(time), QLatin1String(lat), QLatin1String(lon), QLatin1String(alt),
                         QLatin1String(distance))
                    .arg(hr);
    if (speed)
        s += QStringLiteral("|<Extensions>|<TPX xmlns=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\">|"
                            "<Speed>%1</Speed>|</TPX>|</Extensions>")
                 .arg(QLatin1String(speed));
    return s;
}

} // namespace

// Heart rate at 10:00:00, :01, :02, :03, :05; GPS at :01 and :03. Each
// trackpoint takes the last GPS sample at or before its own time: :00 comes
// before the track and has none; :01 and :02 share the sample of :01, :03
// takes the last sample; :05 lies after the track and has none. Every
// trackpoint keeps its own time; distances add up and never fall back.
TEST(TcxWriter, MergeExampleLineByLine)
{
    TRecordTable hr, gps;
    FillHr(hr, {{At(10, 0, 0), 120}, {At(10, 0, 1), 121}, {At(10, 0, 2), 122}, {At(10, 0, 3), 123}, {At(10, 0, 5), 124}});
    FillGps(gps, {{At(10, 0, 1), 9.5, 48.1, 505.0, 0.0, 3.0}, {At(10, 0, 3), 9.6, 48.2, 510.0, 2.5, 4.0}});

    const QStringList expected = Split(R"(<?xml version="1.0" encoding="UTF-8"?>
<TrainingCenterDatabase
xmlns="http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2"
xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
xsi:schemaLocation="http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2 http://www.garmin.com/xmlschemas/TrainingCenterDatabasev2.xsd">
  <Activities>
    <Activity Sport="Other">
      <Id>2016-06-13T10:00:00.000Z</Id>
      <Lap StartTime="2016-06-13T10:00:00.000Z">
        <TotalTimeSeconds>5.000000</TotalTimeSeconds>
        <DistanceMeters>1234.0</DistanceMeters>
        <MaximumSpeed>0.0</MaximumSpeed>
        <Calories>523</Calories>
        <AverageHeartRateBpm>
          <Value>122</Value>
        </AverageHeartRateBpm>
        <MaximumHeartRateBpm>
          <Value>124</Value>
        </MaximumHeartRateBpm>
        <Intensity>Active</Intensity>
        <TriggerMethod>Manual</TriggerMethod>
        <Track>
          <Trackpoint>
            <Time>2016-06-13T10:00:00.000Z</Time>
            <DistanceMeters>0.000000</DistanceMeters>
            <HeartRateBpm>
              <Value>120</Value>
            </HeartRateBpm>
          </Trackpoint>
          <Trackpoint>
            <Time>2016-06-13T10:00:01.000Z</Time>
            <Position>
              <LatitudeDegrees>48.100000</LatitudeDegrees>
              <LongitudeDegrees>9.500000</LongitudeDegrees>
            </Position>
            <AltitudeMeters>505.000000</AltitudeMeters>
            <DistanceMeters>3.000000</DistanceMeters>
            <HeartRateBpm>
              <Value>121</Value>
            </HeartRateBpm>
          </Trackpoint>
          <Trackpoint>
            <Time>2016-06-13T10:00:02.000Z</Time>
            <Position>
              <LatitudeDegrees>48.100000</LatitudeDegrees>
              <LongitudeDegrees>9.500000</LongitudeDegrees>
            </Position>
            <AltitudeMeters>505.000000</AltitudeMeters>
            <DistanceMeters>3.000000</DistanceMeters>
            <HeartRateBpm>
              <Value>122</Value>
            </HeartRateBpm>
          </Trackpoint>
          <Trackpoint>
            <Time>2016-06-13T10:00:03.000Z</Time>
            <Position>
              <LatitudeDegrees>48.200000</LatitudeDegrees>
              <LongitudeDegrees>9.600000</LongitudeDegrees>
            </Position>
            <AltitudeMeters>510.000000</AltitudeMeters>
            <DistanceMeters>7.000000</DistanceMeters>
            <HeartRateBpm>
              <Value>123</Value>
            </HeartRateBpm>
            <Extensions>
              <TPX xmlns="http://www.garmin.com/xmlschemas/ActivityExtension/v2">
                <Speed>2.500000</Speed>
              </TPX>
            </Extensions>
          </Trackpoint>
          <Trackpoint>
            <Time>2016-06-13T10:00:05.000Z</Time>
            <DistanceMeters>7.000000</DistanceMeters>
            <HeartRateBpm>
              <Value>124</Value>
            </HeartRateBpm>
          </Trackpoint>
        </Track>
      </Lap>
    </Activity>
  </Activities>
</TrainingCenterDatabase>)");

    for (const QLocale &locale : {testenv::German(), testenv::English()}) {
        testenv::LocaleGuard guard(locale);
        const QStringList lines = Export(hr, gps, true);
        ASSERT_EQ(lines.size(), expected.size()) << lines.join(QLatin1Char('\n')).toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines.at(i).toStdString(), expected.at(i).toStdString()) << "line " << i + 1;
    }
}

// GPS samples without a fix give no position: such a trackpoint gets the
// heart-rate-only body and repeats the distance written last; the distance
// still counts the fix-less rows once a later position is written.
TEST(TcxWriter, SamplesWithoutFixAndCumulativeDistance)
{
    TRecordTable hr, gps;
    FillHr(hr, {{At(10, 0, 0), 100}, {At(10, 0, 2), 101}, {At(10, 0, 4), 102}, {At(10, 0, 6), 103},
                {At(10, 0, 7), 104}, {At(10, 0, 9), 105}});
    FillGps(gps, {{At(10, 0, 1), 9.5, 48.1, 500.0, 1.0, 3.0},
                  {At(10, 0, 3), 9.5, 48.2, 501.0, 0.0, 4.0},
                  {At(10, 0, 5), 0.0, 0.0, 0.0, 0.0, 0.5},
                  {At(10, 0, 7), -0.5, 48.3, 502.0, 2.0, 5.0}});
    const QStringList points = Trackpoints(Export(hr, gps, true));
    const QStringList expected = {
        Body("10:00:00", "0.000000", 100),
        GpsBody("10:00:02", "48.100000", "9.500000", "500.000000", "3.000000", 101, "1.000000"),
        GpsBody("10:00:04", "48.200000", "9.500000", "501.000000", "7.000000", 102), // speed 0: no Extensions
        Body("10:00:06", "7.000000", 103),                                          // :05 has no fix
        GpsBody("10:00:07", "48.300000", "-0.500000", "502.000000", "12.500000", 104, "2.000000"),
        Body("10:00:09", "12.500000", 105),                                         // after the track
    };
    ASSERT_EQ(points.size(), expected.size());
    for (qsizetype i = 0; i < points.size(); ++i)
        EXPECT_EQ(points.at(i).toStdString(), expected.at(i).toStdString()) << "trackpoint " << i + 1;
}

// Finite distances whose sum overflows: from there on the trackpoints have
// no distance (rather than no file), and the lap keeps the event's own.
TEST(TcxWriter, ADistanceSumThatOverflowsIsNoValue)
{
    TRecordTable hr, gps;
    FillHr(hr, {{At(10, 0, 1), 100}, {At(10, 0, 2), 101}, {At(10, 0, 3), 102}, {At(10, 0, 4), 103}});
    FillGps(gps, {{At(10, 0, 1), 9.5, 48.1, 500.0, 0.0, 3.0},
                  {At(10, 0, 2), 9.5, 48.1, 500.0, 0.0, 1e308},
                  {At(10, 0, 3), 9.5, 48.1, 500.0, 0.0, 1e308},
                  {At(10, 0, 4), 9.5, 48.1, 500.0, 0.0, 1.0}});
    const QStringList lines = Export(hr, gps, true, 4321);
    EXPECT_TRUE(lines.contains(QStringLiteral("        <DistanceMeters>4321.0</DistanceMeters>")));
    QStringList distances;
    for (const QString &point : Trackpoints(lines)) {
        const qsizetype at = point.indexOf(QLatin1String("<DistanceMeters>"));
        distances << (at < 0 ? QStringLiteral("-") : point.mid(at + 16, point.indexOf(QLatin1Char('<'), at + 16) - at - 16));
    }
    EXPECT_EQ(distances.size(), 4);
    EXPECT_EQ(distances.value(0), QStringLiteral("3.000000"));
    EXPECT_TRUE(distances.value(1).startsWith(QLatin1String("1000000000000000")));
    EXPECT_EQ(distances.mid(2), QStringList({QStringLiteral("-"), QStringLiteral("-")}));
}

// A figure no file can hold: the message names the event and the field.
TEST(TcxWriter, AFigureThatCanNotBeWrittenIsNamed)
{
    TRecordTable hr, gps;
    FillHr(hr, {{At(10, 0, 1), 100}});
    FillGps(gps, {{At(10, 0, 1), 9.5, 48.1, 500.0, std::numeric_limits<double>::infinity()}});
    const QString file = TempFile(QStringLiteral("a.tcx"));
    try {
        SaveExport(*FindExportFormat(u"tcx"),
                   {hr, gps, 0, 0, true, false, file, QStringLiteral("Ereignis 2 (13.06.2016 12:00:01)")}, file);
        ADD_FAILURE() << "written";
    } catch (const EHartlynError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ereignis 2 (13.06.2016 12:00:01): Speed kann nicht geschrieben werden "
                                              "('inf' ist kein gültiger Gleitkommawert)"));
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

// Without the GPS option, or with a GPS table that is closed or empty, every
// trackpoint has the heart-rate-only body with distance 0.
TEST(TcxWriter, HeartRateOnlyBodies)
{
    TRecordTable hr;
    FillHr(hr, {{At(10, 0, 0), 100}, {At(10, 0, 1), 101}, {At(10, 0, 2), 102}});
    const QStringList hrOnly = {Body("10:00:00", "0.000000", 100), Body("10:00:01", "0.000000", 101),
                                Body("10:00:02", "0.000000", 102)};

    TRecordTable gps;
    FillGps(gps, {{At(10, 0, 0), 9.5, 48.1}, {At(10, 0, 2), 9.6, 48.2}});
    EXPECT_EQ(Trackpoints(Export(hr, gps, false)), hrOnly) << "option off";

    TRecordTable closed;
    EXPECT_EQ(Trackpoints(Export(hr, closed, true)), hrOnly) << "GPS table closed";

    TRecordTable empty;
    FillGps(empty, {});
    EXPECT_EQ(Trackpoints(Export(hr, empty, true)), hrOnly) << "GPS table empty";

    // A single GPS sample serves the heart rate of its own second only.
    TRecordTable single;
    FillGps(single, {{At(10, 0, 1), 9.5, 48.1, 500.0, 0.0, 2.0}});
    EXPECT_EQ(Trackpoints(Export(hr, single, true)),
              QStringList({Body("10:00:00", "0.000000", 100),
                           GpsBody("10:00:01", "48.100000", "9.500000", "500.000000", "2.000000", 101),
                           Body("10:00:02", "2.000000", 102)}))
        << "one GPS sample";
}

// The lap: duration, distance and calories as handed in (calories clamped to
// what the schema takes), average (truncated) and highest heart rate; heart
// rates outside 1..255 are left out, in the lap and in the trackpoints.
TEST(TcxWriter, LapFigures)
{
    struct TCase
    {
        std::vector<THr> hr;
        qint32 dist, calo;
        QStringList wanted;   // lines the lap must hold
        QStringList unwanted; // texts no line may hold
    };
    const std::vector<TCase> cases = {
        {{{At(10, 0, 0), 100}, {At(10, 0, 1), 101}, {At(10, 0, 2), 99}},
         1234,
         523,
         {"        <TotalTimeSeconds>2.000000</TotalTimeSeconds>", "        <DistanceMeters>1234.0</DistanceMeters>",
          "        <Calories>523</Calories>", "          <Value>100</Value>", "          <Value>101</Value>"},
         {}},
        {{{At(10, 0, 0), 120}}, 0, 70000, {"        <DistanceMeters>0.0</DistanceMeters>", "        <Calories>65535</Calories>"}, {}},
        {{{At(10, 0, 0), 120}}, 5, -3, {"        <Calories>0</Calories>"}, {}},
        // Durations are whole seconds, also over many hours.
        {{{At(7, 13, 27), 120}, {At(7, 13, 27) + 86399, 120}},
         1,
         1,
         {"        <TotalTimeSeconds>86399.000000</TotalTimeSeconds>"},
         {}},
        {{{At(9, 0, 1), 120}, {At(9, 0, 1) + 3607, 120}}, 1, 1, {"        <TotalTimeSeconds>3607.000000</TotalTimeSeconds>"}, {}},
        // Heart rates 0 and 300: the lap's average (150) stays, the maximum
        // (300) and both trackpoints' heart rates are left out.
        {{{At(10, 0, 0), 0}, {At(10, 0, 1), 300}},
         1,
         1,
         {"        <AverageHeartRateBpm>", "          <Value>150</Value>"},
         {"MaximumHeartRateBpm", "<HeartRateBpm>"}},
        // Only zeros: neither lap figure is written.
        {{{At(10, 0, 0), 0}, {At(10, 0, 1), 0}}, 1, 1, {}, {"AverageHeartRateBpm", "MaximumHeartRateBpm", "<HeartRateBpm>"}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        TRecordTable hr, gps;
        FillHr(hr, cases[c].hr);
        const QStringList lines = Export(hr, gps, false, cases[c].dist, cases[c].calo);
        for (const QString &line : cases[c].wanted)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString();
        for (const QString &text : cases[c].unwanted)
            EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(text)) << text.toStdString();
    }
}

// No heart-rate samples: a complete, valid file without a Track, the start
// being the empty date-time.
TEST(TcxWriter, EmptyHeartRateTable)
{
    TRecordTable hr, gps;
    FillHr(hr, {});
    FillGps(gps, {{At(10, 0, 0), 9.5, 48.1}});
    const QStringList lines = Export(hr, gps, true, 0, 0);
    EXPECT_TRUE(lines.contains(QStringLiteral("      <Id>1899-12-30T00:00:00.000Z</Id>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("        <TotalTimeSeconds>0.000000</TotalTimeSeconds>")));
    EXPECT_FALSE(lines.join(QString()).contains(QLatin1String("Track")));
    EXPECT_EQ(lines.last(), QStringLiteral("</TrainingCenterDatabase>"));
    EXPECT_EQ(lines.size(), 19);
}

// Times come from the samples' UTC, whatever the local zone: a sample loaded
// from the timestamp 1465812930000 is written as 10:15:30Z.
TEST(TcxWriter, TimesAreUtcUnderAnyZone)
{
    const QString db = testdb::Create(testdb::Hr(1465812930000, 130) + testdb::Gps(1465812931000, 9.5, 48.1, 500.0));
    for (const auto &source : {std::shared_ptr<const TTimeZoneSource>(),
                               std::shared_ptr<const TTimeZoneSource>(
                                   std::make_shared<TFixedTimeZoneSource>(TIME_ZONE_ID_STANDARD, 330))}) {
        testenv::ZoneGuard zone(source);
        TRecordTable hr, gps;
        TfbData reader;
        reader.SetDataBase(TDbSession(db));
        reader.SetDataSet(hr, 0, 0);
        TGpsTrack track;
        track.SetDataBase(TDbSession(db));
        track.SetDataSet(gps, 0, 0);
        const QStringList lines = Export(hr, gps, true);
        EXPECT_TRUE(lines.contains(QStringLiteral("            <Time>2016-06-13T10:15:30.000Z</Time>")));
        EXPECT_TRUE(lines.contains(QStringLiteral("      <Id>2016-06-13T10:15:30.000Z</Id>")));
    }
}

// gpsbabel's TCX reader finds our times, positions and heart rates (it
// passes over trackpoints without a position).
TEST(TcxWriter, GpsbabelReadsItBack)
{
    TRecordTable hr, gps;
    FillHr(hr, {{At(10, 0, 0), 120}, {At(10, 0, 1), 121}, {At(10, 0, 2), 122}, {At(10, 0, 3), 123}});
    FillGps(gps, {{At(10, 0, 1), 9.5, 48.1, 505.0}, {At(10, 0, 3), -0.654321, 51.123456, 12.5}});
    const QString file = TempFile(QStringLiteral("babel.tcx"));
    ExportTCX(hr, gps, file, true, 100, 10);
    ASSERT_EQ(SchemaErrors(file, QLatin1String(TcxSchema)), QString());

    const auto points = GpsbabelRead(QStringLiteral("gtrnctr"), file);
    ASSERT_EQ(points.size(), 3u);
    const struct
    {
        const char *time;
        double lat, lon, alt;
    } want[] = {{"10:00:01", 48.1, 9.5, 505.0}, {"10:00:02", 48.1, 9.5, 505.0}, {"10:00:03", 51.123456, -0.654321, 12.5}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].Date, QStringLiteral("2016/06/13"));
        EXPECT_EQ(points[i].Time, QLatin1String(want[i].time));
        EXPECT_EQ(points[i].Hr, QString::number(121 + int(i)));
        EXPECT_EQ(points[i].Lat.toDouble(), want[i].lat);
        EXPECT_EQ(points[i].Lon.toDouble(), want[i].lon);
        EXPECT_EQ(points[i].Alt.toDouble(), want[i].alt);
    }
}

// A write that fails raises the German message and leaves no file; a failure
// while the lines are assembled leaves the old file untouched.
TEST(TcxWriter, FailedWrites)
{
    TRecordTable hr, gps;
    FillHr(hr, {{At(10, 0, 0), 120}});
    const QString missing = TempFile(QStringLiteral("no-such-folder/a.tcx"));
    try {
        ExportTCX(hr, gps, missing, false, 0, 0);
        FAIL() << "no error";
    } catch (const EHartlynError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Datei kann nicht geschrieben werden: "))) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A folder where the file should be.
    EXPECT_THROW(ExportTCX(hr, gps, testenv::TempDir(), false, 0, 0), EHartlynError);

    // A heart-rate table without the UTC field.
    const QString old = TempFile(QStringLiteral("old.tcx"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    TRecordTable bare;
    bare.FieldDefs.Add(QStringLiteral("datum"), TFieldType::DateTime);
    bare.FieldDefs.Add(QStringLiteral("puls"), TFieldType::Integer);
    bare.CreateDataSet();
    bare.AppendRecord(42535.0, 100);
    EXPECT_THROW(ExportTCX(bare, gps, old, false, 0, 0), EHartlynError);
    EXPECT_EQ(ReadBytes(old), QByteArray("old"));

    // A value no file can hold at the end of a long track, after megabytes
    // of lines went out: the old file stays, no temporary file is left.
    std::vector<THr> hrRows;
    std::vector<TGps> gpsRows;
    for (int i = 0; i < 20000; ++i) {
        hrRows.push_back({Day + i, 120});
        gpsRows.push_back({Day + i, 9.5, 48.1});
    }
    gpsRows.back().speed = std::numeric_limits<double>::infinity();
    TRecordTable longHr, longGps;
    FillHr(longHr, hrRows);
    FillGps(longGps, gpsRows);
    EXPECT_THROW(ExportTCX(longHr, longGps, old, true, 0, 0), EHartlynError);
    EXPECT_EQ(ReadBytes(old), QByteArray("old"));
    EXPECT_EQ(QFileInfo(old).dir().entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.tcx")});
}

// Ctrl+C (the cancel flag) in the middle of a long write, or once every line
// is out but before the file takes its name: the old file stays, and no
// temporary file is left beside it.
TEST(ExportFile, ACancelledWriteKeepsTheOldFile)
{
    const QString old = TempFile(QStringLiteral("old.tcx"));
    const QByteArray line(1000, 'x');
    for (const int linesBeforeCancel : {1000, 3000}) {
        SCOPED_TRACE(linesBeforeCancel);
        {
            QFile f(old);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        ReadCancel::Reset();
        try {
            TLineFile file(old);
            // 3 MB: the buffer goes out several times on the way.
            for (int i = 0; i < 3000; ++i) {
                if (i == linesBeforeCancel)
                    ReadCancel::Request();
                file.Add(std::string_view(line.constData(), size_t(line.size())));
            }
            if (linesBeforeCancel == 3000)
                ReadCancel::Request();
            file.Commit();
            ADD_FAILURE() << "no error";
        } catch (const EHartlynError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Schreiben abgebrochen: ") + old);
        }
        ReadCancel::Reset();
        EXPECT_EQ(ReadBytes(old), QByteArray("old"));
        EXPECT_EQ(QFileInfo(old).dir().entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.tcx")});
    }
}

// A link as the target writes through to the file it names, also one that
// doesn't exist yet (it is created, the link stays a link); the permissions
// of a file replaced stay; a folder or a block device is refused.
TEST(ExportFile, LinksAreWrittenThroughAndOddTargetsRefused)
{
    const QString dir = testenv::TempDir();
    const QString existing = dir + QStringLiteral("/da.tcx");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_TRUE(QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::link(existing, dir + QStringLiteral("/zu-da.tcx")));
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/neu/../fehlt.tcx"), dir + QStringLiteral("/zu-fehlt.tcx")));
    QDir(dir).mkdir(QStringLiteral("neu"));
    for (const char *link : {"zu-da.tcx", "zu-fehlt.tcx"}) {
        SCOPED_TRACE(link);
        const QString name = dir + QLatin1Char('/') + QLatin1String(link);
        SaveBytesFile(name, "new");
        EXPECT_TRUE(QFileInfo(name).isSymLink());
        EXPECT_EQ(ReadBytes(name), QByteArray("new"));
    }
    EXPECT_EQ(ReadBytes(existing), QByteArray("new"));
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("/fehlt.tcx")), QByteArray("new"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(existing).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"da.tcx", "fehlt.tcx", "zu-da.tcx", "zu-fehlt.tcx"}));

    QStringList refused;
    for (const QString &target : {dir + QStringLiteral("/neu"), QStringLiteral("/dev/loop0")}) {
        if (!QFileInfo::exists(target))
            continue;
        try {
            SaveBytesFile(target, "x");
            ADD_FAILURE() << target.toStdString();
        } catch (const EHartlynError &e) {
            refused << e.Message();
        }
    }
    EXPECT_EQ(refused.value(0), QStringLiteral("Datei kann nicht geschrieben werden: %1/neu (ist ein Ordner)").arg(dir));
    if (refused.size() > 1) {
        EXPECT_EQ(refused[1], QStringLiteral("Datei kann nicht geschrieben werden: /dev/loop0 (ist ein Blockgerät)"));
    }
}
