#pragma once

// The map layer's wrappers of the Google Maps API's objects: each names an
// object it created in the page; the namespaces google and google.maps
// create them.

#include "db/cl_fbData.h"
#include "windows/gmaps/gm_js.h"

#include <QPointer>
#include <optional>

namespace gmaps {

class TScript;

// A handle on an object the map layer created in the page: the object lives
// in the page's registry H.o under its id; the handle only names it.
class TJsObject
{
public:
    TJsObject() = default;
    TJsObject(TScript *script, qint64 id);

    bool Assigned() const { return FId != 0 && !FScript.isNull(); }
    qint64 Id() const { return FId; }
    // The object as a JavaScript expression ("null" for an empty handle).
    QString Ref() const { return FId != 0 ? js::Ref(FId) : QStringLiteral("null"); }

protected:
    QPointer<TScript> FScript;
    qint64 FId = 0;
};

// A google.maps.LatLng in the page.
class TLatLng : public TJsObject
{
public:
    using TJsObject::TJsObject;
};

// A google.maps.Map in the page.
class TMap : public TJsObject
{
public:
    using TJsObject::TJsObject;
};

// A google.maps.MVCArray of positions in the page.
class TLatLngMVCArray : public TJsObject
{
public:
    using TJsObject::TJsObject;
    // Appends the position at the end of the array.
    void Push(const TLatLng &latLng);
};

// A google.maps.Polyline in the page.
class TPolyline : public TJsObject
{
public:
    using TJsObject::TJsObject;
    // Shows the line on the map (setMap).
    void SetMap(const TMap &map);
};

// The options of a new map (google.maps.MapOptions), gathered on our side and
// handed over when the map is created.
class TMapOptions
{
public:
    void SetZoom(int value) { FZoom = value; }
    void SetCenter(const TLatLng &value) { FCenter = value; }
    void SetMapTypeID(const TJsObject &value) { FMapTypeID = value; }

    // The options as a JavaScript object literal, only those set.
    QString ToJs() const;

private:
    std::optional<int> FZoom;
    TLatLng FCenter;
    TJsObject FMapTypeID;
};

// The map type ids of google.maps.MapTypeId.
class TMapTypeID
{
public:
    explicit TMapTypeID(TScript *script) : FScript(script) {}

    // google.maps.MapTypeId.TERRAIN, read from the loaded API.
    TJsObject Terrain() const;

private:
    TJsObject Id(const char *name) const;

    TScript *FScript;
};

// The options of a new line (google.maps.PolylineOptions). The path is an
// MVCArray in the page, created with the options, so that every Push goes
// straight to it.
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

// The namespace google.maps: creates positions, the map and lines in the page.
class TMaps
{
public:
    explicit TMaps(TScript *script) : FScript(script), FMapTypeID(script) {}

    // new google.maps.LatLng(lat, lng, noWrap)
    TLatLng LatLng(double lat, double lng, bool noWrap);
    TMapTypeID *MapTypeID() { return &FMapTypeID; }
    // new google.maps.Map(<the page's map element>, options)
    TMap Map(const TMapOptions &options);
    // new google.maps.Polyline(options)
    TPolyline Polyline(const TPolylineOptions &options);

private:
    TScript *FScript;
    TMapTypeID FMapTypeID;
};

// The namespace google of the loaded API.
class TGoogle
{
public:
    explicit TGoogle(TScript *script) : FMaps(script) {}

    TMaps *Maps() { return &FMaps; }

private:
    TMaps FMaps;
};

} // namespace gmaps
