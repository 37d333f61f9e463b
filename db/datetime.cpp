#include "db/datetime.h"

#include "db/errors.h"

#include <QTime>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace dt {

namespace {

const QDate kDayZero(1899, 12, 30);

// Qt's format letters: drop the zone marker with what only it needed: the
// brackets around it ("H:mm:ss (t)") and the comma and blanks that joined it
// to the time ("HH:mm:ss, t").
QString StripZone(const QString &format)
{
    QString out;
    bool quoted = false;
    bool removed = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            const bool bracketed = !out.isEmpty() && i + 1 < format.size() &&
                                   ((out.back() == QLatin1Char('(') && format[i + 1] == QLatin1Char(')')) ||
                                    (out.back() == QLatin1Char('[') && format[i + 1] == QLatin1Char(']')));
            if (bracketed) {
                out.chop(1);
                ++i;
            }
            removed = true;
            continue;
        }
        out += c;
    }
    if (removed) {
        const auto joint = [](QChar c) { return c.isSpace() || c == QLatin1Char(','); };
        while (!out.isEmpty() && joint(out.back()))
            out.chop(1);
        while (!out.isEmpty() && joint(out.front()))
            out.remove(0, 1);
    }
    return out.trimmed();
}

// One piece of a format taken apart: a field letter and its run length, or
// literal text (field 0).
struct TPiece
{
    char16_t field = 0;
    int run = 0;
    QString text;
};

void AppendLiteral(std::vector<TPiece> &pieces, const QString &text)
{
    if (!pieces.empty() && pieces.back().field == 0)
        pieces.back().text += text;
    else
        pieces.push_back({0, 0, text});
}

// A date or time format of the fields a caption needs (day, month, year,
// 24-hour clock, minutes, seconds) and other characters than letters or
// quotes taken apart; false for any other format, which QLocale formats.
bool TakeApart(const QString &format, std::vector<TPiece> &pieces)
{
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        int run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        i += run;
        const char16_t u = c.unicode();
        const bool field = u == u'd' || u == u'M' || u == u'H' || u == u'm' || u == u's';
        if ((field && run <= 2) || (u == u'y' && (run == 2 || run == 4)))
            pieces.push_back({u, run, {}});
        else if (c.isLetter() || u == u'\'')
            return false;
        else
            AppendLiteral(pieces, QString(run, c));
    }
    return true;
}

// A locale's formats, worked out once: the date and time formats as shown,
// taken apart where they can be, and the duration format taken apart.
struct TLocaleFormats
{
    explicit TLocaleFormats(const QLocale &forLocale);

    QLocale locale;
    QString shortDate;
    QString longTime;
    // The locale's digits without group separators; whether they are the
    // ASCII ones.
    QLocale digits;
    QString zero;
    bool asciiDigits = false;
    // Date and time taken apart; false when QLocale formats them.
    bool dateTimeApart = false;
    std::vector<TPiece> date;
    std::vector<TPiece> time;
    std::vector<TPiece> duration;
};

TLocaleFormats::TLocaleFormats(const QLocale &forLocale) : locale(forLocale), digits(forLocale)
{
    shortDate = locale.dateFormat(QLocale::ShortFormat);
    if (!shortDate.contains(QLatin1String("yyyy")))
        shortDate.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    longTime = StripZone(locale.timeFormat(QLocale::LongFormat));
    digits.setNumberOptions(QLocale::OmitGroupSeparator);
    zero = digits.zeroDigit();
    asciiDigits = zero == QLatin1String("0");
    dateTimeApart = TakeApart(shortDate, date) && TakeApart(longTime, time);

    // The duration: the long time format with the hours counted, not taken
    // as a time of day, and no AM/PM marker.
    const QString &format = longTime;
    bool quoted = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        int run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (quoted) {
            AppendLiteral(duration, QString(run, c));
        } else if (c == QLatin1Char('H') || c == QLatin1Char('h')) {
            duration.push_back({u'H', run, {}});
        } else if (c == QLatin1Char('m') || c == QLatin1Char('s')) {
            // As QLocale formats a time: a run of more than two letters is
            // read two at a time.
            for (int left = run; left > 0; left -= 2)
                duration.push_back({c.unicode(), std::min(left, 2), {}});
        } else if (c == QLatin1Char('A') || c == QLatin1Char('a') || c == QLatin1Char('p') ||
                   c == QLatin1Char('P')) {
            // no AM/PM for a duration
        } else {
            AppendLiteral(duration, QString(run, c));
        }
        i += run;
    }
}

// The formats of `locale`, kept per thread for the locale last asked for:
// a table of events formats every row in the same locale.
const TLocaleFormats &FormatsOf(const QLocale &locale)
{
    thread_local std::optional<TLocaleFormats> last;
    if (!last || last->locale != locale)
        last.emplace(locale);
    return *last;
}

// A number not below 0 in the locale's digits, padded with its zero to at
// least `width` digits, as QLocale pads the fields of a date or time.
void AppendNumber(QString &out, const TLocaleFormats &formats, qint64 value, int width)
{
    if (formats.asciiDigits) {
        char16_t buffer[24];
        int n = 0;
        do {
            buffer[n++] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value > 0);
        for (int pad = width - n; pad > 0; --pad)
            out += QLatin1Char('0');
        while (n > 0)
            out += QChar(buffer[--n]);
        return;
    }
    int n = 1;
    for (qint64 rest = value / 10; rest > 0; rest /= 10)
        ++n;
    for (int pad = width - n; pad > 0; --pad)
        out += formats.zero;
    out += formats.digits.toString(value);
}

// The day after day zero and the milliseconds into it, rounded to the
// millisecond.
std::pair<qint64, qint64> DayAndMs(TDateTime value)
{
    const qint64 ms = qint64(std::llround(value * double(MSecsPerDay)));
    qint64 days = ms / MSecsPerDay;
    qint64 rest = ms % MSecsPerDay;
    if (rest < 0) {
        rest += MSecsPerDay;
        --days;
    }
    return {days, rest};
}

} // namespace

TDateTime FromUnixSeconds(qint64 seconds)
{
    return FromUnixMSecs(seconds * 1000);
}

TDateTime Normalize(TDateTime value)
{
    return FromUnixMSecs(ToUnixMSecs(value));
}

qint64 ToUnixMSecs(TDateTime value)
{
    return qint64(std::llround((value - UnixEpochDay) * double(MSecsPerDay)));
}

qint64 ToUnixSeconds(TDateTime value)
{
    // Whole milliseconds, then whole seconds toward zero: the sign follows
    // the side of 1970 the value lies on.
    return ToUnixMSecs(value) / 1000;
}

bool InRange(TDateTime value)
{
    // 0001-01-01 is day -693593, 9999-12-31 ends at day 2958466.
    return std::isfinite(value) && value >= -693593.0 && value < 2958466.0;
}

QDateTime ToQDateTime(TDateTime value)
{
    const auto [days, rest] = DayAndMs(value);
    return QDateTime(kDayZero.addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest)), Qt::UTC);
}

TDateTime FromQDateTime(const QDateTime &value)
{
    const qint64 days = kDayZero.daysTo(value.date());
    return double(days) + double(value.time().msecsSinceStartOfDay()) / double(MSecsPerDay);
}

QString ShortDateFormat(const QLocale &locale)
{
    return FormatsOf(locale).shortDate;
}

QString LongTimeFormat(const QLocale &locale)
{
    return FormatsOf(locale).longTime;
}

QString FormatDateTime(TDateTime value, const QLocale &locale)
{
    const TLocaleFormats &formats = FormatsOf(locale);
    if (!formats.dateTimeApart || !InRange(value)) {
        const QDateTime d = ToQDateTime(value);
        QString text = locale.toString(d.date(), formats.shortDate);
        if (d.time() != QTime(0, 0)) {
            text += QLatin1Char(' ');
            text += locale.toString(d.time(), formats.longTime);
        }
        return text;
    }
    // The day and the milliseconds of the day as ToQDateTime takes them.
    const auto [days, rest] = DayAndMs(value);
    int year = 0;
    int month = 0;
    int day = 0;
    kDayZero.addDays(days).getDate(&year, &month, &day);
    const qint64 seconds = rest / 1000;
    const auto append = [&](QString &out, const std::vector<TPiece> &pieces) {
        for (const TPiece &piece : pieces) {
            switch (piece.field) {
            case 0:
                out += piece.text;
                break;
            case u'd':
                AppendNumber(out, formats, day, piece.run);
                break;
            case u'M':
                AppendNumber(out, formats, month, piece.run);
                break;
            case u'y':
                AppendNumber(out, formats, piece.run == 2 ? year % 100 : year, piece.run);
                break;
            case u'H':
                AppendNumber(out, formats, seconds / 3600, piece.run);
                break;
            case u'm':
                AppendNumber(out, formats, seconds / 60 % 60, piece.run);
                break;
            default:
                AppendNumber(out, formats, seconds % 60, piece.run);
                break;
            }
        }
    };
    QString text;
    text.reserve(24);
    append(text, formats.date);
    // The time left out at exactly midnight.
    if (rest != 0) {
        text += QLatin1Char(' ');
        append(text, formats.time);
    }
    return text;
}

QString FormatDuration(qint64 seconds, const QLocale &locale)
{
    // The locale's long time format with the hours counted, not taken as a
    // time of day: from a day on they go on counting, and an AM/PM marker
    // has no meaning for a duration ("0:30:00" in English, not "12:30:00 AM").
    if (seconds < 0)
        seconds = 0;
    const TLocaleFormats &formats = FormatsOf(locale);
    const qint64 hours = seconds / 3600;
    const int minutes = int(seconds % 3600 / 60);
    const int secs = int(seconds % 60);
    QString out;
    out.reserve(16);
    for (const TPiece &piece : formats.duration) {
        switch (piece.field) {
        case 0:
            out += piece.text;
            break;
        case u'H':
            // The hours in the locale's digits, as the minutes and seconds,
            // two of them at the least when the format says so.
            AppendNumber(out, formats, hours, std::min(piece.run, 2));
            break;
        case u'm':
            AppendNumber(out, formats, minutes, piece.run);
            break;
        default:
            AppendNumber(out, formats, secs, piece.run);
            break;
        }
    }
    return out.trimmed();
}

QString ClockDuration(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    const QLatin1Char zero('0');
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, zero)
        .arg(seconds % 3600 / 60, 2, 10, zero)
        .arg(seconds % 60, 2, 10, zero);
}

QString IsoDateTime(TDateTime local, TDateTime utc)
{
    const qint64 localSeconds = ToUnixSeconds(local);
    // The offset in whole minutes, as ISO 8601 writes it.
    const qint64 offset = (localSeconds - ToUnixSeconds(utc)) / 60;
    const qint64 size = offset < 0 ? -offset : offset;
    const QLatin1Char zero('0');
    return ToQDateTime(FromUnixSeconds(localSeconds)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QStringLiteral("%1%2:%3")
               .arg(QLatin1Char(offset < 0 ? '-' : '+'))
               .arg(size / 60, 2, 10, zero)
               .arg(size % 60, 2, 10, zero);
}

TDateTime StrToDateTime(const QString &text, const QLocale &locale)
{
    const QString t = text.trimmed();
    const QString dateFormat = ShortDateFormat(locale);
    const QString timeFormat = LongTimeFormat(locale);
    if (!t.isEmpty()) {
        const QDateTime both = locale.toDateTime(t, dateFormat + QLatin1Char(' ') + timeFormat);
        if (both.isValid())
            return FromQDateTime(QDateTime(both.date(), both.time(), Qt::UTC));
        const QDate date = locale.toDate(t, dateFormat);
        if (date.isValid())
            return double(kDayZero.daysTo(date));
        QTime time = locale.toTime(t, timeFormat);
        if (!time.isValid())
            time = locale.toTime(t, locale.timeFormat(QLocale::ShortFormat));
        if (time.isValid())
            return double(time.msecsSinceStartOfDay()) / double(MSecsPerDay);
    }
    throw EHartlynError(cl_Lib::DateTimeError(text));
}

} // namespace dt
