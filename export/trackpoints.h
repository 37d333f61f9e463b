#pragma once

// The trackpoints of the TCX and FIT files: one per heart-rate sample, at the
// sample's own time, with the GPS sample merged into it. Both writers walk
// the same merge, so their files carry the same positions at the same times.

#include "db/cl_gpstrack.h"
#include "db/datetime.h"
#include "db/record_table.h"

#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <vector>

// A column of reals or date-times read by row without going through the
// table each time; a column of another type is read through the table.
class TRealCells
{
public:
    TRealCells(const TRecordTable &t, const QString &field) : FTable(t), FColumn(t.FieldByName(field).Index())
    {
        const std::vector<double> &cells = t.FloatColumn(FColumn);
        if (cells.size() == size_t(t.RecordCount()))
            FCells = cells.data();
    }
    double operator[](int row) const { return FCells ? FCells[row] : FTable.FloatAt(FColumn, row); }

private:
    const TRecordTable &FTable;
    int FColumn;
    const double *FCells = nullptr;
};

// The heart-rate table's columns the writers read.
class THeartRateColumns
{
public:
    explicit THeartRateColumns(const TRecordTable &t)
        : FTable(t), FUtcDate(t, QStringLiteral("utcDate")), FDatum(t, QStringLiteral("datum")),
          FPuls(t.FieldByName(QStringLiteral("puls")).Index())
    {
    }
    int Count() const { return FTable.RecordCount(); }
    TDateTime Utc(int row) const { return FUtcDate[row]; }
    // The local time the reader gave the sample.
    TDateTime Local(int row) const { return FDatum[row]; }
    qint32 Puls(int row) const { return FTable.IntegerAt(FPuls, row); }

private:
    const TRecordTable &FTable;
    TRealCells FUtcDate, FDatum;
    int FPuls;
};

// The lap's figures taken from the heart-rate samples.
struct TLapFigures
{
    // The first and the last sample's UTC time (0 without samples).
    TDateTime First = 0, Last = 0;
    // From the first to the last sample, in whole milliseconds, so that a
    // difference of day fractions can't come out as 4.999999 seconds.
    qint64 DurationMs = 0;
    // The average (truncated) and the highest heart rate, 0 without samples.
    qint32 PulsAvg = 0, PulsMax = 0;
};

inline TLapFigures LapFigures(const THeartRateColumns &hr)
{
    TLapFigures lap;
    const int count = hr.Count();
    if (count == 0)
        return lap;
    // Times are taken from the UTC field: the local "datum" may carry
    // different offsets before and after a change to or from summer time.
    lap.First = hr.Utc(0);
    lap.Last = hr.Utc(count - 1);
    lap.DurationMs = dt::ToUnixMSecs(lap.Last) - dt::ToUnixMSecs(lap.First);
    qint64 sum = 0;
    for (int row = 0; row < count; ++row) {
        const qint32 p = hr.Puls(row);
        sum += p;
        lap.PulsMax = std::max(lap.PulsMax, p);
    }
    lap.PulsAvg = qint32(sum / count);
    return lap;
}

// The GPS rows merged into the trackpoints. A heart-rate sample gets the last
// GPS sample whose time is at or before its own; a sample before the first
// or after the last GPS sample gets none. The heart-rate times are taken in
// ascending order, so the merge walks the GPS rows once.
class TGpsMergeCursor
{
public:
    explicit TGpsMergeCursor(const TRecordTable &t)
        : FUtcDate(t, QStringLiteral("utcDate")), FLatitude(t, QStringLiteral("latitude")),
          FLongitude(t, QStringLiteral("longitude")), FAltitude(t, QStringLiteral("altitude")),
          FGroundspeed(t, QStringLiteral("groundspeed")), FDistance(t, QStringLiteral("distance")),
          FCount(t.RecordCount())
    {
    }

    // The row merged at the heart-rate time dthr (UTC), or -1. The UTC
    // times order the rows as their local times do.
    int Merge(TDateTime dthr)
    {
        if (FCount == 0)
            return -1;
        while (FRow + 1 < FCount && FUtcDate[FRow + 1] <= dthr) {
            ++FRow;
            // DistanceMeters of a trackpoint is the distance covered since
            // the start, while the column holds the distance since the
            // sample before: the running sum over every GPS row up to and
            // including the one merged. Rows without a fix count too (their
            // distance, usually 0, was still covered).
            FDistanceSoFar += FDistance[FRow];
        }
        if (FRow < 0 || dthr > FUtcDate[FCount - 1])
            return -1;
        return FRow;
    }

    bool HasFix(int row) const { return ::HasFix(FLatitude[row], FLongitude[row]); }
    double Latitude(int row) const { return FLatitude[row]; }
    double Longitude(int row) const { return FLongitude[row]; }
    double Altitude(int row) const { return FAltitude[row]; }
    double Groundspeed(int row) const { return FGroundspeed[row]; }
    // The distance up to and including the row last returned by Merge.
    double DistanceSoFar() const { return FDistanceSoFar; }

private:
    TRealCells FUtcDate, FLatitude, FLongitude, FAltitude, FGroundspeed, FDistance;
    int FCount;
    int FRow = -1;
    double FDistanceSoFar = 0.0;
};

// One trackpoint as both files write it.
struct TTrackpoint
{
    TDateTime Utc = 0;
    qint32 Puls = 0;
    // The merged GPS sample has a fix: position, altitude and speed.
    bool Position = false;
    double Latitude = 0, Longitude = 0, Altitude = 0;
    // Written when above 0; only with a position.
    double Speed = 0;
    // The distance of the last position written, 0 before the first one:
    // the distances of a file never fall back. Not finite once the sum
    // overflowed (or a cell was not finite): no value from there on.
    double Distance = 0;
    // Whether a position has been written yet, at this trackpoint or before.
    bool DistanceKnown = false;
};

// The trackpoints of an event in order, with the GPS samples merged when
// withGps is set and the GPS table is open and has rows.
class TTrackpointWalk
{
public:
    TTrackpointWalk(const TRecordTable &hr, const TRecordTable &gps, bool withGps) : FHr(hr)
    {
        if (withGps && gps.Active() && gps.RecordCount() > 0)
            FGps = std::make_unique<TGpsMergeCursor>(gps);
    }

    const THeartRateColumns &HeartRate() const { return FHr; }
    int Count() const { return FHr.Count(); }
    bool Merging() const { return FGps != nullptr; }

    // The trackpoint of the heart-rate row; rows are taken in order.
    const TTrackpoint &At(int row)
    {
        FPoint.Utc = FHr.Utc(row);
        FPoint.Puls = FHr.Puls(row);
        const int merged = FGps ? FGps->Merge(FPoint.Utc) : -1;
        FPoint.Position = merged >= 0 && FGps->HasFix(merged);
        if (FPoint.Position) {
            FPoint.Latitude = FGps->Latitude(merged);
            FPoint.Longitude = FGps->Longitude(merged);
            FPoint.Altitude = FGps->Altitude(merged);
            FPoint.Speed = FGps->Groundspeed(merged);
            FPoint.Distance = FGps->DistanceSoFar();
            FPoint.DistanceKnown = true;
        }
        return FPoint;
    }

private:
    THeartRateColumns FHr;
    std::unique_ptr<TGpsMergeCursor> FGps;
    TTrackpoint FPoint;
};
