/*
 * Appends through script; without an id or a live TScript the call does nothing.
 */
#include "windows/gmaps/gm_mvcarray.h"

#include "windows/gmaps/gm_script.h"

namespace gmaps {

void TLatLngMVCArray::Push(const TLatLng &latLng)
{
    if (!Assigned())
        return;
    FScript->Exec(Ref() + QLatin1String(".push(") + latLng.Ref() + QLatin1String(");"));
}

} // namespace gmaps
