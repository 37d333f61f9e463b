/*
 * Writes just the options that were set, so the API's own defaults hold for the others.
 */
#include "windows/gmaps/gm_mapoptions.h"

#include <QStringList>

namespace gmaps {

QString TMapOptions::ToJs() const
{
    QStringList items;
    if (FZoom)
        items << QLatin1String("zoom:") + js::Number(*FZoom);
    // Id 0 marks a handle that wasn't set.
    if (FCenter.Id() != 0)
        items << QLatin1String("center:") + FCenter.Ref();
    if (FMapTypeID.Id() != 0)
        items << QLatin1String("mapTypeId:") + FMapTypeID.Ref();
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace gmaps
