#pragma once

// Conversions shared by every reader and writer: numbers out of query
// results, UTC to local time, durations, and the number and time forms of
// the export files.

#include "db/datetime.h"
#include "db/errors.h"
#include "db/sqlite_db.h"
#include "db/timezone.h"

#include <QString>
#include <QtGlobal>
#include <string_view>

namespace cl_Lib {

// A short text made in place, without allocating: the number and time forms
// of the export files, for writers that put out millions of them.
template <int N>
struct TCharText
{
    char Chars[N];
    int Size = 0;

    std::string_view View() const { return std::string_view(Chars, size_t(Size)); }
    operator std::string_view() const { return View(); }
    QString ToString() const { return QString::fromLatin1(Chars, Size); }
};

// Room for any double with six decimals ("%.6f" of 1.8e308 has 316 characters).
using TFloatText = TCharText<320>;
using TTimeText = TCharText<48>;
using TIntText = TCharText<24>;

// The whole number at the start of a text shown on the window: the decimal
// digits (of any script, as the screen locale writes them) up to the first
// ",", "." or decimal separator of the locale, everything else skipped; 0
// when there are no digits or they leave the 32-bit range. Never raises.
qint32 _varStr2Int(const QString &s);

// UTC date-time to local date-time, with the offsets in force at that
// instant; raises "Zeitzone ungültig" when the zone is invalid.
TDateTime _UTCToLocalTime(TDateTime dateTime);

// _UTCToLocalTime for the rows of one load: the zone source is fetched
// once, and its offsets once per period in which they hold.
class TLocalTime
{
public:
    TLocalTime();
    TDateTime operator()(TDateTime dateTime);
    // The same for a UTC date-time that is a whole number of seconds since
    // 1970, given as both: no rounding back from the date-time.
    TDateTime FromUnixSeconds(qint64 seconds, TDateTime utc);

    // A sample's times from its timestamp (milliseconds since 1970, UTC):
    // the UTC date-time of TimestampToUTC and the local one.
    struct TSample
    {
        TDateTime Utc;
        TDateTime Local;
    };
    TSample OfTimestamp(qint64 timestamp);

private:
    std::shared_ptr<const TTimeZoneSource> FSource;
    qint64 FFrom = 1;
    qint64 FTo = 0;
    quint32 FStatus = 0;
    TTimeZoneInformation FInfo;
};

// Seconds as a day fraction; the whole count, no wrap at 65536.
TDateTime _SecondsToTime(qint64 wSeconds);

// "yyyy-mm-ddThh:nn:ss.000Z"; no zone conversion.
TTimeText _DateTime2GPS(TDateTime datum);

// A column of the current row as a signed 32-bit integer; raises
// "'%s' ist kein gültiger Integerwert".
qint32 _SQLiteStrToInt(const TSQLiteRows &rows, const QString &fn);
qint32 _SQLiteStrToInt(const TSQLiteRows &rows, int column);

// A column as a double, read the same under every locale ("72.5", "72,5",
// "1.5E-5" or a real cell); raises "'%s' ist kein gültiger Gleitkommawert".
double _SQLiteStrToFloat(const TSQLiteRows &rows, const QString &fn);
double _SQLiteStrToFloat(const TSQLiteRows &rows, int column);

// As _SQLiteStrToFloat, truncated toward zero.
qint32 _SQLiteStrToFInt(const TSQLiteRows &rows, const QString &fn);
qint32 _SQLiteStrToFInt(const TSQLiteRows &rows, int column);

// "%.6f" with a decimal point: 48.1234567 gives "48.123457"; a value that
// rounds to zero gives "0.000000", never "-0.000000", and one exactly halfway
// between two last digits rounds away from zero (0.0078125 gives "0.007813").
// Raises "'inf' ist kein gültiger Gleitkommawert" for a value that is no number.
QString _FloatToStr(double value);
TFloatText FloatText(double value);

// A whole number in decimal digits, a minus sign when negative.
TIntText IntText(qint64 value);

// --- helpers of the readers ------------------------------------------

// A column holding a timestamp (milliseconds since 1970) as a 64-bit integer;
// raises "'%s' ist kein gültiger Integerwert".
qint64 SQLiteStrToInt64(const TSQLiteRows &rows, int column);

// The UTC date-time of a timestamp: day 25569 plus (timestamp div 1000)
// seconds; raises "'%s' ist keine gültige Datums- und Uhrzeitangabe" when it
// falls outside the years 1 to 9999.
TDateTime TimestampToUTC(qint64 timestamp);

// Texts as numbers, independent of the locale; raise the errors above.
qint64 StrToInt64(const QString &text);
qint32 StrToInt(const QString &text);
double StrToFloat(const QString &text);
bool TryStrToInt(const QString &text, qint32 &value);

} // namespace cl_Lib
