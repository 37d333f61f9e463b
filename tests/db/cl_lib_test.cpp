/*
 * Checks the conversions between database cells, date values and the texts shown or exported,
 * along with the window query and the error messages. Most tests walk a table of cases, and where
 * a conversion has a fast path of its own its result is compared with a plain calculation through
 * Qt, also for random values from a fixed seed. Zone, default locale and TZ are state of the whole
 * process, so guards set them for one scope and have to be created before the value that depends
 * on them. Cells are read from small databases made for one case, because the declared column type
 * decides how a value is stored.
 */
#include "db/cl_lib.h"
#include "db/errors.h"
#include "db/timezone.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

using namespace cl_Lib;

namespace {

// Builds a value from calendar fields without any zone shift. Expected local times are built with
// it too, as a TDateTime is just a number of days and carries no zone.
TDateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return dt::FromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC));
}

// A one-row, one-column result whose cell holds the given SQL value, on
// its row.
std::unique_ptr<TSQLiteRows> Cell(const QString &declType, const QString &sqlValue)
{
    // The two-argument arg fills both markers in one pass, so nothing inside the SQL value is
    // taken for a marker. The declared type sets the column's affinity, which may already convert
    // the value on insert.
    const QString path = testdb::Create(QStringLiteral("CREATE TABLE t (v %1); INSERT INTO t VALUES (%2);")
                                            .arg(declType, sqlValue));
    // This object ends with the function, while the rows go back to the caller and are read
    // afterwards.
    TSQLiteDatabase db(path);
    auto rows = std::make_unique<TSQLiteRows>(db, QStringLiteral("SELECT * FROM t"));
    // The rows start before the first row, so the step is needed before a cell can be read.
    EXPECT_TRUE(rows->Step());
    return rows;
}

} // namespace

TEST(VarStr2Int, TakesTheDigitsBeforeTheFirstSeparator)
{
    // Comma and point end the number, blanks between digits are passed over and a minus is
    // dropped. No digits give 0, and so does a number beyond 2147483647, which itself still fits.
    const struct {
        const char *text;
        qint32 value;
    } cases[] = {{"523,0 Kcal", 523}, {"2345,6 m", 2345}, {"12 345 m", 12345}, {"-7", 7},     {"", 0},
                 {"m", 0},            {"1.999", 1},       {"0042", 42},       {"9999999999", 0}, {"2147483647", 2147483647}};
    for (const auto &c : cases)
        EXPECT_EQ(_varStr2Int(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(VarStr2Int, ReadsBackTheNumbersTheScreenLocaleWrites)
{
    // The boxes show "%.1f" in the screen locale's digits and separator;
    // the TCX export reads the whole number back.
    for (const char *name : {"de_DE", "en_US", "ar_EG", "fa_IR", "bn_BD", "mr_IN", "my_MM", "ne_NP"}) {
        const QLocale locale(QString::fromLatin1(name));
        // Has to come before screen, because a QLocale made without a name copies the default
        // locale at that moment.
        testenv::LocaleGuard guard(locale);
        QLocale screen;
        // A group separator would end the number too early: German 7.109,6 would be read back as
        // 7.
        screen.setNumberOptions(QLocale::OmitGroupSeparator);
        for (const double value : {7109.6, 523.04, 0.0, 12345678.9}) {
            const QString shown = screen.toString(value, 'f', 1) + QStringLiteral(" m");
            EXPECT_EQ(_varStr2Int(shown), qint32(value)) << name << " " << shown.toStdString();
        }
    }
    // Digits of two scripts in one text, as a user may type them.
    EXPECT_EQ(_varStr2Int(QString::fromUtf8("١٢3")), 123);
}

TEST(UTCToLocalTime, AppliesBiasAndDaylightBiasOfTheSource)
{
    // The bias is in minutes and is taken away from UTC: -330 gives 10:00 + 5:30 = 15:30, and 300
    // gives 05:00. The daylight bias is added only in the daylight status, so -60 and -60 make two
    // hours there, while the unknown status with -540 and -60 gives 19:00.
    const struct {
        quint32 status;
        qint32 bias, daylightBias;
        int hour, minute;
    } cases[] = {
        {TIME_ZONE_ID_STANDARD, -60, -60, 11, 0},
        {TIME_ZONE_ID_DAYLIGHT, -60, -60, 12, 0},
        {TIME_ZONE_ID_STANDARD, -330, 0, 15, 30},
        {TIME_ZONE_ID_UNKNOWN, -540, -60, 19, 0},
        {TIME_ZONE_ID_STANDARD, 300, -60, 5, 0}, // west of Greenwich
    };
    for (const auto &c : cases) {
        testenv::ZoneGuard zone(std::make_shared<TFixedTimeZoneSource>(c.status, c.bias, c.daylightBias));
        EXPECT_EQ(_UTCToLocalTime(At(2016, 6, 13, 10, 0, 0)), At(2016, 6, 13, c.hour, c.minute, 0))
            << "bias " << c.bias << " status " << c.status;
    }
}

TEST(UTCToLocalTime, InvalidZoneRaises)
{
    // A source that reports an invalid zone must raise an error instead of passing UTC on as local
    // time.
    testenv::ZoneGuard zone(std::make_shared<TFixedTimeZoneSource>(TIME_ZONE_ID_INVALID, 0));
    try {
        _UTCToLocalTime(At(2016, 6, 13, 10, 0, 0));
        FAIL();
    } catch (const EHartlynError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Zeitzone ungültig"));
    }
}

TEST(UTCToLocalTime, UsesTheOffsetInForceAtTheInstant)
{
    // Europe/Berlin: winter +1 h, summer +2 h, whatever today's offset is.
    EXPECT_EQ(_UTCToLocalTime(At(2016, 1, 13, 10, 0, 0)), At(2016, 1, 13, 11, 0, 0));
    // No guard is set up to here, so these lines need Berlin as the process's own zone.
    EXPECT_EQ(_UTCToLocalTime(At(2016, 7, 13, 10, 0, 0)), At(2016, 7, 13, 12, 0, 0));
    // Around the change to summer time on 2016-03-27 at 01:00 UTC.
    EXPECT_EQ(_UTCToLocalTime(At(2016, 3, 27, 0, 59, 59)), At(2016, 3, 27, 1, 59, 59));
    // One second after 01:59:59 the clock shows 03:00:00: local times from 02:00:00 to 02:59:59
    // don't exist on that day.
    EXPECT_EQ(_UTCToLocalTime(At(2016, 3, 27, 1, 0, 0)), At(2016, 3, 27, 3, 0, 0));
    // Southern zone with summer time in January.
    testenv::ZoneGuard zone(std::make_shared<TSystemTimeZoneSource>(QTimeZone("America/Sao_Paulo")));
    // January is summer there with UTC-2, July is winter with UTC-3.
    EXPECT_EQ(_UTCToLocalTime(At(2016, 1, 13, 10, 0, 0)), At(2016, 1, 13, 8, 0, 0));
    EXPECT_EQ(_UTCToLocalTime(At(2016, 7, 13, 10, 0, 0)), At(2016, 7, 13, 7, 0, 0));
}

// The readers' conversion of whole seconds: the value _UTCToLocalTime gives,
// to the last bit, for every kind of source and across changes of offset.
TEST(UTCToLocalTime, WholeSecondsOfTheReadersGiveTheSameValues)
{
    // Takes the same instant both ways, as whole seconds and as a day value, and compares with
    // EXPECT_EQ because the results must be equal to the last bit. Each call has a new TLocalTime,
    // so the expected value doesn't depend on the second tried before.
    const auto same = [](qint64 seconds) {
        TLocalTime local;
        const TDateTime utc = dt::FromUnixSeconds(seconds);
        EXPECT_EQ(local.FromUnixSeconds(seconds, utc), _UTCToLocalTime(utc)) << seconds;
    };
    // The fixed seed makes a failing second come back on the next run.
    std::mt19937_64 random(3);
    // From 0001-01-01 to a day before the end of 9999, so that adding a zone's offset doesn't
    // leave the four-digit years.
    std::uniform_int_distribution<qint64> anySecond(-62135596800, 253402300799 - 86400);
    // Europe/Berlin: the seconds around the changes of 2016 and any others.
    for (qint64 s = 1459040400 - 3; s <= 1459040400 + 3; ++s)
        same(s);
    // 1477789200 is 2016-10-30 01:00 UTC, the change back to winter time, and 1459040400 above is
    // 2016-03-27 01:00 UTC. Three seconds on either side catch a change applied one second early
    // or late.
    for (qint64 s = 1477789200 - 3; s <= 1477789200 + 3; ++s)
        same(s);
    for (int i = 0; i < 2000; ++i)
        same(anySecond(random));
    for (const auto &[status, bias, daylight] : std::vector<std::tuple<quint32, qint32, qint32>>{
             {TIME_ZONE_ID_DAYLIGHT, -60, -60}, {TIME_ZONE_ID_STANDARD, -330, 0}, {TIME_ZONE_ID_UNKNOWN, -540, -60},
             {TIME_ZONE_ID_STANDARD, 300, -60}}) {
        testenv::ZoneGuard zone(std::make_shared<TFixedTimeZoneSource>(status, bias, daylight));
        for (int i = 0; i < 200; ++i)
            same(anySecond(random));
    }
    testenv::ZoneGuard invalid(std::make_shared<TFixedTimeZoneSource>(TIME_ZONE_ID_INVALID, 0));
    TLocalTime local;
    // The readers' way must raise for an invalid zone as well, like _UTCToLocalTime.
    EXPECT_THROW(local.FromUnixSeconds(1465800000, dt::FromUnixSeconds(1465800000)), EHartlynError);
}

namespace {

// Sets TZ for one test and puts the old value back.
class TzGuard
{
public:
    // Both members take the old state in the initializer list, before the body overwrites TZ.
    // tzset is needed after each change because the C library keeps the zone it has read.
    explicit TzGuard(const QByteArray &value) : FSaved(qgetenv("TZ")), FHad(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", value);
        tzset();
    }
    ~TzGuard()
    {
        if (FHad)
            qputenv("TZ", FSaved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray FSaved;
    // Tells a TZ that was set but empty from one that wasn't set, which FSaved can't do by its
    // content alone. The first is put back, the second removed.
    bool FHad;
};

} // namespace

TEST(UTCToLocalTime, EveryZoneTheSystemCanNameGivesItsOffsets)
{
    // TZ as users and systems spell it: the system zone is read from it.
    const struct {
        // Names, a leading colon, full paths and a rule without any zone file. In the rule CET-1
        // means one hour east, since POSIX counts offsets westward. The winter and summer fields
        // stand for January and July, so the southern zones have their larger offset in the first
        // pair, and Lord Howe moves by half an hour only.
        const char *tz;
        int winterHour, winterMinute, summerHour, summerMinute;
    } cases[] = {
        {"UTC", 10, 0, 10, 0},
        {"Etc/UTC", 10, 0, 10, 0},
        {"GMT", 10, 0, 10, 0},
        {"UTC0", 10, 0, 10, 0},
        {":UTC", 10, 0, 10, 0},
        {"/usr/share/zoneinfo/UTC", 10, 0, 10, 0},
        {"/usr/share/zoneinfo/Europe/Berlin", 11, 0, 12, 0},
        {":/usr/share/zoneinfo/posix/Europe/Berlin", 11, 0, 12, 0},
        {"Europe/Berlin", 11, 0, 12, 0},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 11, 0, 12, 0},
        {"America/Sao_Paulo", 8, 0, 7, 0},
        {"Australia/Lord_Howe", 21, 0, 20, 30},
        {"Asia/Kolkata", 15, 30, 15, 30},
    };
    for (const auto &c : cases) {
        // TZ must be set before SystemTimeZone reads it. At the end of each round the source goes
        // first and TZ after it, the reverse of their creation.
        TzGuard tz(c.tz);
        const QTimeZone zone = SystemTimeZone();
        // Stops here with the spelling in the message, before an invalid zone would turn into an
        // exception without it.
        ASSERT_TRUE(zone.isValid()) << c.tz;
        testenv::ZoneGuard source(std::make_shared<TSystemTimeZoneSource>(zone));
        EXPECT_EQ(_UTCToLocalTime(At(2016, 1, 13, 10, 0, 0)), At(2016, 1, 13, c.winterHour, c.winterMinute, 0)) << c.tz;
        EXPECT_EQ(_UTCToLocalTime(At(2016, 7, 13, 10, 0, 0)), At(2016, 7, 13, c.summerHour, c.summerMinute, 0)) << c.tz;
    }
}

TEST(UTCToLocalTime, QtsFixedZonesGiveTheirOneOffset)
{
    // Qt's built-in "UTC" zone and its fixed offsets carry no offset data.
    const struct {
        const char *id;
        int hour;
    } cases[] = {{"UTC", 10}, {"UTC+01:00", 11}, {"UTC-03:00", 7}};
    for (const auto &c : cases) {
        testenv::ZoneGuard source(std::make_shared<TSystemTimeZoneSource>(QTimeZone(c.id)));
        EXPECT_EQ(_UTCToLocalTime(At(2016, 7, 13, 10, 0, 0)), At(2016, 7, 13, c.hour, 0, 0)) << c.id;
        // The second year makes sure the offset also holds long before any recorded change.
        EXPECT_EQ(_UTCToLocalTime(At(1900, 1, 1, 10, 0, 0)), At(1900, 1, 1, c.hour, 0, 0)) << c.id;
    }
}

TEST(UTCToLocalTime, AZoneThatCantBeReadStaysInvalid)
{
    // An unknown name and a path that leads to no zone file. Neither may quietly fall back to UTC,
    // as the times would then be wrong without notice.
    for (const char *tz : {"Nirgendwo/Stadt", "/tmp/kein-zoneinfo/Europe/Berlin"}) {
        TzGuard guard(tz);
        testenv::ZoneGuard source(std::make_shared<TSystemTimeZoneSource>(SystemTimeZone()));
        EXPECT_THROW(_UTCToLocalTime(At(2016, 7, 13, 10, 0, 0)), EHartlynError) << tz;
    }
}

TEST(SecondsToTime, CountsTheWholeDuration)
{
    // The result is a fraction of a day, seconds / 86400. 65535 and 70000 lie on both sides of the
    // 16-bit limit, where a narrower count would wrap 70000 to 4464.
    EXPECT_DOUBLE_EQ(_SecondsToTime(3600), 1.0 / 24);
    EXPECT_EQ(_SecondsToTime(0), 0.0);
    EXPECT_DOUBLE_EQ(_SecondsToTime(65535), 65535.0 / 86400);
    EXPECT_DOUBLE_EQ(_SecondsToTime(70000), 70000.0 / 86400);
}

static QString GpsText(TDateTime datum) { return _DateTime2GPS(datum).ToString(); }

TEST(DateTime2GPS, WritesWholeSecondsWithZeroMilliseconds)
{
    // The 600 milliseconds are cut off, not rounded up to second 10.
    EXPECT_EQ(GpsText(At(2016, 6, 13, 7, 5, 9, 600)), QStringLiteral("2016-06-13T07:05:09.000Z"));
    EXPECT_EQ(GpsText(At(5, 1, 2, 0, 0, 0)), QStringLiteral("0005-01-02T00:00:00.000Z"));
    EXPECT_EQ(GpsText(dt::FromUnixSeconds(1465812930)), QStringLiteral("2016-06-13T10:15:30.000Z"));
}

// The forms as the calendar and Qt's printf write them: the texts the export
// files have always held.
static QString GpsTimeByCalendar(TDateTime datum)
{
    // The slow way as a yardstick: QDateTime splits the value into its fields, and the
    // milliseconds are left out by the fixed .000.
    const QDateTime d = dt::ToQDateTime(datum);
    return QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.000Z", d.date().year(), d.date().month(),
                             d.date().day(), d.time().hour(), d.time().minute(), d.time().second());
}
static QString FloatByPrintf(double value)
{
    const QString s = QString::asprintf("%.6f", value);
    // Small negative values round to zero but keep their sign in printf. The exports write zero
    // without a sign, so the yardstick drops it too.
    return s == QLatin1String("-0.000000") ? QStringLiteral("0.000000") : s;
}

TEST(DateTime2GPS, SameTextsAsTheCalendarAcrossTheYears)
{
    // Day 0 is 1899-12-30, so the values around it change sign. 2038-01-19 03:14:08 and 2106-02-07
    // 06:28:16 are 2^31 and 2^32 seconds after 1970. The years 400, 1600 and 2000 have a February
    // 29, while 1900 and 2100 don't. Day -693594 is the day before year 1, and 2958466 is the
    // first day of year 10000.
    const TDateTime cases[] = {
        At(1970, 1, 1, 0, 0, 0),        At(1969, 12, 31, 23, 59, 59),  At(1899, 12, 30, 0, 0, 0),
        At(1899, 12, 29, 12, 0, 0),     At(1, 1, 1, 0, 0, 0),          At(9999, 12, 31, 23, 59, 59),
        At(2038, 1, 19, 3, 14, 8),      At(2106, 2, 7, 6, 28, 16),     At(2000, 2, 29, 12, 0, 0),
        At(1900, 2, 28, 23, 59, 59),    At(1900, 3, 1, 0, 0, 0),       At(2100, 2, 28, 0, 0, 0),
        At(2100, 3, 1, 0, 0, 0),        At(1600, 2, 29, 6, 0, 0),      At(2024, 2, 29, 23, 59, 59, 999),
        At(1582, 10, 10, 1, 2, 3),      At(400, 2, 29, 0, 0, 0),       At(2016, 6, 13, 7, 5, 9, 999),
        // Not a whole millisecond, a hair below midnight, and outside the
        // years 1 to 9999 (left to the calendar).
        25569.0 + 0.4999999999,         42000.99999999999,             -693594.0,
        2958466.5,                      1e12,                          std::numeric_limits<double>::quiet_NaN(),
    };
    for (const TDateTime d : cases)
        EXPECT_EQ(GpsText(d), GpsTimeByCalendar(d)) << d;

    std::mt19937_64 random(7);
    std::uniform_int_distribution<qint64> anyMs(-62135596800000, 253402300799999);
    // The same years as day values, drawn as any double, so that they also fall between two
    // milliseconds. anyMs gives whole milliseconds only.
    std::uniform_real_distribution<double> anyDay(-693593.0, 2958466.0);
    for (int i = 0; i < 20000; ++i) {
        const TDateTime exact = dt::FromUnixMSecs(anyMs(random));
        const TDateTime raw = anyDay(random);
        ASSERT_EQ(GpsText(exact), GpsTimeByCalendar(exact)) << exact;
        ASSERT_EQ(GpsText(raw), GpsTimeByCalendar(raw)) << raw;
    }
}

TEST(FloatToStr, SameTextsAsPrintf)
{
    // 1/128 = 0.0078125 lies exactly between 0.007812 and 0.007813, and such a tie must fall as it
    // does in FloatByPrintf. Its neighbours one ulp away are no ties any more. 4503599627370495.5
    // is close to 2^52, from where on a double has no fraction bits left.
    const double cases[] = {
        0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 48.1234567, -48.1234567, 9.9999996, -9.9999996, 999999.9999995,
        // Rounding to zero, from either side.
        -0.0000001, 0.0000001, -0.0000004999, -0.0000005, 0.0000005, -0.00000050001, -4.9e-324, 5e-324,
        // Exactly halfway (odd multiples of 1/128) and one ulp beside.
        0.0078125, -0.0078125, 1.0078125, 0.0234375, 127.9921875, -127.9921875, 52.5234375, 0.9921875,
        std::nextafter(0.0078125, 1.0), std::nextafter(0.0078125, 0.0), 1e15 + 0.0078125, 4503599627370495.5,
        // Large and huge.
        12345678.5, 1e21, -1e21, 1e22, 123456789012345678901234.0, 9007199254740993.0, 1.5e300,
        std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
    };
    for (const double v : cases)
        EXPECT_EQ(_FloatToStr(v), FloatByPrintf(v)) << v;

    // Coordinates, altitudes, distances and sums as the tables hold them, and
    // any bit pattern that is a number.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> coordinate(-180.0, 180.0);
    std::uniform_int_distribution<qint64> steps(-100000000, 100000000);
    for (int i = 0; i < 20000; ++i) {
        // Random bits reach every size of number, from the tiniest to the largest. memcpy turns
        // them into a double without breaking the aliasing rules, and infinities and NaN are left
        // out because _FloatToStr raises an error for them.
        const quint64 bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any)) {
            ASSERT_EQ(_FloatToStr(any), FloatByPrintf(any)) << any;
        }
        const double c = coordinate(random);
        ASSERT_EQ(_FloatToStr(c), FloatByPrintf(c)) << c;
        // Steps of 1/1024. An odd multiple of 8 steps is an odd multiple of 1/128, for example 8 /
        // 1024 = 0.0078125, and so a tie in the seventh decimal.
        const double eighths = double(steps(random)) / 1024.0; // many exactly halfway
        ASSERT_EQ(_FloatToStr(eighths), FloatByPrintf(eighths)) << eighths;
    }
}

TEST(FloatToStr, SixDecimalsWithAPointUnderEveryLocale)
{
    for (const QLocale &locale : {testenv::German(), testenv::English()}) {
        testenv::LocaleGuard guard(locale);
        // German writes a decimal comma, yet the text needs a point. 9.9999996 also shows the
        // carry running through all decimals into a new digit.
        EXPECT_EQ(_FloatToStr(48.1234567), QStringLiteral("48.123457"));
        EXPECT_EQ(_FloatToStr(-0.5), QStringLiteral("-0.500000"));
        EXPECT_EQ(_FloatToStr(0), QStringLiteral("0.000000"));
        EXPECT_EQ(_FloatToStr(9.9999996), QStringLiteral("10.000000"));
        EXPECT_EQ(_FloatToStr(12345678.5), QStringLiteral("12345678.500000"));
    }
    // No file holds a non-number, also where a sum overflowed.
    for (const double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(_FloatToStr(v), EHartlynError) << v;
}

TEST(SQLiteStrToFloat, ReadsPointAndCommaTextsAndRealCellsUnderEveryLocale)
{
    // A text column takes point or comma. In a real column SQLite has already turned '72.5' into a
    // number on insert, while '72,5' stays text and is read up to the first character that fits no
    // number, giving 72.
    const struct {
        const char *decl;
        const char *sql;
        double value;
    } cases[] = {
        {"TEXT", "'72.5'", 72.5},   {"TEXT", "'72'", 72.0},   {"TEXT", "'1.5E-5'", 0.000015},
        {"TEXT", "'72,5'", 72.5},   {"REAL", "72.5", 72.5},   {"REAL", "'72.5'", 72.5},
        {"INTEGER", "72", 72.0},    {"", "-0.5", -0.5},       {"NUMERIC", "3.25", 3.25},
        // Texts in a real column read as SQLite reads them as a number.
        {"REAL", "''", 0.0},        {"FLOAT", "'n/a'", 0.0},  {"DOUBLE", "'12.5abc'", 12.5},
        {"REAL", "'72,5'", 72.0},
    };
    for (const QLocale &locale : {testenv::German(), testenv::English()}) {
        testenv::LocaleGuard guard(locale);
        for (const auto &c : cases) {
            auto t = Cell(c.decl, c.sql);
            EXPECT_DOUBLE_EQ(_SQLiteStrToFloat(*t, QStringLiteral("v")), c.value)
                << c.decl << " " << c.sql << " under " << locale.name().toStdString();
        }
    }
}

TEST(SQLiteStrToFloat, TextThatIsNoNumberRaises)
{
    for (const QLocale &locale : {testenv::German(), testenv::English()}) {
        testenv::LocaleGuard guard(locale);
        // In a text column these raise, although the empty text reads as 0 in a real column.
        // '1.234,5' has both signs, so it isn't clear which one is the decimal sign.
        for (const char *sql : {"NULL", "''", "'abc'", "'1.234,5'", "'inf'"}) {
            auto t = Cell("TEXT", sql);
            try {
                _SQLiteStrToFloat(*t, QStringLiteral("v"));
                ADD_FAILURE() << sql;
            } catch (const EHartlynError &e) {
                // The message quotes the cell as FieldAsString gives it, for NULL as well.
                const QString text = t->FieldAsString(0);
                EXPECT_EQ(e.Message(), QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
            }
        }
    }
}

TEST(SQLiteStrToFloat, InfiniteCellsRaiseAsTheirTextWould)
{
    // 1e999 is too large for a double, and SQLite stores it as infinity. The text '1e999' in the
    // DOUBLE column becomes infinity too, by the column's affinity, which is why the message says
    // inf and not 1e999.
    const struct {
        const char *decl;
        const char *sql;
        const char *text;
    } cases[] = {{"REAL", "1e999", "inf"}, {"REAL", "-1e999", "-inf"}, {"NUMERIC", "1e999", "inf"},
                 {"", "1e999", "inf"},     {"TEXT", "'inf'", "inf"},   {"DOUBLE", "'1e999'", "inf"}};
    for (const auto &c : cases) {
        auto t = Cell(c.decl, c.sql);
        // The plus turns both lambdas into plain function pointers of one type, which the list
        // needs. For the same reason the whole-number reader's result is cast to double, and both
        // readers must raise the same message.
        for (const auto &read : {+[](const TSQLiteRows &t) { return _SQLiteStrToFloat(t, 0); },
                                 +[](const TSQLiteRows &t) { return double(_SQLiteStrToFInt(t, 0)); }}) {
            try {
                read(*t);
                ADD_FAILURE() << c.decl << " " << c.sql;
            } catch (const EHartlynError &e) {
                EXPECT_EQ(e.Message(), QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(c.text))
                    << c.decl << " " << c.sql;
            }
        }
    }
}

TEST(ErrorTexts, QuoteAtMostTheFirst200Characters)
{
    // One character in two UTF-16 units. After 199 letters its first half would be the 200th unit,
    // so the cut moves back to 199 and the ellipsis follows there.
    const QString surrogate = QString::fromUtf8("\xF0\x9F\x8F\x83");
    const struct {
        QString text;
        QString quoted;
    } cases[] = {
        {QString(200, QLatin1Char('a')), QString(200, QLatin1Char('a'))},
        {QString(201, QLatin1Char('a')), QString(200, QLatin1Char('a')) + QChar(0x2026)},
        {QString(5 << 20, QLatin1Char('a')), QString(200, QLatin1Char('a')) + QChar(0x2026)},
        // A character beyond 16 bits is not cut in half.
        {QString(199, QLatin1Char('a')) + surrogate + "b", QString(199, QLatin1Char('a')) + QChar(0x2026)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QuotedValue(c.text), c.quoted);
        EXPECT_EQ(IntegerError(c.text), "'" + c.quoted + "' ist kein gültiger Integerwert");
    }
    try {
        dt::StrToDateTime(QString(1000, QLatin1Char('x')));
        ADD_FAILURE();
    } catch (const EHartlynError &e) {
        // 203 are the 200 characters kept, the ellipsis and the two quotes.
        EXPECT_EQ(e.Message().size(), 203 + QStringLiteral(" ist keine gültige Datums- und Uhrzeitangabe").size());
    }
}

TEST(SQLiteStrToInt, WholeNumbersAndTheirErrors)
{
    EXPECT_EQ(_SQLiteStrToInt(*Cell("INTEGER", "42"), QStringLiteral("V")), 42); // names without regard to case
    // A text column may hold a whole number with a sign.
    EXPECT_EQ(_SQLiteStrToInt(*Cell("TEXT", "'-17'"), QStringLiteral("v")), -17);
    // INTEGER affinity keeps 42.9 as a real because it can't be made whole without loss. The
    // reader then cuts off the fraction.
    EXPECT_EQ(_SQLiteStrToInt(*Cell("INTEGER", "42.9"), QStringLiteral("v")), 42); // a real in an integer column
    // Texts in an integer column read as SQLite reads them as a number.
    EXPECT_EQ(_SQLiteStrToInt(*Cell("INTEGER", "'abc'"), QStringLiteral("v")), 0);
    EXPECT_EQ(_SQLiteStrToInt(*Cell("BOOLEAN", "'12abc'"), QStringLiteral("v")), 12);
    // NULL has no value, 3000000000 is above the 32-bit limit of 2147483647, and 1e999 is
    // infinite. They raise instead of giving 0 or a wrapped number.
    for (const char *sql : {"NULL", "3000000000", "1e999"}) {
        auto t = Cell("INTEGER", sql);
        try {
            _SQLiteStrToInt(*t, QStringLiteral("v"));
            ADD_FAILURE() << sql;
        } catch (const EHartlynError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' ist kein gültiger Integerwert").arg(t->FieldAsString(0)));
        }
    }
}

TEST(SQLiteStrToFInt, TruncatesTowardZero)
{
    EXPECT_EQ(_SQLiteStrToFInt(*Cell("TEXT", "'3599.9'"), QStringLiteral("v")), 3599);
    // Rounding down would give -3 here.
    EXPECT_EQ(_SQLiteStrToFInt(*Cell("TEXT", "'-2.7'"), QStringLiteral("v")), -2);
    EXPECT_EQ(_SQLiteStrToFInt(*Cell("REAL", "3723.9"), QStringLiteral("v")), 3723);
}

TEST(TimeWindowQuery, OpenBoundsAreLeftOut)
{
    // Bounds are in seconds and the column in milliseconds, hence the three zeros added. Both ends
    // belong to the window. A bound of 0 or below is open: an open end drops its condition, and an
    // open start becomes timestamp > 0, which keeps rows at 0 and below out.
    const struct {
        qint64 von, bis;
        const char *sql;
    } cases[] = {
        {1465800000, 1465803600,
         "SELECT * FROM fbData WHERE (timestamp >= 1465800000000) AND (timestamp <= 1465803600000)"},
        {0, 1465803600, "SELECT * FROM fbData WHERE (timestamp > 0) AND (timestamp <= 1465803600000)"},
        {1465800000, 0, "SELECT * FROM fbData WHERE (timestamp >= 1465800000000)"},
        {0, 0, "SELECT * FROM fbData WHERE (timestamp > 0)"},
        {-5, -1, "SELECT * FROM fbData WHERE (timestamp > 0)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TTimeWindow({c.von, c.bis}).Sql(QStringLiteral("fbData")), QString::fromUtf8(c.sql));
}

TEST(DateTimeTexts, GermanFormatsAndCountingHours)
{
    EXPECT_EQ(dt::FormatDateTime(At(2016, 6, 13, 9, 5, 9)), QStringLiteral("13.06.2016 09:05:09"));
    // At midnight the time is left out.
    EXPECT_EQ(dt::FormatDateTime(At(2016, 6, 13, 0, 0, 0)), QStringLiteral("13.06.2016"));
    EXPECT_EQ(dt::FormatDuration(3723), QStringLiteral("01:02:03"));
    // 70000 = 19 * 3600 + 26 * 60 + 40. At 90000 the hours go on to 25 instead of starting again
    // at 0.
    EXPECT_EQ(dt::FormatDuration(70000), QStringLiteral("19:26:40"));
    EXPECT_EQ(dt::FormatDuration(90000), QStringLiteral("25:00:00"));
    // A duration is no time of day: no AM/PM, and it fits the 10-character field.
    EXPECT_EQ(dt::FormatDuration(1800, testenv::English()), QStringLiteral("0:30:00"));
    EXPECT_EQ(dt::FormatDuration(90000, testenv::English()), QStringLiteral("25:00:00"));
    // A locale with its own digits writes all of a duration in them, and a
    // removed zone marker leaves nothing behind.
    const struct {
        // 2520 seconds are 42 minutes. 2147483647 is the largest 32-bit count, 596523 hours, 14
        // minutes and 7 seconds, so the hours need up to six digits, written in the locale's own
        // ones as well.
        const char *locale;
        qint64 seconds;
        const char *text;
    } cases[] = {
        {"ar_EG", 2520, "٠:٤٢:٠٠"},  {"ar_EG", 90000, "٢٥:٠٠:٠٠"}, {"fa_IR", 2520, "۰:۴۲:۰۰"},
        {"fa_IR", 2147483647, "۵۹۶۵۲۳:۱۴:۰۷"}, {"ca_ES", 2520, "0:42:00"}, {"be_BY", 2520, "00:42:00"},
        {"sq_AL", 2520, "0:42:00"},  {"de_DE", 2147483647, "596523:14:07"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dt::FormatDuration(c.seconds, QLocale(QString::fromLatin1(c.locale))), QString::fromUtf8(c.text))
            << c.locale;
    for (const char *name : {"fa_IR", "ca_ES", "eu_ES", "yue_HK", "zh_TW", "be_BY", "sq_AL"}) {
        const QString format = dt::LongTimeFormat(QLocale(QString::fromLatin1(name)));
        // Empty brackets, a blank before a comma or a comma with two blanks would be the remains
        // of a removed zone marker.
        for (const char *junk : {"()", "[]", " ,", ", "})
            EXPECT_FALSE(format.contains(QLatin1String(junk))) << name << ": " << format.toStdString();
        EXPECT_FALSE(format.endsWith(QLatin1Char(','))) << name << ": " << format.toStdString();
    }
    // Date and time as QLocale writes them in the locale's formats, in
    // locales of other orders, digits and clocks, the time left out at
    // midnight only.
    for (const char *name : {"de_DE", "en_US", "en_GB", "fr_FR", "ar_EG", "fa_IR", "ja_JP", "hu_HU", "ru_RU"}) {
        const QLocale locale{QString::fromLatin1(name)};
        // Besides ordinary times these include one second past midnight in year 1, a three-digit
        // year and a negative day value. One millisecond past midnight isn't midnight, so its time
        // is written although it shows zeros.
        for (const TDateTime value : {At(2016, 6, 13, 9, 5, 9), At(2016, 6, 13, 0, 0, 0), At(2016, 12, 31, 23, 59, 59),
                                      At(1, 1, 1, 0, 0, 1), At(999, 2, 3, 4, 5, 6), At(9999, 12, 31, 13, 0, 0),
                                      At(2016, 6, 13, 0, 0, 0, 1), At(1899, 12, 29, 18, 0, 0)}) {
            const QDateTime d = dt::ToQDateTime(value);
            QString expected = locale.toString(d.date(), dt::ShortDateFormat(locale));
            // Compared to the millisecond, by the same rule the function must follow.
            if (d.time() != QTime(0, 0))
                expected += QLatin1Char(' ') + locale.toString(d.time(), dt::LongTimeFormat(locale));
            EXPECT_EQ(dt::FormatDateTime(value, locale), expected) << name << " " << expected.toStdString();
        }
    }
    EXPECT_EQ(dt::StrToDateTime(QStringLiteral("13.06.2016 09:05:09")), At(2016, 6, 13, 9, 5, 9));
    // An empty text raises an error and doesn't stand for day 0.
    EXPECT_THROW(dt::StrToDateTime(QString()), EHartlynError);
    EXPECT_EQ(dt::ToUnixSeconds(At(2016, 6, 13, 9, 5, 9)), 1465808709);
    // One second before 1970 gives -1, so negative values neither stop at 0 nor lose a second to
    // rounding.
    EXPECT_EQ(dt::ToUnixSeconds(At(1969, 12, 31, 23, 59, 59)), -1);
}
