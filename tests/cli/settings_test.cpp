// The settings file and the options --hrmax, --hrrest, --zone-bounds
// against `zones N` on the zone fixture (worked by hand below), `list
// --zones`, `summary` and `settings`; a bad value of the file is ignored
// with one line, a bad option is a usage error; the file is never written.

#include "tests/cli/cli_run.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "tests/support/zone_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using clitest::RunCli;
using clitest::TRun;

namespace {

// The fixture's samples (second: bpm, standing for s): 0: 94 1 s, 1: 95 2 s,
// 3: 113 0 s, 3: 114 5 s, 8: 133 10 s, 30: 152 10 s, 40: 171 1 s, 41: 190
// 10 s, 52: 132 1 s. The profile gives HRmax 190.
struct TCase
{
    const char *Name;
    QByteArray File; // the settings file; empty: none
    QStringList Options;
    // The test puts a 0 in front of these six numbers, so zone n runs from entry n up to entry n +
    // 1, and HRmax is the end of zone 5.
    QString Bounds;                   // the lower bounds of zones 1 to 5 and HRmax
    // Index 0 is the time below zone 1. The rows add up to 40 s: 133 at second 8 is followed at 30
    // yet counts 10 s, the last sample counts 1 s, and of two samples in second 3 the later one
    // takes the time.
    std::array<qint64, 6> Seconds;
    QString Warning;                  // the line on stderr, %1 the file
};

// A lower bound belongs to its zone: of the profile's 190, 133 is 70 percent and falls in zone 3.
// A rejected value is dropped alone: hrRest=115 goes, hrMax=110 stays and gives 55,66,77,88,99, so
// 94 and 95 land in zone 4 (3 s) and the rest, also above 110, in zone 5 (37 s). Valid zoneBounds
// win over bounds worked out from hrMax. With --hrmax 160 the file's 170 is too high, and all five
// bounds come from 160 instead.
const TCase Cases[] = {
    {"none", {}, {}, "95,114,133,152,171,190", {1, 2, 6, 10, 10, 11}, {}},
    // 94, 95 zone 0; 113, 114 zone 1; 133, 132 zone 2; 152 zone 3; 171 zone
    // 4; 190 zone 5.
    {"hrMax", "[herz]\nhrMax=200\n", {}, "100,120,140,160,180,200", {3, 5, 11, 10, 1, 10}, {}},
    // 133, 132 zone 3 (130..150), 152 zone 4, 171 and 190 zone 5 up to the
    // profile's 190.
    {"bounds", "[herz]\nzoneBounds=100,115,130,150,170\n", {}, "100,115,130,150,170,190", {3, 5, 0, 11, 10, 11}, {}},
    {"bounds and hrMax", "[herz]\nhrMax=185\nhrRest=48\nzoneBounds=100, 115, 130, 150, 170\n", {},
     "100,115,130,150,170,185", {3, 5, 0, 11, 10, 11}, {}},
    {"hrMax out of range", "[herz]\nhrMax=250\n", {}, "95,114,133,152,171,190", {1, 2, 6, 10, 10, 11},
     "Einstellung hrMax in %1 ignoriert: 250 liegt nicht zwischen 100 und 240."},
    {"hrMax no number", "[herz]\nhrMax=1,5e2\n", {}, "95,114,133,152,171,190", {1, 2, 6, 10, 10, 11},
     "Einstellung hrMax in %1 ignoriert: „1,5e2“ ist keine ganze Zahl."},
    {"hrRest above hrMax", "[herz]\nhrMax=110\nhrRest=115\n", {}, "55,66,77,88,99,110", {0, 0, 0, 0, 3, 37},
     "Einstellung hrRest in %1 ignoriert: der Ruhepuls 115 liegt nicht unter HRmax 110."},
    {"bounds not rising", "[herz]\nzoneBounds=100,90,130,150,170\n", {}, "95,114,133,152,171,190",
     {1, 2, 6, 10, 10, 11}, "Einstellung zoneBounds in %1 ignoriert: die Grenzen steigen nicht (90 nach 100)."},
    {"four bounds", "[herz]\nzoneBounds=100,110,130,150\n", {}, "95,114,133,152,171,190", {1, 2, 6, 10, 10, 11},
     "Einstellung zoneBounds in %1 ignoriert: „100,110,130,150“ sind nicht fünf ganze Zahlen, durch Kommas "
     "getrennt."},
    {"bounds above the profile's hrMax", "[herz]\nzoneBounds=100,115,130,150,195\n", {}, "95,114,133,152,171,190",
     {1, 2, 6, 10, 10, 11}, "Einstellung zoneBounds in %1 ignoriert: die Grenze 195 liegt nicht unter HRmax 190."},
    // The sport is the export's: its wrong value isn't said here.
    {"hrMax out of range, a wrong sport", "[herz]\nhrMax=250\n[export]\nsport=rowing\n", {},
     "95,114,133,152,171,190", {1, 2, 6, 10, 10, 11},
     "Einstellung hrMax in %1 ignoriert: 250 liegt nicht zwischen 100 und 240."},
    // The options over the file.
    {"--hrmax over the file", "[herz]\nhrMax=185\n", {"--hrmax", "200"}, "100,120,140,160,180,200",
     {3, 5, 11, 10, 1, 10}, {}},
    {"--zone-bounds over the file's", "[herz]\nzoneBounds=90,100,110,120,130\n",
     {"--zone-bounds", "100,115,130,150,170"}, "100,115,130,150,170,190", {3, 5, 0, 11, 10, 11}, {}},
    {"--hrmax below the file's bounds", "[herz]\nzoneBounds=100,115,130,150,170\n", {"--hrmax", "160"},
     "80,96,112,128,144,160", {0, 3, 0, 5, 11, 21},
     "Einstellung zoneBounds in %1 ignoriert: die Grenze 170 liegt nicht unter HRmax 160."},
};

class CliSettings : public ::testing::Test
{
protected:
    QString FileName() const { return FConfig.path() + QStringLiteral("/hartlyn/hartlyn.conf"); }
    // Returns void because ASSERT_TRUE needs it; a failure there leaves this function but not the
    // calling test. The destructor of file closes and so flushes it before the caller's next Run.
    void Write(const QByteArray &content)
    {
        QDir().mkpath(FConfig.path() + QStringLiteral("/hartlyn"));
        QFile file(FileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // Points the program at FConfig, so that the settings of the user who runs the tests have no
    // influence. --db stands in front, so args may begin with further options.
    TRun Run(const QStringList &args, const QStringList &env = {})
    {
        return RunCli(QStringList{QStringLiteral("--db"), FDb} + args,
                      QStringList{QStringLiteral("XDG_CONFIG_HOME=") + FConfig.path()} + env);
    }
    QTemporaryDir FConfig;
    QString FDb = testdb::Create(zonefixture::Sql());
};

} // namespace

TEST_F(CliSettings, ZonesListAndSummaryFollowTheFileAndTheOptions)
{
    for (const TCase &c : Cases) {
        SCOPED_TRACE(c.Name);
        // The rows share one FConfig. A row without File writes none and would otherwise run with
        // the file of the row before.
        QFile::remove(FileName());
        if (!c.File.isEmpty())
            Write(c.File);
        // The whole of stderr is compared with this, so an empty Warning demands silence and a
        // filled one exactly one line.
        const QString warning = c.Warning.isEmpty()
                                    ? QString()
                                    : c.Warning.arg(QDir::toNativeSeparators(FileName())) + QLatin1Char('\n');
        const TRun r = Run(c.Options + QStringList{QStringLiteral("zones"), QStringLiteral("1")});
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Err, warning);
        const QStringList bounds = (QStringLiteral("0,") + c.Bounds).split(',');
        QString expected;
        const char *names[] = {"Ruhe", "Erholung / Gesundheit", "Fettverbrennung", "Fitness / Aerob", "Anaerob", "Maximum"};
        QStringList seconds;
        for (int zone = 0; zone < 6; ++zone) {
            // The overload with three strings fills %2 to %4 after the zone number has taken %1.
            // The share is of the fixture's 40 s: 11 * 1000 / 40 is 275, printed as 27.5. The
            // integer division loses nothing here, as 1000 / 40 is 25.
            expected += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                            .arg(zone)
                            .arg(QString::fromUtf8(names[zone]), bounds[zone], bounds[zone + 1])
                            .arg(c.Seconds[size_t(zone)])
                            .arg(c.Seconds[size_t(zone)] * 1000 / 40 / 10.0, 0, 'f', 1);
            seconds << QString::number(c.Seconds[size_t(zone)]);
        }
        EXPECT_EQ(r.Out, expected);

        // list --zones and summary end in the same six seconds.
        for (const QStringList &command : {QStringList{QStringLiteral("list"), QStringLiteral("--zones")},
                                           QStringList{QStringLiteral("summary")}}) {
            const TRun other = Run(c.Options + command);
            EXPECT_EQ(other.Code, 0) << other.Err.toStdString();
            EXPECT_EQ(other.Err, warning);
            EXPECT_TRUE(other.Out.trimmed().endsWith(seconds.join('\t'))) << other.Out.toStdString();
        }
    }
}

TEST_F(CliSettings, SettingsNameTheValuesAndTheirSourceAndTheFileStaysAsItWas)
{
    EXPECT_EQ(Run({QStringLiteral("settings")}).Out,
              QStringLiteral("hrMax\t190\tProfil\nhrRest\t\tProfil\nzoneBounds\t95,114,133,152,171\tProfil\n"));
    // The comment line and the [export] group don't concern the zones, so a rewrite from the
    // parsed values would show in the byte comparison below.
    const QByteArray content = "# mine\n[herz]\nhrMax=185\nhrRest=abc\n[export]\nsport=Biking\n";
    Write(content);
    TRun r = Run({QStringLiteral("settings")});
    EXPECT_EQ(r.Code, 0);
    // Bounds worked out from hrMax carry its source, so they read Datei although the file has no
    // zoneBounds. They are rounded down: 90 percent of 185 is 166.5 and gives 166. The bad hrRest
    // falls back to the profile without touching hrMax.
    EXPECT_EQ(r.Out, QStringLiteral("hrMax\t185\tDatei\nhrRest\t\tProfil\nzoneBounds\t92,111,129,148,166\tDatei\n"));
    EXPECT_EQ(r.Err, QStringLiteral("Einstellung hrRest in %1 ignoriert: „abc“ ist keine ganze Zahl.\n")
                         .arg(QDir::toNativeSeparators(FileName())));
    r = Run({QStringLiteral("--hrrest"), QStringLiteral("50"), QStringLiteral("--zone-bounds"),
             QStringLiteral("100,120,140,160,180"), QStringLiteral("settings")});
    EXPECT_EQ(r.Out, QStringLiteral("hrMax\t185\tDatei\nhrRest\t50\tOption\nzoneBounds\t100,120,140,160,180\tOption\n"));
    QFile file(FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);

    // Without XDG_CONFIG_HOME: ~/.config.
    QTemporaryDir home;
    QDir().mkpath(home.path() + QStringLiteral("/.config/hartlyn"));
    QFile homeFile(home.path() + QStringLiteral("/.config/hartlyn/hartlyn.conf"));
    ASSERT_TRUE(homeFile.open(QIODevice::WriteOnly));
    homeFile.write("[herz]\nhrMax=170\n");
    homeFile.close();
    // Calls RunCli directly, because Run would set XDG_CONFIG_HOME to FConfig, where the file with
    // hrMax=185 still lies; 170 shows that the one below HOME was read.
    const TRun fromHome = RunCli({QStringLiteral("--db"), FDb, QStringLiteral("settings")},
                                 {QStringLiteral("XDG_CONFIG_HOME="), QStringLiteral("HOME=") + home.path()});
    EXPECT_TRUE(fromHome.Out.startsWith(QStringLiteral("hrMax\t170\tDatei\n"))) << fromHome.Out.toStdString();

    // A file that isn't one, or no INI file at all: ignored with one line.
    QFile::remove(FileName());
    // Makes a directory where the file should be. The remove before it is needed, as mkpath fails
    // while a plain file has that name.
    QDir().mkpath(FileName());
    r = Run({QStringLiteral("settings")});
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral("hrMax\t190\tProfil\n")));
    EXPECT_EQ(r.Err, QStringLiteral("Einstellungsdatei %1 nicht lesbar, ignoriert.\n")
                         .arg(QDir::toNativeSeparators(FileName())));
}

TEST_F(CliSettings, ABadOptionIsAUsageErrorNamingIt)
{
    // 180 is below the profile's 190, so the bound 180 in the fourth row is refused just because
    // the file's maximum counts, and because equal isn't below. In the last row --hrmax 100 is
    // itself valid, while 99 is not, and --hrrest 110 is measured against it, not against the
    // file's 180.
    Write("[herz]\nhrMax=180\n");
    const struct
    {
        QStringList Args;
        QString Line;
    } cases[] = {
        {{"--hrmax", "99", "zones", "1"}, "Ungültiger Wert für --hrmax: 99 liegt nicht zwischen 100 und 240."},
        {{"--hrrest", "x", "list"}, "Ungültiger Wert für --hrrest: „x“ ist keine ganze Zahl."},
        {{"--zone-bounds", "100,120,140,160", "summary"},
         "Ungültiger Wert für --zone-bounds: „100,120,140,160“ sind nicht fünf ganze Zahlen, durch Kommas getrennt."},
        // Against the file's maximum, and against the option's.
        {{"--zone-bounds", "100,120,140,160,180", "zones", "1"},
         "Ungültiger Wert für --zone-bounds: die Grenze 180 liegt nicht unter HRmax 180."},
        {{"--hrmax", "100", "--hrrest", "110", "settings"},
         "Ungültiger Wert für --hrrest: der Ruhepuls 110 liegt nicht unter HRmax 100."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const TRun r = Run(c.Args);
        // A bad value in the file costs a warning and leaves code 0; the same fault in an option
        // ends the run with code 2 and nothing on stdout.
        EXPECT_EQ(r.Code, 2);
        EXPECT_EQ(r.Err.split('\n').first(), c.Line);
        EXPECT_TRUE(r.Out.isEmpty());
    }
}
