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

    TColor StrokeColor() const { return FStrokeColor.value_or(clBlack); }
    void SetStrokeColor(TColor value) { FStrokeColor = value; }
    double StrokeOpacity() const { return FStrokeOpacity.value_or(1.0); }
    void SetStrokeOpacity(double value) { FStrokeOpacity = value; }
    int StrokeWeight() const { return FStrokeWeight.value_or(0); }
    void SetStrokeWeight(int value) { FStrokeWeight = value; }
    bool Geodesic() const { return FGeodesic.value_or(false); }
    void SetGeodesic(bool value) { FGeodesic = value; }
    TLatLngMVCArray &Path() { return FPath; }
    const TLatLngMVCArray &Path() const { return FPath; }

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
