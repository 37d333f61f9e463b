/*
 * Adds up heart-rate samples into seconds per pulse zone and turns the sums into text. TimeInZone
 * feeds the rows of a record table to a TZoneTimer, whose Add packs second and zone into one
 * number and whose Result credits each sample with the gap to the next.
 */
#include "db/time_in_zone.h"

#include "db/cl_fbData.h"
#include "db/datetime.h"
#include "db/record_table.h"

#include <algorithm>

qint64 TTimeInZone::ShareTenths(int zone) const
{
    const qint64 total = Total();
    // The total is the divisor below, so nothing counted leaves here. 1 s of 3 s gives (2000 + 3)
    // / 6 = 333, and three such shares add up to 999, not 1000.
    if (total <= 0 || zone < 0 || zone >= PulsZoneCount)
        return 0;
    // Rounded half up, in whole numbers: (2 * 1000 * s + total) / (2 * total).
    return (2000 * Seconds[size_t(zone)] + total) / (2 * total);
}

void TZoneTimer::Add(qint64 second, int zone)
{
    // The zone fits the low three bits: second 100 in zone 4 gives 804, and 804 >> 3 = 100, 804 &
    // 7 = 4.
    const qint64 key = second * 8 + qBound(0, zone, PulsZoneCount - 1);
    if (!FKeys.empty() && (key >> 3) < (FKeys.back() >> 3))
        FAscending = false;
    FKeys.push_back(key);
}

TTimeInZone TZoneTimer::Result()
{
    if (!FAscending) {
        // Comparing whole keys would order samples of one second by zone and so change which of
        // them gets the time.
        std::stable_sort(FKeys.begin(), FKeys.end(), [](qint64 a, qint64 b) { return (a >> 3) < (b >> 3); });
        FAscending = true;
    }
    TTimeInZone result;
    const size_t n = FKeys.size();
    for (size_t i = 0; i < n; ++i) {
        const qint64 key = FKeys[i];
        // Samples at 100, 103 and 120 count 3, 10 and 1.
        const qint64 seconds = i + 1 < n ? std::min((FKeys[i + 1] >> 3) - (key >> 3), MaxSampleSeconds) : 1;
        result.Seconds[size_t(key & 7)] += seconds;
    }
    return result;
}

TTimeInZone TimeInZone(const TRecordTable &hr, TfbData &zones)
{
    TZoneTimer timer;
    if (!hr.Active() || hr.RecordCount() == 0)
        return timer.Result();
    const std::vector<double> &utc = hr.FloatColumn(hr.FieldByName(QStringLiteral("utcDate")).Index());
    const std::vector<qint32> &puls = hr.IntegerColumn(hr.FieldByName(QStringLiteral("puls")).Index());
    timer.Reserve(puls.size());
    for (size_t i = 0; i < puls.size(); ++i)
        timer.Add(dt::ToUnixSeconds(utc[i]), zones.GetPulsZone(puls[i]));
    return timer.Result();
}

namespace {

QString TwoDigits(qint64 value, const QLocale &locale)
{
    QString text = locale.toString(value);
    if (value < 10)
        text.prepend(locale.zeroDigit());
    return text;
}

} // namespace

QString FormatZoneTime(qint64 seconds, const QLocale &locale)
{
    QLocale plain = locale;
    // Grouping would split hours from 1000 on, as in "1.000:00:00".
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    const qint64 s = qMax<qint64>(seconds, 0);
    return plain.toString(s / 3600) + QLatin1Char(':') + TwoDigits(s / 60 % 60, plain) + QLatin1Char(':') +
           TwoDigits(s % 60, plain);
}

QString FormatZoneShare(qint64 tenths, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(double(tenths) / 10.0, 'f', 1) + QStringLiteral(" %");
}

QString ZoneShareText(qint64 tenths) { return QString::number(double(tenths) / 10.0, 'f', 1); }
