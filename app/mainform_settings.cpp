// The button "Einstellungen" (Ctrl+,) and its dialog, and the zones in
// force in the window.

#include "app/mainform.h"

#include "app/chart/chart.h"
#include "ui/handler_runner.h"
#include "windows/dlg_settings.h"
#include "windows/overview.h"

#include <QComboBox>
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
    connect(BtnSettings, &QPushButton::clicked, this, [this] { RunAction(&TMainForm::BtnSettingsClick); });
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this);
    shortcut->setObjectName(QStringLiteral("SettingsShortcut"));
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { RunAction(&TMainForm::BtnSettingsClick); });

    FSettings = TUserSettings::Read();
    // The setting's sport, other when none or a wrong one (named below).
    ComboSport->setCurrentIndex(ComboSport->findData(int(FSettings.Export.Sport.Value.value_or(TSport::Other))));
    FSettingsWarning = FSettings.Warnings.join(QStringLiteral("  ·  "));
    ShowStatus(FSettingsWarning);
}

void TMainForm::ShowSettingsWarning()
{
    // A value ignored stays named while it is: also after an action (the
    // check box set for an event with GPS) cleared the line.
    if (!FSettingsWarning.isEmpty() && StatusLine->text().isEmpty())
        ShowStatus(FSettingsWarning);
}

void TMainForm::ApplyZoneSettings()
{
    FProfile = std::make_shared<TfbData>(FProfileRead ? *FProfileRead : TfbData());
    if (!FProfileRead)
        FProfile->SetDataBase(DB);
    FZonesForce = ZonesInForce(*FProfile, FSettings);
    FSettingsWarning = FZonesForce.Warnings.join(QStringLiteral("  ·  "));
    ShowStatus(FSettingsWarning);
}

void TMainForm::BtnSettingsClick()
{
    TDlgSettings dialog(this);
    const qint32 formula = FProfileRead ? TfbData(*FProfileRead).HrMax() : TfbData().HrMax();
    dialog.SetUp(FSettings, formula);
    if (dialog.exec() != QDialog::Accepted)
        return;
    FSettings = dialog.Result();
    FSettingsWarning.clear();
    // Applied at once, also when the file can't be written (then the error
    // box says so): the zone lines and the readout, the curve, the overview.
    if (FDataBaseShown) {
        ApplyZoneSettings();
        Chart->SetProfileZones(FProfile.get());
        if (Chart->HeartRates().Active() && Chart->HeartRates().RecordCount() > 0)
            Chart->SetCurveZones(*FProfile);
    }
    if (Overview != nullptr)
        Overview->SetSettings(FSettings);
    FSettings.Write();
}
