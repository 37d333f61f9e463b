// Garmin's FIT JavaScript SDK (@garmin/fitsdk, fetched by scripts/test into
// the build folder) decodes our FIT files: the integrity check passes, the
// decoder reports no error, and every record equals the trackpoint of the
// TCX file of the same event. Every demo event, and a real recording.

#include "db/event_catalog.h"
#include "export/event_export.h"
#include "tests/export/export_fixture.h"
#include "tests/support/test_env.h"
#include "tools/demo_db.h"
#include "tools/import_recording.h"
#include "tools/recording.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace exportfix;

namespace {

#define HARTLYN_SKIP_WITHOUT_FITSDK()                                                                               \
    do {                                                                                                           \
        if (!QFileInfo::exists(QStringLiteral(HARTLYN_FITSDK_DIR "/src/index.js")))                                \
            GTEST_SKIP() << "no local copy of @garmin/fitsdk (HARTLYN_FITSDK_DIR; scripts/test fetches it from "   \
                            "the npm registry, which could not be reached)";                                       \
    } while (false)

// Writes the TCX file (with positions) and the FIT file of every event with
// heart-rate samples, each event with another sport, and lets the SDK
// compare them; the number of events checked.
int CheckEvents(const QString &dataBase)
{
    const TDbSession session(dataBase);
    const TEventCatalog events(session);
    const QString dir = testenv::TempDir();
    int checked = 0;
    for (int i = 0; i < events.Count(); ++i) {
        SCOPED_TRACE(events.Caption(i).toStdString());
        TEventExport event(session, events, i);
        if (event.Counts().HeartRate == 0)
            continue;
        const QString tcx = QDir(dir).filePath(QStringLiteral("%1.tcx").arg(i));
        const QString fit = QDir(dir).filePath(QStringLiteral("%1.fit").arg(i));
        const TSport sport = Sports()[size_t(i) % Sports().size()];
        event.Write(*FindExportFormat(u"tcx"), tcx, 1, false, sport);
        event.Write(*FindExportFormat(u"fit"), fit, -1, false, sport);
        const testenv::TProgramRun run =
            testenv::RunProgram(QStringLiteral("node"),
                                {QStringLiteral(HARTLYN_TEST_SOURCE_DIR "/fit_sdk_check.mjs"),
                                 QStringLiteral(HARTLYN_FITSDK_DIR), fit, tcx,
                                 sport == TSport::Other ? QStringLiteral("generic") : SportName(sport)});
        EXPECT_EQ(run.Exit, 0) << run.Out.toStdString() << run.Err.toStdString();
        EXPECT_TRUE(run.Out.startsWith("ok ")) << run.Out.toStdString();
        ++checked;
    }
    return checked;
}

} // namespace

TEST(FitSdk, DecodesEveryDemoEvent)
{
    HARTLYN_SKIP_WITHOUT_FITSDK();
    const QString dataBase = QDir(testenv::TempDir()).filePath(QStringLiteral("pulsedb.sqlite"));
    demodb::MakeDemoDatabase(dataBase);
    EXPECT_GT(CheckEvents(dataBase), 5);
}

TEST(FitSdk, DecodesARealRecording)
{
    HARTLYN_SKIP_WITHOUT_FITSDK();
    HARTLYN_SKIP_WITHOUT_SAMPLES();
    const QString dataBase = QDir(testenv::TempDir()).filePath(QStringLiteral("pulsedb.sqlite"));
    importrec::ImportRecording(ReadRecording(testenv::SamplePath(QStringLiteral("polarm400_run.tcx"))), dataBase,
                               false);
    EXPECT_EQ(CheckEvents(dataBase), 1);
}
