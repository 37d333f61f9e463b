// The FIT file: its frame (header, CRCs, message order), the records of a
// merge of heart-rate and GPS samples, the lap and session, the odd samples,
// the times FIT can't hold, and gpsbabel reading it back.

#include "db/errors.h"
#include "db/event_catalog.h"
#include "export/event_export.h"
#include "export/export_formats.h"
#include "export/fit_writer.h"
#include "tests/export/export_fixture.h"
#include "tests/export/fit_reader.h"
#include "tests/support/test_env.h"
#include "tools/demo_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace exportfix;

namespace {

// Global message numbers and the record's field numbers.
enum : quint16
{
    FileId = 0,
    Session = 18,
    Lap = 19,
    Record = 20,
    Event = 21,
    DeviceInfo = 23,
    Activity = 34,
};
enum
{
    Timestamp = 253,
    Lat = 0,
    Lon = 1,
    HeartRate = 3,
    Distance = 5,
    Speed = 73,
    Altitude = 78,
};

// 2016-06-13 10:00:00 UTC in FIT's epoch.
constexpr qint64 FitDay = Day - 631065600;

QString WriteFitFile(const TRecordTable &hr, const TRecordTable &gps, bool withGps = true, qint32 dist = 1234,
                     qint32 calo = 523, const QString &name = QStringLiteral("a.fit"))
{
    const QString file = TempFile(name);
    SaveExport(*FindExportFormat(u"fit"), {hr, gps, dist, calo, withGps, false, file, QString()}, file);
    return file;
}

fitread::TFile ReadFit(const QString &file)
{
    fitread::TFile fit = fitread::Read(ReadBytes(file));
    EXPECT_EQ(fit.Error, QString());
    return fit;
}

qint64 Semicircles(double degrees) { return std::llround(degrees / 180.0 * 2147483648.0); }

} // namespace

// Heart rate at 10:00:00, :01, :02, :03, :05; GPS at :01 (speed 0) and :03:
// the records are the TCX file's trackpoints of the same merge.
TEST(FitWriter, MergeExampleFrameRecordsAndSummary)
{
    TRecordTable hr, gps;
    FillHr(hr, {{At(10, 0, 0), 120}, {At(10, 0, 1), 121}, {At(10, 0, 2), 122}, {At(10, 0, 3), 123}, {At(10, 0, 5), 124}});
    FillGps(gps, {{At(10, 0, 1), 9.5, 48.1, 505.0, 0.0, 3.0}, {At(10, 0, 3), 9.6, 48.2, 510.0, 2.5, 4.0}});
    const fitread::TFile fit = ReadFit(WriteFitFile(hr, gps));
    ASSERT_EQ(fit.Error, QString());
    EXPECT_EQ(fit.HeaderSize, 14);
    EXPECT_EQ(fit.Protocol, 0x20);
    EXPECT_EQ(fit.Profile, 21222);

    QList<int> order;
    for (const fitread::TMessage &m : fit.Messages)
        order << m.Global;
    EXPECT_EQ(order, QList<int>({FileId, DeviceInfo, Event, Record, Record, Record, Record, Record, Event, Lap,
                                 Session, Activity}));

    const fitread::TMessage &fileId = fit.Messages[0];
    EXPECT_EQ(fileId[0], 4);   // activity
    EXPECT_EQ(fileId[1], 255); // development
    EXPECT_EQ(fileId[4], FitDay);
    const fitread::TMessage &device = fit.Messages[1];
    EXPECT_EQ(device[2], 255);
    EXPECT_EQ(device[4], fileId[2]);
    EXPECT_EQ(device[5], 30); // 0.3
    const fitread::TMessage &start = fit.Messages[2], &stop = fit.Messages[8];
    EXPECT_EQ(start[Timestamp], FitDay);
    EXPECT_EQ(start[0], 0); // timer
    EXPECT_EQ(start[1], 0); // start
    EXPECT_EQ(stop[Timestamp], FitDay + 5);
    EXPECT_EQ(stop[0], 0);
    EXPECT_EQ(stop[1], 4); // stop all

    struct TWant
    {
        int second, hr;
        double lat, lon, alt;
        qint64 distance; // centimetres, -1 for none
        qint64 speed;    // mm/s, -1 for none
    };
    const TWant want[] = {
        {0, 120, 0, 0, 0, -1, -1},
        {1, 121, 48.1, 9.5, 505.0, 300, -1},
        {2, 122, 48.1, 9.5, 505.0, 300, -1},
        {3, 123, 48.2, 9.6, 510.0, 700, 2500},
        {5, 124, 0, 0, 0, 700, -1}, // after the track: the distance stays
    };
    const std::vector<const fitread::TMessage *> records = fit.All(Record);
    ASSERT_EQ(records.size(), std::size(want));
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const fitread::TMessage &r = *records[i];
        EXPECT_EQ(r[Timestamp], FitDay + want[i].second);
        EXPECT_EQ(r[HeartRate], want[i].hr);
        EXPECT_EQ(r.Has(Lat), want[i].lat != 0);
        EXPECT_EQ(r.Has(Lon), want[i].lat != 0);
        EXPECT_EQ(r.Has(Altitude), want[i].lat != 0);
        if (want[i].lat != 0) {
            EXPECT_EQ(r[Lat], Semicircles(want[i].lat));
            EXPECT_EQ(r[Lon], Semicircles(want[i].lon));
            EXPECT_EQ(r[Altitude], qint64((want[i].alt + 500) * 5));
        }
        EXPECT_EQ(r.Has(Distance) ? r[Distance] : -1, want[i].distance);
        EXPECT_EQ(r.Has(Speed) ? r[Speed] : -1, want[i].speed);
    }

    // Lap and session: start, end, 5 s, the lap's distance and calories,
    // average and highest heart rate, generic sport as the TCX's "Other".
    for (const auto &[global, avgField, maxField, sportField] :
         {std::tuple{Lap, 15, 16, 25}, std::tuple{Session, 16, 17, 5}}) {
        SCOPED_TRACE(global);
        const fitread::TMessage &m = *fit.All(global).at(0);
        EXPECT_EQ(m[2], FitDay);         // start_time
        EXPECT_EQ(m[Timestamp], FitDay + 5);
        EXPECT_EQ(m[7], 5000);           // total_elapsed_time
        EXPECT_EQ(m[8], 5000);           // total_timer_time
        EXPECT_EQ(m[9], 123400);         // total_distance
        EXPECT_EQ(m[11], 523);           // total_calories
        EXPECT_EQ(m[avgField], 122);
        EXPECT_EQ(m[maxField], 124);
        EXPECT_EQ(m[sportField], 0);
    }
    const fitread::TMessage &session = *fit.All(Session).at(0);
    EXPECT_EQ(session[26], 1); // num_laps
    const fitread::TMessage &activity = *fit.All(Activity).at(0);
    EXPECT_EQ(activity[Timestamp], FitDay + 5);
    EXPECT_EQ(activity[1], 1); // num_sessions
    // The local time as the reader shifted it (two hours in the fixture).
    EXPECT_EQ(activity[5], FitDay + 5 + 7200);
}

// The odd samples, one record each: heart rates FIT has no value for, an
// altitude of 0 and one below what the field holds, a sample without a fix,
// the date line, an altitude beyond 100 km, a half semicircle rounded away
// from zero.
TEST(FitWriter, OddSamples)
{
    const double half = 3 * 180.0 / 4294967296.0; // 1.5 semicircles
    struct TCase
    {
        const char *what;
        int puls;
        TGps gps;
        qint64 hr, lat, lon, alt; // -1: no value
    };
    const TCase cases[] = {
        {"heart rate 0", 0, {At(10, 0, 0), 9.5, 48.1}, -1, Semicircles(48.1), Semicircles(9.5), 5000},
        {"heart rate 255", 255, {At(10, 0, 0), 9.5, 48.1}, -1, Semicircles(48.1), Semicircles(9.5), 5000},
        {"heart rate 256", 256, {At(10, 0, 0), 9.5, 48.1}, -1, Semicircles(48.1), Semicircles(9.5), 5000},
        {"heart rate 254", 254, {At(10, 0, 0), 9.5, 48.1}, 254, Semicircles(48.1), Semicircles(9.5), 5000},
        {"altitude 0", 100, {At(10, 0, 0), 9.5, 48.1, 0.0}, 100, Semicircles(48.1), Semicircles(9.5), 2500},
        {"altitude below -500 m", 100, {At(10, 0, 0), 9.5, 48.1, -600.0}, 100, Semicircles(48.1), Semicircles(9.5), -1},
        {"no fix", 100, {At(10, 0, 0), 0.0, 0.0}, 100, -1, -1, -1},
        {"180 degrees east is no fix", 100, {At(10, 0, 0), 180.0, -90.0}, 100, -1, -1, -1},
        {"180 degrees west", 100, {At(10, 0, 0), -180.0, -90.0}, 100, -1073741824, -2147483648ll, 5000},
        {"altitude beyond 100 km", 100, {At(10, 0, 0), 9.5, 48.1, 1e308}, 100, Semicircles(48.1), Semicircles(9.5), -1},
        {"half semicircles", 100, {At(10, 0, 0), -half, half}, 100, 2, -2, 5000},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        TRecordTable hr, gps;
        FillHr(hr, {{At(10, 0, 0), c.puls}});
        FillGps(gps, {c.gps});
        const fitread::TFile fit = ReadFit(WriteFitFile(hr, gps));
        const std::vector<const fitread::TMessage *> records = fit.All(Record);
        ASSERT_EQ(records.size(), 1u);
        const fitread::TMessage &r = *records[0];
        EXPECT_EQ(r.Has(HeartRate) ? r[HeartRate] : -1, c.hr);
        EXPECT_EQ(r.Has(Lat) ? r[Lat] : -1, c.lat);
        EXPECT_EQ(r.Has(Lon) ? r[Lon] : -1, c.lon);
        EXPECT_EQ(r.Has(Altitude) ? r[Altitude] : -1, c.alt);
        // The lap's heart rates follow the same rule.
        EXPECT_EQ(fit.All(Lap).at(0)->Has(16), c.hr > 0);
    }
}

// Without positions (no GPS samples, or left out on purpose) the records
// carry time and heart rate only: six bytes each against 26, and a record
// definition of two fields against seven.
TEST(FitWriter, WithoutPositions)
{
    TRecordTable hr, gps, closed;
    std::vector<THr> rows;
    for (int s = 0; s < 100; ++s)
        rows.push_back({At(10, 0, s), 100 + s});
    FillHr(hr, rows);
    FillGps(gps, {{At(10, 0, 0), 9.5, 48.1}, {At(10, 1, 40), 9.6, 48.2}});
    const QString withGps = WriteFitFile(hr, gps, true, 0, 0, QStringLiteral("with.fit"));
    for (const auto &[what, file] : {std::pair{"left out", WriteFitFile(hr, gps, false, 0, 0, QStringLiteral("no.fit"))},
                                     std::pair{"no GPS table", WriteFitFile(hr, closed, true, 0, 0, QStringLiteral("closed.fit"))}}) {
        SCOPED_TRACE(what);
        const fitread::TFile fit = ReadFit(file);
        EXPECT_EQ(fit.Definitions.at(Record), std::vector<int>({Timestamp, HeartRate}));
        const std::vector<const fitread::TMessage *> records = fit.All(Record);
        ASSERT_EQ(records.size(), rows.size());
        EXPECT_EQ((*records[99])[HeartRate], 199);
        EXPECT_EQ(QFileInfo(file).size() + 20 * 100 + 5 * 3, QFileInfo(withGps).size());
    }
}

// A day of 1-second samples: two megabytes handed on in many pieces, one
// CRC over all of them, every record in place, 86,399 s of elapsed time.
TEST(FitWriter, ADayOfSamples)
{
    TRecordTable hr, gps;
    std::vector<THr> hrRows;
    std::vector<TGps> gpsRows;
    for (int s = 0; s < 86400; ++s) {
        hrRows.push_back({At(0, 0, 0) + s, 60 + s % 120});
        gpsRows.push_back({At(0, 0, 0) + s, 9.5 + s * 1e-6, 48.1, 500.0, 2.0, 1.0});
    }
    FillHr(hr, hrRows);
    FillGps(gps, gpsRows);
    const QString file = WriteFitFile(hr, gps);
    const fitread::TFile fit = ReadFit(file);
    ASSERT_EQ(fit.Error, QString());
    const std::vector<const fitread::TMessage *> records = fit.All(Record);
    ASSERT_EQ(records.size(), 86400u);
    const fitread::TMessage &last = *records.back();
    EXPECT_EQ(last[Timestamp], FitDay - 10 * 3600 + 86399);
    EXPECT_EQ(last[HeartRate], 60 + 86399 % 120);
    EXPECT_EQ(last[Distance], 8640000);
    EXPECT_EQ(last[Lon], Semicircles(9.5 + 86399 * 1e-6));
    EXPECT_EQ((*fit.All(Session).at(0))[7], 86399000);
    EXPECT_EQ(QFileInfo(file).size(), 14 + fit.DataSize + 2);
}

// Times before FIT's epoch (1989-12-31 00:00 UTC) can't be written: a German
// message, no file, and a file of that name stays as it was. The epoch's
// own second can.
TEST(FitWriter, TimesBeforeTheEpochFail)
{
    const QString file = TempFile(QStringLiteral("early.fit"));
    TRecordTable gps;
    FillGps(gps, {});
    TRecordTable early;
    FillHr(early, {{631065599, 100}, {631065700, 100}});
    try {
        SaveExport(*FindExportFormat(u"fit"), {early, gps, 0, 0, true, false, file, QString()}, file);
        ADD_FAILURE() << "no error";
    } catch (const EHartlynError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Eine FIT-Datei kann keine Zeiten vor dem 31.12.1989 00:00:00 UTC "
                                              "enthalten (30.12.1989 23:59:59 UTC)."));
    }
    EXPECT_TRUE(QDir(QFileInfo(file).path()).entryList(QDir::Files).isEmpty());

    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    EXPECT_THROW(SaveExport(*FindExportFormat(u"fit"), {early, gps, 0, 0, true, false, file, QString()}, file), EHartlynError);
    EXPECT_EQ(ReadBytes(file), QByteArray("old"));
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList({QStringLiteral("early.fit")}));

    TRecordTable epoch;
    FillHr(epoch, {{631065600, 100}});
    const fitread::TFile fit = ReadFit(WriteFitFile(epoch, gps));
    EXPECT_EQ((*fit.All(Record).at(0))[Timestamp], 0);
}

namespace {

// gpsbabel's points of the FIT file against those of the TCX file (with
// positions) of the same samples: the same number, times and positions.
void ExpectSameBabelPoints(const QString &fit, const QString &tcx)
{
    const std::vector<TBabelPoint> fromFit = GpsbabelRead(QStringLiteral("garmin_fit"), fit);
    std::vector<TBabelPoint> fromTcx = GpsbabelRead(QStringLiteral("gtrnctr"), tcx);
    std::erase_if(fromTcx, [](const TBabelPoint &p) { return p.Lat.isEmpty(); });
    ASSERT_EQ(fromFit.size(), fromTcx.size());
    for (size_t i = 0; i < fromFit.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fromFit[i].Date, fromTcx[i].Date);
        EXPECT_EQ(fromFit[i].Time, fromTcx[i].Time);
        // Six decimals each, and a semicircle is 0.00000008 degree.
        EXPECT_NEAR(fromFit[i].Lat.toDouble(), fromTcx[i].Lat.toDouble(), 1.1e-6);
        EXPECT_NEAR(fromFit[i].Lon.toDouble(), fromTcx[i].Lon.toDouble(), 1.1e-6);
        EXPECT_NEAR(fromFit[i].Alt.toDouble(), fromTcx[i].Alt.toDouble(), 0.2);
        EXPECT_EQ(fromFit[i].Hr, fromTcx[i].Hr);
    }
}

} // namespace

// gpsbabel reads the records with a position back: the same number, times
// and positions as the TCX file of the same merge.
TEST(FitWriter, GpsbabelReadsItBack)
{
    TRecordTable hr, gps;
    std::vector<THr> hrRows;
    std::vector<TGps> gpsRows;
    for (int s = 0; s < 300; ++s) {
        hrRows.push_back({At(10, 0, 0) + s, 90 + s % 80});
        // Every third second from 10:00:06 to 10:04:48; no fix at 10:01:39.
        if (s >= 6 && s <= 288 && s % 3 == 0)
            gpsRows.push_back({At(10, 0, 0) + s, s == 99 ? 0.0 : 9.5 + s * 1e-5, s == 99 ? 0.0 : 48.1 - s * 1e-5,
                               500.0 + s % 7, 2.0, 2.0});
    }
    FillHr(hr, hrRows);
    FillGps(gps, gpsRows);
    const QString tcx = TempFile(QStringLiteral("a.tcx"));
    SaveExport(*FindExportFormat(u"tcx"), {hr, gps, 0, 0, true, false, tcx, QString()}, tcx);
    // 10:00:06 to 10:04:48, without the three seconds of 10:01:39.
    EXPECT_EQ(GpsbabelRead(QStringLiteral("gtrnctr"), tcx).size(), 280u);
    ExpectSameBabelPoints(WriteFitFile(hr, gps), tcx);
}

TEST(FitWriter, GpsbabelReadsEveryDemoEvent)
{
    const QString dataBase = QDir(testenv::TempDir()).filePath(QStringLiteral("pulsedb.sqlite"));
    demodb::MakeDemoDatabase(dataBase);
    const TDbSession session(dataBase);
    const TEventCatalog events(session);
    int checked = 0;
    for (int i = 0; i < events.Count(); ++i) {
        SCOPED_TRACE(events.Caption(i).toStdString());
        TEventExport event(session, events, i);
        if (event.Counts().HeartRate == 0)
            continue;
        const QString tcx = TempFile(QStringLiteral("%1.tcx").arg(i));
        const QString fit = TempFile(QStringLiteral("%1.fit").arg(i));
        event.Write(*FindExportFormat(u"tcx"), tcx, 1);
        event.Write(*FindExportFormat(u"fit"), fit);
        ExpectSameBabelPoints(fit, tcx);
        ++checked;
    }
    EXPECT_GT(checked, 5);
}
