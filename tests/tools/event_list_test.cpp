/*
 * Checks the event listing against a newly made demo database: captions, durations, distances,
 * sample counts and formatted lines. The same database is read along two paths, through eventlist
 * and with plain SQL from sqlq, and the results are compared index by index. A second test expects
 * both entry points to throw EHartlynError when the database file does not exist.
 */
#include "db/errors.h"
#include "tests/support/test_env.h"
#include "tests/tools/sql_query.h"
#include "tools/demo_db.h"
#include "tools/event_list.h"

#include <gtest/gtest.h>

namespace {

TEST(EventList, DemoEventsAsTheMainWindowShowsThem)
{
    const QString db = testenv::TempDir() + "/pulsedb.sqlite";
    demodb::MakeDemoDatabase(db);
    const auto events = eventlist::ListEvents(db);
    // Stops here on a wrong count, since front(), back() and the fixed indexes below need the
    // entries to exist.
    ASSERT_EQ(events.size(), 12u);

    // Local time of Europe/Berlin; the midnight start shows its date alone.
    EXPECT_EQ(events.front().Caption, "17.01.2016 10:12:33");
    EXPECT_EQ(events.front().Duration, "00:42:00");
    EXPECT_EQ(events[4].Caption, "13.06.2016 09:05:09");
    EXPECT_EQ(events[7].Caption, "14.08.2016 12:30:12"); // Rio, 07:30 there
    EXPECT_EQ(events.back().Caption, "01.01.2017");
    EXPECT_EQ(events.back().Duration, "00:30:00");

    // InEvent names the outer row by its alias e, so each subquery counts the samples in that
    // event's own window. Sorting by id matters: row i is compared with entry i of the list.
    const auto rows = sqlq::Rows(db, "SELECT distance, (SELECT count(*) FROM fbData WHERE " + sqlq::InEvent() +
                                         "), (SELECT count(*) FROM gpstrack WHERE " + sqlq::InEvent() +
                                         ") FROM trainingevent e ORDER BY id");
    ASSERT_EQ(rows.size(), events.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_DOUBLE_EQ(events[i].Distance, rows[i][0].toDouble()) << i;
        EXPECT_EQ(events[i].HrSamples, rows[i][1].toInt()) << i;
        EXPECT_EQ(events[i].GpsSamples, rows[i][2].toInt()) << i;
    }

    const QStringList lines = eventlist::FormatEvents(events);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[2].toStdString(), " 3  20.03.2016 09:45:40  00:35:00        0,0 m    2100 Pulswerte       0 GPS-Werte");
    EXPECT_TRUE(lines[11].startsWith("12  01.01.2017           00:30:00")) << lines[11].toStdString();

    EXPECT_EQ(eventlist::ProfileLine(db).section('(', 0, 0), "Männlich ");
    EXPECT_TRUE(eventlist::ProfileLine(db).endsWith("Größe: 182cm, Gewicht: 76kg"));
}

TEST(EventList, MissingDatabaseIsAnError)
{
    EXPECT_THROW(eventlist::ListEvents(testenv::TempDir() + "/none.sqlite"), EHartlynError);
    EXPECT_THROW(eventlist::ProfileLine(testenv::TempDir() + "/none.sqlite"), EHartlynError);
}

} // namespace
