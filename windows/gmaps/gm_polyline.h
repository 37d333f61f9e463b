#pragma once

// A google.maps.Polyline in the page.

#include "windows/gmaps/gm_map.h"

namespace gmaps {

class TPolyline : public TJsObject
{
public:
    TPolyline() = default;
    TPolyline(TScript *script, qint64 id) : TJsObject(script, id) {}

    // Shows the line on the map (setMap).
    void SetMap(const TMap &map);
};

} // namespace gmaps
