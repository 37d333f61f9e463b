// The figures of a part of an event, worked by hand on the span fixture: a
// span across a gap, a span of one sample, an empty span and the whole
// event, whose figures are the readers' own.

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/event_span.h"
#include "db/record_table.h"
#include "tests/support/span_fixture.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

namespace {

struct TLoaded
{
    QString Db = testdb::Create(spanfixture::Sql());
    TRecordTable Hr, Gps;
    TfbData HrReader;
    TGpsTrack GpsReader;

    TLoaded()
    {
        HrReader.SetDataBase(TDbSession(Db));
        HrReader.SetDataSet(Hr, 0, 0);
        GpsReader.SetDataBase(TDbSession(Db));
        GpsReader.SetDataSet(Gps, 0, 0);
    }
};

TTimeSpan Elapsed(const TTimeOrder &hr, qint64 from, qint64 to) { return ElapsedSpan(hr, from, to); }

} // namespace

TEST(EventSpan, FiguresWorkedByHand)
{
    testenv::LocaleGuard german(testenv::German());
    TLoaded e;
    const TTimeOrder hr(e.Hr);
    const TTimeOrder gps(e.Gps);
    ASSERT_EQ(hr.Count(), 8);
    TfbData zones;
    zones.SetDataBase(TDbSession(e.Db));

    struct TCase
    {
        const char *What;
        TTimeSpan Span;
        int HeartRates;
        qint32 Avg, Max;
        double Distance, Ascent, Descent;
        std::array<qint64, 6> Seconds;
        const char *Line;
    };
    const TCase cases[] = {
        {"across the gap", Elapsed(hr, 2, 31), 4, 157, 180, 1234, 15, 5, {0, 0, 0, 2, 10, 1},
         "Ausschnitt 07:00:02 – 07:00:31 (0:00:29)  ·  Ø Puls 157  ·  max. Puls 180  ·  1,23 km  ·  Anstieg 15 m  "
         "·  Abstieg 5 m"},
        {"one sample", Elapsed(hr, 30, 30), 1, 180, 180, 334, 0, 0, {0, 0, 0, 0, 0, 1},
         "Ausschnitt 07:00:30 – 07:00:30 (0:00:00)  ·  Ø Puls 180  ·  max. Puls 180  ·  0,33 km  ·  Anstieg 0 m  ·  "
         "Abstieg 0 m"},
        {"empty", Elapsed(hr, 10, 20), 0, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}, "Ausschnitt ohne Messwerte"},
        {"open bounds: the whole event", ElapsedSpan(hr, std::nullopt, std::nullopt), 8, 136, 180, 1384, 40, 10,
         {0, 2, 2, 2, 10, 1},
         "Ausschnitt 07:00:00 – 07:00:33 (0:00:33)  ·  Ø Puls 136  ·  max. Puls 180  ·  1,38 km  ·  Anstieg 40 m  ·  "
         "Abstieg 10 m"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        const TSpanFigures f = SpanFigures(hr, gps, c.Span, &zones);
        EXPECT_EQ(f.HeartRates, c.HeartRates);
        EXPECT_EQ(f.PulsAvg, c.Avg);
        EXPECT_EQ(f.PulsMax, c.Max);
        EXPECT_DOUBLE_EQ(f.Distance, c.Distance);
        EXPECT_DOUBLE_EQ(f.Ascent, c.Ascent);
        EXPECT_DOUBLE_EQ(f.Descent, c.Descent);
        EXPECT_EQ(f.Zones.Seconds, c.Seconds);
        EXPECT_EQ(SpanLine(f), QString::fromUtf8(c.Line));
    }

    // The whole event's figures are those of the readers and of zones N.
    const TSpanFigures whole = SpanFigures(hr, gps, TTimeSpan(), &zones);
    EXPECT_EQ(whole.PulsAvg, e.HrReader.Data().puls_avg);
    EXPECT_EQ(whole.PulsMax, e.HrReader.Data().puls_max);
    EXPECT_EQ(whole.Ascent, e.GpsReader.Data().alt_hmp);
    EXPECT_EQ(whole.Descent, e.GpsReader.Data().alt_hmm);
    EXPECT_EQ(whole.AltMax, e.GpsReader.Data().alt_max);
    EXPECT_EQ(whole.Zones.Seconds, TimeInZone(e.Hr, zones).Seconds);

    // Without a track: no distance, ascent or descent in the line; in
    // English the times and the decimal point of the locale.
    testenv::LocaleGuard english(testenv::English());
    const TSpanFigures noTrack = SpanFigures(hr, TTimeOrder(), Elapsed(hr, 0, 1), nullptr);
    EXPECT_EQ(SpanLine(noTrack), QString::fromUtf8("Ausschnitt 07:00:00 – 07:00:01 (0:00:01)  ·  Ø Puls 110  ·  "
                                                   "max. Puls 120"));
}

// The rows of a span by binary search, in time order or not: the samples of
// the bounds' seconds belong to it.
TEST(EventSpan, RowsOfASpanInAndOutOfTableOrder)
{
    TLoaded e;
    const TTimeOrder hr(e.Hr);
    const TTimeOrder gps(e.Gps);
    const qint64 first = spanfixture::First / 1000;

    const TSpanRows inOrder = gps.Rows({first + 2, first + 31});
    ASSERT_EQ(inOrder.Count(), 4);
    EXPECT_EQ(inOrder.Row(0), 2);
    EXPECT_EQ(inOrder.Row(3), 5);

    // Rows 4 (31 s) and 5 (30 s) swap in time order; the span's rows stay
    // in table order.
    EXPECT_EQ(hr.SecondAt(4) - first, 30);
    EXPECT_EQ(hr.RowAt(4), 5);
    EXPECT_EQ(hr.PositionOf(4), 5);
    const TSpanRows swapped = hr.Rows({first + 30, first + 32});
    ASSERT_EQ(swapped.Count(), 3);
    EXPECT_EQ(swapped.Row(0), 4);
    EXPECT_EQ(swapped.Row(1), 5);
    EXPECT_EQ(swapped.Row(2), 6);

    EXPECT_EQ(hr.Rows({first + 4, first + 29}).Count(), 0);
    EXPECT_EQ(hr.Rows({first + 31, first + 30}).Count(), 0);
    EXPECT_EQ(hr.Rows({first + 40, first + 50}).Count(), 0);
    EXPECT_EQ(hr.Rows(TTimeSpan()).Count(), 8);
    // A table that isn't loaded has no rows.
    EXPECT_EQ(TTimeOrder(TRecordTable()).Rows(TTimeSpan()).Count(), 0);
}
