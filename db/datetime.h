#pragma once

// The program's date-time: a double counting days since 1899-12-30 00:00,
// the fraction being the time of day. 1970-01-01 00:00 is day 25569.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QtGlobal>

#include "db/time_window.h"

using TDateTime = double;

namespace dt {

constexpr double UnixEpochDay = 25569.0;
constexpr double SecondsPerDay = 86400.0;
constexpr qint64 MSecsPerDay = 86400000;

// Whole seconds since 1970 (UTC) as a date-time.
TDateTime FromUnixSeconds(qint64 seconds);

inline TDateTime FromUnixMSecs(qint64 msecs)
{
    // Whole days plus the fraction of the day, so that the same instant
    // always gives the same double, however it was reached.
    qint64 days = msecs / MSecsPerDay;
    qint64 rest = msecs % MSecsPerDay;
    if (rest < 0) {
        rest += MSecsPerDay;
        --days;
    }
    return UnixEpochDay + double(days) + double(rest) / double(MSecsPerDay);
}

// The value rounded to the millisecond in its one canonical form: sums of
// date-times and durations compare equal to the same instant read anew.
TDateTime Normalize(TDateTime value);

// A date-time as whole seconds since 1970: the distance to day 25569 in
// whole milliseconds (rounded), divided by 1000 dropping the remainder,
// negative before 1970.
qint64 ToUnixSeconds(TDateTime value);

// A date-time as milliseconds since day 0 of the Unix epoch, rounded.
qint64 ToUnixMSecs(TDateTime value);

// A date-time taken apart as a calendar date and a time of day. The
// QDateTime is tagged UTC only so that no zone rule touches it.
QDateTime ToQDateTime(TDateTime value);
TDateTime FromQDateTime(const QDateTime &value);

// Date-times the program can show and write: years 1 to 9999.
bool InRange(TDateTime value);

// The locale's date format with a four-digit year ("dd.MM.yyyy" in German)
// and its long time format without a zone ("HH:mm:ss" in German).
QString ShortDateFormat(const QLocale &locale = QLocale());
QString LongTimeFormat(const QLocale &locale = QLocale());

// Date and time, separated by a blank; the time left out at exactly midnight.
QString FormatDateTime(TDateTime value, const QLocale &locale = QLocale());
// A duration in the long time format with the hours counted: from a day on
// they go on (90000 s gives "25:00:00"), and there is no AM/PM marker.
QString FormatDuration(qint64 seconds, const QLocale &locale = QLocale());
// A duration for other programs, whatever the locale: ASCII "HH:MM:SS", the
// hours unbounded and at least two digits ("00:38:00", "153:31:00").
QString ClockDuration(qint64 seconds);
// ISO 8601 with the zone's offset, to the second, for other programs: the
// local time and the UTC instant it shows ("2016-01-17T10:12:33+01:00").
QString IsoDateTime(TDateTime local, TDateTime utc);

// A text in the locale's date and time formats (date, time, or date blank
// time) as a date-time; raises "'%s' ist keine gültige Datums- und
// Uhrzeitangabe" when it doesn't parse.
TDateTime StrToDateTime(const QString &text, const QLocale &locale = QLocale());

} // namespace dt
