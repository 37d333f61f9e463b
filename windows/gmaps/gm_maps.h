#pragma once

// The namespace google.maps: creates positions, the map and lines in the page.

#include "windows/gmaps/gm_latlng.h"
#include "windows/gmaps/gm_map.h"
#include "windows/gmaps/gm_mapoptions.h"
#include "windows/gmaps/gm_maptypeid.h"
#include "windows/gmaps/gm_polyline.h"
#include "windows/gmaps/gm_polylineoptions.h"

namespace gmaps {

class TMaps
{
public:
    explicit TMaps(TScript *script) : FScript(script), FMapTypeID(script) {}

    // new google.maps.LatLng(lat, lng, noWrap)
    TLatLng LatLng(double lat, double lng, bool noWrap);
    TMapTypeID *MapTypeID() { return &FMapTypeID; }
    // new google.maps.Map(<the page's map element>, options)
    TMap Map(const TMapOptions &options);
    // new google.maps.Polyline(options)
    TPolyline Polyline(const TPolylineOptions &options);

private:
    TScript *FScript;
    TMapTypeID FMapTypeID;
};

} // namespace gmaps
