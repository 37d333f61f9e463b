// hartlyn-export while the database file is replaced under it: a run ends
// with the files of one state of the file, or with exit code 1 and the line
// that says so; never with exit code 0 over files of two files or missing
// ones.

#include "db/sqlite_db.h"
#include "tests/cli/cli_run.h"
#include "tests/support/test_env.h"
#include "tools/demo_db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using clitest::RunCli;
using clitest::TRun;

namespace {

using TFiles = QMap<QString, QByteArray>;

// The files of a folder by name, each as its hash.
TFiles FilesOf(const QString &dir)
{
    TFiles files;
    for (const QString &name : QDir(dir).entryList(QDir::Files)) {
        QFile f(dir + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly))
            files[name] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    return files;
}

QByteArray Bytes(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes bytes over the file in pieces, as cp does: in place (the same
// file, truncated first) or as a new file after the old one was removed.
void CopyOver(const QString &path, const QByteArray &bytes, bool inPlace)
{
    if (!inPlace)
        QFile::remove(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (qsizetype at = 0; at < bytes.size(); at += 65536) {
        f.write(bytes.constData() + at, qMin<qsizetype>(65536, bytes.size() - at));
        f.flush();
    }
}

} // namespace

TEST(ReplacedDatabase, AllEndsWithTheFilesOfOneStateOrSaysSo)
{
    const QString dir = testenv::TempDir();
    const QString a = dir + QStringLiteral("/a.sqlite");
    const QString b = dir + QStringLiteral("/b.sqlite");
    demodb::MakeDemoDatabase(a);
    demodb::TDemoOptions other;
    other.Seed = 3;
    other.Events = 8;
    other.MinMinutes = 5;
    other.MaxMinutes = 20;
    demodb::MakeDemoDatabase(b, other);
    // What `all` writes for each database left alone.
    std::map<QString, TFiles> expected;
    for (const QString &db : {a, b}) {
        const QString out = db + QStringLiteral(".out");
        const TRun run = RunCli({QStringLiteral("--db"), db, QStringLiteral("all"), out});
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        expected[db] = FilesOf(out);
        ASSERT_FALSE(expected[db].isEmpty());
    }
    const QByteArray bytes[] = {Bytes(a), Bytes(b)};

    const QString db = dir + QStringLiteral("/pulsedb.sqlite");
    const QString replaced = QStringLiteral("Datenbank wurde während des Lesens ersetzt: ") + db;
    QFile::copy(a, db);
    int complete = 0, stopped = 0;
    QElapsedTimer clock;
    clock.start();
    // Each third run the file stays; the others see it replaced by the
    // other database, in place or as a new file, a few times over.
    for (int run = 0; run < 45 && clock.elapsed() < 60000; ++run) {
        SCOPED_TRACE(run);
        const QString out = dir + QStringLiteral("/out%1").arg(run);
        const int mode = run % 3;
        const TRun done = RunCli({QStringLiteral("--db"), db, QStringLiteral("all"), out}, {},
                                 QStringLiteral(HARTLYN_EXPORT_EXE), [&](QProcess &) {
                                     for (int i = 0; mode != 0 && i < 1 + run % 4; ++i)
                                         CopyOver(db, bytes[(run + i + 1) % 2], mode == 1);
                                 });
        const TFiles files = FilesOf(out);
        // Every file written is that of one database, all of the same one.
        const auto from = [&](const TFiles &state) {
            for (auto it = files.begin(); it != files.end(); ++it)
                if (state.value(it.key()) != it.value())
                    return false;
            return true;
        };
        EXPECT_TRUE(from(expected[a]) || from(expected[b])) << done.Err.toStdString();
        if (done.Code == 0) {
            ++complete;
            EXPECT_TRUE(files == expected[a] || files == expected[b]) << done.Err.toStdString();
            EXPECT_FALSE(done.Err.contains(replaced));
        } else {
            ++stopped;
            ASSERT_EQ(done.Code, 1) << done.Err.toStdString();
            const QString last = done.Err.trimmed().split(QLatin1Char('\n')).last();
            // Removed and not yet there again when the run began.
            if (last != replaced)
                EXPECT_TRUE(files.isEmpty() && last == QStringLiteral("Datenbank nicht gefunden: ") + db)
                    << last.toStdString();
        }
        // No temporary file of a write that didn't happen.
        for (const QString &name : QDir(out).entryList(QDir::Files))
            EXPECT_TRUE(name.endsWith(QStringLiteral(".tcx")) || name.endsWith(QStringLiteral(".gpx")) ||
                        name.endsWith(QStringLiteral(".html")))
                << name.toStdString();
    }
    EXPECT_GT(complete, 0);
    RecordProperty("complete", complete);
    RecordProperty("stopped", stopped);
}

// The checks of one state on their own: a file cut short of its header's
// size, as a copy being written is, is no whole file; one written over in
// place, or replaced, ends the read.
TEST(ReplacedDatabase, OneStateReadSeesACopyCutShortAndAFileReplaced)
{
    const QString dir = testenv::TempDir();
    const QString a = dir + QStringLiteral("/a.sqlite");
    demodb::MakeDemoDatabase(a);
    const QString b = dir + QStringLiteral("/b.sqlite");
    demodb::TDemoOptions other;
    other.Seed = 2;
    demodb::MakeDemoDatabase(b, other);
    const QByteArray whole = Bytes(a);
    EXPECT_TRUE(FileLooksWhole(a));
    const QString cut = dir + QStringLiteral("/cut.sqlite");
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole.left(whole.size() / 2));
    }
    EXPECT_FALSE(FileLooksWhole(cut));
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    EXPECT_FALSE(FileLooksWhole(cut));
    EXPECT_FALSE(FileLooksWhole(dir + QStringLiteral("/missing.sqlite")));

    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace);
        const QString db = dir + QStringLiteral("/db.sqlite");
        QFile::remove(db);
        QFile::copy(a, db);
        const TDbSession session(db);
        TOneStateRead read(session);
        EXPECT_EQ(read.Read([&] {
            TSQLiteDatabase base(session);
            TSQLiteRows rows(base, QStringLiteral("SELECT count(*) FROM trainingevent"));
            return rows.Step() ? rows.CellInteger(0) : -1;
        }),
                  12);
        CopyOver(db, Bytes(b), inPlace);
        try {
            read.Check();
            ADD_FAILURE() << "no replacement seen";
        } catch (const EHartlynError &e) {
            EXPECT_EQ(e.Message(), ReplacedWhileReadingMessage(db));
        }
    }
}
