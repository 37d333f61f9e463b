#pragma once

// A google.maps.MVCArray of positions in the page.

#include "windows/gmaps/gm_latlng.h"

namespace gmaps {

class TLatLngMVCArray : public TJsObject
{
public:
    TLatLngMVCArray() = default;
    TLatLngMVCArray(TScript *script, qint64 id) : TJsObject(script, id) {}

    // Appends the position at the end of the array.
    void Push(const TLatLng &latLng);
};

} // namespace gmaps
