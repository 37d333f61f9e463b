/*
 * Holds the table of export formats and the rules for using a row. A caller finds a row, checks
 * with CanExport that the event has the samples it needs, and passes it to SaveExport, which runs
 * the row's writer into a line file. Writers come back here through FileFigure for figures that
 * must be finite.
 */
#include "export/export_formats.h"

#include "db/cl_lib.h"
#include "db/errors.h"
#include "export/fit_writer.h"
#include "export/gpx_writer.h"
#include "export/line_list.h"
#include "export/map_page.h"
#include "export/tcx_writer.h"

#include <QDir>
#include <cmath>

const std::array<TExportFormat, 4> &ExportFormats()
{
    // Built once and kept until exit, so pointers from FindExportFormat stay valid.
    static const std::array<TExportFormat, 4> formats{{
        {"tcx", "Garmin Fitness (*.tcx)|*.tcx|Alle Dateien (*.*)|*.*", TSamples::HeartRate, &WriteTcx,
         "keine TCX-Datei"},
        {"gpx", "GPS Exchange (*.gpx)|*.gpx|Alle Dateien (*.*)|*.*", TSamples::Gps, &WriteGpx, "keine GPX-Datei"},
        {"html", "OSM Website (*.html)|*.html|Alle Dateien (*.*)|*.*", TSamples::Gps, &WriteMapPage,
         "keine Kartenseite"},
        {"fit", "Garmin FIT (*.fit)|*.fit|Alle Dateien (*.*)|*.*", TSamples::HeartRate, &WriteFit, "keine FIT-Datei",
         true},
    }};
    return formats;
}

const TExportFormat *FindExportFormat(QAnyStringView name)
{
    // The comparison is case-sensitive: "TCX" finds nothing.
    for (const TExportFormat &format : ExportFormats())
        if (QAnyStringView::compare(name, QLatin1StringView(format.Name)) == 0)
            return &format;
    return nullptr;
}

bool CanExport(const TExportFormat &format, TSampleCounts counts)
{
    // For tcx and fit, GPS samples alone are not enough: 0 heart rates and 500 positions give
    // false.
    return (format.Needs == TSamples::HeartRate ? counts.HeartRate : counts.Gps) > 0;
}

bool WithPositions(const TExportFormat &format, int choice, bool checkBox)
{
    // With -1, fit gives true whatever the check box says, while tcx follows it.
    return choice < 0 ? (format.PositionsByDefault || checkBox) : choice > 0;
}

QString MissingSamplesText(TSamples samples)
{
    return samples == TSamples::HeartRate ? QStringLiteral("keine Herzfrequenzwerte") : QStringLiteral("keine GPS-Werte");
}

QString SavedText(const QString &fileName)
{
    return QStringLiteral("Gespeichert: ") + QDir::toNativeSeparators(fileName);
}

void SaveExport(const TExportFormat &format, const TExportEvent &event, const QString &fileName)
{
    // Written as the lines come: memory doesn't grow with the event.
    TLineFile lines(fileName);
    format.Write(event, lines);
    // Reached only when the writer returns; an exception from it leaves the file uncommitted.
    lines.Commit();
}

QString EventLabel(int event, const QString &caption)
{
    return QStringLiteral("Ereignis %1 (%2)").arg(event + 1).arg(caption);
}

cl_Lib::TFloatText FileFigure(const TExportEvent &event, const char *field, double value)
{
    if (!std::isfinite(value)) {
        const QString what = QStringLiteral("%1 kann nicht geschrieben werden (%2)")
                                 .arg(QLatin1StringView(field), cl_Lib::FloatError(QString::number(value)));
        // ExportGPX passes an empty label, and the message then starts with the field.
        throw EHartlynError(event.Event.isEmpty() ? what : event.Event + QStringLiteral(": ") + what);
    }
    return cl_Lib::FloatText(value);
}

qint32 TcxLapFigure(const QString &boxText) { return cl_Lib::_varStr2Int(boxText); }

// Rounding to one decimal may carry, the rest is cut: 523.96 gives 524, 523.94 gives 523.
qint32 TcxLapFigure(double value) { return TcxLapFigure(QString::number(value, 'f', 1)); }
