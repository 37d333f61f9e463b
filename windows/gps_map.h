#pragma once

// The map window "Google Karte": the track of the selected event as a red
// line on a Google terrain map.

#include <QDialog>
#include <QStringList>
#include <memory>

class QWebEngineView;

namespace Ui {
class MapForm;
}

// A position in decimal degrees.
struct TGPSKoord
{
    double lat = 0;
    double lon = 0;
};

class TMapForm : public QDialog
{
    Q_OBJECT
public:
    // Raises EHartlynError, before anything of the web engine starts, when
    // the window can't open (RefuseRootWithSandbox).
    explicit TMapForm(QWidget *owner);
    // Raises EHartlynError with a German message when the program runs as
    // root and the web engine would start Chromium with its sandbox, which
    // Chromium refuses by ending the program.
    static void RefuseRootWithSandbox();
    ~TMapForm() override;

    // The track, one line "lon # lat" per sample; borrowed from the caller.
    const QStringList *LatLonList = nullptr;
    double latm = 0;
    double lonm = 0;

    QWebEngineView *WebBrowser1 = nullptr;

    // Starts loading the API into WebBrowser1 unless a script object exists.
    void FormShow(QObject *Sender);
    // Frees the script object FormShow created.
    void FormDestroy(QObject *Sender);
    // Builds the map and the track line; the map layer calls it once the API
    // has loaded, Sender being its script object.
    void InitMap(QObject *Sender);
    // Line i of LatLonList as a position; the numbers may carry a decimal
    // point or a decimal comma. Raises EHartlynError when a part is no number.
    TGPSKoord GetListValue(int i) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::MapForm> ui;
};
