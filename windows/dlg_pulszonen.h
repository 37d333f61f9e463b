#pragma once

// The window "Meine Pulsraten": the user's pulse zones 1 to 5 as coloured
// bands, the highest on top, each with its name and range, and the maximum
// heart rate in the title.

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;

namespace Ui {
class TDlgPulszonen;
}

class TDlgPulszonen : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgPulszonen(QWidget *owner = nullptr);
    ~TDlgPulszonen() override;

    // Path of the activity database; set by the opener before showing.
    QString FDBName;

    QLabel *Image = nullptr;

    // The picture as last drawn, and the band labels from zone 1 up.
    const QImage &Picture() const { return FPicture; }
    const QStringList &Labels() const { return FLabels; }

    void FormActivate();
    void ShowImage();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TDlgPulszonen> ui;
    QImage FPicture;
    QStringList FLabels;
};

// The window while it is shown.
extern TDlgPulszonen *DlgPulszonen;
