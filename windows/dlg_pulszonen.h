#pragma once

// The window "Meine Pulsraten": the user's pulse zones 1 to 5 as coloured
// bands, the highest on top, each with its name and range, and the maximum
// heart rate in the title; under them the training load of the times in
// zone shown.

#include "db/sqlite_db.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class TRecordTable;
class TSpanRows;
class TfbData;

namespace Ui {
class TDlgPulszonen;
}

class TDlgPulszonen : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgPulszonen(QWidget *owner = nullptr);
    ~TDlgPulszonen() override;

    // The activity database; set by the opener before showing. The zones
    // of its profile as the window read them, when it did: then the
    // profile isn't read again.
    TDbSession FDataBase;
    const TfbData *FProfile = nullptr;
    // Whether the maximum is the user's own: the title says so.
    bool FOwnMaximum = false;
    // The selected event's heart-rate samples, for the time in each zone;
    // none: the bands show no times.
    const TRecordTable *FSamples = nullptr;
    // A part of the event: the rows of FSamples counted, and the caption's
    // words for it ("Ausschnitt 07:12:05 – 07:45:30"). None: all of them.
    const TSpanRows *FRows = nullptr;
    QString FSpan;

    QLabel *Image = nullptr;
    // "Belastung: 123,4" under the bands: the load of the times shown;
    // empty without them.
    QLabel *Load = nullptr;

    // The picture as last drawn, and the band labels from zone 1 up.
    const QImage &Picture() const { return FPicture; }
    const QStringList &Labels() const { return FLabels; }
    // The times in zone shown at the right of the bands from zone 1 up;
    // empty when there are none.
    const QStringList &Times() const { return FTimes; }

    void FormActivate();
    void ShowImage();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TDlgPulszonen> ui;
    QImage FPicture;
    QStringList FLabels;
    QStringList FTimes;
};

// The window while it is shown.
extern TDlgPulszonen *DlgPulszonen;
