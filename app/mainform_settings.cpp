// The button "Einstellungen" (Ctrl+,) and its dialog, the zones in force in
// the window, and the status line that reports a setting ignored.

#include "app/mainform.h"

#include "app/chart_readout.h"
#include "app/chart_zoom.h"
#include "app/paint_box.h"
#include "db/event_span.h"
#include "ui/handler_runner.h"
#include "windows/dlg_settings.h"
#include "windows/overview.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

void TMainForm::SetupSettings()
{
    // Right of "Übersicht", where the summary leaves room; the other
    // controls keep their places and their order for Tab.
    BtnSettings = new QPushButton(QStringLiteral("Einstellungen"), GroupBox1);
    BtnSettings->setObjectName(QStringLiteral("BtnSettings"));
    BtnSettings->setGeometry(BtnOverview->x() + BtnOverview->width() + 8, BtnOverview->y(), BtnOverview->width(),
                             BtnOverview->height());
    connect(BtnSettings, &QPushButton::clicked, this,
            [this] { THandlerRunner::Run([this] { BtnSettingsClick(); }); });
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this);
    connect(shortcut, &QShortcut::activated, this,
            [this] { THandlerRunner::Run([this] { BtnSettingsClick(); }); });

    // Over the bottom of the chart, shown only while it has a text.
    StatusLine = new QLabel(PB_Puls);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setAutoFillBackground(true);
    StatusLine->setTextFormat(Qt::PlainText);
    StatusLine->hide();

    FSettings = TUserSettings::Read();
    ShowStatus(FSettings.Warnings.join(QStringLiteral("  ·  ")));
}

void TMainForm::ShowStatus(const QString &text)
{
    StatusLine->setText(text);
    StatusLine->setToolTip(text);
    StatusLine->setVisible(!text.isEmpty());
    PlaceStatus();
}

void TMainForm::PlaceStatus()
{
    if (StatusLine == nullptr)
        return;
    const int height = StatusLine->sizeHint().height();
    StatusLine->setGeometry(0, PB_Puls->height() - height, PB_Puls->width(), height);
    StatusLine->raise();
}

void TMainForm::ApplyZoneSettings()
{
    FProfile = std::make_shared<TfbData>(FProfileRead ? *FProfileRead : TfbData());
    if (!FProfileRead)
        FProfile->SetDataBase(DB);
    FZonesForce = ZonesInForce(*FProfile, FSettings);
    for (size_t i = 0; i < ZoneLineZones.size(); ++i)
        FZoneLineMins[i] = FProfile->GetPulsZoneRange(ZoneLineZones[i]).min;
    ShowStatus(FZonesForce.Warnings.join(QStringLiteral("  ·  ")));
}

void TMainForm::RecolourChart()
{
    if (!ADS2.Active() || ADS2.RecordCount() == 0 || PD_Img.IsEmpty())
        return;
    TfbData zones = *FProfile;
    DrawPulsCurve(PD_Img, TSpanRows(0, ADS2.RecordCount()), TCurvePlace::Of(ADS2.RecordCount(), width(), false),
                  zones);
    ChartZoom->ZonesChanged(zones);
}

void TMainForm::BtnSettingsClick()
{
    TDlgSettings dialog(this);
    const qint32 formula = FProfileRead ? TfbData(*FProfileRead).HrMax() : TfbData().HrMax();
    dialog.SetUp(FSettings, formula);
    if (dialog.exec() != QDialog::Accepted)
        return;
    FSettings = dialog.Result();
    // Applied at once, also when the file can't be written (then the error
    // box says so).
    if (FDataBaseShown) {
        ApplyZoneSettings();
        ChartReadout->SetZones(*FProfile);
        RecolourChart();
    } else {
        ShowStatus(QString());
    }
    RepaintChart();
    if (Overview != nullptr)
        Overview->SetSettings(FSettings);
    FSettings.Write();
}
