#pragma once

// The options of a new map (google.maps.MapOptions), gathered on our side and
// handed over when the map is created.

#include "windows/gmaps/gm_latlng.h"

#include <optional>

namespace gmaps {

class TMapOptions
{
public:
    void SetZoom(int value) { FZoom = value; }
    void SetCenter(const TLatLng &value) { FCenter = value; }
    void SetMapTypeID(const TJsObject &value) { FMapTypeID = value; }

    // The options as a JavaScript object literal, only those set.
    QString ToJs() const;

private:
    std::optional<int> FZoom;
    TLatLng FCenter;
    TJsObject FMapTypeID;
};

} // namespace gmaps
