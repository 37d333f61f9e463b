// Real recordings turned into a small activity database and exported again:
// every heart rate and time survives (to the second, as the database keeps
// them), and every position to 0.000001 degree.

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_trainingevent.h"
#include "export/gpx_writer.h"
#include "export/tcx_writer.h"
#include "tests/export/export_fixture.h"
#include "tests/support/test_env.h"
#include "tools/import_recording.h"
#include "tools/recording.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace exportfix;

namespace {

// Rounds down to whole seconds, also for negative times, where plain division would round towards
// zero: 1500 gives 1, -1 and -1000 give -1, -1001 gives -2.
qint64 Seconds(qint64 ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

class RecordingRoundTrip : public ::testing::TestWithParam<const char *>
{
};

} // namespace

// The sample goes through the database and both exporters and back through ReadRecording, which
// also supplied the expected values, so both sides are compared in the same form.
TEST_P(RecordingRoundTrip, HeartRatesTimesAndPositionsSurvive)
{
    HARTLYN_SKIP_WITHOUT_SAMPLES();
    const QString sample = testenv::SamplePath(QLatin1String(GetParam()));
    const TRecording original = ReadRecording(sample);
    const QString db = QDir(testenv::TempDir()).filePath(QStringLiteral("pulsedb.sqlite"));
    importrec::ImportRecording(original, db, false);

    // Load the one event as the window does.
    TRecordTable events, hr, gps;
    TTrainingevent eventReader;
    eventReader.SetDataBase(TDbSession(db));
    eventReader.SetDataSet(events);
    ASSERT_EQ(events.RecordCount(), 1);
    // The stored event's own begin and end select the samples; a range too narrow would lose rows
    // and fail the size checks below.
    const qint64 von = dt::ToUnixSeconds(events.FloatAt(events.FieldIndex(QStringLiteral("utcDateBegin")), 0));
    const qint64 bis = dt::ToUnixSeconds(events.FloatAt(events.FieldIndex(QStringLiteral("utcDateEnded")), 0));
    TfbData hrReader;
    hrReader.SetDataBase(TDbSession(db));
    hrReader.SetDataSet(hr, von, bis);
    TGpsTrack gpsReader;
    gpsReader.SetDataBase(TDbSession(db));
    gpsReader.SetDataSet(gps, von, bis);

    const QString tcx = TempFile(QStringLiteral("roundtrip.tcx"));
    ExportTCX(hr, gps, tcx, true, 1000, 500);
    EXPECT_EQ(SchemaErrors(tcx, QStringLiteral("tcx-with-extensions.xsd")), QString());
    const QString gpx = TempFile(QStringLiteral("roundtrip.gpx"));
    gpxexport::ExportGPX(gps, gpx, &hr);
    EXPECT_EQ(SchemaErrors(gpx, QStringLiteral("gpx-with-extensions.xsd")), QString());

    // Heart rates and their times, in order, from the TCX.
    std::vector<std::pair<qint64, int>> wantHr;
    // Points into original.Points, which stays unchanged until the test ends. A point with both
    // values enters both lists, since the TCX is checked by heart rates and the GPX by positions.
    std::vector<const TTrackPoint *> wantPos;
    for (const TTrackPoint &p : original.Points) {
        if (p.Hr > 0)
            wantHr.emplace_back(Seconds(p.TimeMs), p.Hr);
        if (p.HasPosition)
            wantPos.push_back(&p);
    }
    // Keeps the loop below from passing on few or no heart rates.
    ASSERT_GT(wantHr.size(), 1000u);
    const TRecording fromTcx = ReadRecording(tcx);
    ASSERT_EQ(fromTcx.Points.size(), wantHr.size());
    for (size_t i = 0; i < wantHr.size(); ++i) {
        // The expected time loses its milliseconds: 1500 becomes 1000.
        ASSERT_EQ(fromTcx.Points[i].TimeMs, wantHr[i].first * 1000) << "trackpoint " << i;
        ASSERT_EQ(fromTcx.Points[i].Hr, wantHr[i].second) << "trackpoint " << i;
    }

    // Positions, times, and the heart rate of the same second, from the GPX.
    const TRecording fromGpx = ReadRecording(gpx);
    ASSERT_EQ(fromGpx.Points.size(), wantPos.size());
    for (size_t i = 0; i < wantPos.size(); ++i) {
        const TTrackPoint &want = *wantPos[i];
        const TTrackPoint &got = fromGpx.Points[i];
        ASSERT_EQ(got.TimeMs, Seconds(want.TimeMs) * 1000) << "track point " << i;
        // The position has been through decimal text, so a tolerance is allowed, about 11 cm in
        // latitude.
        ASSERT_LE(std::fabs(got.Lat - want.Lat), 0.000001) << "track point " << i;
        ASSERT_LE(std::fabs(got.Lon - want.Lon), 0.000001) << "track point " << i;
        // A point recorded without a heart rate isn't checked for one.
        if (want.Hr > 0) {
            ASSERT_EQ(got.Hr, want.Hr) << "track point " << i;
        }
    }
}

// Test names allow only letters, digits and underscores, so file names with dots need the name
// generator. A sample added here must give exactly one event and more than 1000 heart rates.
INSTANTIATE_TEST_SUITE_P(Samples, RecordingRoundTrip,
                         ::testing::Values("polarm400_run.tcx", "strava_marathon_hr_cad.gpx", "etrex30_hr_atemp.gpx"),
                         testenv::ReadableName());
