#pragma once

// A google.maps.Map in the page.

#include "windows/gmaps/gm_object.h"

namespace gmaps {

class TMap : public TJsObject
{
public:
    TMap() = default;
    TMap(TScript *script, qint64 id) : TJsObject(script, id) {}
};

} // namespace gmaps
