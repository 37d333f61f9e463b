// The records' walks against the plain definition worked window by window
// over the samples the window loads, on demo events long enough that the
// walks let go of samples (hours of 1-second samples, pauses, a track).

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/event_catalog.h"
#include "db/event_span.h"
#include "db/record_table.h"
#include "db/sqlite_db.h"
#include "db/time_in_zone.h"
#include "export/records.h"
#include "export/training_summary.h"
#include "tests/support/test_env.h"
#include "tools/demo_db.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One loaded sample, reduced to what both by-hand searches need. They rely on a vector of these
// running in time order, because they stop at the first sample that is late or far enough.
struct TSample
{
    qint64 Second;
    double Value;
};

// Goes through TTimeOrder, so the k-th entry is the k-th sample in time and not the k-th table
// row. Only "puls" is read from an integer column; another field name must belong to a float
// column.
std::vector<TSample> Loaded(const TRecordTable &t, const QString &field)
{
    const TTimeOrder order(t);
    const int column = t.FieldIndex(field);
    std::vector<TSample> out;
    for (int k = 0; k < order.Count(); ++k) {
        const int row = order.RowAt(k);
        const double v = field == QLatin1String("puls") ? double(t.IntegerColumn(column)[size_t(row)])
                                                         : t.FloatColumn(column)[size_t(row)];
        out.push_back({order.SecondAt(k), v});
    }
    return out;
}

// Every window [t, t + D) from a sample t that ends at or before the last.
TRecord HeartRateByHand(const std::vector<TSample> &s, qint64 d)
{
    TRecord best;
    for (size_t i = 0; i < s.size(); ++i) {
        // Later starts end later still, so the first window that runs past the last sample ends
        // the search.
        const qint64 end = s[i].Second + d;
        if (s.empty() || end > s.back().Second)
            break;
        qint64 sum = 0, weight = 0;
        for (size_t j = i; j < s.size() && s[j].Second < end; ++j) {
            // A sample counts until the next one, capped by MaxSampleSeconds and the window's end.
            // Reading s[j + 1] stays in range: s[j] lies before end, and end is at most the last
            // sample's second. With samples at 0, 4 and 10 s, values 100 and 110 for the first
            // two, d = 10 and no cap reached, the weights are 4 and 6: 1060 / 10 = 106.
            const qint64 w = std::min({s[j + 1].Second - s[j].Second, MaxSampleSeconds, end - s[j].Second});
            sum += qint64(s[j].Value) * w;
            weight += w;
        }
        // Integer division drops the fraction, and the strict comparison keeps the earliest of
        // equally good windows.
        if (weight > 0 && (!best.Reached || sum / weight > best.Value)) {
            best.Reached = true;
            best.Value = sum / weight;
            best.From = s[i].Second;
        }
    }
    return best;
}

TRecord DistanceByHand(const std::vector<TSample> &s, double metres)
{
    std::vector<double> sofar;
    double sum = 0;
    // Running totals make a stretch's length one subtraction. The start sample's own distance
    // drops out: with 3, 4 and 5 m, first to third is 12 - 3 = 9 m.
    for (const TSample &p : s)
        sofar.push_back(sum += p.Value);
    TRecord best;
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = i + 1; j < s.size(); ++j)
            if (sofar[j] - sofar[i] >= metres) {
                const qint64 t = s[j].Second - s[i].Second;
                if (!best.Reached || t < best.Value)
                    best = TRecord{true, t, s[i].Second, s[j].Second};
                // Further samples could only lengthen the time for this start.
                break;
            }
    return best;
}

} // namespace

TEST(Records, WalksGiveWhatEveryWindowByHandGives)
{
    const QString path = testenv::TempDir() + QStringLiteral("/records.sqlite");
    demodb::TDemoOptions options;
    options.Events = 4;
    options.MinMinutes = 150;
    options.MaxMinutes = 200;
    options.Seed = 7;
    demodb::MakeDemoDatabase(path, options, true);
    const TDbSession session(path);
    const TEventCatalog events(session);
    const TTrainingSummary summary(session, events, {}, nullptr, true);
    const TRecords &records = summary.Records();
    ASSERT_EQ(records.EventCount(), events.Count());
    int reached = 0;
    for (int e = 0; e < events.Count(); ++e) {
        SCOPED_TRACE(e);
        TRecordTable hr, gps;
        TfbData hrReader;
        hrReader.SetDataBase(session);
        TGpsTrack gpsReader;
        gpsReader.SetDataBase(session);
        const TTimeWindow w = events.Window(e);
        hrReader.SetDataSet(hr, w.utc_von, w.utc_bis);
        gpsReader.SetDataSet(gps, w.utc_von, w.utc_bis);
        const std::vector<TSample> beats = Loaded(hr, QStringLiteral("puls"));
        const std::vector<TSample> track = Loaded(gps, QStringLiteral("distance"));
        for (int m = 0; m < RecordMeasureCount; ++m) {
            SCOPED_TRACE(RecordMeasure(m).Name);
            const TRecord want = RecordMeasure(m).Distance ? DistanceByHand(track, RecordMeasure(m).Size)
                                                           : HeartRateByHand(beats, qint64(RecordMeasure(m).Size));
            const TRecord &got = records.Event(e)[size_t(m)];
            // Both sides must agree that a measure is out of reach too; only reached ones have
            // figures to compare.
            ASSERT_EQ(got.Reached, want.Reached);
            if (!want.Reached)
                continue;
            ++reached;
            EXPECT_EQ(got.Value, want.Value);
            EXPECT_EQ(got.From, want.From);
            // Offsets count from the first heart rate, or from the first track sample if there is
            // none. In that case the track can't be empty, since a reached record must then be a
            // distance.
            EXPECT_EQ(records.Offset(got), want.From - (beats.empty() ? track.front().Second : beats.front().Second));
        }
    }
    // Without this floor the test would pass even if no measure were reached on either side.
    EXPECT_GT(reached, 20);
}
