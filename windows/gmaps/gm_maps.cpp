#include "windows/gmaps/gm_maps.h"

#include "windows/gmaps/gm_script.h"

namespace gmaps {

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
    FScript->Exec(js::Ref(id) + QLatin1String("=new google.maps.Polyline(") + options.ToJs()
                  + QLatin1String(");"));
    return TPolyline(FScript, id);
}

} // namespace gmaps
