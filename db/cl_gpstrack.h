#pragma once

// GPS samples of one event from the table "gpstrack" and the statistics of
// the track; the GPX and map-page writers work on the filled record table.

#include "db/datetime.h"
#include "db/record_table.h"
#include "db/sqlite_db.h"

#include <QString>
#include <QtGlobal>
#include <cmath>

// Start value of the minima and the bounding box; stands for "no value".
constexpr double NoGpsValue = 99999.9;

struct TGpsTrackData
{
    qint32 anzahl = 0;
    qint64 timestamp = 0;
    TDateTime Datum = 0;
    TDateTime utcDate = 0;
    double lon = 0;
    double lat = 0;
    double alt = 0;
    double speed = 0;
    double dist = 0;
    double dir = 0;
    double speed_avg = 0;
    double speed_min = 0;
    double speed_max = 0;
    double dist_sum = 0;
    double alt_min = 0;
    double alt_max = 0;
    double alt_hmp = 0;
    double alt_hmm = 0;
    double alt_prev = 0;
    double lat_min = 0;
    double lat_max = 0;
    double lon_min = 0;
    double lon_max = 0;
};

// Whether the track's bounding box spans more than 0.01 degree in latitude
// or longitude: a track that went somewhere, not one recorded on the spot.
// It decides whether a TCX export carries positions by default.
inline bool LeavesTheSpot(const TGpsTrackData &data)
{
    return std::fabs(data.lat_max - data.lat_min) > 0.01 || std::fabs(data.lon_max - data.lon_min) > 0.01;
}

// Longitude and latitude both 0: the receiver had no fix, and the sample
// is no position. Nor is one that lies on no globe: a latitude beyond
// ±90 degrees or a longitude outside -180 up to (not including) +180, as
// the files write them with six decimals (the schemas of TCX and GPX take
// no other).
inline bool HasFix(double latitude, double longitude)
{
    return (latitude != 0.0 || longitude != 0.0) && latitude > -90.0000005 && latitude < 90.0000005 &&
           longitude > -180.0000005 && longitude < 179.9999995;
}

// An altitude the files write: within ±100 km (what lies beyond is no
// altitude of a place on the ground, and XML Schema's decimal can't hold
// every double).
inline bool HasAltitude(double altitude) { return altitude >= -100000.0 && altitude <= 100000.0; }

// The window's check-box rule, also hartlyn-export's default: a TCX export
// carries positions when the track has samples and leaves the spot.
inline bool TcxWithGpsByDefault(const TGpsTrackData &data) { return data.anzahl > 0 && LeavesTheSpot(data); }

// Ascent and descent along a track, sample by sample: the rise or the drop
// from the altitude before. An altitude of 0 is no value: it counts for
// neither, and the altitude before it stays the reference.
inline void AddClimb(double alt, double &prev, double &ascent, double &descent)
{
    if (alt == 0)
        return;
    if (prev != 0) {
        if (prev > alt)
            descent += prev - alt;
        if (prev < alt)
            ascent += alt - prev;
    }
    prev = alt;
}

class TGpsTrack
{
public:
    TGpsTrack();
    virtual ~TGpsTrack() = default;

    const TGpsTrackData &Data() const { return FData; }
    const QString &TableName() const { return FTableName; }
    const QString &DataBaseName() const { return FDataBase.FileName(); }
    void SetDataBase(const TDbSession &Value) { FDataBase = Value; }

    // Rebuilds _DS (fields "datum", "longitude", "latitude", "altitude",
    // "groundspeed", "direction", "distance", and "utcDate" for the writers)
    // with the samples of the window and recomputes Data.
    void SetDataSet(TRecordTable &_DS, qint64 utc_von, qint64 utc_bis);

    static void DefineFields(TRecordTable &_DS);

private:
    void ClearRecord();

    QString FTableName;
    TDbSession FDataBase;
    TGpsTrackData FData;
};
