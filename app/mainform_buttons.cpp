// The buttons of the main window: the pulse-zone window, the three exports
// and the Google map window.

#include "app/mainform.h"

#include "app/labeled_edit.h"
#include "app/scope_exit.h"
#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_lib.h"
#include "export/line_list.h"
#include "windows/dlg_pulszonen.h"
#include "windows/gps_map.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

void TMainForm::Button1Click()
{
    DlgPulszonen = new TDlgPulszonen(this);
    TScopeExit release([] {
        DlgPulszonen->deleteLater();
        DlgPulszonen = nullptr;
    });
    DlgPulszonen->FDBName = DBName;
    DlgPulszonen->FSamples = &ADS2;
    DlgPulszonen->exec();
}

void TMainForm::Button5Click()
{
    InitSaveDialog(QStringLiteral("tcx"), QStringLiteral("Garmin Fitness (*.tcx)|*.tcx|Alle Dateien (*.*)|*.*"));
    const QString fileName = RunSaveDialog();
    if (fileName.isEmpty())
        return;
    SaveDialogConfirmed(fileName);
    TfbData writer;
    writer.ExportTCX(ADS2, ADS3, fileName, CheckBox1->isChecked(), cl_Lib::_varStr2Int(LabeledEdit11->text()),
                     cl_Lib::_varStr2Int(LabeledEdit5->text()));
}

void TMainForm::Button3Click()
{
    InitSaveDialog(QStringLiteral("gpx"), QStringLiteral("GPS Exchange (*.gpx)|*.gpx|Alle Dateien (*.*)|*.*"));
    const QString fileName = RunSaveDialog();
    if (fileName.isEmpty())
        return;
    SaveDialogConfirmed(fileName);
    TGpsTrack writer;
    writer.ExportGPX(ADS3, fileName);
}

void TMainForm::Button7Click()
{
    InitSaveDialog(QStringLiteral("html"), QStringLiteral("OSM Website (*.html)|*.html|Alle Dateien (*.*)|*.*"));
    const QString fileName = RunSaveDialog();
    if (fileName.isEmpty())
        return;
    SaveDialogConfirmed(fileName);
    {
        TGpsTrack clGps;
        SaveTextFile(fileName, clGps.GetHTML(ADS3));
    }
    // Opened with the desktop's program for the file; a failure says nothing.
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

void TMainForm::Button6Click()
{
    QStringList list;
    auto *form = new TMapForm(this);
    TScopeExit release([form] { form->deleteLater(); });

    if (ADS3.Active()) {
        ADS3.DisableControls();
        ADS3.First();
        const std::vector<double> &longitude = ADS3.FloatColumn(ADS3.FieldByName(QStringLiteral("longitude")).Index());
        const std::vector<double> &latitude = ADS3.FloatColumn(ADS3.FieldByName(QStringLiteral("latitude")).Index());
        list.reserve(qsizetype(longitude.size()));
        for (size_t row = 0; row < longitude.size(); ++row)
            list << QString::number(longitude[row], 'f', 6) + QStringLiteral(" # ") +
                        QString::number(latitude[row], 'f', 6);
        ADS3.First();
        ADS3.EnableControls();
    }

    form->LatLonList = &list;
    form->latm = GpsTrackData.lat_min + (GpsTrackData.lat_max - GpsTrackData.lat_min) / 2;
    form->lonm = GpsTrackData.lon_min + (GpsTrackData.lon_max - GpsTrackData.lon_min) / 2;
    form->exec();
    form->LatLonList = nullptr;
}
