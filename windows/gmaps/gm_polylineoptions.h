#pragma once

// The options of a new line (google.maps.PolylineOptions). The path is an
// MVCArray in the page, created with the options, so that every Push goes
// straight to it.

#include "db/cl_fbData.h"
#include "windows/gmaps/gm_mvcarray.h"

#include <optional>

namespace gmaps {

class TPolylineOptions
{
public:
    explicit TPolylineOptions(TScript *script);

    void SetStrokeColor(TColor value) { FStrokeColor = value; }
    void SetStrokeOpacity(double value) { FStrokeOpacity = value; }
    void SetStrokeWeight(int value) { FStrokeWeight = value; }
    void SetGeodesic(bool value) { FGeodesic = value; }
    TLatLngMVCArray &Path() { return FPath; }

    // The options as a JavaScript object literal, only those set and the path.
    QString ToJs() const;

private:
    std::optional<TColor> FStrokeColor;
    std::optional<double> FStrokeOpacity;
    std::optional<int> FStrokeWeight;
    std::optional<bool> FGeodesic;
    TLatLngMVCArray FPath;
};

} // namespace gmaps
