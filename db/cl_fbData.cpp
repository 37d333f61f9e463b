/*
 * Loads the heart-rate samples of a time window into a record table with their count, mean, lowest
 * and highest rate, and sorts rates into six pulse zones. The zones rest on a maximum heart rate,
 * either set by the user or worked out from the profile at the first zone look-up that needs it.
 * Both parts share one data record and one database session, so the session has to be set before
 * samples or profile are read.
 */
#include "db/cl_fbData.h"

#include "db/cl_config.h"
#include "db/cl_lib.h"
#include "db/sqlite_db.h"
#include "db/window_query.h"

#include <QFileInfo>

using namespace cl_Lib;

TfbData::TfbData() : FTableName(QStringLiteral("fbData")) {}

void TfbData::DefineFields(TRecordTable &_DS)
{
    // utcDate: the sample's UTC time, for the writers.
    _DS.Define({{QStringLiteral("datum"), TFieldType::DateTime},
                {QStringLiteral("puls"), TFieldType::Integer},
                {QStringLiteral("utcDate"), TFieldType::DateTime}});
}

void TfbData::SetDataSet(TRecordTable &_DS, qint64 utc_von, qint64 utc_bis)
{
    DefineFields(_DS);

    // Without a database file the table stays defined but empty, and the figures of an earlier
    // call remain.
    if (!DataBaseName().isEmpty() && QFileInfo(DataBaseName()).isFile()) {
        TSQLiteDatabase db(FDataBase);
        // Only the columns read.
        TWindowRows rows(db, FTableName, TTimeWindow{utc_von, utc_bis},
                         {QStringLiteral("timestamp"), QStringLiteral("correctedHr")});
        FData.puls_avg = 0;
        // Starts above the rates expected, so that the first sample replaces it; a window without
        // samples leaves 999 here.
        FData.puls_min = 999;
        FData.puls_max = 0;
        FData.anzahl = 0;
        _DS.ReserveExpected(rows.RowsAtMost());

        TLocalTime localTime;
        const TSQLiteRows &row = rows.Row();
        // A whole database of samples overflows 32 bits: sum in 64.
        qint64 sum = 0;
        while (rows.Step()) {
            ++FData.anzahl;
            FData.timestamp = SQLiteStrToInt64(row, rows.Column(0));
            const TLocalTime::TSample times = localTime.OfTimestamp(FData.timestamp);
            FData.utcDate = times.Utc;
            FData.datum = times.Local;
            FData.puls = _SQLiteStrToInt(row, rows.Column(1));
            sum += FData.puls;
            FData.puls_avg = qint32(sum);
            if (FData.puls < FData.puls_min)
                FData.puls_min = FData.puls;
            if (FData.puls > FData.puls_max)
                FData.puls_max = FData.puls;
            // The values go by position, in the field order set by DefineFields.
            _DS.AppendRecord(FData.datum, FData.puls, FData.utcDate);
        }
        // Guards the division for an empty window. The mean drops its fraction: 70, 71 and 71 give
        // 212 / 3 = 70.
        if (FData.anzahl > 0)
            FData.puls_avg = qint32(sum / FData.anzahl);
    }
}

void TfbData::SetHrMax()
{
    TConfig config;
    config.SetDataBase(FDataBase);
    // In 64 bits: any age and weight a profile may give fit.
    const qint64 weight = config.GetWeight();
    qint64 hrMax;
    // Gender 1, age 45 and weight 75 give (21400 - 2250 - 825) / 100 = 183; without a weight the
    // next branch gives (2230 - 405) / 10 = 182.
    if (weight > 0) {
        const qint64 base = config.GetGender() == 1 ? 21400 : 21000;
        hrMax = (base - 50 * config.GetAge() - 11 * weight) / 100;
    } else if (config.GetGender() == 1) {
        hrMax = (2230 - 9 * config.GetAge()) / 10;
    } else {
        hrMax = 226 - config.GetAge();
    }
    // A maximum no heart can have is no maximum: the zones of HRmax 0.
    FHrMax = hrMax >= 1 && hrMax <= MaxHeartRate ? qint32(hrMax) : 0;
    FHrMaxRead = true;
}

void TfbData::SetOwnZones(qint32 hrMax, const std::optional<TZoneBounds> &bounds)
{
    FHrMax = hrMax;
    // Marks the maximum as known, so that even a 0 given here does not lead to a profile read.
    FHrMaxRead = true;
    FBounds = bounds;
}

qint32 TfbData::HrMax()
{
    if (!FHrMaxRead)
        SetHrMax();
    return FHrMax;
}

// Uses the maximum as it stands, so callers load it first. Each zone ends where the next begins: a
// maximum of 183 puts zone 1 at 91 to 109 and zone 2 at 109 to 128.
TbMinMax TfbData::ZoneRange(qint32 zone) const
{
    const qint32 h = FHrMax;
    if (FBounds && zone >= 0 && zone < 6) {
        const TZoneBounds &b = *FBounds;
        return {zone == 0 ? 0 : b[size_t(zone - 1)], zone == 5 ? h : b[size_t(zone)]};
    }
    switch (zone) {
    case 0:
        return {0, h * 5 / 10};
    case 1:
        return {h * 5 / 10, h * 6 / 10};
    case 2:
        return {h * 6 / 10, h * 7 / 10};
    case 3:
        return {h * 7 / 10, h * 8 / 10};
    case 4:
        return {h * 8 / 10, h * 9 / 10};
    case 5:
        return {h * 9 / 10, h};
    default:
        return {0, 0};
    }
}

TbMinMax TfbData::GetPulsZoneRange(qint32 zone)
{
    // A maximum of 0 is copied again at every look-up, but the profile is
    // read only once.
    if (FHrMax == 0) {
        if (!FHrMaxRead)
            SetHrMax();
        FData.puls_max = FHrMax;
    }
    return ZoneRange(zone);
}

qint32 TfbData::GetPulsZone(qint32 hr)
{
    if (FHrMax == 0 && !FHrMaxRead)
        SetHrMax();
    // The upper bound is exclusive, so with a maximum of 183 a rate of 109 is in zone 2. A rate
    // that fits no range, such as 183 itself or more, ends in zone 5.
    for (qint32 zone = 0; zone <= 5; ++zone) {
        const TbMinMax mm = GetPulsZoneRange(zone);
        if (mm.min <= hr && hr < mm.max)
            return zone;
    }
    return 5;
}

TColor TfbData::GetPulsZoneColor(qint32 zone)
{
    switch (zone) {
    case 0:
    case 1:
        return clSilver;
    case 2:
        return clAqua;
    case 3:
        return clLime;
    case 4:
        return clOrange;
    case 5:
        return clRed;
    default:
        return clBlack;
    }
}

QString TfbData::GetPulsZonenInfo(qint32 zone)
{
    switch (zone) {
    case 0:
        return QStringLiteral("Ruhe");
    case 1:
        return QStringLiteral("Erholung / Gesundheit");
    case 2:
        return QStringLiteral("Fettverbrennung");
    case 3:
        return QStringLiteral("Fitness / Aerob");
    case 4:
        return QStringLiteral("Anaerob");
    case 5:
        return QStringLiteral("Maximum");
    default:
        return QString();
    }
}
