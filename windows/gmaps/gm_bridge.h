#pragma once

// The object the map page reaches over the web channel: it reports that the
// page is ready for the API and whether the API loaded.

#include <QObject>

namespace gmaps {

class TScriptBridge : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void pageReady() { emit PageReady(); }
    void apiLoaded() { emit ApiLoaded(); }
    void apiFailed() { emit ApiFailed(); }

signals:
    void PageReady();
    void ApiLoaded();
    void ApiFailed();
};

} // namespace gmaps
