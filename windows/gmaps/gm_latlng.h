#pragma once

// A google.maps.LatLng in the page, with its values kept on our side too.

#include "windows/gmaps/gm_object.h"

namespace gmaps {

class TLatLng : public TJsObject
{
public:
    TLatLng() = default;
    TLatLng(TScript *script, qint64 id, double lat, double lng) : TJsObject(script, id), FLat(lat), FLng(lng) {}

    double Lat() const { return FLat; }
    double Lng() const { return FLng; }

private:
    double FLat = 0;
    double FLng = 0;
};

} // namespace gmaps
