/*
 * Selects the samples of a time span from the heart rate and track tables and turns them into
 * figures and a line of text. TTimeOrder comes first: it views a table in order of time, whatever
 * its row order, and finds a span by binary search. SpanFigures asks one such view per table for
 * its rows, sums over them and takes the zone times from SpanTimeInZone. SpanLine then words the
 * result.
 */
#include "db/event_span.h"

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/record_table.h"

#include <QStringList>
#include <algorithm>
#include <numeric>

TTimeOrder::TTimeOrder(const TRecordTable &table)
{
    if (!table.Active())
        return;
    const int column = table.FieldIndex(QStringLiteral("utcDate"));
    if (column < 0)
        return;
    // Only pointers to the table and its column are kept, so the table must outlive this object
    // and must not be refilled while it is in use.
    FTable = &table;
    FUtc = &table.FloatColumn(column);
    FCount = table.RecordCount();
    const std::vector<double> &utc = *FUtc;
    bool ascending = true;
    for (size_t i = 1; i < size_t(FCount) && ascending; ++i)
        ascending = !(utc[i] < utc[i - 1]);
    // An empty FByTime means that row order is already time order, so position and row are the
    // same number. Rows and PositionOf test for this. Equal times count as ascending.
    if (ascending)
        return;
    // Samples of the same second keep their table order.
    std::vector<qint64> seconds(static_cast<size_t>(FCount));
    // The sort key is the whole second that SecondAt returns, so the binary search in Positions
    // meets values that never fall. Converting beforehand also spares the comparison two
    // conversions per call.
    for (size_t i = 0; i < seconds.size(); ++i)
        seconds[i] = dt::ToUnixSeconds(utc[i]);
    FByTime.resize(size_t(FCount));
    std::iota(FByTime.begin(), FByTime.end(), 0);
    std::stable_sort(FByTime.begin(), FByTime.end(),
                     [&seconds](int a, int b) { return seconds[size_t(a)] < seconds[size_t(b)]; });
}

qint64 TTimeOrder::SecondAt(int position) const
{
    return dt::ToUnixSeconds((*FUtc)[size_t(RowAt(position))]);
}

// Gives the half-open range first to last of positions, not rows, though both ends of the span are
// included. For samples at seconds 10, 20, 20, 30 and a span from 20 to 20, first is 1 and last is
// 3. An empty or reversed span gives first equal to last.
void TTimeOrder::Positions(const TTimeSpan &span, int &first, int &last) const
{
    first = last = 0;
    if (FCount == 0 || span.From > span.To)
        return;
    // The first position at or after From, and the first after To.
    const auto bound = [this](qint64 second, bool after) {
        int lo = 0;
        int hi = FCount;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            const qint64 s = SecondAt(mid);
            if (after ? s <= second : s < second)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    first = bound(span.From, false);
    last = qMax(first, bound(span.To, true));
}

TSpanRows TTimeOrder::Rows(const TTimeSpan &span) const
{
    int first = 0;
    int last = 0;
    Positions(span, first, last);
    if (FByTime.empty())
        return TSpanRows(first, last);
    // Neighbours in time can be scattered rows, so they are listed singly and put back into table
    // order. With FByTime {2, 0, 1}, positions 0 and 1 give rows 0 and 2.
    std::vector<int> rows(FByTime.begin() + first, FByTime.begin() + last);
    std::sort(rows.begin(), rows.end());
    return TSpanRows(std::move(rows));
}

int TTimeOrder::PositionOf(int row) const
{
    // Without an index the row is its own position; a row outside the table is handed back
    // unchanged.
    if (FByTime.empty() || row < 0 || row >= FCount)
        return row;
    // The search narrows to the samples of the row's second, and the loop picks the row among
    // them. No reverse index is needed.
    const qint64 second = dt::ToUnixSeconds((*FUtc)[size_t(row)]);
    int first = 0;
    int last = 0;
    Positions({second, second}, first, last);
    for (int position = first; position < last; ++position)
        if (FByTime[size_t(position)] == row)
            return position;
    return first;
}

TTimeInZone SpanTimeInZone(const TRecordTable &hr, const TSpanRows &rows, TfbData &zones)
{
    TZoneTimer timer;
    if (rows.IsEmpty())
        return timer.Result();
    const std::vector<double> &utc = hr.FloatColumn(hr.FieldIndex(QStringLiteral("utcDate")));
    const std::vector<qint32> &puls = hr.IntegerColumn(hr.FieldIndex(QStringLiteral("puls")));
    timer.Reserve(size_t(rows.Count()));
    rows.ForEach([&](int row) { timer.Add(dt::ToUnixSeconds(utc[size_t(row)]), zones.GetPulsZone(puls[size_t(row)])); });
    return timer.Result();
}

TSpanFigures SpanFigures(const TTimeOrder &hr, const TTimeOrder &gps, const TTimeSpan &span, TfbData *zones)
{
    TSpanFigures f;
    f.HrRows = hr.Rows(span);
    f.GpsRows = gps.Rows(span);
    f.HeartRates = f.HrRows.Count();
    f.GpsSamples = f.GpsRows.Count();
    // Set from the whole track, not the span: a span without track samples in an event with a
    // track still shows its distance and climb as 0.
    f.Gps = gps.Count() > 0;

    // The first and last sample by time: of the heart rates, or of the
    // track when the span has no heart rate.
    const TTimeOrder &timed = f.HeartRates > 0 ? hr : gps;
    int first = 0;
    int last = 0;
    timed.Positions(span, first, last);
    if (first < last) {
        const TRecordTable &table = *timed.Table();
        const int local = table.FieldIndex(QStringLiteral("datum"));
        f.First = table.FloatAt(local, timed.RowAt(first));
        f.Last = table.FloatAt(local, timed.RowAt(last - 1));
        // last is exclusive, hence last - 1. The length comes from the UTC seconds, not from First
        // and Last, so a change of the local clock within the span does not distort it. A single
        // sample gives 0.
        f.Seconds = timed.SecondAt(last - 1) - timed.SecondAt(first);
    }

    if (f.HeartRates > 0) {
        const TRecordTable &table = *hr.Table();
        const std::vector<qint32> &puls = table.IntegerColumn(table.FieldIndex(QStringLiteral("puls")));
        qint64 sum = 0;
        f.HrRows.ForEach([&](int row) {
            const qint32 p = puls[size_t(row)];
            sum += p;
            f.PulsMax = qMax(f.PulsMax, p);
        });
        // The division drops the fraction: pulses 100 and 101 give 100. HeartRates is above 0
        // here, so it never divides by zero.
        f.PulsAvg = qint32(sum / f.HeartRates);
        if (zones != nullptr)
            f.Zones = SpanTimeInZone(table, f.HrRows, *zones);
    }

    if (f.GpsSamples > 0) {
        const TRecordTable &table = *gps.Table();
        const std::vector<double> &altitude = table.FloatColumn(table.FieldIndex(QStringLiteral("altitude")));
        const std::vector<double> &distance = table.FloatColumn(table.FieldIndex(QStringLiteral("distance")));
        // Declared outside the lambda so that AddClimb gets the same variable for each row; it
        // starts at 0 for every span.
        double previous = 0;
        f.GpsRows.ForEach([&](int row) {
            const double alt = altitude[size_t(row)];
            f.Distance += distance[size_t(row)];
            if (alt != 0 && alt > f.AltMax)
                f.AltMax = alt;
            AddClimb(alt, previous, f.Ascent, f.Descent);
        });
    }
    return f;
}

// Turns seconds counted from the earliest heart rate into absolute ones. With a start of 1000,
// from 60 and to 120 give 1060 to 1120. A limit not given keeps the default bound of TTimeSpan, as
// do both when there is no heart rate.
TTimeSpan ElapsedSpan(const TTimeOrder &hr, std::optional<qint64> fromSeconds, std::optional<qint64> toSeconds)
{
    TTimeSpan span;
    if (hr.Count() == 0)
        return span;
    const qint64 start = hr.SecondAt(0);
    if (fromSeconds)
        span.From = start + *fromSeconds;
    if (toSeconds)
        span.To = start + *toSeconds;
    return span;
}

namespace {

QString TimeText(TDateTime value, const QLocale &locale)
{
    return locale.toString(dt::ToQDateTime(value).time(), QStringLiteral("HH:mm:ss"));
}

QString Plain(double value, int decimals, const QLocale &locale)
{
    QLocale plain = locale;
    // Adds to the locale's options rather than replacing them. In German 1234 reads "1234", not
    // "1.234".
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', decimals);
}

} // namespace

QString SpanTimesText(const TSpanFigures &figures, const QLocale &locale)
{
    return QStringLiteral("Ausschnitt %1 – %2").arg(TimeText(figures.First, locale), TimeText(figures.Last, locale));
}

QString SpanLine(const TSpanFigures &figures, const QLocale &locale)
{
    if (figures.HeartRates == 0 && figures.GpsSamples == 0)
        return QStringLiteral("Ausschnitt ohne Messwerte");
    QStringList parts;
    parts << SpanTimesText(figures, locale) + QStringLiteral(" (") + FormatZoneTime(figures.Seconds, locale) +
                 QLatin1Char(')');
    if (figures.HeartRates > 0) {
        parts << QStringLiteral("Ø Puls ") + Plain(figures.PulsAvg, 0, locale);
        parts << QStringLiteral("max. Puls ") + Plain(figures.PulsMax, 0, locale);
    }
    // The stored distance is divided by 1000 for display: 12340 gives "12,34 km" in German.
    if (figures.Gps) {
        parts << Plain(figures.Distance / 1000.0, 2, locale) + QStringLiteral(" km");
        parts << QStringLiteral("Anstieg ") + Plain(figures.Ascent, 0, locale) + QStringLiteral(" m");
        parts << QStringLiteral("Abstieg ") + Plain(figures.Descent, 0, locale) + QStringLiteral(" m");
    }
    return parts.join(QStringLiteral("  ·  "));
}
