#pragma once

// The map type ids of google.maps.MapTypeId.

#include "windows/gmaps/gm_object.h"

namespace gmaps {

class TMapTypeID
{
public:
    explicit TMapTypeID(TScript *script) : FScript(script) {}

    // google.maps.MapTypeId.TERRAIN, read from the loaded API.
    TJsObject Terrain() const;

private:
    TJsObject Id(const char *name) const;

    TScript *FScript;
};

} // namespace gmaps
