#pragma once

// Heart-rate samples of one event from the table "fbData", their figures,
// and the user's pulse zones derived from the profile.

#include "db/datetime.h"
#include "db/record_table.h"
#include "db/sqlite_db.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

struct FbDataRec
{
    qint64 timestamp = 0;
    TDateTime datum = 0;
    TDateTime utcDate = 0;
    qint32 puls = 0;
    qint32 anzahl = 0;
    qint32 puls_avg = 0;
    qint32 puls_min = 0;
    qint32 puls_max = 0;
    qint32 Distance = 0;
};

// The highest maximum heart rate the zones take from a profile; a profile
// that gives one outside 1 .. MaxHeartRate has no maximum (HRmax 0).
constexpr qint32 MaxHeartRate = 255;

// The lower bounds of zones 1 to 5 in bpm, set by the user.
using TZoneBounds = std::array<qint32, 5>;

struct TbMinMax
{
    qint32 min = 0;
    qint32 max = 0;
};

// Colours as $00BBGGRR.
using TColor = quint32;
constexpr TColor clBlack = 0x000000;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clOrange = 0x00A5FF;

class TfbData
{
public:
    TfbData();
    virtual ~TfbData() = default;

    const FbDataRec &Data() const { return FData; }
    const QString &TableName() const { return FTableName; }
    const QString &DataBaseName() const { return FDataBase.FileName(); }
    void SetDataBase(const TDbSession &Value) { FDataBase = Value; }

    // Rebuilds _DS ("datum", "puls", and "utcDate" for the writers) with the
    // samples of the window utc_von .. utc_bis (whole seconds since 1970; a
    // bound not above 0 is open).
    void SetDataSet(TRecordTable &_DS, qint64 utc_von, qint64 utc_bis);

    qint32 GetPulsZone(qint32 hr);
    static TColor GetPulsZoneColor(qint32 zone);
    TbMinMax GetPulsZoneRange(qint32 zone);
    static QString GetPulsZonenInfo(qint32 zone);

    // The user's zones in place of the profile's, which is then not read:
    // the maximum, and the lower bounds of zones 1 to 5 (none: the
    // fractions of that maximum).
    void SetOwnZones(qint32 hrMax, const std::optional<TZoneBounds> &bounds);
    // The maximum the zones take: the user's, or the profile's (read once).
    qint32 HrMax();

    // Field definitions of the heart-rate record table.
    static void DefineFields(TRecordTable &_DS);

private:
    void SetHrMax();
    TbMinMax ZoneRange(qint32 zone) const;

    QString FTableName;
    TDbSession FDataBase;
    FbDataRec FData;
    qint32 FHrMax = 0;
    // Whether the profile has been read: once per object, also when the
    // maximum it gives is 0.
    bool FHrMaxRead = false;
    std::optional<TZoneBounds> FBounds;
};
