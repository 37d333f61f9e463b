// The time in each pulse zone: the rule for gaps, pauses and samples of the
// same second, the shares, and the figures of a loaded event.

#include "db/cl_fbData.h"
#include "db/record_table.h"
#include "db/time_in_zone.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "tests/support/zone_fixture.h"

#include <gtest/gtest.h>

namespace {

// Feeds the samples in the order written, which is not always the order of time; the timer itself
// has to sort them.
TTimeInZone Timed(std::initializer_list<std::pair<qint64, int>> samples)
{
    TZoneTimer timer;
    for (const auto &[second, zone] : samples)
        timer.Add(second, zone);
    return timer.Result();
}

// Sets the seconds of zones 0 to 5 directly, so that the shares can be tested without samples.
TTimeInZone WithSeconds(std::array<qint64, 6> seconds)
{
    TTimeInZone t;
    t.Seconds = seconds;
    return t;
}

} // namespace

TEST(TimeInZone, EachSampleStandsForTheGapToTheNextAtMostTenSeconds)
{
    struct TCase
    {
        const char *What;
        TTimeInZone Got;
        std::array<qint64, 6> Seconds;
    };
    // Each sample gets the gap to the next one, cut to 10 s, and the last one gets 1 s. Out of
    // order, {20, 4}, {0, 0}, {10, 2} is taken as 0, 10, 20 and gives 10 s, 10 s and 1 s. Sorting
    // must keep samples of the same second in the order added: of {3, 1} and {3, 2} the first gets
    // 0 s and the second 6 s.
    const TCase cases[] = {
        {"no samples", Timed({}), {0, 0, 0, 0, 0, 0}},
        {"one sample counts 1 s", Timed({{100, 3}}), {0, 0, 0, 1, 0, 0}},
        {"gap of 7 s, then the last", Timed({{100, 2}, {107, 4}}), {0, 0, 7, 0, 1, 0}},
        {"a pause of 1 hour counts 10 s", Timed({{100, 1}, {3700, 5}}), {0, 10, 0, 0, 0, 1}},
        {"exactly 10 s is no pause", Timed({{0, 0}, {10, 0}}), {11, 0, 0, 0, 0, 0}},
        {"same second: the first counts 0", Timed({{5, 1}, {5, 2}, {6, 3}}), {0, 0, 1, 1, 0, 0}},
        {"out of order: taken in time order", Timed({{20, 4}, {0, 0}, {10, 2}}), {10, 0, 10, 0, 1, 0}},
        {"same second out of order keeps the order added", Timed({{9, 5}, {3, 1}, {3, 2}}), {0, 0, 6, 0, 0, 1}},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(c.Got.Seconds, c.Seconds) << c.What;
    }
}

TEST(TimeInZone, SharesInTenthsOfAPerCentRoundedHalfUp)
{
    const TTimeInZone thirds = WithSeconds({1, 1, 1, 0, 0, 0});
    // Each share is rounded by itself, so they need not add up to 1000: three thirds give 999, and
    // the 13 and 988 below give 1001.
    EXPECT_EQ(thirds.ShareTenths(0), 333);
    const TTimeInZone two = WithSeconds({0, 1, 2, 0, 0, 0});
    EXPECT_EQ(two.ShareTenths(1), 333);
    EXPECT_EQ(two.ShareTenths(2), 667);
    // 1 of 80 is 1.25 per cent: up to 1.3.
    const TTimeInZone eighty = WithSeconds({1, 79, 0, 0, 0, 0});
    EXPECT_EQ(eighty.ShareTenths(0), 13);
    EXPECT_EQ(eighty.ShareTenths(1), 988);
    // A total of 0 gives a share of 0 instead of a division by zero.
    EXPECT_EQ(WithSeconds({}).ShareTenths(2), 0);

    EXPECT_EQ(FormatZoneShare(234, testenv::German()), QStringLiteral("23,4 %"));
    EXPECT_EQ(FormatZoneShare(1000, testenv::German()), QStringLiteral("100,0 %"));
    EXPECT_EQ(FormatZoneShare(5, testenv::English()), QStringLiteral("0.5 %"));
    EXPECT_EQ(ZoneShareText(275), QStringLiteral("27.5"));
    {
        // The file form keeps its point under a locale with a comma.
        testenv::LocaleGuard german(testenv::German());
        EXPECT_EQ(ZoneShareText(275), QStringLiteral("27.5"));
    }
}

TEST(TimeInZone, TimesAsHoursMinutesSeconds)
{
    EXPECT_EQ(FormatZoneTime(0, testenv::German()), QStringLiteral("0:00:00"));
    EXPECT_EQ(FormatZoneTime(754, testenv::German()), QStringLiteral("0:12:34"));
    EXPECT_EQ(FormatZoneTime(36000 + 59, testenv::English()), QStringLiteral("10:00:59"));
    // Hours are neither padded nor wrapped at a day.
    EXPECT_EQ(FormatZoneTime(100 * 3600, testenv::German()), QStringLiteral("100:00:00"));
    // A locale with digits of its own writes them.
    const QString arabic = FormatZoneTime(754, QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(arabic, QStringLiteral("\u0660:\u0661\u0662:\u0663\u0664"));
}

TEST(TimeInZone, LoadedEventWorkedByHand)
{
    const QString db = testdb::Create(zonefixture::Sql());
    TRecordTable ads;
    TfbData reader;
    reader.SetDataBase(TDbSession(db));
    reader.SetDataSet(ads, 0, 0);
    ASSERT_EQ(ads.RecordCount(), 9);

    // A second reader supplies the zones. Asking it for a range overwrites its puls_max, which
    // here leaves the figures of the loaded samples alone.
    TfbData zones;
    zones.SetDataBase(TDbSession(db));
    // The seconds worked out in the fixture hold for this maximum only, so the test stops if the
    // profile gives another.
    ASSERT_EQ(zones.GetPulsZoneRange(5).max, 190);
    const TTimeInZone t = TimeInZone(ads, zones);
    EXPECT_EQ(t.Seconds, zonefixture::Seconds);
    EXPECT_EQ(t.Total(), 40);
    for (int zone = 0; zone < 6; ++zone) {
        EXPECT_EQ(t.ShareTenths(zone), zonefixture::ShareTenths[size_t(zone)]) << zone;
    }

    // The same under UTC: the seconds come from UTC times, not local ones.
    {
        testenv::ZoneGuard utc(std::make_shared<TFixedTimeZoneSource>(TIME_ZONE_ID_UNKNOWN, 0));
        TRecordTable inUtc;
        // Loaded again, because the local times in a table are made when its rows are read.
        reader.SetDataSet(inUtc, 0, 0);
        EXPECT_EQ(TimeInZone(inUtc, zones).Seconds, zonefixture::Seconds);
    }

    // An empty or closed table counts nothing.
    TRecordTable empty;
    // This table was never loaded. The load below opens it, with a window just after the start of
    // 1970 that holds no sample.
    EXPECT_EQ(TimeInZone(empty, zones).Total(), 0);
    reader.SetDataSet(empty, 1, 2);
    EXPECT_EQ(TimeInZone(empty, zones).Total(), 0);
}
