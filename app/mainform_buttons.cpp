// The buttons of the main window: the pulse-zone window, the exports and the
// Google map window.

#include "app/mainform.h"

#include "app/chart/chart.h"
#include "app/chart/chart_zoom.h"
#include "db/errors.h"
#include "app/labeled_edit.h"
#include "ui/scope_exit.h"
#include "ui/tab_strip.h"
#include "export/export_formats.h"
#include "export/line_list.h"
#include "windows/dlg_pulszonen.h"
#include "windows/gps_map.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

void TMainForm::Button1Click()
{
    DlgPulszonen = new TDlgPulszonen(this);
    TScopeExit release([] {
        DlgPulszonen->deleteLater();
        DlgPulszonen = nullptr;
    });
    DlgPulszonen->FDataBase = DB;
    DlgPulszonen->FProfile = FProfile.get();
    DlgPulszonen->FOwnMaximum = FProfile != nullptr && FZonesForce.OwnMaximum();
    DlgPulszonen->FSamples = &ADS2;
    // While the chart is zoomed: the time in zone of the span's samples.
    if (Chart->Zoom().Zoomed()) {
        DlgPulszonen->FRows = &Chart->Zoom().Figures().HrRows;
        DlgPulszonen->FSpan = SpanTimesText(Chart->Zoom().Figures());
    }
    DlgPulszonen->exec();
}

// Asks for the file with the format's suffix and filter, and writes the
// selected event's samples as they stand; the TCX and FIT lap takes the
// summary's distance and calories, the TCX trackpoints positions when the
// check box is set, the FIT records always. The name of the file written,
// or an empty text when the user cancels.
QString TMainForm::ExportClick(const TExportFormat &format)
{
    InitSaveDialog(QLatin1StringView(format.Name), QLatin1StringView(format.Filter));
    const QString fileName = RunSaveDialog();
    if (fileName.isEmpty())
        return fileName;
    SaveDialogConfirmed(fileName);
    // Never the database the window reads, nor a file SQLite keeps beside it.
    RefuseDatabaseTarget(fileName, DBName);
    const int tab = TabControl1->currentIndex();
    const TExportEvent event{ADS2,
                             ADS3,
                             TcxLapFigure(LabeledEdit11->text()),
                             TcxLapFigure(LabeledEdit5->text()),
                             WithPositions(format, -1, CheckBox1->isChecked()),
                             false,
                             fileName,
                             EventLabel(tab, TabControl1->tabText(tab))};
    SaveExport(format, event, fileName);
    ShowStatus(SavedText(fileName));
    return fileName;
}

void TMainForm::Button5Click() { ExportClick(*FindExportFormat(u"tcx")); }

void TMainForm::Button3Click() { ExportClick(*FindExportFormat(u"gpx")); }

void TMainForm::Button7Click()
{
    const QString fileName = ExportClick(*FindExportFormat(u"html"));
    if (!fileName.isEmpty())
        OpenInBrowser(fileName);
}

void TMainForm::OpenInBrowser(const QString &fileName)
{
    const QString url = QUrl::fromLocalFile(fileName).toString();
    const auto failed = [this](const QString &reason) {
        ShowStatus(QStringLiteral("Browser konnte nicht gestartet werden: ") + reason);
    };
    // xdg-open runs the desktop's program for the page and ends with its
    // failure, which QDesktopServices keeps to itself.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl(url)))
            failed(QStringLiteral("kein Programm für die Seite gefunden"));
        return;
    }
    auto *process = new QProcess(this);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardOutputFile(QProcess::nullDevice());
    connect(process, &QProcess::errorOccurred, this, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        failed(process->errorString());
        process->deleteLater();
    });
    connect(process, &QProcess::finished, this, [process, failed](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status == QProcess::NormalExit && code == 0)
            return;
        // The browser's own last words say why, else the code.
        QString reason;
        const QList<QByteArray> lines = process->readAllStandardError().split('\n');
        for (auto line = lines.crbegin(); line != lines.crend() && reason.isEmpty(); ++line)
            reason = QString::fromLocal8Bit(line->trimmed());
        if (reason.isEmpty())
            reason = status == QProcess::NormalExit ? QStringLiteral("xdg-open endete mit Code %1").arg(code)
                                                    : QStringLiteral("xdg-open abgestürzt");
        failed(EscapedControls(reason.left(300)));
    });
    process->start(opener, {url});
}

void TMainForm::Button8Click() { ExportClick(*FindExportFormat(u"fit")); }

void TMainForm::Button6Click()
{
    QStringList list;
    auto *form = new TMapForm(this);
    TScopeExit release([form] { form->deleteLater(); });

    if (ADS3.Active()) {
        ADS3.First();
        const std::vector<double> &longitude = ADS3.FloatColumn(ADS3.FieldByName(QStringLiteral("longitude")).Index());
        const std::vector<double> &latitude = ADS3.FloatColumn(ADS3.FieldByName(QStringLiteral("latitude")).Index());
        list.reserve(qsizetype(longitude.size()));
        for (size_t row = 0; row < longitude.size(); ++row)
            list << QString::number(longitude[row], 'f', 6) + QStringLiteral(" # ") +
                        QString::number(latitude[row], 'f', 6);
        ADS3.First();
    }

    form->LatLonList = &list;
    form->latm = GpsTrackData.lat_min + (GpsTrackData.lat_max - GpsTrackData.lat_min) / 2;
    form->lonm = GpsTrackData.lon_min + (GpsTrackData.lon_max - GpsTrackData.lon_min) / 2;
    form->exec();
    form->LatLonList = nullptr;
}
