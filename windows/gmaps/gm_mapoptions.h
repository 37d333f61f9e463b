#pragma once

// The options of a new map (google.maps.MapOptions), gathered on our side and
// handed over when the map is created.

#include "windows/gmaps/gm_latlng.h"

#include <optional>

namespace gmaps {

class TMapOptions
{
public:
    int Zoom() const { return FZoom.value_or(0); }
    void SetZoom(int value) { FZoom = value; }
    const TLatLng &Center() const { return FCenter; }
    void SetCenter(const TLatLng &value) { FCenter = value; }
    const TJsObject &MapTypeID() const { return FMapTypeID; }
    void SetMapTypeID(const TJsObject &value) { FMapTypeID = value; }

    // The options as a JavaScript object literal, only those set.
    QString ToJs() const;

private:
    std::optional<int> FZoom;
    TLatLng FCenter;
    TJsObject FMapTypeID;
};

} // namespace gmaps
