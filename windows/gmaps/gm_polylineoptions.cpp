/*
 * Gathers line options and writes them as an object literal. The constructor already creates the
 * path array in the page, so the API must be loaded by then; copies of the options share that
 * array.
 */
#include "windows/gmaps/gm_polylineoptions.h"

#include "windows/gmaps/browser_tools.h"
#include "windows/gmaps/gm_script.h"

#include <QStringList>

namespace gmaps {

namespace {

TLatLngMVCArray NewPath(TScript *script)
{
    const qint64 id = script->NewId();
    script->Exec(js::Ref(id) + QLatin1String("=new google.maps.MVCArray();"));
    return TLatLngMVCArray(script, id);
}

} // namespace

TPolylineOptions::TPolylineOptions(TScript *script) : FPath(NewPath(script)) {}

QString TPolylineOptions::ToJs() const
{
    QStringList items;
    // Quoted by js::String: TColor 255 gives strokeColor:"#FF0000".
    if (FStrokeColor)
        items << QLatin1String("strokeColor:") + js::String(ColorToWebColorStr(*FStrokeColor));
    if (FStrokeOpacity)
        items << QLatin1String("strokeOpacity:") + js::Number(*FStrokeOpacity);
    if (FStrokeWeight)
        items << QLatin1String("strokeWeight:") + js::Number(*FStrokeWeight);
    if (FGeodesic)
        items << QLatin1String("geodesic:") + js::Bool(*FGeodesic);
    // Written even when nothing else is set, as the constructor made the array.
    items << QLatin1String("path:") + FPath.Ref();
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace gmaps
