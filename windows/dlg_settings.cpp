/*
 * Edits the heart-rate settings and refuses entries that break the rules. Entries() is the single
 * reader of the form: Result(), Reason() and Update() all go through it, so the preview, the state
 * of OK and the returned settings follow the same checks. A change to an edit or a box runs
 * Update() again. SetUp() has to come first, since Entries() builds on the FStart and FFormula it
 * stores.
 */
#include "windows/dlg_settings.h"

#include "ui/look.h"

#include "ui_dlg_settings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

TDlgSettings::TDlgSettings(QWidget *owner) : QDialog(owner), ui(std::make_unique<Ui::TDlgSettings>())
{
    ui->setupUi(this);
    for (int zone = 1; zone <= 5; ++zone) {
        QLabel *label = findChild<QLabel *>(QStringLiteral("ZoneLabel%1").arg(zone));
        label->setText(QStringLiteral("Zone %1 %2").arg(zone).arg(TfbData::GetPulsZonenInfo(zone)));
        // A style sheet: the program's style paints over a palette's.
        label->setStyleSheet(QStringLiteral("background-color: %1; color: black; padding: 0 4px;")
                                 .arg(ToQColor(TfbData::GetPulsZoneColor(zone)).name()));
    }
    ui->Reason->setStyleSheet(QStringLiteral("color: #ff6060;"));
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textChanged, this, [this] { Update(); });
    for (QCheckBox *box : {ui->FormulaBox, ui->OwnBoundsBox})
        connect(box, &QCheckBox::toggled, this, [this] { Update(); });
}

TDlgSettings::~TDlgSettings() = default;

QLineEdit *TDlgSettings::HrMaxEdit() const { return ui->HrMaxEdit; }
QLineEdit *TDlgSettings::HrRestEdit() const { return ui->HrRestEdit; }
QLineEdit *TDlgSettings::BoundEdit(int zone) const
{
    // The edit is found by its object name in the form, such as "BoundEdit3" for zone 3. Callers
    // use the pointer without a null check, so zone must be 1 to 5 and the names must stay as they
    // are.
    return findChild<QLineEdit *>(QStringLiteral("BoundEdit%1").arg(zone));
}

void TDlgSettings::SetUp(const TUserSettings &settings, qint32 formulaHrMax)
{
    FStart = settings;
    FFormula = formulaHrMax;
    const THeartSettings &heart = settings.Heart;
    ui->FormulaLabel->setText(QStringLiteral("berechnet: %1").arg(formulaHrMax));
    ui->FormulaBox->setChecked(!heart.HrMax.IsSet());
    ui->HrMaxEdit->setText(QString::number(heart.HrMax.Value.value_or(formulaHrMax)));
    ui->HrRestEdit->setText(heart.HrRest.IsSet() ? QString::number(*heart.HrRest.Value) : QString());
    // Ticked before the bounds are filled in: each setText below runs Update(), which would write
    // computed bounds over the edits while the box is off.
    ui->OwnBoundsBox->setChecked(heart.ZoneBounds.IsSet());
    if (heart.ZoneBounds.IsSet())
        for (int zone = 1; zone <= 5; ++zone)
            BoundEdit(zone)->setText(QString::number((*heart.ZoneBounds.Value)[size_t(zone - 1)]));
    // The setters above signal only real changes, so this call brings the preview up to date even
    // when none of them did.
    Update();
}

QString TDlgSettings::Entries(TUserSettings &settings, qint32 &hrMax) const
{
    settings = FStart;
    settings.Warnings.clear();
    THeartSettings &heart = settings.Heart;
    // Starts with nothing set, so a value the user has cleared or switched off doesn't survive
    // from FStart.
    heart = THeartSettings();
    // The maximum is settled first because the resting rate and the bounds are checked against it
    // below. The first failure returns, leaving settings filled only up to that point.
    hrMax = FFormula;
    if (!ui->FormulaBox->isChecked()) {
        const QString reason = HeartRules::CheckHrMax(ui->HrMaxEdit->text(), hrMax);
        if (!reason.isEmpty())
            return QStringLiteral("HRmax: ") + reason + QLatin1Char('.');
        heart.HrMax.Set(hrMax, TSettingSource::File);
    }
    if (!ui->HrRestEdit->text().trimmed().isEmpty()) {
        qint32 rest = 0;
        QString reason = HeartRules::CheckHrRest(ui->HrRestEdit->text(), rest);
        if (reason.isEmpty())
            reason = HeartRules::CheckHrRestBelow(rest, hrMax);
        if (!reason.isEmpty())
            return QStringLiteral("Ruhepuls: ") + reason + QLatin1Char('.');
        heart.HrRest.Set(rest, TSettingSource::File);
    }
    if (ui->OwnBoundsBox->isChecked()) {
        QStringList texts;
        for (int zone = 1; zone <= 5; ++zone)
            texts << BoundEdit(zone)->text();
        TZoneBounds bounds{};
        // The five edits are checked as one list: 95, 114, 133, 152 and 171 go in as
        // "95,114,133,152,171".
        QString reason = HeartRules::CheckZoneBounds(texts.join(QLatin1Char(',')), bounds);
        if (reason.isEmpty())
            reason = HeartRules::CheckBoundsBelow(bounds, hrMax);
        if (!reason.isEmpty())
            return QStringLiteral("Zonengrenzen: ") + reason + QLatin1Char('.');
        heart.ZoneBounds.Set(bounds, TSettingSource::File);
    }
    return {};
}

TUserSettings TDlgSettings::Result() const
{
    TUserSettings settings;
    qint32 hrMax = 0;
    Entries(settings, hrMax);
    return settings;
}

QString TDlgSettings::Reason() const
{
    TUserSettings settings;
    qint32 hrMax = 0;
    return Entries(settings, hrMax);
}

QString TDlgSettings::PreviewText() const { return ui->Preview->text(); }

void TDlgSettings::Update()
{
    ui->HrMaxEdit->setEnabled(!ui->FormulaBox->isChecked());
    for (int zone = 1; zone <= 5; ++zone)
        BoundEdit(zone)->setEnabled(ui->OwnBoundsBox->isChecked());
    TUserSettings settings;
    qint32 hrMax = 0;
    const QString reason = Entries(settings, hrMax);
    ui->Reason->setText(reason);
    ui->Buttons->button(QDialogButtonBox::Ok)->setEnabled(reason.isEmpty());
    // While an entry is bad, the preview keeps the last ranges that were good.
    if (!reason.isEmpty())
        return;
    // The ranges as the zones in force will have them.
    TfbData zones;
    zones.SetOwnZones(hrMax, settings.Heart.ZoneBounds.Value);
    QStringList lines;
    for (int zone = 0; zone <= 5; ++zone) {
        const TbMinMax range = zones.GetPulsZoneRange(zone);
        lines << QStringLiteral("Zone %1 %2: %3 .. %4").arg(zone).arg(TfbData::GetPulsZonenInfo(zone)).arg(range.min).arg(range.max);
        // Without bounds of their own the edits show the fractions.
        if (zone > 0 && !ui->OwnBoundsBox->isChecked()) {
            // Without the blocker, setText would emit textChanged and start another Update()
            // inside this loop.
            const QSignalBlocker quiet(BoundEdit(zone));
            BoundEdit(zone)->setText(QString::number(range.min));
        }
    }
    ui->Preview->setText(lines.join(QLatin1Char('\n')));
}

void TDlgSettings::accept()
{
    // Bad entries stay in the dialog with their reason.
    const QString reason = Reason();
    // Checked again here because accept() is public and can be called without the OK button.
    ui->Reason->setText(reason);
    if (reason.isEmpty())
        QDialog::accept();
}
