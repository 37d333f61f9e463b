#pragma once

// The map window "Google Karte": the track of the selected event as a red
// line on a Google terrain map.

#include <QDialog>
#include <QStringList>

class TMapForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMapForm(QWidget *owner);
    ~TMapForm() override;

    // The track, one line "lon # lat" per sample; borrowed from the caller.
    const QStringList *LatLonList = nullptr;
    double latm = 0;
    double lonm = 0;
};
