#pragma once

// The script object of the map layer: bound to one browser, it loads a page
// with the Google Maps JavaScript API into it and, once the API is there,
// forwards the calls made through Google() to the page as JavaScript.

#include "windows/gmaps/gm_maps.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWebEngineView>
#include <functional>
#include <memory>

class QWebChannel;

namespace gmaps {

class TScriptBridge;

class TScript : public QObject
{
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TScript(QWebEngineView *browser);
    ~TScript() override;

    // Loads the map page and the API into the browser and returns at once.
    // When the API has loaded, callback runs on the GUI thread (from the event
    // loop) with this object as Sender. language and region "default" and
    // version 0 request nothing; libraries names additional API libraries.
    // The sensor flag is accepted for the call's sake; the API no longer
    // takes it. When the API cannot be loaded the page shows a message and
    // the callback never runs.
    void LoadAPIAsync(TNotifyEvent callback, const QString &language, const QString &region, int version,
                      bool sensor, const QStringList &libraries);

    TGoogle *Google() { return &FGoogle; }
    QWebEngineView *Browser() const { return FBrowser.data(); }
    bool Failed() const { return FState == TState::Failed; }

    // For the wrappers: a new registry id, and a statement for the page. The
    // statements go to the page in order, gathered and sent from the event
    // loop (or when many have piled up).
    qint64 NewId() { return FNextId++; }
    void Exec(const QString &statement);
    void Flush();

    // Tests point the layer at a stand-in of the API; an empty URL restores
    // Google's.
    static void SetApiUrlForTests(const QUrl &url);

signals:
    void APILoaded();
    void APILoadFailed();

private:
    enum class TState { Idle, Loading, Ready, Failed };

    void PageReady();
    void ApiLoaded();
    void ApiFailed();
    QString ApiUrl(const QString &language, const QString &region, int version,
                   const QStringList &libraries) const;

    QPointer<QWebEngineView> FBrowser;
    QWebChannel *FChannel;
    TScriptBridge *FBridge;
    TGoogle FGoogle;
    TNotifyEvent FCallback;
    QString FApiUrl;
    QString FPending;
    qint64 FNextId = 1;
    TState FState = TState::Idle;
};

// The script object bound to browser; with no browser the one created last,
// for any browser. nullptr when there is none.
TScript *Script(QWebEngineView *browser = nullptr);

} // namespace gmaps
