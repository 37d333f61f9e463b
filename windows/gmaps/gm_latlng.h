#pragma once

// A google.maps.LatLng in the page.

#include "windows/gmaps/gm_object.h"

namespace gmaps {

class TLatLng : public TJsObject
{
public:
    TLatLng() = default;
    TLatLng(TScript *script, qint64 id) : TJsObject(script, id) {}
};

} // namespace gmaps
