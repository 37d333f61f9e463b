/*
 * Reads the GPS samples of a time window into a record table and gathers the track's statistics in
 * the same pass. SetDataSet defines the fields, resets the statistics, then takes the rows one by
 * one: the cells go into FData, from there into the running extremes and sums, and last into a new
 * record. FData thus holds the latest sample next to the totals, and speed_avg is a plain sum
 * until the loop has ended.
 */
#include "db/cl_gpstrack.h"

#include "db/cl_lib.h"
#include "db/sqlite_db.h"
#include "db/window_query.h"

#include <QFileInfo>

using namespace cl_Lib;

TGpsTrack::TGpsTrack() : FTableName(QStringLiteral("gpstrack")) {}

void TGpsTrack::DefineFields(TRecordTable &_DS)
{
    // utcDate: the sample's UTC time, for the writers.
    _DS.Define({{QStringLiteral("datum"), TFieldType::DateTime}, {QStringLiteral("longitude"), TFieldType::Float},
                {QStringLiteral("latitude"), TFieldType::Float}, {QStringLiteral("altitude"), TFieldType::Float},
                {QStringLiteral("groundspeed"), TFieldType::Float}, {QStringLiteral("direction"), TFieldType::Float},
                {QStringLiteral("distance"), TFieldType::Float}, {QStringLiteral("utcDate"), TFieldType::DateTime}});
}

// The minima start at NoGpsValue so that a real value undercuts them, and the box so that
// SetDataSet can tell that no position has been taken yet. alt_prev at 0 tells AddClimb that there
// is no reference altitude.
void TGpsTrack::ClearRecord()
{
    TGpsTrackData &d = FData;
    d.Datum = d.lon = d.lat = d.alt = d.speed = d.dist = d.dir = 0;
    d.speed_avg = d.speed_max = d.dist_sum = d.alt_max = d.alt_hmp = d.alt_hmm = d.alt_prev = 0;
    d.speed_min = d.alt_min = d.lat_min = d.lat_max = d.lon_min = d.lon_max = NoGpsValue;
}

void TGpsTrack::SetDataSet(TRecordTable &_DS, qint64 utc_von, qint64 utc_bis)
{
    DefineFields(_DS);
    ClearRecord();

    if (DataBaseName().isEmpty() || !QFileInfo(DataBaseName()).isFile())
        return;

    TSQLiteDatabase db(FDataBase);
    // Only the columns read.
    TWindowRows rows(db, FTableName, TTimeWindow{utc_von, utc_bis},
                     {QStringLiteral("timestamp"), QStringLiteral("longnitude"), QStringLiteral("latitude"),
                      QStringLiteral("altitude"), QStringLiteral("groundspeed"), QStringLiteral("distance"),
                      QStringLiteral("direction")});
    TGpsTrackData &d = FData;
    d.anzahl = 0;
    _DS.ReserveExpected(rows.RowsAtMost());

    TLocalTime localTime;
    const TSQLiteRows &row = rows.Row();
    while (rows.Step()) {
        ++d.anzahl;
        d.timestamp = SQLiteStrToInt64(row, rows.Column(0));
        const TLocalTime::TSample times = localTime.OfTimestamp(d.timestamp);
        d.utcDate = times.Utc;
        d.Datum = times.Local;
        // The six reals straight from the row; any other cell read (and
        // failed) column by column as always.
        const int reals[6] = {rows.Column(1), rows.Column(2), rows.Column(3),
                              rows.Column(4), rows.Column(5), rows.Column(6)};
        double v[6];
        if (!row.FiniteFloatCells(reals, 6, v)) {
            for (int i = 0; i < 6; ++i)
                v[i] = _SQLiteStrToFloat(row, reals[i]);
        }
        d.lon = v[0];
        d.lat = v[1];
        d.alt = v[2];
        d.speed = v[3];
        d.dist = v[4];
        d.dir = v[5];

        if (d.lon != 0 && d.lat != 0) {
            // Still the start value, so this position becomes all four edges; a maximum left at
            // 99999.9 would never be exceeded.
            if (d.lat_min > 9999.0) {
                d.lat_min = d.lat_max = d.lat;
                d.lon_min = d.lon_max = d.lon;
            } else {
                if (d.lon > d.lon_max)
                    d.lon_max = d.lon;
                if (d.lon < d.lon_min)
                    d.lon_min = d.lon;
                if (d.lat > d.lat_max)
                    d.lat_max = d.lat;
                if (d.lat < d.lat_min)
                    d.lat_min = d.lat;
            }
        }
        if (d.speed != 0) {
            d.speed_avg += d.speed;
            if (d.speed < d.speed_min)
                d.speed_min = d.speed;
            if (d.speed > d.speed_max)
                d.speed_max = d.speed;
        }
        d.dist_sum += d.dist;
        // An altitude of 0 is no value: it neither counts in the range nor
        // in ascent and descent, and the altitude before it stays the
        // reference.
        if (d.alt != 0) {
            if (d.alt < d.alt_min)
                d.alt_min = d.alt;
            if (d.alt > d.alt_max)
                d.alt_max = d.alt;
        }
        // alt_prev is updated by reference for the next sample: altitudes 100, 0, 120, 110 give an
        // ascent of 20 and a descent of 10.
        AddClimb(d.alt, d.alt_prev, d.alt_hmp, d.alt_hmm);
        // The values go in the order of DefineFields, where direction comes before distance, the
        // reverse of the columns read above.
        _DS.AppendRecord(d.Datum, d.lon, d.lat, d.alt, d.speed, d.dir, d.dist, d.utcDate);
    }

    // Samples with speed 0 add nothing to the sum but count in the divisor: 10, 0 and 20 give 10.
    // Without samples this would divide 0 by 0.
    if (d.anzahl > 0)
        d.speed_avg = d.speed_avg / d.anzahl;
}
