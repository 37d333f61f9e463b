#pragma once

// Where the local time offsets come from. The system source asks Qt's zone
// rules for the offsets in force at the instant being converted; tests put
// fixed offsets and statuses in its place.

#include "db/datetime.h"

#include <QTimeZone>
#include <QtGlobal>
#include <memory>
#include <mutex>

constexpr quint32 TIME_ZONE_ID_UNKNOWN = 0;
constexpr quint32 TIME_ZONE_ID_STANDARD = 1;
constexpr quint32 TIME_ZONE_ID_DAYLIGHT = 2;
constexpr quint32 TIME_ZONE_ID_INVALID = 0xFFFFFFFF;

// Offsets in minutes, UTC = local time + bias, as the Windows call has them.
struct TTimeZoneInformation
{
    qint32 Bias = 0;
    qint32 StandardBias = 0;
    qint32 DaylightBias = 0;
};

class TTimeZoneSource
{
public:
    virtual ~TTimeZoneSource() = default;
    // The offsets in force at the UTC instant utcDateTime, and the status
    // (TIME_ZONE_ID_*).
    virtual quint32 GetTimeZoneInformation(TDateTime utcDateTime, TTimeZoneInformation &info) const = 0;
    // The same, and the UTC milliseconds [validFrom, validTo) around the
    // instant over which the answer holds. By default the instant alone.
    virtual quint32 GetTimeZonePeriod(TDateTime utcDateTime, TTimeZoneInformation &info, qint64 &validFrom,
                                      qint64 &validTo) const;
};

// The zone the system names (TZ, else /etc/localtime); a TZ naming a file of
// the zoneinfo tree gives that file's zone. Invalid when it can't be read.
QTimeZone SystemTimeZone();

class TSystemTimeZoneSource : public TTimeZoneSource
{
public:
    explicit TSystemTimeZoneSource(const QTimeZone &zone = SystemTimeZone());
    quint32 GetTimeZoneInformation(TDateTime utcDateTime, TTimeZoneInformation &info) const override;
    quint32 GetTimeZonePeriod(TDateTime utcDateTime, TTimeZoneInformation &info, qint64 &validFrom,
                              qint64 &validTo) const override;

private:
    QTimeZone FZone;
    bool FHasDaylight;
    // Samples come in runs within one offset period: remember the last period.
    mutable std::mutex FLock;
    mutable qint64 FFrom = 1;
    mutable qint64 FTo = 0;
    mutable quint32 FStatus = TIME_ZONE_ID_UNKNOWN;
    mutable TTimeZoneInformation FInfo;
};

class TFixedTimeZoneSource : public TTimeZoneSource
{
public:
    TFixedTimeZoneSource(quint32 status, qint32 bias, qint32 daylightBias = 0);
    quint32 GetTimeZoneInformation(TDateTime utcDateTime, TTimeZoneInformation &info) const override;
    quint32 GetTimeZonePeriod(TDateTime utcDateTime, TTimeZoneInformation &info, qint64 &validFrom,
                              qint64 &validTo) const override;

private:
    quint32 FStatus;
    TTimeZoneInformation FInfo;
};

// The source every conversion asks; nullptr puts the system's back.
void SetTimeZoneSource(std::shared_ptr<const TTimeZoneSource> source);
std::shared_ptr<const TTimeZoneSource> CurrentTimeZoneSource();
