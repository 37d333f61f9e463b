// The search for the activity database, without the open dialog.

#include "db/db_search.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Sets or clears HARTLYN_DB for the length of a scope. The destructor unsets the variable and
// doesn't bring back an earlier value, so after a guard ends the environment names no database.
class EnvGuard
{
public:
    explicit EnvGuard(const QString &value)
    {
        // Null and empty are different cases here: QString() removes the variable, while
        // QString("") sets it to an empty value.
        if (value.isNull())
            qunsetenv("HARTLYN_DB");
        else
            qputenv("HARTLYN_DB", value.toUtf8());
    }
    ~EnvGuard() { qunsetenv("HARTLYN_DB"); }
};

// Returns the path so that a file can be created in an initializer. The folder must exist, since
// QFile::open creates none.
QString Touch(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    return path;
}

} // namespace

TEST(DatabaseSearch, ConfiguredPathIsTheBuiltInOneUnlessTheEnvironmentNamesAnother)
{
    {
        EnvGuard env{QString()};
        EXPECT_EQ(ConfiguredDatabasePath(), DefaultDatabasePath());
    }
    {
        // A variable that is set but empty counts like one that is unset, so the built-in path
        // still applies.
        EnvGuard env{QString("")};
        EXPECT_EQ(ConfiguredDatabasePath(), DefaultDatabasePath());
    }
    {
        EnvGuard env{QString("/data/mine.sqlite")};
        EXPECT_EQ(ConfiguredDatabasePath(), QStringLiteral("/data/mine.sqlite"));
    }
}

#ifndef Q_OS_WIN
// On Linux the built-in path lies in the user's data folder, where
// XDG_DATA_HOME puts it; an unset, empty or relative value means
// ~/.local/share.
TEST(DatabaseSearch, BuiltInPathIsInTheUsersDataFolder)
{
    // For an unset variable qgetenv returns an empty array, so it is later put back as empty,
    // which the table below shows to mean the same as unset.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const struct
    {
        const char *DataHome; // nullptr: unset
        QString Expected;
    } cases[] = {
        {"/srv/data", QStringLiteral("/srv/data/hartlyn/pulsedb.sqlite")},
        {"/srv/data/", QStringLiteral("/srv/data/hartlyn/pulsedb.sqlite")},
        {nullptr, QDir::homePath() + QStringLiteral("/.local/share/hartlyn/pulsedb.sqlite")},
        {"", QDir::homePath() + QStringLiteral("/.local/share/hartlyn/pulsedb.sqlite")},
        {"relative/data", QDir::homePath() + QStringLiteral("/.local/share/hartlyn/pulsedb.sqlite")},
    };
    for (const auto &c : cases) {
        if (c.DataHome)
            qputenv("XDG_DATA_HOME", c.DataHome);
        else
            qunsetenv("XDG_DATA_HOME");
        EXPECT_EQ(DefaultDatabasePath(), c.Expected) << (c.DataHome ? c.DataHome : "(unset)");
    }
    // EXPECT checks don't leave the function, so this line is reached after failures too; an
    // ASSERT in the loop could skip it.
    qputenv("XDG_DATA_HOME", saved);

    // Found there without a word, before the file beside the program.
    const QString dataHome = testenv::TempDir();
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    EnvGuard env{QString()};
    const QString exeDir = testenv::TempDir();
    // The file beside the program exists as well, so finding the built-in one shows which comes
    // first.
    Touch(QDir(exeDir).filePath("pulsedb.sqlite"));
    QDir(dataHome).mkpath("hartlyn");
    const QString builtIn = Touch(dataHome + "/hartlyn/pulsedb.sqlite");
    const TDatabaseLocation found = FindDatabase(QString(), exeDir);
    EXPECT_EQ(found.Path, builtIn);
    EXPECT_TRUE(found.Exists);
    EXPECT_FALSE(found.Named);
    qputenv("XDG_DATA_HOME", saved);
}
#endif

TEST(DatabaseSearch, CommandLinePathIsTheFirstArgumentThatIsNoOption)
{
    // The list starts with the program's own name, which is not taken for a path.
    EXPECT_EQ(CommandLineDatabasePath({"hartlyn-reader"}), QString());
    EXPECT_EQ(CommandLineDatabasePath({"hartlyn-reader", "/home/u/pulsedb.sqlite"}),
              QStringLiteral("/home/u/pulsedb.sqlite"));
    EXPECT_EQ(CommandLineDatabasePath({"hartlyn-reader", "--reverse", "a.sqlite"}), QStringLiteral("a.sqlite"));
}

// All three files exist at the start and the winner is taken away step by step: first the
// argument, then HARTLYN_DB, until the file beside the program is left.
TEST(DatabaseSearch, FollowsTheOrderCommandLineConfiguredBesideTheProgram)
{
    const QString exeDir = testenv::TempDir();
    const QString other = testenv::TempDir();
    const QString given = Touch(other + "/given.sqlite");
    const QString configured = Touch(other + "/configured.sqlite");
    const QString beside = QDir(exeDir).filePath("pulsedb.sqlite");

    EnvGuard env(configured);
    Touch(beside);
    EXPECT_EQ(FindDatabase(given, exeDir).Path, given);
    // A path given that doesn't exist ends the search, named.
    const TDatabaseLocation missing = FindDatabase(other + "/missing.sqlite", exeDir);
    EXPECT_EQ(missing.Path, other + "/missing.sqlite");
    EXPECT_FALSE(missing.Exists);
    EXPECT_TRUE(missing.Named);
    EXPECT_EQ(FindDatabase(QString(), exeDir).Path, configured);
    EXPECT_TRUE(FindDatabase(QString(), exeDir).Exists);

    // So does HARTLYN_DB; the built-in path is passed over quietly.
    QFile::remove(configured);
    // The file beside the program still exists, yet the search doesn't fall back to it: a named
    // path is returned even when its file is gone.
    EXPECT_EQ(FindDatabase(QString(), exeDir).Path, configured);
    EXPECT_TRUE(FindDatabase(QString(), exeDir).Named);
    EXPECT_EQ(DatabaseNotFoundMessage(configured), QStringLiteral("Datenbank nicht gefunden: ") + configured);
    // Overrides the first guard, which is still in scope; both destructors unset the variable, so
    // their order doesn't matter. The checks below need the built-in path to hold no file, since
    // it is searched before this folder.
    EnvGuard unset{QString()};
    EXPECT_EQ(FindDatabase(QString(), exeDir).Path, beside);
    EXPECT_TRUE(FindDatabase(QString(), exeDir).Exists);
    EXPECT_FALSE(FindDatabase(QString(), exeDir).Named);
}

TEST(DatabaseSearch, WithNothingFoundThePathBesideTheProgramRemains)
{
    const QString exeDir = testenv::TempDir();
    EnvGuard env{QString()};
    // A folder of that name is no database.
    QDir(exeDir).mkdir("pulsedb.sqlite");
    // Something does exist at the path, but a folder leaves Exists false. The path is returned all
    // the same, as the last candidate.
    const TDatabaseLocation found = FindDatabase(QString(), exeDir);
    EXPECT_FALSE(found.Exists);
    EXPECT_EQ(found.Path, QDir(exeDir).filePath("pulsedb.sqlite"));
    EXPECT_EQ(DatabaseCandidates(QString(), exeDir),
              QStringList({DefaultDatabasePath(), QDir(exeDir).filePath("pulsedb.sqlite")}));
}
