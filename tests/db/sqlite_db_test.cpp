/*
 * Runs the SQLite layer against real files: how columns become text, which reason an error
 * carries, and that reading neither changes nor creates a file. Databases are built from SQL with
 * testdb::Create, then read directly through TSQLiteDatabase and TSQLiteRows or through the reader
 * classes, which get their session by SetDataBase before they load anything. The last test keeps
 * one session open while its file is overwritten.
 */
#include "db/cl_config.h"
#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_trainingevent.h"
#include "db/sqlite_db.h"
#include "db/sqlite_reason.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tuple>

TEST(SQLiteLayer, ReadsColumnsByDeclaredType)
{
    const QString path = testdb::Create(
        "CREATE TABLE t (i INTEGER, r REAL, s TEXT, n, b BOOLEAN);"
        "INSERT INTO t VALUES (7, 72.5, 'x y', 1.5, 1);"
        "INSERT INTO t VALUES (NULL, 3, 12, 'text', 0);");
    TSQLiteDatabase db(path);
    TSQLiteRows t(db, "SELECT * FROM t");
    ASSERT_TRUE(t.Step());
    EXPECT_EQ(t.FieldAsString(t.FieldIndex("i")), QStringLiteral("7"));
    EXPECT_EQ(t.FieldAsString(t.FieldIndex("R")), QStringLiteral("72,5")); // the locale's form
    EXPECT_EQ(t.FieldAsString(t.FieldIndex("s")), QStringLiteral("x y"));
    EXPECT_EQ(t.FieldAsString(t.FieldIndex("n")), QStringLiteral("1,5")); // undeclared: real in row 1
    // Row 2 holds the mismatches: NULL reads as an empty string, and the number 12 was stored as
    // text because of the column's TEXT affinity.
    ASSERT_TRUE(t.Step());
    EXPECT_EQ(t.FieldAsString(0), QString());
    EXPECT_EQ(t.FieldAsString(1), QStringLiteral("3"));
    EXPECT_EQ(t.FieldAsString(2), QStringLiteral("12"));
    // A text in a number column reads as SQLite reads it as that number; an
    // undeclared column is of the kind of its first value.
    EXPECT_EQ(t.FieldAsString(3), QStringLiteral("0"));
    EXPECT_FALSE(t.Step());
    EXPECT_THROW(t.FieldAsString(0), EHartlynError);
    EXPECT_THROW(t.FieldIndex("missing"), EHartlynError);
}

// The common causes come in German, SQLite's own text only for the rest.
TEST(SQLiteLayer, BadFilesAndQueriesRaiseTheirReason)
{
    // Both damaged files are written while the array below is built, before either is opened, so
    // TempDir must give a new folder per call or the second would overwrite the first. The QFile
    // closes on return, which flushes the bytes before the path is used.
    const auto write = [](const QByteArray &bytes) {
        const QString path = testenv::TempDir() + "/pulsedb.sqlite";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    };
    const QString good = testdb::Create(testdb::Event(1465801509000, 3600));
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = goodFile.readAll();
    // The 4096 'x' bytes lack SQLite's header string, so they are no database at all. The cut file
    // keeps a valid header that promises more pages than are there, so it counts as damaged
    // instead.
    const struct
    {
        const char *Name;
        QString Path;
        const char *Sql;
        QString Reason;
    } cases[] = {
        {"not SQLite", write(QByteArray(4096, 'x')), "SELECT * FROM trainingevent", "keine SQLite-Datenbank"},
        {"cut after the first page", write(goodBytes.left(4096)), "SELECT * FROM trainingevent",
         "Datei ist beschädigt"},
        {"table missing", testdb::Create("DROP TABLE gpstrack;"), "SELECT * FROM gpstrack", "Tabelle fehlt: gpstrack"},
        {"column missing", good, "SELECT nosuch FROM trainingevent", "Spalte fehlt: nosuch"},
        {"the rest", good, "SELECT * FROM", "incomplete input"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            TSQLiteDatabase db(c.Path);
            // Opening, preparing and stepping all sit in the try, because SQLite may notice a bad
            // file only at its first read, not when it is opened.
            TSQLiteRows(db, c.Sql).Step();
            ADD_FAILURE() << "no error";
        } catch (const EHartlynError &e) {
            EXPECT_EQ(e.Message(), c.Reason);
        }
    }
    TSQLiteDatabase db(good);
    // No Step is called here: a statement that writes must already be refused by the constructor.
    EXPECT_THROW(TSQLiteRows(db, "DELETE FROM fbData"), EHartlynError);
    EXPECT_THROW(TSQLiteDatabase(testenv::TempDir() + "/missing.sqlite"), EHartlynError);
    // Extended codes have their primary code's reason.
    EXPECT_EQ(SqliteReason(5 | (2 << 8), "database is locked"),
              QStringLiteral("gesperrt, ein anderes Programm schreibt gerade")); // SQLITE_BUSY_SNAPSHOT
    // The primary code is the low byte: 14 | (1 << 8) is 270, and 270 & 255 gives 14,
    // SQLITE_CANTOPEN. Likewise 517 above gives 5, SQLITE_BUSY.
    EXPECT_EQ(SqliteReason(14 | (1 << 8), "unable to open database file"), QStringLiteral("kein Zugriff"));
}

TEST(SQLiteLayer, EveryReaderLeavesTheDatabaseUntouched)
{
    const QString path = testdb::Create(testdb::Event(1465801509000, 3600) + testdb::Hr(1465801510000, 120) +
                                        testdb::Gps(1465801510000, 9.5, 48.1, 500) +
                                        testdb::Conf("weight", "75"));
    const QString dir = QFileInfo(path).absolutePath();
    const QByteArray before = testdb::Hash(path);
    // The hash covers the database's own bytes; the listing catches side files such as a journal
    // or WAL left next to it.
    const QStringList filesBefore = QDir(dir).entryList(QDir::Files);

    TRecordTable ads1, ads2, ads3;
    TTrainingevent te;
    te.SetDataBase(TDbSession(path));
    te.SetDataSet(ads1);
    TConfig config;
    config.SetDataBase(TDbSession(path));
    // The result is dropped, as with GetPulsZone below; the calls only make these reads happen
    // before the hash is compared.
    config.GetCaptionText();
    TfbData hr;
    hr.SetDataBase(TDbSession(path));
    // Bounds of 0 and 0 do not mean an empty range: the one sample must still be found, as the
    // counts below require.
    hr.SetDataSet(ads2, 0, 0);
    hr.GetPulsZone(120);
    TGpsTrack gps;
    gps.SetDataBase(TDbSession(path));
    gps.SetDataSet(ads3, 0, 0);

    EXPECT_EQ(ads1.RecordCount(), 1);
    EXPECT_EQ(ads2.RecordCount(), 1);
    EXPECT_EQ(ads3.RecordCount(), 1);
    EXPECT_EQ(testdb::Hash(path), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), filesBefore);
}

TEST(SQLiteLayer, MissingPathCreatesNothing)
{
    const QString path = testenv::TempDir() + "/nowhere.sqlite";
    TRecordTable ads;
    TTrainingevent te;
    // Unlike TSQLiteDatabase, which throws for a missing file, the readers must carry on: an open
    // table without rows, and a caption with default values.
    te.SetDataBase(TDbSession(path));
    te.SetDataSet(ads);
    TGpsTrack gps;
    gps.SetDataBase(TDbSession(path));
    gps.SetDataSet(ads, 0, 0);
    TConfig config;
    config.SetDataBase(TDbSession(path));
    EXPECT_EQ(config.GetCaptionText(), QStringLiteral("Männlich (0), Größe: , Gewicht: "));
    EXPECT_TRUE(ads.Active());
    EXPECT_EQ(ads.RecordCount(), 0);
    EXPECT_FALSE(QFile::exists(path));
}

namespace {

// A database of `samples` heart rates a second apart from t0, written to
// its own folder and named `name` there.
QString Samples(const QString &name, int samples, int puls)
{
    const qint64 t0 = 1465801510000;
    QString sql = testdb::Event(t0, 3600);
    for (int i = 0; i < samples; ++i)
        sql += testdb::Hr(t0 + i * 1000, puls);
    const QString made = testdb::Create(sql);
    const QString path = QFileInfo(made).absolutePath() + QLatin1Char('/') + name;
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_TRUE(QFile::rename(made, path));
    return path;
}

// `cp from to`: the bytes written over the file in place, its inode kept.
void CopyInPlace(const QString &from, const QString &to)
{
    QFile source(from), target(to);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(target.open(QIODevice::ReadWrite));
    // Without emptying it first, copying the 500-sample file over the 3000-sample one would leave
    // old pages at the end.
    ASSERT_TRUE(target.resize(0));
    ASSERT_EQ(target.write(source.readAll()), source.size());
}

// Gives -1 when stat fails.
qint64 Inode(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
}

} // namespace

TEST(SQLiteLayer, AFileCopiedOverTheOpenOneIsReadAfresh)
{
    // Files made alike carry the same change counter in their header, and
    // of the same size the same page count, so SQLite's own look at the
    // header can't tell them apart.
    const QString live = Samples(QStringLiteral("offen.sqlite"), 3000, 100);
    const QString newer = Samples(QStringLiteral("neu.sqlite"), 3000, 110);
    const QString fewer = Samples(QStringLiteral("weniger.sqlite"), 500, 120);
    const TDbSession session(live);
    // Table and reader are new at each call, so only the session lives on from one copy to the
    // next. The bounds are in seconds while the samples are stored in milliseconds; one day from
    // the first sample takes in all 3000 seconds.
    const auto load = [&] {
        TRecordTable hr;
        TfbData reader;
        reader.SetDataBase(session);
        reader.SetDataSet(hr, 1465801510, 1465801510 + 86400);
        return std::pair(hr.RecordCount(), reader.Data().puls_max);
    };
    EXPECT_EQ(load(), std::pair(3000, 100));
    const qint64 inode = Inode(live);
    for (const auto &[file, rows, puls] : {std::tuple(newer, 3000, 110), std::tuple(fewer, 500, 120)}) {
        SCOPED_TRACE(file.toStdString());
        CopyInPlace(file, live);
        // Shows that the file was overwritten, not replaced, so its inode can't give the change
        // away to the load below.
        ASSERT_EQ(Inode(live), inode);
        EXPECT_EQ(load(), std::pair(rows, puls));
        // Also within a snapshot, the next read after the copy.
        CopyInPlace(newer, live);
        // Taken after the copy and released at the end of the round, before the next one. In the
        // second round the load must go from 500 rows at 120 back to 3000 at 110.
        const TReadSnapshot snapshot(session);
        EXPECT_EQ(load(), std::pair(3000, 110));
    }
}
