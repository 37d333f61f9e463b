/*
 * Each request makes a fresh registry entry that holds the API's constant; the name goes in
 * unquoted, as a property.
 */
#include "windows/gmaps/gm_maptypeid.h"

#include "windows/gmaps/gm_script.h"

namespace gmaps {

TJsObject TMapTypeID::Terrain() const { return Id("TERRAIN"); }

TJsObject TMapTypeID::Id(const char *name) const
{
    const qint64 id = FScript->NewId();
    FScript->Exec(js::Ref(id) + QLatin1String("=google.maps.MapTypeId.") + QLatin1String(name)
                  + QLatin1Char(';'));
    return TJsObject(FScript, id);
}

} // namespace gmaps
