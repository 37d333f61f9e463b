#pragma once

// How long an event was spent in each pulse zone, from its heart-rate
// samples. The samples are taken in time order with their whole-second
// times; each stands for the seconds until the next one, at most
// MaxSampleSeconds (a longer gap is a pause), and the last one for one
// second. Two samples in the same second: the first counts 0.

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

class TRecordTable;
class TfbData;

constexpr int PulsZoneCount = 6;
constexpr qint64 MaxSampleSeconds = 10;

struct TTimeInZone
{
    // Seconds per zone 0 to 5.
    std::array<qint64, PulsZoneCount> Seconds{};

    qint64 Total() const { return std::accumulate(Seconds.begin(), Seconds.end(), qint64(0)); }
    // The zone's share of Total in tenths of a per cent, rounded half up;
    // 0 when nothing was counted.
    qint64 ShareTenths(int zone) const;
};

// Collects the samples of one event in any order and adds them up in time
// order. A column of packed values, no allocation per sample.
class TZoneTimer
{
public:
    void Reserve(size_t samples) { FKeys.reserve(samples); }
    // A sample at whole seconds since 1970 (UTC) in zone 0 to 5.
    void Add(qint64 second, int zone);
    bool IsEmpty() const { return FKeys.empty(); }
    // Sorts the samples by time where they came out of order; samples of
    // the same second keep the order they were added in.
    TTimeInZone Result();

private:
    // second * 8 + zone
    std::vector<qint64> FKeys;
    bool FAscending = true;
};

// The same sums for samples that come in time order, added up as they come
// from the last sample alone: nothing kept per sample. A sample earlier than
// the one before ends the sums (InOrder() false); TZoneTimer then takes the
// samples in their order.
class TZoneStream
{
public:
    void Add(qint64 second, int zone)
    {
        if (FCount > 0) {
            if (second < FLastSecond) {
                FInOrder = false;
                return;
            }
            FSums.Seconds[size_t(FLastZone)] += std::min(second - FLastSecond, MaxSampleSeconds);
        }
        FLastSecond = second;
        FLastZone = qBound(0, zone, PulsZoneCount - 1);
        ++FCount;
    }
    bool InOrder() const { return FInOrder; }
    TTimeInZone Result() const
    {
        TTimeInZone result = FSums;
        if (FCount > 0)
            result.Seconds[size_t(FLastZone)] += 1;
        return result;
    }

private:
    TTimeInZone FSums;
    qint64 FLastSecond = 0;
    qint64 FCount = 0;
    int FLastZone = 0;
    bool FInOrder = true;
};

// The time in zone of a loaded heart-rate record table ("utcDate", "puls"),
// with the zones of the given pulse-zone model (the profile's HRmax).
TTimeInZone TimeInZone(const TRecordTable &hr, TfbData &zones);

// "h:mm:ss", the hours not limited to a day: 754 s gives "0:12:34".
QString FormatZoneTime(qint64 seconds, const QLocale &locale = QLocale());
// The share with one decimal in the locale's digits and separator, and
// " %": "23,4 %" in German.
QString FormatZoneShare(qint64 tenths, const QLocale &locale = QLocale());
// The share for files and scripts: one decimal and a point, "23.4".
QString ZoneShareText(qint64 tenths);
