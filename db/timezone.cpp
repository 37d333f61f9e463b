/*
 * Finds the system's time zone and answers which offsets hold at a UTC instant.
 * CurrentTimeZoneSource hands out the source set by SetTimeZoneSource, or else one shared system
 * source. That one works out a whole period between two transitions in GetTimeZonePeriod, and its
 * GetTimeZoneInformation keeps the last period, asking again only for an instant outside it.
 */
#include "db/timezone.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <limits>

namespace {

// Guards gSource, where null stands for the system's source.
std::mutex gSourceLock;
std::shared_ptr<const TTimeZoneSource> gSource;

std::shared_ptr<const TTimeZoneSource> SystemSource()
{
    // Built at the first call, once even with several threads, and kept: a later change of TZ
    // doesn't reach it.
    static const auto source = std::make_shared<const TSystemTimeZoneSource>(SystemTimeZone());
    return source;
}

// The zone a file of the zoneinfo tree describes, named as the tree names it
// ("/usr/share/zoneinfo/Europe/Berlin", "/usr/share/zoneinfo/posix/UTC").
QTimeZone ZoneOfFile(const QString &path)
{
    const QString marker = QStringLiteral("/zoneinfo/");
    const int at = path.lastIndexOf(marker);
    if (at < 0)
        return QTimeZone();
    const QString id = path.mid(at + marker.size());
    if (id.isEmpty())
        return QTimeZone();
    // The whole id is tried first, so "posix/UTC" is cut to "UTC" only when Qt doesn't know the
    // longer name.
    QTimeZone zone(id.toUtf8());
    // The tree's "posix" and "right" copies hold the same zones.
    for (const char *prefix : {"posix/", "right/"})
        if (!zone.isValid() && id.startsWith(prefix))
            zone = QTimeZone(id.mid(qsizetype(qstrlen(prefix))).toUtf8());
    return zone;
}

} // namespace

QTimeZone SystemTimeZone()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (zone.isValid())
        return zone;
    // TZ may name a file (":/usr/share/zoneinfo/Europe/Berlin"), which the
    // C library reads and Qt doesn't: take the zone the file stands for.
    QString tz = qEnvironmentVariable("TZ");
    if (tz.startsWith(QLatin1Char(':')))
        tz.remove(0, 1);
    if (QDir::isAbsolutePath(tz) && QFileInfo(tz).isFile()) {
        // The path as written comes first and keeps the name it was given. Links are followed only
        // when that names no zone, so a link outside the tree can still lead to a file in it.
        QTimeZone named = ZoneOfFile(QDir::cleanPath(tz));
        if (!named.isValid())
            named = ZoneOfFile(QFileInfo(tz).canonicalFilePath());
        if (named.isValid())
            return named;
    }
    // Still invalid here; callers have to check.
    return zone;
}

TSystemTimeZoneSource::TSystemTimeZoneSource(const QTimeZone &zone)
    : FZone(zone), FHasDaylight(zone.isValid() && zone.hasDaylightTime())
{
}

quint32 TTimeZoneSource::GetTimeZonePeriod(TDateTime utcDateTime, TTimeZoneInformation &info, qint64 &validFrom,
                                           qint64 &validTo) const
{
    // One millisecond is the shortest period, so a caller that keeps answers by period asks this
    // source again for the next instant.
    validFrom = dt::ToUnixMSecs(utcDateTime);
    validTo = validFrom + 1;
    return GetTimeZoneInformation(utcDateTime, info);
}

quint32 TSystemTimeZoneSource::GetTimeZonePeriod(TDateTime utcDateTime, TTimeZoneInformation &info,
                                                 qint64 &validFrom, qint64 &validTo) const
{
    const qint64 ms = dt::ToUnixMSecs(utcDateTime);
    // An invalid zone holds for the instant alone: each asks again.
    validFrom = ms;
    validTo = ms + 1;
    if (!FZone.isValid())
        return TIME_ZONE_ID_INVALID;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    QTimeZone::OffsetData data = FZone.offsetData(at);
    if (!data.atUtc.isValid()) {
        // Qt's own fixed zones ("UTC", "UTC+01:00") give no offset data,
        // only their one offset.
        if (FZone.hasTransitions() || FHasDaylight)
            return TIME_ZONE_ID_INVALID;
        data.atUtc = at;
        data.standardTimeOffset = FZone.standardTimeOffset(at);
        data.daylightTimeOffset = 0;
    }
    // Qt counts seconds east of UTC, the biases minutes the other way: Berlin in summer has 3600
    // and 3600, giving Bias -60 and DaylightBias -60, together -120.
    info.Bias = -data.standardTimeOffset / 60;
    info.StandardBias = 0;
    info.DaylightBias = -data.daylightTimeOffset / 60;
    // UNKNOWN means a zone without daylight time, not a failure: the biases are filled in all the
    // same.
    const quint32 status = !FHasDaylight ? TIME_ZONE_ID_UNKNOWN
                                         : (data.daylightTimeOffset != 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD);
    // The offsets hold until the next transition.
    validTo = std::numeric_limits<qint64>::max();
    if (FHasDaylight || FZone.hasTransitions()) {
        const QTimeZone::OffsetData next = FZone.nextTransition(at);
        if (next.atUtc.isValid())
            validTo = next.atUtc.toMSecsSinceEpoch();
        // previousTransition looks strictly before its argument. The added millisecond lets a
        // transition exactly at the instant count as the start; without it the period would reach
        // back over the old offsets.
        const QTimeZone::OffsetData prev = FZone.previousTransition(at.addMSecs(1));
        if (prev.atUtc.isValid() && prev.atUtc.toMSecsSinceEpoch() <= ms)
            validFrom = prev.atUtc.toMSecsSinceEpoch();
    }
    return status;
}

quint32 TSystemTimeZoneSource::GetTimeZoneInformation(TDateTime utcDateTime, TTimeZoneInformation &info) const
{
    const qint64 ms = dt::ToUnixMSecs(utcDateTime);
    // Held to the end, since threads sharing the source read and replace the same remembered
    // period.
    std::lock_guard<std::mutex> guard(FLock);
    // The initial period from 1 to 0 is empty, so the first call always gets past this test.
    if (ms < FFrom || ms >= FTo) {
        qint64 from, to;
        TTimeZoneInformation fresh;
        const quint32 status = GetTimeZonePeriod(utcDateTime, fresh, from, to);
        // A failure isn't remembered: the former period stays in place and info is left as it was.
        if (status == TIME_ZONE_ID_INVALID)
            return status;
        FInfo = fresh;
        FStatus = status;
        FFrom = from;
        FTo = to;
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

quint32 TFixedTimeZoneSource::GetTimeZonePeriod(TDateTime, TTimeZoneInformation &info, qint64 &validFrom,
                                                qint64 &validTo) const
{
    // One period spans all instants, so a caller that keeps it needn't ask again.
    validFrom = std::numeric_limits<qint64>::min();
    validTo = std::numeric_limits<qint64>::max();
    info = FInfo;
    return FStatus;
}

void SetTimeZoneSource(std::shared_ptr<const TTimeZoneSource> source)
{
    std::lock_guard<std::mutex> guard(gSourceLock);
    // A source replaced here lives on as long as a caller still holds the pointer it got from
    // CurrentTimeZoneSource.
    gSource = std::move(source);
}

std::shared_ptr<const TTimeZoneSource> CurrentTimeZoneSource()
{
    std::lock_guard<std::mutex> guard(gSourceLock);
    // The system's source is built only when no other is set.
    return gSource ? gSource : SystemSource();
}
