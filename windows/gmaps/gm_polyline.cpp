/*
 * Shows the line through script; an empty map handle gives setMap(null), which removes it.
 */
#include "windows/gmaps/gm_polyline.h"

#include "windows/gmaps/gm_script.h"

namespace gmaps {

void TPolyline::SetMap(const TMap &map)
{
    if (!Assigned())
        return;
    FScript->Exec(Ref() + QLatin1String(".setMap(") + map.Ref() + QLatin1String(");"));
}

} // namespace gmaps
