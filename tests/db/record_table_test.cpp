/*
 * Checks how a record table moves its cursor, reads fields and rejects misuse. Every test starts
 * with Fill, which defines three columns, creates the table and appends numbered rows; the test
 * then walks or misuses that table. The scroll counter is never reset within a test, so each
 * expected count includes the moves before it.
 */
#include "db/record_table.h"

#include <gtest/gtest.h>

namespace {

struct Table : ::testing::Test {
    TRecordTable t;
    int scrolls = 0;

    void Fill(int rows)
    {
        t.FieldDefs.Clear();
        t.FieldDefs.Add("datum", TFieldType::DateTime);
        t.FieldDefs.Add("puls", TFieldType::Integer);
        t.FieldDefs.Add("text", TFieldType::String, 10);
        t.CreateDataSet();
        // Row i holds day 42535 plus i hours, puls 100 + i and text "r" + i, so row 1 is
        // 14.06.2016 01:00:00, 101, "r1".
        for (int i = 0; i < rows; ++i)
            t.AppendRecord(42535.0 + i / 24.0, 100 + i, QStringLiteral("r%1").arg(i));
        // Hooked up after the appends, so the count starts at zero whatever they do to the cursor.
        t.AfterScroll = [this](TRecordTable &) { ++scrolls; };
    }
};

} // namespace

TEST_F(Table, CursorWalksAndFiresAfterScrollAsTheCallersExpect)
{
    Fill(2);
    t.First();
    EXPECT_EQ(scrolls, 1);
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(t.FieldByName("puls").AsInteger(), 100);
    t.Next();
    EXPECT_EQ(t.FieldByName("PULS").AsInteger(), 101);
    EXPECT_FALSE(t.Eof());
    t.Next(); // past the last row: stays there, EOF set, fires
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.FieldByName("puls").AsInteger(), 101);
    EXPECT_EQ(scrolls, 3);
    t.Next(); // already after the last row: nothing
    EXPECT_EQ(scrolls, 3);
    // Clears EOF and steps back in one call: the cursor was still on row 1, so it lands on row 0
    // as the fourth scroll.
    t.Prior();
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(t.FieldByName("puls").AsInteger(), 100);
    t.Prior(); // at the first row: BOF, nothing more
    t.Prior();
    EXPECT_EQ(scrolls, 5);
    EXPECT_EQ(t.FieldByName("text").AsString(), QStringLiteral("r0"));
    EXPECT_TRUE(t.Locate("datum", QStringLiteral("14.06.2016 01:00:00")));
    EXPECT_EQ(t.FieldByName("puls").AsInteger(), 101);
    EXPECT_FALSE(t.Locate("datum", QStringLiteral("14.06.2016 02:00:00")));
    EXPECT_EQ(t.FieldByName("puls").AsInteger(), 101);
    EXPECT_EQ(scrolls, 6);
}

TEST_F(Table, EmptyTableIsAtEofAndReadsZero)
{
    Fill(0);
    // Without rows First must not throw, unlike on the closed table in ErrorsOfMisuse.
    t.First();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.FieldByName("datum").AsDateTime(), 0.0);
    EXPECT_EQ(t.FieldByName("puls").AsInteger(), 0);
}

TEST_F(Table, ErrorsOfMisuse)
{
    Fill(1);
    EXPECT_THROW(t.FieldByName("nope"), EHartlynError);
    EXPECT_THROW(t.AppendRecord(1.0, 2), EHartlynError);                          // too few values
    EXPECT_THROW(t.AppendRecord(1.0, 2, QStringLiteral("elf Zeichen")), EHartlynError); // longer than the field
    EXPECT_THROW(t.AppendRecord(1.0, QStringLiteral("x"), QStringLiteral("y")), EHartlynError);
    EXPECT_THROW(t.FieldByName("text").AsDateTime(), EHartlynError);
    t.Close();
    EXPECT_FALSE(t.Active());
    EXPECT_THROW(t.First(), EHartlynError);
}
