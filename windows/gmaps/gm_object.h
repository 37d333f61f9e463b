#pragma once

// A handle on an object the map layer created in the page: the object lives
// in the page's registry H.o under its id; the handle only names it.

#include "windows/gmaps/gm_js.h"

#include <QPointer>

namespace gmaps {

class TScript;

class TJsObject
{
public:
    TJsObject() = default;
    TJsObject(TScript *script, qint64 id);

    bool Assigned() const { return FId != 0 && !FScript.isNull(); }
    qint64 Id() const { return FId; }
    // The object as a JavaScript expression ("null" for an empty handle).
    QString Ref() const { return FId != 0 ? js::Ref(FId) : QStringLiteral("null"); }

protected:
    QPointer<TScript> FScript;
    qint64 FId = 0;
};

} // namespace gmaps
