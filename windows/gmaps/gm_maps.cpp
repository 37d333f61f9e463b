/*
 * Builds JavaScript statements as text and runs them in the page through TScript. The creating
 * calls share one pattern: take a new id, assign the new object to H.o[id], and return a handle
 * with that id, by which later statements name the object. The API must be loaded before they run.
 * No result of Exec is looked at here, so a handle is no proof that the object exists in the page.
 */
#include "windows/gmaps/gm_maps.h"

#include "windows/gmaps/browser_tools.h"
#include "windows/gmaps/gm_script.h"

#include <QStringList>

namespace gmaps {

TJsObject::TJsObject(TScript *script, qint64 id) : FScript(script), FId(id) {}

void TLatLngMVCArray::Push(const TLatLng &latLng)
{
    // An empty handle, or one whose TScript is gone (the QPointer is null then), is skipped
    // without an error.
    if (!Assigned())
        return;
    FScript->Exec(Ref() + QLatin1String(".push(") + latLng.Ref() + QLatin1String(");"));
}

void TPolyline::SetMap(const TMap &map)
{
    if (!Assigned())
        return;
    // An empty map handle yields setMap(null), which takes the line off the map.
    FScript->Exec(Ref() + QLatin1String(".setMap(") + map.Ref() + QLatin1String(");"));
}

QString TMapOptions::ToJs() const
{
    QStringList items;
    if (FZoom)
        items << QLatin1String("zoom:") + js::Number(*FZoom);
    if (FCenter.Id() != 0)
        items << QLatin1String("center:") + FCenter.Ref();
    if (FMapTypeID.Id() != 0)
        items << QLatin1String("mapTypeId:") + FMapTypeID.Ref();
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

TJsObject TMapTypeID::Terrain() const { return Id("TERRAIN"); }

TJsObject TMapTypeID::Id(const char *name) const
{
    const qint64 id = FScript->NewId();
    // The name goes in unquoted, as a property: id 7 gives H.o[7]=google.maps.MapTypeId.TERRAIN;
    FScript->Exec(js::Ref(id) + QLatin1String("=google.maps.MapTypeId.") + QLatin1String(name)
                  + QLatin1Char(';'));
    return TJsObject(FScript, id);
}

namespace {

TLatLngMVCArray NewPath(TScript *script)
{
    const qint64 id = script->NewId();
    script->Exec(js::Ref(id) + QLatin1String("=new google.maps.MVCArray();"));
    return TLatLngMVCArray(script, id);
}

} // namespace

// Runs script at once, so the options can't be built before the API is loaded. Copies share the
// one array in the page.
TPolylineOptions::TPolylineOptions(TScript *script) : FPath(NewPath(script)) {}

QString TPolylineOptions::ToJs() const
{
    QStringList items;
    if (FStrokeColor)
        items << QLatin1String("strokeColor:") + js::String(ColorToWebColorStr(*FStrokeColor));
    if (FStrokeOpacity)
        items << QLatin1String("strokeOpacity:") + js::Number(*FStrokeOpacity);
    if (FStrokeWeight)
        items << QLatin1String("strokeWeight:") + js::Number(*FStrokeWeight);
    if (FGeodesic)
        items << QLatin1String("geodesic:") + js::Bool(*FGeodesic);
    items << QLatin1String("path:") + FPath.Ref();
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

TLatLng TMaps::LatLng(double lat, double lng, bool noWrap)
{
    const qint64 id = FScript->NewId();
    QString s;
    s.reserve(80);
    s += js::Ref(id);
    s += QLatin1String("=new google.maps.LatLng(");
    s += js::Number(lat);
    s += QLatin1Char(',');
    s += js::Number(lng);
    s += QLatin1Char(',');
    s += js::Bool(noWrap);
    s += QLatin1String(");");
    FScript->Exec(s);
    return TLatLng(FScript, id);
}

TMap TMaps::Map(const TMapOptions &options)
{
    const qint64 id = FScript->NewId();
    FScript->Exec(js::Ref(id) + QLatin1String("=new google.maps.Map(H.div(),") + options.ToJs()
                  + QLatin1String(");"));
    return TMap(FScript, id);
}

TPolyline TMaps::Polyline(const TPolylineOptions &options)
{
    const qint64 id = FScript->NewId();
    // The line gets the same array as the options, so a later Push on Path() also extends the line
    // already drawn.
    FScript->Exec(js::Ref(id) + QLatin1String("=new google.maps.Polyline(") + options.ToJs()
                  + QLatin1String(");"));
    return TPolyline(FScript, id);
}

} // namespace gmaps
