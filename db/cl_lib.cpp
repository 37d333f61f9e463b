#include "db/cl_lib.h"

#include "db/errors.h"
#include "db/timezone.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace cl_Lib {

qint32 _varStr2Int(const QString &s)
{
    // The screen locale may write its own digits ("٧١٠٩٫٠ m" in Egyptian
    // Arabic) and its own decimal separator: decimal digits of any script
    // count, and that separator ends the number as "," and "." do.
    const QString decimal = QLocale().decimalPoint();
    qint64 value = 0;
    bool any = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char(',') || c == QLatin1Char('.') ||
            (!decimal.isEmpty() && QStringView(s).mid(i).startsWith(decimal)))
            break;
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, s[++i]);
        const int digit = QChar::category(code) == QChar::Number_DecimalDigit ? QChar::digitValue(code) : -1;
        if (digit >= 0) {
            any = true;
            value = value * 10 + digit;
            if (value > std::numeric_limits<qint32>::max())
                return 0;
        }
    }
    return any ? qint32(value) : 0;
}

namespace {

// Subtracts minutes as whole hours and then the rest, as the zone offsets
// are applied.
TDateTime SubtractMinutes(TDateTime value, qint32 minutes)
{
    const qint32 hours = minutes / 60;
    const qint32 rest = minutes % 60;
    value -= double(hours) / 24.0;
    value -= double(rest * 60) / dt::SecondsPerDay;
    return value;
}

} // namespace

namespace {

TDateTime LocalTimeOf(TDateTime dateTime, quint32 status, const TTimeZoneInformation &info)
{
    if (status == TIME_ZONE_ID_INVALID)
        throw EHartlynError(QStringLiteral("Zeitzone ungültig"));
    TDateTime result = SubtractMinutes(dateTime, info.Bias);
    if (status == TIME_ZONE_ID_DAYLIGHT)
        result = SubtractMinutes(result, info.DaylightBias);
    // The sum of fractions may miss by a few ulps.
    return dt::Normalize(result);
}

} // namespace

TDateTime _UTCToLocalTime(TDateTime dateTime)
{
    TTimeZoneInformation info;
    const quint32 status = CurrentTimeZoneSource()->GetTimeZoneInformation(dateTime, info);
    return LocalTimeOf(dateTime, status, info);
}

TLocalTime::TLocalTime() : FSource(CurrentTimeZoneSource()) {}

TDateTime TLocalTime::operator()(TDateTime dateTime)
{
    const qint64 ms = dt::ToUnixMSecs(dateTime);
    if (ms < FFrom || ms >= FTo)
        FStatus = FSource->GetTimeZonePeriod(dateTime, FInfo, FFrom, FTo);
    return LocalTimeOf(dateTime, FStatus, FInfo);
}

TDateTime TLocalTime::FromUnixSeconds(qint64 seconds, TDateTime utc)
{
    const qint64 ms = seconds * 1000;
    if (ms < FFrom || ms >= FTo)
        FStatus = FSource->GetTimeZonePeriod(utc, FInfo, FFrom, FTo);
    if (FStatus == TIME_ZONE_ID_INVALID)
        throw EHartlynError(QStringLiteral("Zeitzone ungültig"));
    // The offsets are whole minutes: the local time is a whole number of
    // milliseconds, the one LocalTimeOf rounds its sum of fractions to.
    const qint64 minutes = qint64(FInfo.Bias) + (FStatus == TIME_ZONE_ID_DAYLIGHT ? qint64(FInfo.DaylightBias) : 0);
    return dt::FromUnixMSecs(ms - minutes * 60000);
}

TLocalTime::TSample TLocalTime::OfTimestamp(qint64 timestamp)
{
    const TDateTime utc = TimestampToUTC(timestamp);
    return {utc, FromUnixSeconds(timestamp / 1000, utc)};
}

TDateTime _SecondsToTime(qint64 wSeconds)
{
    return double(wSeconds) / dt::SecondsPerDay;
}

namespace {

// The calendar's own decoding, for the date-times outside the years 1 to
// 9999 that the fast path leaves alone.
QString DateTime2GPSByCalendar(TDateTime datum)
{
    const QDateTime d = dt::ToQDateTime(datum);
    const QDate date = d.date();
    const QTime time = d.time();
    return QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.000Z", date.year(), date.month(), date.day(),
                             time.hour(), time.minute(), time.second());
}

inline char *TwoDigits(char *out, qint64 v)
{
    out[0] = char('0' + v / 10);
    out[1] = char('0' + v % 10);
    return out + 2;
}

} // namespace

TTimeText _DateTime2GPS(TDateTime datum)
{
    TTimeText text;
    if (dt::InRange(datum)) {
        // The day and the millisecond of the day as ToQDateTime splits them.
        const qint64 ms = qint64(std::llround(datum * double(dt::MSecsPerDay)));
        qint64 days = ms / dt::MSecsPerDay;
        qint64 rest = ms % dt::MSecsPerDay;
        if (rest < 0) {
            rest += dt::MSecsPerDay;
            --days;
        }
        // The proleptic Gregorian date of a day count, counted in eras of
        // 400 years from 0000-03-01 (so that the leap day ends a year).
        const qint64 z = days - qint64(dt::UnixEpochDay) + 719468;
        const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
        const qint64 doe = z - era * 146097;
        const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const qint64 mp = (5 * doy + 2) / 153;
        const qint64 day = doy - (153 * mp + 2) / 5 + 1;
        const qint64 month = mp < 10 ? mp + 3 : mp - 9;
        const qint64 year = yoe + era * 400 + (month <= 2 ? 1 : 0);
        if (year >= 1 && year <= 9999) {
            const qint64 seconds = rest / 1000;
            char *p = text.Chars;
            p = TwoDigits(p, year / 100);
            p = TwoDigits(p, year % 100);
            *p++ = '-';
            p = TwoDigits(p, month);
            *p++ = '-';
            p = TwoDigits(p, day);
            *p++ = 'T';
            p = TwoDigits(p, seconds / 3600);
            *p++ = ':';
            p = TwoDigits(p, seconds / 60 % 60);
            *p++ = ':';
            p = TwoDigits(p, seconds % 60);
            std::memcpy(p, ".000Z", 5);
            text.Size = int(p + 5 - text.Chars);
            return text;
        }
    }
    const QByteArray slow = DateTime2GPSByCalendar(datum).toLatin1().left(qsizetype(sizeof text.Chars));
    std::memcpy(text.Chars, slow.constData(), size_t(slow.size()));
    text.Size = int(slow.size());
    return text;
}

// --- texts as numbers ---------------------------------------------------

namespace {

// Optional leading blanks, an optional sign, decimal digits; nothing else.
bool ParseInt64(const QString &text, qint64 &value)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == n)
        return false;
    quint64 magnitude = 0;
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        const quint64 digit = quint64(c.unicode() - '0');
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return true;
}

} // namespace

qint64 StrToInt64(const QString &text)
{
    qint64 value = 0;
    if (!ParseInt64(text, value))
        throw EHartlynError(IntegerError(text));
    return value;
}

bool TryStrToInt(const QString &text, qint32 &value)
{
    qint64 v = 0;
    if (!ParseInt64(text, v) || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return false;
    value = qint32(v);
    return true;
}

qint32 StrToInt(const QString &text)
{
    qint32 value = 0;
    if (!TryStrToInt(text, value))
        throw EHartlynError(IntegerError(text));
    return value;
}

double StrToFloat(const QString &text)
{
    // The database writes a decimal point; a decimal comma is read as well.
    // A text holding both is no number (no digit grouping in the database).
    QString t = text.trimmed();
    const bool hasPoint = t.contains(QLatin1Char('.'));
    const int comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        if (hasPoint || t.indexOf(QLatin1Char(','), comma + 1) >= 0)
            throw EHartlynError(FloatError(text));
        t[comma] = QLatin1Char('.');
    }
    bool ok = false;
    const double v = t.isEmpty() ? 0.0 : QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        throw EHartlynError(FloatError(text));
    return v;
}

// --- columns of a query result -------------------------------------------

namespace {

// A cell the fast reads of TSQLiteRows don't take, through its kind and,
// failing that, its text.
qint64 CellToInt64(const TSQLiteRows &rows, int column)
{
    if (rows.CellKind(column) == TCellKind::Integer)
        return rows.CellInteger(column);
    return StrToInt64(rows.FieldAsString(column));
}

qint32 CellToInt(const TSQLiteRows &rows, int column)
{
    if (rows.CellKind(column) == TCellKind::Integer) {
        const qint64 v = rows.CellInteger(column);
        if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
            return qint32(v);
    }
    return StrToInt(rows.FieldAsString(column));
}

double CellToFloat(const TSQLiteRows &rows, int column)
{
    switch (rows.CellKind(column)) {
    case TCellKind::Integer:
        return double(rows.CellInteger(column));
    case TCellKind::Float: {
        // No infinite or undefined number goes on into a file: such a cell
        // fails as its text ("inf") would.
        const double v = rows.CellFloat(column);
        if (!std::isfinite(v))
            throw EHartlynError(FloatError(QString::number(v)));
        return v;
    }
    default:
        return StrToFloat(rows.FieldAsString(column));
    }
}

} // namespace

qint64 SQLiteStrToInt64(const TSQLiteRows &rows, int column)
{
    qint64 v;
    if (rows.IntegerCell(column, v))
        return v;
    return CellToInt64(rows, column);
}

qint32 _SQLiteStrToInt(const TSQLiteRows &rows, int column)
{
    qint64 v;
    if (rows.IntegerCell(column, v) && v >= std::numeric_limits<qint32>::min() &&
        v <= std::numeric_limits<qint32>::max())
        return qint32(v);
    return CellToInt(rows, column);
}

qint32 _SQLiteStrToInt(const TSQLiteRows &rows, const QString &fn) { return _SQLiteStrToInt(rows, rows.FieldIndex(fn)); }

double _SQLiteStrToFloat(const TSQLiteRows &rows, int column)
{
    double v;
    if (rows.FloatCell(column, v) && std::isfinite(v))
        return v;
    if (qint64 i; rows.IntegerCell(column, i))
        return double(i);
    return CellToFloat(rows, column);
}

double _SQLiteStrToFloat(const TSQLiteRows &rows, const QString &fn)
{
    return _SQLiteStrToFloat(rows, rows.FieldIndex(fn));
}

qint32 _SQLiteStrToFInt(const TSQLiteRows &rows, int column)
{
    const double v = std::trunc(_SQLiteStrToFloat(rows, column));
    if (!(v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()))
        throw EHartlynError(IntegerError(rows.FieldAsString(column)));
    return qint32(v);
}

qint32 _SQLiteStrToFInt(const TSQLiteRows &rows, const QString &fn)
{
    return _SQLiteStrToFInt(rows, rows.FieldIndex(fn));
}

TFloatText FloatText(double value)
{
    // Files hold numbers only: a sum that overflowed stops the export as an
    // infinite cell does.
    if (!std::isfinite(value))
        throw EHartlynError(FloatError(QString::number(value)));
    TFloatText text;
    char *const begin = text.Chars;
    char *const end = text.Chars + sizeof text.Chars;
    // The numbers of the files (coordinates, altitudes, distances, speeds):
    // the value in millionths, rounded in whole numbers. value * 1e6 is p
    // plus a rounding error err exactly (fma); p - t is exact below 2^52,
    // and only where p lies exactly halfway between two whole numbers does
    // err decide (halfway itself goes away from zero).
    const double p = value * 1e6;
    if (std::fabs(p) < 4.5e15) {
        qint64 n = qint64(p); // toward zero
        const double d = p - double(n);
        if (d > 0.5 || (d == 0.5 && std::fma(value, 1e6, -p) >= 0))
            ++n;
        else if (d < -0.5 || (d == -0.5 && std::fma(value, 1e6, -p) <= 0))
            --n;
        char *q = begin;
        if (n < 0) {
            *q++ = '-';
            n = -n;
        }
        q = std::to_chars(q, end, n / 1000000).ptr;
        *q = '.';
        quint32 fraction = quint32(n % 1000000);
        for (int i = 6; i >= 1; --i) {
            q[i] = char('0' + fraction % 10);
            fraction /= 10;
        }
        text.Size = int(q + 7 - begin);
        return text;
    }
    // Exactly halfway between two sixth decimals are the odd multiples of
    // 1/128 (seven decimals ending in 5). std::to_chars rounds those to the
    // even digit; the files have always rounded them away from zero.
    const double scaled = value * 128.0;
    const bool halfway =
        std::fabs(scaled) < 9007199254740992.0 && scaled == std::trunc(scaled) && (qint64(scaled) & 1) != 0;
    if (!halfway) {
        text.Size = int(std::to_chars(begin, end, value, std::chars_format::fixed, 6).ptr - begin);
    } else {
        // Seven exact decimals; drop the 5 and add one to the sixth.
        int size = int(std::to_chars(begin, end, value, std::chars_format::fixed, 7).ptr - begin) - 1;
        int i = size - 1;
        for (; i >= 0 && begin[i] != '-'; --i) {
            if (begin[i] == '.')
                continue;
            if (begin[i] != '9') {
                ++begin[i];
                break;
            }
            begin[i] = '0';
        }
        if (i < 0 || begin[i] == '-') {
            // Carried past the first digit (no multiple of 1/128 does, but
            // the rounding stays right if one did).
            std::memmove(begin + i + 2, begin + i + 1, size_t(size - i - 1));
            begin[i + 1] = '1';
            ++size;
        }
        text.Size = size;
    }
    if (text.View() == "-0.000000") {
        std::memmove(begin, begin + 1, 8);
        text.Size = 8;
    }
    return text;
}

QString _FloatToStr(double value) { return FloatText(value).ToString(); }

TIntText IntText(qint64 value)
{
    TIntText text;
    text.Size = int(std::to_chars(text.Chars, text.Chars + sizeof text.Chars, value).ptr - text.Chars);
    return text;
}

// --- time ---------------------------------------------------------------

TDateTime TimestampToUTC(qint64 timestamp)
{
    const TDateTime value = dt::FromUnixSeconds(timestamp / 1000);
    if (!dt::InRange(value))
        throw EHartlynError(DateTimeError(QString::number(timestamp)));
    return value;
}

} // namespace cl_Lib
