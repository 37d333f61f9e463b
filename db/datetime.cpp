#include "db/datetime.h"

#include "db/errors.h"

#include <QTime>
#include <cmath>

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
    const qint64 ms = qint64(std::llround(value * double(MSecsPerDay)));
    qint64 days = ms / MSecsPerDay;
    qint64 rest = ms % MSecsPerDay;
    if (rest < 0) {
        rest += MSecsPerDay;
        --days;
    }
    return QDateTime(kDayZero.addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest)), Qt::UTC);
}

TDateTime FromQDateTime(const QDateTime &value)
{
    const qint64 days = kDayZero.daysTo(value.date());
    return double(days) + double(value.time().msecsSinceStartOfDay()) / double(MSecsPerDay);
}

QString ShortDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString LongTimeFormat(const QLocale &locale)
{
    return StripZone(locale.timeFormat(QLocale::LongFormat));
}

QString FormatDateTime(TDateTime value, const QLocale &locale)
{
    const QDateTime d = ToQDateTime(value);
    QString text = locale.toString(d.date(), ShortDateFormat(locale));
    if (d.time() != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(d.time(), LongTimeFormat(locale));
    return text;
}

QString FormatDuration(qint64 seconds, const QLocale &locale)
{
    // The locale's long time format with the hours counted, not taken as a
    // time of day: from a day on they go on counting, and an AM/PM marker
    // has no meaning for a duration ("0:30:00" in English, not "12:30:00 AM").
    if (seconds < 0)
        seconds = 0;
    const qint64 hours = seconds / 3600;
    const QTime rest = QTime::fromMSecsSinceStartOfDay(int((seconds % 3600) * 1000));
    const QString format = LongTimeFormat(locale);
    QLocale digits = locale;
    digits.setNumberOptions(QLocale::OmitGroupSeparator);
    QString out;
    bool quoted = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        int run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (quoted) {
            out += QString(run, c);
        } else if (c == QLatin1Char('H') || c == QLatin1Char('h')) {
            // The hours in the locale's digits, as the minutes and seconds.
            QString h = digits.toString(hours);
            if (run >= 2 && hours < 10)
                h.prepend(digits.zeroDigit());
            out += h;
        } else if (c == QLatin1Char('m') || c == QLatin1Char('s')) {
            out += locale.toString(rest, QString(run, c));
        } else if (c == QLatin1Char('A') || c == QLatin1Char('a') || c == QLatin1Char('p') ||
                   c == QLatin1Char('P')) {
            // no AM/PM for a duration
        } else {
            out += QString(run, c);
        }
        i += run;
    }
    return out.trimmed();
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
