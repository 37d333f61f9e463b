#include "db/timezone.h"

#include <QDateTime>

namespace {

std::mutex gSourceLock;
std::shared_ptr<const TTimeZoneSource> gSource;

std::shared_ptr<const TTimeZoneSource> SystemSource()
{
    static const auto source = std::make_shared<const TSystemTimeZoneSource>();
    return source;
}

} // namespace

TSystemTimeZoneSource::TSystemTimeZoneSource(const QTimeZone &zone)
    : FZone(zone), FHasDaylight(zone.isValid() && zone.hasDaylightTime())
{
}

quint32 TSystemTimeZoneSource::GetTimeZoneInformation(TDateTime utcDateTime, TTimeZoneInformation &info) const
{
    if (!FZone.isValid())
        return TIME_ZONE_ID_INVALID;
    const qint64 ms = dt::ToUnixMSecs(utcDateTime);

    std::lock_guard<std::mutex> guard(FLock);
    if (ms < FFrom || ms >= FTo) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        const QTimeZone::OffsetData data = FZone.offsetData(at);
        if (!data.atUtc.isValid())
            return TIME_ZONE_ID_INVALID;
        FInfo.Bias = -data.standardTimeOffset / 60;
        FInfo.StandardBias = 0;
        FInfo.DaylightBias = -data.daylightTimeOffset / 60;
        FStatus = !FHasDaylight ? TIME_ZONE_ID_UNKNOWN
                                : (data.daylightTimeOffset != 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD);
        // The offsets hold until the next transition.
        FFrom = ms;
        FTo = std::numeric_limits<qint64>::max();
        if (FHasDaylight || FZone.hasTransitions()) {
            const QTimeZone::OffsetData next = FZone.nextTransition(at);
            if (next.atUtc.isValid())
                FTo = next.atUtc.toMSecsSinceEpoch();
            const QTimeZone::OffsetData prev = FZone.previousTransition(at.addMSecs(1));
            if (prev.atUtc.isValid() && prev.atUtc.toMSecsSinceEpoch() <= ms)
                FFrom = prev.atUtc.toMSecsSinceEpoch();
        }
    }
    info = FInfo;
    return FStatus;
}

TFixedTimeZoneSource::TFixedTimeZoneSource(quint32 status, qint32 bias, qint32 daylightBias) : FStatus(status)
{
    FInfo.Bias = bias;
    FInfo.DaylightBias = daylightBias;
}

quint32 TFixedTimeZoneSource::GetTimeZoneInformation(TDateTime, TTimeZoneInformation &info) const
{
    info = FInfo;
    return FStatus;
}

void SetTimeZoneSource(std::shared_ptr<const TTimeZoneSource> source)
{
    std::lock_guard<std::mutex> guard(gSourceLock);
    gSource = std::move(source);
}

std::shared_ptr<const TTimeZoneSource> CurrentTimeZoneSource()
{
    std::lock_guard<std::mutex> guard(gSourceLock);
    return gSource ? gSource : SystemSource();
}
