#pragma once

// The dialog "Einstellungen": the user's maximum heart rate (or the
// profile's formula, "wie berechnet"), resting heart rate and the lower
// bounds of zones 1 to 5, with a preview of the six ranges. Entries are
// checked by the rules of the settings file; OK refuses bad ones and says
// why.

#include "export/user_settings.h"

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QLineEdit;

namespace Ui {
class TDlgSettings;
}

class TDlgSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgSettings(QWidget *owner = nullptr);
    ~TDlgSettings() override;

    // The values to start from, and the maximum of the profile's formula.
    void SetUp(const TUserSettings &settings, qint32 formulaHrMax);
    // The entries as settings of the file (meaningful when Reason() is
    // empty); the file name and other groups as given to SetUp.
    TUserSettings Result() const;
    // Why the entries can't be taken; empty when they can.
    QString Reason() const;
    // The six ranges as the preview shows them, zone 0 first.
    QString PreviewText() const;

    QLineEdit *HrMaxEdit() const;
    QLineEdit *HrRestEdit() const;
    QLineEdit *BoundEdit(int zone) const; // zone 1 to 5

    void accept() override;

private:
    void Update();
    // Reads the entries; the reason when they can't be taken.
    QString Entries(TUserSettings &settings, qint32 &hrMax) const;

    std::unique_ptr<Ui::TDlgSettings> ui;
    TUserSettings FStart;
    qint32 FFormula = 0;
};
