/*
 * Tests the readers of training events, profile, heart rate and GPS track against small SQLite
 * databases built on the spot. A test joins SQL pieces from the testdb helpers, testdb::Create
 * turns them into a file, and the reader gets a session on it through SetDataBase before
 * SetDataSet or a look-up runs. Rows arrive in a TRecordTable, while summary figures stay in the
 * reader and come from Data(). Expected local times are those of Berlin, and expected texts follow
 * German formats unless a test sets another locale. Birth years are counted back from the current
 * year, so that the ages stay fixed.
 */
#include "db/cl_config.h"
#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_lib.h"
#include "db/cl_trainingevent.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Builds an expected value from clock figures. Qt::UTC keeps the figures as given, with no shift
// by the machine's zone, so the same helper serves the fields in local time: 9:05:09 in Berlin is
// written as At(2016, 6, 13, 9, 5, 9).
TDateTime At(int y, int mo, int d, int h, int mi, int s)
{
    return dt::FromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC));
}

QString Text(TRecordTable &t, const char *field) { return t.FieldByName(field).AsString(); }

// Loads all events of a database.
TRecordTable Events(const QString &path)
{
    // The table is returned by value and outlives the reader and its session, which end here. An
    // error in SetDataSet passes through to the caller and the rows read so far are lost with the
    // table, so tests that count those rows call the reader themselves.
    TRecordTable ads;
    TTrainingevent te;
    te.SetDataBase(TDbSession(path));
    te.SetDataSet(ads);
    ads.First();
    return ads;
}

// SQL for a profile of the given age. A null weight writes no weight row at all, which is a
// different case from an empty text: only isNull is asked, so an empty weight would still get its
// row.
QString Profile(int age, int gender, const QString &weight)
{
    QString sql = testdb::Conf("yearOfBirth", QString::number(QDate::currentDate().year() - age)) +
                  testdb::Conf("gender", QString::number(gender));
    if (!weight.isNull())
        sql += testdb::Conf("weight", weight);
    return sql;
}

} // namespace

// --- training events -------------------------------------------------------

TEST(Trainingevent, RowFieldsFromTheDatabase)
{
    // 13.06.2016 07:05:09.600 UTC, summer time in Berlin.
    const QString path = testdb::Create(testdb::Event(1465801509600, 3723.9, 523.04, 2345.6, 2.46, 3.14));
    // Both fractions are dropped before the end is worked out: 07:05:09 plus 3723 s is 08:07:12
    // UTC. With the fractions kept, 9.6 s plus 3723.9 s would carry the end on to 08:07:13.
    TRecordTable ads = Events(path);
    ASSERT_EQ(ads.RecordCount(), 1);
    EXPECT_EQ(ads.FieldByName("utcDateBegin").AsDateTime(), At(2016, 6, 13, 7, 5, 9));
    EXPECT_EQ(ads.FieldByName("datum").AsDateTime(), At(2016, 6, 13, 9, 5, 9));
    EXPECT_EQ(Text(ads, "trainingTime"), QStringLiteral("01:02:03"));
    EXPECT_EQ(ads.FieldByName("trainingEnded").AsDateTime(), At(2016, 6, 13, 10, 7, 12));
    EXPECT_EQ(ads.FieldByName("utcDateEnded").AsDateTime(), At(2016, 6, 13, 8, 7, 12));
    EXPECT_DOUBLE_EQ(ads.FieldByName("caloriesBurned").AsFloat(), 523.04);
    EXPECT_DOUBLE_EQ(ads.FieldByName("distance").AsFloat(), 2345.6);
    EXPECT_DOUBLE_EQ(ads.FieldByName("trainingIntensity").AsFloat(), 2.46);
    EXPECT_DOUBLE_EQ(ads.FieldByName("trainingEffect").AsFloat(), 3.14);
    // These three values are not passed to testdb::Event above; they are what the helper writes by
    // itself, so a change there has to be followed here.
    EXPECT_EQ(ads.FieldByName("eventType").AsInteger(), 1);
    EXPECT_EQ(ads.FieldByName("trainingLoadPeak").AsInteger(), 80);
    EXPECT_EQ(ads.FieldByName("eventClass").AsInteger(), 2);
    EXPECT_EQ(ads.FieldDefs.Count(), 17);
}

TEST(Trainingevent, LongDurationsDoNotWrap)
{
    // The hours go on counting past a day and past 16 bits. 70000 s is 19 h (68400 s) and 1600 s,
    // so 19:26:40; cut to 16 bits it would be 4464 s, or 01:14:24. The last case is the highest
    // signed 32-bit number: 596523 h and 847 s.
    const struct {
        double seconds;
        const char *text;
    } cases[] = {{0, "00:00:00"},         {65535, "18:12:15"},  {70000, "19:26:40"},
                 {86400, "24:00:00"},     {90000, "25:00:00"},  {2147483647, "596523:14:07"}};
    for (const auto &c : cases) {
        const QString path = testdb::Create(testdb::Event(1465801509000, c.seconds));
        TRecordTable ads = Events(path);
        EXPECT_EQ(Text(ads, "trainingTime"), QString::fromUtf8(c.text));
        // The end needs more than signed 32 bits as well: 1465801509 + 2147483647 is 3613285156.
        // The sum is therefore made in qint64.
        EXPECT_EQ(dt::ToUnixSeconds(ads.FieldByName("utcDateEnded").AsDateTime()), 1465801509 + qint64(c.seconds));
    }
}

TEST(Trainingevent, LoadsUnderAnEnglishLocale)
{
    // Declared before the load and alive to the end of the test, so that both loading the rows and
    // turning the fields into text happen under the English locale.
    testenv::LocaleGuard guard(testenv::English());
    const QString path = testdb::Create(testdb::Event(1465801509000, 1800) + testdb::Event(1465901509000, 45296));
    TRecordTable ads = Events(path);
    ASSERT_EQ(ads.RecordCount(), 2);
    // The hour has one digit here, while the German texts in the other tests pad it to two. The
    // second event shows that a two-digit hour stays whole: 45296 s is 12 h, 34 min and 56 s.
    EXPECT_EQ(Text(ads, "trainingTime"), QStringLiteral("0:30:00"));
    EXPECT_EQ(Text(ads, "datum"), QStringLiteral("6/13/2016 9:05:09 AM"));
    ads.Next();
    EXPECT_EQ(Text(ads, "trainingTime"), QStringLiteral("12:34:56"));
}

TEST(Trainingevent, WinterEventKeepsWinterTime)
{
    const QString path = testdb::Create(testdb::Event(1452675600000, 60) + // 13.01.2016 09:00 UTC
                                        testdb::Event(1465808400000, 60)); // 13.06.2016 09:00 UTC
    TRecordTable ads = Events(path);
    // January is one hour ahead of UTC and June two. The offset has to be taken at the date of the
    // event: with the offset of the day on which the test runs, one of the two rows would be an
    // hour off.
    EXPECT_EQ(ads.FieldByName("datum").AsString(), QStringLiteral("13.01.2016 10:00:00"));
    ads.Next();
    EXPECT_EQ(ads.FieldByName("datum").AsString(), QStringLiteral("13.06.2016 11:00:00"));
}

TEST(Trainingevent, EmptyTableAndMissingFile)
{
    // The table exists but holds no rows, which is no error: the result is open with a count of 0.
    // Events also calls First() on it, so moving to the first row of an empty table must not
    // raise.
    TRecordTable ads = Events(testdb::Create());
    EXPECT_TRUE(ads.Active());
    EXPECT_EQ(ads.RecordCount(), 0);
}

TEST(Trainingevent, BadCellStopsTheLoadAfterTheRowsBefore)
{
    // The message shows which conversion failed first. NULL reads as an empty text.
    // 99999999999999999999 does not fit 64 bits, so SQLite holds it as a real and the integer
    // conversion refuses it. 9223372036854775807 does fit and fails one step later, as a date.
    // Rows that set only a timestamp expect the error of that cell, so it has to be converted
    // before the columns left unset.
    const struct {
        const char *sql;
        const char *message;
    } cases[] = {
        {"INSERT INTO trainingevent (timestamp, eventType, trainingTime, caloriesBurned) VALUES (1465801509000, 1, 60, "
         "NULL);",
         "'' ist kein gültiger Gleitkommawert"},
        {"INSERT INTO trainingevent (timestamp) VALUES (99999999999999999999);",
         "'1e+20' ist kein gültiger Integerwert"},
        {"INSERT INTO trainingevent (timestamp) VALUES (9223372036854775807);",
         "'9223372036854775807' ist keine gültige Datums- und Uhrzeitangabe"},
        // Infinite numbers fail as their text would: no file holds one.
        {"INSERT INTO trainingevent (timestamp, eventType, trainingTime, caloriesBurned) VALUES (1465801509000, 1, 60, "
         "1e999);",
         "'inf' ist kein gültiger Gleitkommawert"},
        {"INSERT INTO trainingevent (timestamp, eventType, trainingTime, caloriesBurned, maxHR, avgHR, "
         "trainingIntensity, trainingEffect, recoveryAfterSports, avgSpeed, maxSpeed, distance) VALUES (1465801509000, "
         "1, 60, 1, 1, 1, 1, 1, 1, 1, 1, -1e999);",
         "'-inf' ist kein gültiger Gleitkommawert"},
        {"INSERT INTO trainingevent (timestamp) VALUES (1e999);", "'inf' ist kein gültiger Integerwert"},
    };
    for (const auto &c : cases) {
        // The bad row stands between two good ones, so the count at the end tells whether the load
        // stopped there: 1 means it did, while skipping the bad row and reading on would give 2.
        const QString path = testdb::Create(testdb::Event(1465801509000, 60) + QString::fromUtf8(c.sql) +
                                            testdb::Event(1465801509000, 60));
        // The table lives outside the try block and SetDataSet is called directly instead of
        // through Events, because the rows loaded before the error are looked at after the
        // exception.
        TRecordTable ads;
        TTrainingevent te;
        te.SetDataBase(TDbSession(path));
        try {
            te.SetDataSet(ads);
            ADD_FAILURE() << c.sql;
        } catch (const EHartlynError &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(ads.RecordCount(), 1) << c.sql;
    }
}

TEST(Trainingevent, TextInNumberColumnsReadsAsSQLiteReadsIt)
{
    // A text in a column declared as a number is that number as SQLite reads
    // it: its leading number, 0 when it has none.
    const struct {
        // column and value go into the UPDATE, field and expected into the check. Expected is a
        // double for integer fields too, so that one comparison serves all cases. In '2,5' the
        // comma ends the number, which leaves 2.
        const char *column;
        const char *value;
        const char *field;
        double expected;
    } cases[] = {
        {"eventType", "'Lauf'", "eventType", 0},
        {"eventType", "''", "eventType", 0},
        {"trainingLoadPeak", "'12abc'", "trainingLoadPeak", 12},
        {"eventClass", "' 7 '", "eventClass", 7},
        {"caloriesBurned", "'n/a'", "caloriesBurned", 0},
        {"caloriesBurned", "''", "caloriesBurned", 0},
        {"distance", "'2345.6 m'", "distance", 2345.6},
        {"trainingEffect", "'2,5'", "trainingEffect", 2},
        {"maxHR", "x'3135'", "maxHR", 15}, // a blob reads as its text
    };
    for (const auto &c : cases) {
        // The row is first inserted with good values and then one cell is overwritten, so an error
        // or a wrong figure can only come from that cell.
        const QString path = testdb::Create(testdb::Event(1465801509000, 60) +
                                            QStringLiteral("UPDATE trainingevent SET %1 = %2;")
                                                .arg(QLatin1String(c.column), QLatin1String(c.value)));
        TRecordTable ads;
        try {
            ads = Events(path);
        } catch (const EHartlynError &e) {
            ADD_FAILURE() << c.column << " = " << c.value << ": " << e.Message().toStdString();
            // ads has not been filled for this case, so its checks are skipped and the remaining
            // cases still run.
            continue;
        }
        ASSERT_EQ(ads.RecordCount(), 1);
        EXPECT_DOUBLE_EQ(ads.FieldByName(c.field).AsFloat(), c.expected) << c.column << " = " << c.value;
    }

    // The timestamp too: a text without a number is the instant 0.
    const QString path = testdb::Create("INSERT INTO trainingevent (timestamp, eventType, trainingTime, "
                                        "caloriesBurned, maxHR, avgHR, trainingIntensity, trainingEffect, "
                                        "recoveryAfterSports, avgSpeed, maxSpeed, distance, trainingLoadPeak, "
                                        "eventClass) VALUES ('abc', 1, 60, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);");
    // The other thirteen columns hold plain numbers, so the row loads and only the timestamp is in
    // question. It becomes the start of 1970 instead of raising an error.
    TRecordTable ads = Events(path);
    ASSERT_EQ(ads.RecordCount(), 1);
    EXPECT_EQ(ads.FieldByName("utcDateBegin").AsDateTime(), dt::UnixEpochDay);
}

TEST(Trainingevent, TextInColumnsOfOtherTypesKeepsItsError)
{
    // A database that declares its columns otherwise: texts are read as
    // texts and must be numbers. A huge cell is quoted in part.
    const QString huge = QString(5 * 1024 * 1024, QLatin1Char('9')) + QStringLiteral("x");
    const struct {
        QString value;
        QString message;
    } cases[] = {
        {"'Lauf'", "'Lauf' ist kein gültiger Integerwert"},
        {"'" + huge + "'", "'" + QString(200, QLatin1Char('9')) + QChar(0x2026) + "' ist kein gültiger Integerwert"},
    };
    for (const auto &c : cases) {
        // The table is made anew with TEXT columns, in which SQLite stores the numbers of
        // testdb::Event as texts. The timestamp text must still convert, because the expected
        // message is the one for eventType.
        const QString path = testdb::Create(
            "DROP TABLE trainingevent; CREATE TABLE trainingevent (timestamp TEXT, eventType TEXT, trainingTime TEXT, "
            "caloriesBurned TEXT, maxHR TEXT, avgHR TEXT, trainingIntensity TEXT, trainingEffect TEXT, "
            "recoveryAfterSports TEXT, avgSpeed TEXT, maxSpeed TEXT, distance TEXT, trainingLoadPeak TEXT, "
            "eventClass TEXT);" +
            testdb::Event(1465801509000, 60) +
            QStringLiteral("UPDATE trainingevent SET eventType = %1;").arg(c.value));
        try {
            Events(path);
            // Only the start of the value is printed, as the second case is megabytes long.
            ADD_FAILURE() << c.value.left(20).toStdString();
        } catch (const EHartlynError &e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(Trainingevent, EndIsTheLocalTimeOfTheUtcEnd)
{
    // Across the changes of summer time in Berlin: the end is converted at
    // its own instant, as its last sample is.
    const struct {
        // In the first case 01:30 local is 00:30 UTC; two hours later it is 02:30 UTC, by then two
        // hours behind Berlin, so 04:30. Adding 7200 s to the local start would give 03:30. In the
        // second case the same sum would also give 03:30, but the clock has gone back and shows
        // 02:30.
        qint64 begin;
        int seconds;
        const char *datum, *ende;
    } cases[] = {
        {1459038600000, 7200, "27.03.2016 01:30:00", "27.03.2016 04:30:00"}, // 00:30 UTC, into summer time
        {1477783800000, 7200, "30.10.2016 01:30:00", "30.10.2016 02:30:00"}, // 29.10. 23:30 UTC, out of it
        {1465801509000, 3723, "13.06.2016 09:05:09", "13.06.2016 10:07:12"},
    };
    for (const auto &c : cases) {
        TRecordTable ads = Events(testdb::Create(testdb::Event(c.begin, c.seconds)));
        EXPECT_EQ(Text(ads, "datum"), QString::fromUtf8(c.datum));
        EXPECT_EQ(Text(ads, "trainingEnded"), QString::fromUtf8(c.ende));
        EXPECT_EQ(dt::ToUnixSeconds(ads.FieldByName("utcDateEnded").AsDateTime()), c.begin / 1000 + c.seconds);
    }
}

TEST(Trainingevent, MissingColumnRaises)
{
    // The INSERT is cut to fit the smaller table: the column name goes, and so does the last
    // value, 2. Otherwise the INSERT would name a column that is gone and fail before the reader
    // is reached. The replacements depend on the exact text that testdb::Event writes, with the
    // class as its last value.
    const QString path = testdb::Create("ALTER TABLE trainingevent DROP COLUMN eventClass;" +
                                        testdb::Event(1465801509000, 60).replace(", eventClass", "").replace(", 2);", ");"));
    TRecordTable ads;
    TTrainingevent te;
    te.SetDataBase(TDbSession(path));
    // The error belongs to the load: SetDataBase stands outside the check and has to pass.
    EXPECT_THROW(te.SetDataSet(ads), EHartlynError);
}

// --- profile ------------------------------------------------------------------

TEST(Config, CaptionAndDerivedValues)
{
    const int year = QDate::currentDate().year();
    // Names are looked up without regard to case and the first row wins, so GetWeight gives 75 and
    // not 99. The later row is not dropped: Data() keeps one entry for each of the eight rows.
    const QString path = testdb::Create(testdb::Conf("yearOfBirth", QString::number(year - 45)) +
                                        testdb::Conf("gender", "0") + testdb::Conf("height", "180") +
                                        testdb::Conf("heightUnit", "cm") + testdb::Conf("Weight", "75") +
                                        testdb::Conf("weightUnit", "kg") + testdb::Conf("weight", "99") +
                                        testdb::Conf("note", "am Morgen, früh"));
    TConfig config;
    config.SetDataBase(TDbSession(path));
    EXPECT_EQ(config.GetCaptionText(), QStringLiteral("Männlich (45), Größe: 180cm, Gewicht: 75kg"));
    EXPECT_EQ(config.GetAge(), 45);
    EXPECT_EQ(config.GetGender(), 0);
    EXPECT_EQ(config.GetWeight(), 75); // "Weight" is found first
    // The comma and the umlaut must come through unharmed, with the value still one entry.
    EXPECT_TRUE(config.Data().contains(QStringLiteral("note=am Morgen, früh")));
    EXPECT_EQ(config.Data().size(), 8);
}

// A name or value of megabytes is read as its first characters only.
TEST(Config, ValuesAreReadAsTheirFirstCharacters)
{
    TConfig config;
    // hex() writes two digits for each zero byte, so the first value and the second name each grow
    // by five million zeros. The ordinary weight row comes last to show that the rows after the
    // huge ones are still read.
    config.SetDataBase(TDbSession(testdb::Create(
        "INSERT INTO config (confName, confVal) VALUES ('height', '180' || hex(zeroblob(2500000)));"
        "INSERT INTO config (confName, confVal) VALUES ('note' || hex(zeroblob(2500000)), 'x');"
        "INSERT INTO config (confName, confVal) VALUES ('weight', 75);")));
    const QString height = config.Value(QStringLiteral("height"));
    EXPECT_EQ(height.size(), ProfileValueChars);
    EXPECT_TRUE(height.startsWith(QStringLiteral("1800000")));
    // Name and value are cut separately: the name to ProfileValueChars, then "=" and "x" add two
    // more characters.
    EXPECT_EQ(config.Data().at(1).size(), ProfileValueChars + 2); // "note000…=x"
    EXPECT_EQ(config.GetWeight(), 75);
}

TEST(Config, GenderWordsAndDefaults)
{
    // Any gender number but 0 in these cases gets the word for 1, yet GetGender returns it
    // unchanged, as 2 shows. A text that is no number counts as 0.
    const struct {
        const char *gender;
        const char *word;
        int value;
    } cases[] = {{"0", "Männlich", 0}, {"1", "Weiblich", 1}, {"2", "Weiblich", 2}, {"w", "Männlich", 0}};
    for (const auto &c : cases) {
        TConfig config;
        // Profile values must be whole numbers from end to end. "19x" is not read as 19 and "75.5"
        // not as 75; both give 0. The number columns of the event table differ, where SQLite takes
        // the leading number.
        config.SetDataBase(TDbSession(testdb::Create(testdb::Conf("gender", c.gender) + testdb::Conf("yearOfBirth", "19x") +
                                              testdb::Conf("weight", "75.5"))));
        EXPECT_TRUE(config.GetCaptionText().startsWith(QString::fromUtf8(c.word) + " (0)")) << c.gender;
        EXPECT_EQ(config.GetGender(), c.value);
        EXPECT_EQ(config.GetWeight(), 0);
    }
}

// --- heart rate and zones -------------------------------------------------------

TEST(FbData, WindowFiguresAndMillisecondsDropped)
{
    // The window runs from 1465800000000 to 1465803600000 ms, both bounds included. The first
    // sample lies a second before it and the last one a millisecond after it, so 80 and 90 must
    // not reach the minimum. The mean of 100, 101 and 100 is 100.33, cut to 100.
    const QString path = testdb::Create(testdb::Hr(1465799999000, 80) + testdb::Hr(1465800000999, 100) +
                                        testdb::Hr(1465801000000, 101) + testdb::Hr(1465803600000, 100) +
                                        testdb::Hr(1465803600001, 90));
    TRecordTable ads;
    TfbData fb;
    fb.SetDataBase(TDbSession(path));
    fb.SetDataSet(ads, 1465800000, 1465803600);
    EXPECT_EQ(ads.RecordCount(), 3);
    EXPECT_EQ(fb.Data().anzahl, 3);
    EXPECT_EQ(fb.Data().puls_avg, 100);
    EXPECT_EQ(fb.Data().puls_min, 100);
    EXPECT_EQ(fb.Data().puls_max, 101);
    ads.First();
    // The sample at .999 s keeps its own second and is not rounded up to the next. The local time
    // is 7200 s ahead, as it is summer time.
    EXPECT_EQ(ads.FieldByName("utcDate").AsDateTime(), dt::FromUnixSeconds(1465800000));
    EXPECT_EQ(ads.FieldByName("datum").AsDateTime(), dt::FromUnixSeconds(1465800000 + 7200));
    EXPECT_EQ(ads.FieldByName("puls").AsInteger(), 100);

    // Zero as a bound leaves that side open. The same reader and table are used again, so the
    // count of 5 also shows that the earlier rows were replaced and not added to.
    fb.SetDataSet(ads, 0, 0); // every sample
    EXPECT_EQ(ads.RecordCount(), 5);

    // With no samples the figures go back to their starting values: 999 for the minimum, 0 for the
    // rest. A caller has to look at anzahl before it shows a minimum.
    fb.SetDataSet(ads, 1465900000, 1465903600); // nothing in the window
    EXPECT_EQ(ads.RecordCount(), 0);
    EXPECT_EQ(fb.Data().anzahl, 0);
    EXPECT_EQ(fb.Data().puls_avg, 0);
    EXPECT_EQ(fb.Data().puls_min, 999);
    EXPECT_EQ(fb.Data().puls_max, 0);
}

TEST(FbData, BadSampleStopsTheLoad)
{
    const QString path = testdb::Create(testdb::Hr(1465800000000, 100) +
                                        "INSERT INTO fbData (timestamp, correctedHr) VALUES (1465800001000, NULL);");
    TRecordTable ads;
    TfbData fb;
    fb.SetDataBase(TDbSession(path));
    EXPECT_THROW(fb.SetDataSet(ads, 0, 0), EHartlynError);
    // The good sample before the NULL stays in the table, as with the training events.
    EXPECT_EQ(ads.RecordCount(), 1);
}

TEST(FbData, HrMaxFromTheProfile)
{
    // A null weight leaves the weight out of the profile, and the maximum is then worked out
    // differently: for gender 0 it is 226 less the age, so 186 at 40 and 226 at 0. With 75 kg the
    // same person gets 181. Gender 2 gives the same figure as 0.
    const struct {
        int age, gender;
        const char *weight;
        int hrMax;
    } cases[] = {{40, 1, "75", 185}, {40, 0, "75", 181}, {40, 2, "75", 181},
                 {40, 1, nullptr, 187}, {40, 0, nullptr, 186}, {0, 0, nullptr, 226}};
    for (const auto &c : cases) {
        TfbData fb;
        fb.SetDataBase(TDbSession(testdb::Create(Profile(c.age, c.gender, c.weight ? QString(c.weight) : QString()))));
        // Called for its side effect: asking for a range works out the maximum and copies it into
        // puls_max. No samples are loaded here.
        fb.GetPulsZoneRange(0);
        EXPECT_EQ(fb.Data().puls_max, c.hrMax) << c.age << " " << c.gender;
    }
    // Without a profile the age is 0 and there is no weight, so the maximum is 226.
    TfbData empty; // no database at all
    EXPECT_EQ(empty.GetPulsZoneRange(5).max, 226);

    // Profile values at the ends of 32 bits compute without overflow; a
    // maximum outside 1 .. 255 is none, and the zones are those of HRmax 0.
    const int year = QDate::currentDate().year();
    // Birth years in the future give negative ages: year + 29 is age -29, so 226 + 29 = 255, the
    // highest maximum accepted, and one year more gives 0. At the lower end age 225 gives 1, while
    // age 227 gives -1 and therefore 0.
    const struct {
        const char *name;
        QString profile;
        int hrMax;
    } edges[] = {
        {"weight 2^31-1", Profile(40, 0, QStringLiteral("2147483647")), 0},
        {"born in -2^31", testdb::Conf("yearOfBirth", "-2147483648"), 0},
        {"born in 2^31-1", testdb::Conf("yearOfBirth", "2147483647"), 0},
        {"female, born in -2^31, weight 2^31-1",
         testdb::Conf("yearOfBirth", "-2147483648") + testdb::Conf("gender", "1") +
             testdb::Conf("weight", "2147483647"),
         0},
        {"HRmax 255", testdb::Conf("yearOfBirth", QString::number(year + 29)), 255},
        {"HRmax 256", testdb::Conf("yearOfBirth", QString::number(year + 30)), 0},
        {"HRmax 1", testdb::Conf("yearOfBirth", QString::number(year - 225)), 1},
        {"HRmax -1", testdb::Conf("yearOfBirth", QString::number(year - 227)), 0},
    };
    for (const auto &c : edges) {
        TfbData fb;
        fb.SetDataBase(TDbSession(testdb::Create(c.profile)));
        // Zone 0 ends at half the maximum in whole numbers: 127 for 255, and 0 for 1.
        EXPECT_EQ(fb.GetPulsZoneRange(0).max, c.hrMax * 5 / 10) << c.name;
        EXPECT_EQ(fb.GetPulsZoneRange(5).max, c.hrMax) << c.name;
        EXPECT_EQ(fb.Data().puls_max, c.hrMax) << c.name;
    }
    TConfig config;
    config.SetDataBase(TDbSession(testdb::Create(testdb::Conf("yearOfBirth", "-2147483648"))));
    // The age itself is not limited. This one is above the signed 32-bit range, so it has to be
    // computed and returned in 64 bits.
    EXPECT_EQ(config.GetAge(), qint64(year) + 2147483648LL);
}

TEST(FbData, ZonesForHrMax190)
{
    TfbData fb;
    fb.SetDataBase(TDbSession(testdb::Create(Profile(36, 0, QString()))));
    // Age 36 without a weight gives 190, and the zones begin at 50, 60, 70, 80 and 90 per cent of
    // it: 95, 114, 133, 152 and 171. A rate on a bound belongs to the upper zone: 113 is in zone
    // 1, 114 in zone 2. Rates that fit no range, above the maximum or below 0, end up in zone 5.
    const struct {
        int hr, zone;
    } cases[] = {{0, 0}, {94, 0}, {95, 1}, {113, 1}, {114, 2}, {133, 3}, {152, 4}, {170, 4}, {171, 5}, {190, 5},
                 {250, 5}, {-3, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(fb.GetPulsZone(c.hr), c.zone) << c.hr;
    EXPECT_EQ(fb.Data().puls_max, 0); // the zone look-up leaves it alone

    // Neighbouring ranges share their bound, so the max of a zone is the first rate of the next
    // one. Only zone 5 includes its max.
    const int bounds[][2] = {{0, 95}, {95, 114}, {114, 133}, {133, 152}, {152, 171}, {171, 190}};
    for (int zone = 0; zone <= 5; ++zone) {
        const TbMinMax mm = fb.GetPulsZoneRange(zone);
        EXPECT_EQ(mm.min, bounds[zone][0]);
        EXPECT_EQ(mm.max, bounds[zone][1]);
    }
    // These look-ups are static and need neither database nor profile. A zone outside 0 .. 5 gives
    // 0 or an empty text instead of an error.
    EXPECT_EQ(TfbData::GetPulsZoneColor(4), 0x00A5FFu);
    EXPECT_EQ(TfbData::GetPulsZoneColor(6), 0u);
    EXPECT_EQ(TfbData::GetPulsZonenInfo(1), QStringLiteral("Erholung / Gesundheit"));
    EXPECT_EQ(TfbData::GetPulsZonenInfo(-1), QString());
}

TEST(FbData, FirstRangeRequestCopiesHrMax)
{
    TfbData fb;
    fb.SetDataBase(TDbSession(testdb::Create(Profile(36, 0, QString()))));
    fb.GetPulsZoneRange(3);
    // Zone 3 ends at 152, but what is copied is the maximum of the whole profile.
    EXPECT_EQ(fb.Data().puls_max, 190);
}

// A profile whose maximum computes to 0 (age 226, no weight) is still read
// once: a changed profile afterwards goes unnoticed by the same object, while
// every look-up copies the 0 into puls_max as before.
TEST(FbData, ProfileIsReadOncePerObjectEvenForHrMaxZero)
{
    const QString path = testdb::Create(Profile(226, 0, QString()));
    TfbData fb;
    fb.SetDataBase(TDbSession(path));
    EXPECT_EQ(fb.GetPulsZone(120), 5);
    EXPECT_EQ(fb.GetPulsZoneRange(5).max, 0);

    // The new birth year would give a maximum of 190 and put a rate of 120 into zone 2 (114 ..
    // 133). The unchanged 5 and 0 below can therefore only come from the values kept since the
    // first look-up.
    testdb::Exec(path, "UPDATE config SET confVal = '" + QString::number(QDate::currentDate().year() - 36) +
                           "' WHERE confName = 'yearOfBirth';");
    EXPECT_EQ(fb.GetPulsZone(120), 5);
    EXPECT_EQ(fb.GetPulsZoneRange(5).max, 0);
    EXPECT_EQ(fb.Data().puls_max, 0);

    TfbData fresh; // a new object reads the profile again
    fresh.SetDataBase(TDbSession(path));
    EXPECT_EQ(fresh.GetPulsZoneRange(5).max, 190);
}

// --- GPS track -----------------------------------------------------------------

namespace {

// Loads a track from a fresh database and returns the figures by value, as the reader ends here.
// The rows go into the caller's table, which may be used for several loads in a row. Without
// bounds the whole track is read.
TGpsTrackData LoadTrack(const QString &rows, TRecordTable &ads, qint64 von = 0, qint64 bis = 0)
{
    TGpsTrack gps;
    gps.SetDataBase(TDbSession(testdb::Create(rows)));
    gps.SetDataSet(ads, von, bis);
    return gps.Data();
}

} // namespace

TEST(GpsTrack, SpeedFigures)
{
    TRecordTable ads;
    const qint64 t = 1462096800000;
    TGpsTrackData d = LoadTrack(testdb::Gps(t, 9.5, 48.1, 500, 0) + testdb::Gps(t + 1000, 9.5, 48.1, 500, 2) +
                                    testdb::Gps(t + 2000, 9.5, 48.1, 500, 4) + testdb::Gps(t + 3000, 9.5, 48.1, 500, 0),
                                ads);
    EXPECT_EQ(d.anzahl, 4);
    // Standing still counts for the mean but not for the minimum: (0 + 2 + 4 + 0) / 4 is 1.5,
    // while the minimum is 2. All four positions are the same, so the distance of 10 can't have
    // been measured from the coordinates.
    EXPECT_DOUBLE_EQ(d.speed_avg, 1.5);
    EXPECT_DOUBLE_EQ(d.speed_min, 2);
    EXPECT_DOUBLE_EQ(d.speed_max, 4);
    EXPECT_DOUBLE_EQ(d.dist_sum, 10.0);

    d = LoadTrack(testdb::Gps(t, 9.5, 48.1, 500, 0), ads);
    EXPECT_EQ(d.speed_avg, 0.0);
    // A track without movement never sets a minimum, which keeps NoGpsValue, while the maximum is
    // 0.
    EXPECT_EQ(d.speed_min, NoGpsValue);
    EXPECT_EQ(d.speed_max, 0.0);
}

TEST(GpsTrack, AltitudeZeroIsNoValue)
{
    TRecordTable ads;
    const qint64 t = 1462096800000;
    QString rows;
    // From 500 to 510 is a climb of 10, and on to 505 a descent of 5. The 0 is passed over and the
    // next 505 is compared with the 505 before it. Taken as a height, the 0 would add 505 m to
    // both sums.
    const double alts[] = {500, 510, 505, 0, 505};
    for (int i = 0; i < 5; ++i)
        rows += testdb::Gps(t + i * 1000, 9.5, 48.1, alts[i]);
    const TGpsTrackData d = LoadTrack(rows, ads);
    EXPECT_EQ(d.alt_min, 500.0);
    EXPECT_EQ(d.alt_max, 510.0);
    EXPECT_EQ(d.alt_hmp, 10.0);
    EXPECT_EQ(d.alt_hmm, 5.0);

    const TGpsTrackData below = LoadTrack(testdb::Gps(t, 9.5, 48.1, -20) + testdb::Gps(t + 1000, 9.5, 48.1, -10), ads);
    EXPECT_EQ(below.alt_max, 0.0);
    EXPECT_EQ(below.alt_min, -20.0);
    // Climb is the difference between neighbouring heights, so it works below sea level too: from
    // -20 to -10 is 10.
    EXPECT_EQ(below.alt_hmp, 10.0);
}

TEST(GpsTrack, BoundingBoxLeavesOutRowsWithoutBothCoordinates)
{
    TRecordTable ads;
    const qint64 t = 1462096800000;
    // The first row has no position and the last one no latitude. Both still count as samples and
    // stay in the table. Were they in the box, lat_min would be 0, and so would lon_min.
    const TGpsTrackData d = LoadTrack(testdb::Gps(t, 0, 0, 500) + testdb::Gps(t + 1000, 9.5, 48.1, 500) +
                                          testdb::Gps(t + 2000, 9.7, 48.0, 500) + testdb::Gps(t + 3000, 9.6, 0, 500),
                                      ads);
    EXPECT_EQ(d.anzahl, 4);
    EXPECT_EQ(ads.RecordCount(), 4);
    EXPECT_EQ(d.lon_min, 9.5);
    EXPECT_EQ(d.lon_max, 9.7);
    EXPECT_EQ(d.lat_min, 48.0);
    EXPECT_EQ(d.lat_max, 48.1);

    // West and south of zero the coordinates are negative. A maximum that started at 0 would never
    // come down to -22.8.
    const TGpsTrackData west = LoadTrack(testdb::Gps(t, -43.2, -22.9, 10) + testdb::Gps(t + 1000, -43.3, -22.8, 10), ads);
    EXPECT_EQ(west.lon_min, -43.3);
    EXPECT_EQ(west.lat_max, -22.8);

    // With no usable position the maximum keeps NoGpsValue just like the minimum, so a caller has
    // to test for it before using the box.
    const TGpsTrackData none = LoadTrack(testdb::Gps(t, 0, 0, 500), ads);
    EXPECT_EQ(none.lat_min, NoGpsValue);
    EXPECT_EQ(none.lon_max, NoGpsValue);
}

TEST(GpsTrack, WindowEdgesFieldsAndEmptyResult)
{
    TRecordTable ads;
    // The bounds are whole seconds compared in milliseconds. At the start, .999 is after the bound
    // and so inside; at the end, .000 is still inside but .999 of the same second is not. That
    // leaves two rows.
    const TGpsTrackData d =
        LoadTrack(testdb::Gps(1462096799000, 9.1, 48.1, 500) + testdb::Gps(1462096800999, 9.2, 48.2, 501, 3.5, 7.5, 270) +
                      testdb::Gps(1462100400000, 9.3, 48.3, 502) + testdb::Gps(1462100400999, 9.4, 48.4, 503),
                  ads, 1462096800, 1462100400);
    EXPECT_EQ(d.anzahl, 2);
    ads.First();
    EXPECT_EQ(ads.FieldByName("utcDate").AsDateTime(), At(2016, 5, 1, 10, 0, 0));
    EXPECT_EQ(ads.FieldByName("datum").AsDateTime(), At(2016, 5, 1, 12, 0, 0));
    EXPECT_EQ(ads.FieldByName("longitude").AsFloat(), 9.2);
    EXPECT_EQ(ads.FieldByName("latitude").AsFloat(), 48.2);
    EXPECT_EQ(ads.FieldByName("altitude").AsFloat(), 501.0);
    EXPECT_EQ(ads.FieldByName("groundspeed").AsFloat(), 3.5);
    EXPECT_EQ(ads.FieldByName("distance").AsFloat(), 7.5);
    EXPECT_EQ(ads.FieldByName("direction").AsFloat(), 270.0);

    const TGpsTrackData empty = LoadTrack(QString(), ads, 1462096800, 1462100400);
    EXPECT_EQ(empty.anzahl, 0);
    EXPECT_EQ(empty.speed_avg, 0.0);
    EXPECT_EQ(empty.alt_min, NoGpsValue);
    EXPECT_EQ(empty.lat_min, NoGpsValue);
    EXPECT_TRUE(ads.Active());
    // The eight fields are defined even when no row was found, so callers can still reach them by
    // name.
    EXPECT_EQ(ads.FieldDefs.Count(), 8);
}
