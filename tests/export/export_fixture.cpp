/*
 * Fills record tables from short lists of samples and reads finished files back, as raw bytes, as
 * CR LF lines or as gpsbabel understands them. The tables take their columns from the readers' own
 * field definitions, so a writer meets the layout that a real load gives it. Trouble on the way
 * back is recorded as a non-fatal test failure and the function still returns, so a caller can go
 * on with an empty result.
 */
#include "tests/export/export_fixture.h"

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace exportfix {

namespace {
// TDateTime counts in days, so two hours are 2/24.
constexpr double TwoHours = 2.0 / 24.0;
}

void FillHr(TRecordTable &table, const std::vector<THr> &rows)
{
    TfbData::DefineFields(table);
    for (const THr &r : rows) {
        const TDateTime utc = dt::FromUnixSeconds(r.utc);
        table.AppendRecord(utc + TwoHours, r.puls, utc);
    }
}

void FillGps(TRecordTable &table, const std::vector<TGps> &rows)
{
    TGpsTrack::DefineFields(table);
    for (const TGps &r : rows) {
        const TDateTime utc = dt::FromUnixSeconds(r.utc);
        // Values go in by position, in the order of the defined fields. That differs from TGps,
        // where dist comes before dir; as both are doubles, a swap would still compile.
        table.AppendRecord(utc + TwoHours, r.lon, r.lat, r.alt, r.speed, r.dir, r.dist, utc);
    }
}

QByteArray ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << fileName.toStdString();
        return {};
    }
    return file.readAll();
}

QStringList ReadLines(const QString &fileName)
{
    const QString text = QString::fromUtf8(ReadBytes(fileName));
    EXPECT_TRUE(text.endsWith(QLatin1String("\r\n"))) << "last line without CR LF";
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Splitting "a\r\nb\r\n" gives "a", "b" and an empty part, which is dropped here. An empty
    // file ends up as an empty list, with the failure above recorded.
    lines.removeLast(); // after the final CR LF
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            << "line end other than CR LF: " << line.toStdString();
    }
    return lines;
}

std::vector<TBabelPoint> GpsbabelRead(const QString &format, const QString &fileName)
{
    // gpsbabel writes times in the local zone; ask for UTC.
    const testenv::TProgramRun run = testenv::RunProgram(
        QStringLiteral("gpsbabel"),
        {QStringLiteral("-t"), QStringLiteral("-i"), format, QStringLiteral("-f"), fileName, QStringLiteral("-o"),
         QStringLiteral("unicsv"), QStringLiteral("-F"), QStringLiteral("-")},
        {QStringLiteral("TZ=UTC")}, 60000);
    std::vector<TBabelPoint> points;
    if (run.Exit != 0) {
        ADD_FAILURE() << "gpsbabel failed (exit " << run.Exit << "): " << run.Err.toStdString();
        return points;
    }
    const QStringList lines = QString::fromUtf8(run.Out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return points;
    const QStringList head = lines.first().trimmed().split(QLatin1Char(','));
    // Finds a cell by its column name in the head line, as the columns present depend on the data.
    // A missing column or a short row gives an empty string, not a failure.
    const auto cell = [&](const QStringList &cells, const char *name) {
        const auto i = head.indexOf(QLatin1String(name));
        return i >= 0 && i < cells.size() ? cells.at(i).trimmed() : QString();
    };
    // Row 0 is the head line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).trimmed().split(QLatin1Char(','));
        points.push_back({cell(cells, "Latitude"), cell(cells, "Longitude"), cell(cells, "Altitude"),
                          cell(cells, "Date"), cell(cells, "Time"), cell(cells, "Heartrate")});
    }
    return points;
}

QString TempFile(const QString &name) { return QDir(testenv::TempDir()).filePath(name); }

} // namespace exportfix
