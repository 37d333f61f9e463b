// The map page in headless Chromium, with OpenLayers 3.4.0 from a local copy
// in place of the two https addresses: the script runs without an error and
// the marker layer holds one feature per marker. Skipped without the local
// copy (it comes from the npm registry); fails without Chromium.

#include "db/cl_gpstrack.h"
#include "export/line_list.h"
#include "export/map_page.h"
#include "tests/export/export_fixture.h"
#include "tests/support/outside_programs.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

using namespace exportfix;

namespace {

// The folder holding ol.js and ol.css of the local OpenLayers copy, or empty.
QString OpenLayersBuild()
{
    const QString root = QStringLiteral(HARTLYN_OPENLAYERS_DIR);
    if (root.isEmpty())
        return {};
    for (const char *sub : {"dist", "build", "."}) {
        const QString dir = QDir(root).filePath(QLatin1String(sub));
        if (QFileInfo::exists(dir + QStringLiteral("/ol.js")) && QFileInfo::exists(dir + QStringLiteral("/ol.css")))
            return QDir::cleanPath(dir);
    }
    return {};
}

// The page's <title> after the scripts ran.
QString BrowserTitle(const QString &pageFile)
{
    const QString profile = testenv::TempDir();
    const testenv::TProgramRun run = testenv::RunProgram(
        QStringLiteral("chromium"),
        {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
         QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
         QStringLiteral("--disable-sync"), QStringLiteral("--no-first-run"), QStringLiteral("--user-data-dir=") + profile,
         // The tiles are not wanted: no name resolves.
         QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND"), QStringLiteral("--allow-file-access-from-files"),
         QStringLiteral("--virtual-time-budget=5000"), QStringLiteral("--dump-dom"),
         QUrl::fromLocalFile(pageFile).toString()});
    if (!run.Finished)
        return {};
    const QString dom = QString::fromUtf8(run.Out);
    const auto m = QRegularExpression(QStringLiteral("<title>(.*?)</title>")).match(dom);
    if (!m.hasMatch())
        ADD_FAILURE() << "no title in the DOM; stderr: " << run.Err.toStdString();
    return m.captured(1);
}

} // namespace

TEST(MapPageBrowser, MarkersBecomeFeatures)
{
    const QString ol = OpenLayersBuild();
    if (ol.isEmpty())
        GTEST_SKIP() << "no local copy of OpenLayers 3.4.0 (HARTLYN_OPENLAYERS_DIR; scripts/test fetches it "
                        "with npm when the registry can be reached)";

    const struct
    {
        std::vector<TGps> rows;
        int markers;
    } cases[] = {
        {{{At(10, 0, 0), 0.0, 0.0}, {At(10, 0, 1), 9.5, 48.1}, {At(10, 0, 2), 9.501, 48.1005},
          {At(10, 0, 3), 0.0, 0.0}, {At(10, 0, 4), -0.5, 51.5}},
         3},
        {{}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.markers);
        TRecordTable gps;
        FillGps(gps, c.rows);
        QString page = MapPageHtml(gps);
        ASSERT_EQ(page.count(QStringLiteral("https://openlayers.org/en/v3.4.0/")), 2);
        page.replace(QStringLiteral("https://openlayers.org/en/v3.4.0/css/ol.css"),
                     QUrl::fromLocalFile(ol + QStringLiteral("/ol.css")).toString());
        page.replace(QStringLiteral("https://openlayers.org/en/v3.4.0/build/ol.js"),
                     QUrl::fromLocalFile(ol + QStringLiteral("/ol.js")).toString());
        // Collect script errors from the start, and report what the page built
        // in its title at the end.
        page.replace(QStringLiteral("<head>\r\n"),
                     QStringLiteral("<head>\r\n<script>window.pageErrors = [];"
                                    "window.onerror = function (m) { window.pageErrors.push(String(m)); };"
                                    "</script>\r\n"));
        page.replace(QStringLiteral("</body>"),
                     QStringLiteral("<script>document.title = 'features=' + "
                                    "layerMarkers.getSource().getFeatures().length + ' layers=' + "
                                    "map.getLayers().getLength() + ' errors=' + window.pageErrors.length + "
                                    "' ' + window.pageErrors.join('|');</script>\r\n</body>"));
        const QString file = TempFile(QStringLiteral("page.html"));
        SaveBytesFile(file, page.toUtf8());
        EXPECT_EQ(BrowserTitle(file).toStdString(),
                  QStringLiteral("features=%1 layers=2 errors=0 ").arg(c.markers).toStdString());
    }
}
