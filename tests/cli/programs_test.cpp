// The programs as a desktop user meets them: --version, --help and a wrong
// argument for each of them, and the installation into a prefix with its
// desktop entry, icons and manual pages.

#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Runs the built programs, the CMake installation and the cpack package build as child processes
// and compares exit codes, output and files with fixed expectations. RunProgram does most of this
// work: it takes the display variables away, waits and hands back a TRun; only the MIME look-up
// starts its own QProcess, because it needs another variable in its environment. The paths of
// programs, build folder and sources are macros set at compile time, so the build must be complete
// before a test starts. The expected messages are German and mostly compared to the letter, so a
// reworded message or a new option needs a change here too.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct TRun
{
    int Exit = -1;
    QString Out;
    QString Err;
};

// Runs a program without a display: no DISPLAY, no WAYLAND_DISPLAY and no
// platform chosen, as on a terminal of a machine without a desktop.
TRun RunProgram(const QString &program, const QStringList &args)
{
    QProcess p;
    // Starting from the system's environment keeps PATH, through which bash and dpkg-deb, given by
    // bare name, are found.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // Has to come before start(): a process takes its environment when it is launched.
    p.setProcessEnvironment(env);
    p.start(program, args);
    // The limit of 60000 ms holds for each call, so slow tools such as cpack and lintian have to
    // fit into it too.
    if (!p.waitForFinished(60000))
        p.kill();
    // A program ended by a signal has no exit code; -1 lies outside the 0 to 255 a process can
    // return, so no expected code matches it. The two channels stay apart, and decoding as UTF-8
    // makes an umlaut one character, which the checks of line length rely on.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

struct TProgram
{
    const char *Name;
    QString Path;
};

// Name must be what the program itself prints before its version. A program added here gets the
// version and help checks only; the other tests name their programs themselves.
std::vector<TProgram> Programs()
{
    return {{"hartlyn-reader", QStringLiteral(HARTLYN_READER_EXE)},
            {"hartlyn-export", QStringLiteral(HARTLYN_EXPORT_EXE)},
            {"make-demo-db", QStringLiteral(MAKE_DEMO_DB_EXE)},
            {"import-recording", QStringLiteral(IMPORT_RECORDING_EXE)}};
}

} // namespace

TEST(Programs, VersionAndHelpWithoutADisplay)
{
    for (const TProgram &program : Programs()) {
        const QString name = QString::fromLatin1(program.Name);
        TRun r = RunProgram(program.Path, {QStringLiteral("--version")});
        EXPECT_EQ(r.Exit, 0) << program.Name << r.Err.toStdString();
        // The whole output is compared, so one extra line or a missing newline fails.
        // HARTLYN_VERSION must be a string literal, as the compiler joins it with its neighbours.
        EXPECT_EQ(r.Out, name + QStringLiteral(" " HARTLYN_VERSION "\n")) << program.Name;

        // From here to the end of the loop r holds the help, no longer the version.
        r = RunProgram(program.Path, {QStringLiteral("--help")});
        EXPECT_EQ(r.Exit, 0) << program.Name << r.Err.toStdString();
        // -h is the same; --help-all (Qt's own options) is no option of ours.
        EXPECT_EQ(RunProgram(program.Path, {QStringLiteral("-h")}).Out, r.Out) << program.Name;
        // QCommandLineParser brings --help-all along with its ready-made help option, so the
        // programs have to define their help themselves.
        EXPECT_FALSE(r.Out.contains(QLatin1String("--help-all"))) << program.Name;
        EXPECT_TRUE(r.Out.contains(QStringLiteral("Aufruf:"))) << program.Name << r.Out.toStdString();
        // German throughout, the parser's own texts too.
        for (const char *english : {"Usage", "Options:", "Displays", "Arguments:"})
            EXPECT_FALSE(r.Out.contains(QLatin1String(english))) << program.Name << ": " << english;
        // Help that was asked for goes to standard output alone; after a wrong argument it is the
        // other way round.
        EXPECT_TRUE(r.Err.isEmpty()) << program.Name << r.Err.toStdString();
        // The split leaves an empty piece after the last newline, which passes.
        for (const QString &line : r.Out.split(QLatin1Char('\n')))
            EXPECT_LE(line.size(), 80) << program.Name << ": " << line.toStdString();
    }
}

TEST(Programs, WrongArgumentGivesOneLineAndTheWayToHelp)
{
    const QString demo = QStringLiteral(MAKE_DEMO_DB_EXE);
    const QString import = QStringLiteral(IMPORT_RECORDING_EXE);
    // A usable target for the case with the stray argument; the last line of the test checks that
    // nothing was created there.
    const QString out = testenv::TempDir() + QStringLiteral("/nie.sqlite");
    const struct
    {
        QString Program;
        QStringList Args;
        // The first line on standard error, without its newline. Unknown options are quoted
        // without their dashes: -x is reported as 'x', --bogus as 'bogus'.
        QString Line;
    } cases[] = {
        {demo, {QStringLiteral("--bogus")}, QStringLiteral("make-demo-db: Unbekannte Option 'bogus'.")},
        {demo, {QStringLiteral("--seed")}, QStringLiteral("make-demo-db: Nach '--seed' fehlt der Wert.")},
        {demo, {QStringLiteral("--seed"), QStringLiteral("abc")}, QStringLiteral("make-demo-db: --seed erwartet eine Zahl")},
        {demo, {QStringLiteral("--out"), out, QStringLiteral("stray")},
         QStringLiteral("make-demo-db: Unerwartetes Argument 'stray'")},
        {demo, {QStringLiteral("--help-all")}, QStringLiteral("make-demo-db: Unbekannte Option 'help-all'.")},
        {demo, {QStringLiteral("-v")}, QStringLiteral("make-demo-db: Unbekannte Option 'v'.")},
        {import, {QStringLiteral("-x")}, QStringLiteral("import-recording: Unbekannte Option 'x'.")},
        {import, {QStringLiteral("--help-all")}, QStringLiteral("import-recording: Unbekannte Option 'help-all'.")},
        {import, {}, QStringLiteral("import-recording: Genau eine Aufzeichnung angeben")},
        {import, {QStringLiteral("a.tcx"), QStringLiteral("b.tcx")},
         QStringLiteral("import-recording: Genau eine Aufzeichnung angeben")},
    };
    for (const auto &c : cases) {
        const TRun r = RunProgram(c.Program, c.Args);
        // The help line names the program by its file name, so a renamed executable changes the
        // expected text as well.
        const QString program = QFileInfo(c.Program).fileName();
        EXPECT_EQ(r.Exit, 2) << c.Args.join(' ').toStdString();
        // For --bogus and an executable called make-demo-db this is "make-demo-db: Unbekannte
        // Option 'bogus'.", a newline, "Hilfe: make-demo-db --help" and a newline, with nothing
        // before or after.
        EXPECT_EQ(r.Err, c.Line + QStringLiteral("\nHilfe: ") + program + QStringLiteral(" --help\n"));
        EXPECT_TRUE(r.Out.isEmpty());
    }
    // Arguments must be checked in full before the output is opened: --out was valid in the stray
    // case, yet no file may be left.
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST(Programs, ExportHelpIsAlignedAndFitsEightyColumns)
{
    const TRun r = RunProgram(QStringLiteral(HARTLYN_EXPORT_EXE), {QStringLiteral("--help")});
    ASSERT_EQ(r.Exit, 0);
    const QStringList lines = r.Out.split(QLatin1Char('\n'));
    // -1 means that no command row was seen yet; the first one found sets the column for the rest.
    int column = -1;
    for (const QString &line : lines) {
        EXPECT_LE(line.size(), 80) << line.toStdString();
        // The command rows: their texts start in one column.
        for (const char *command : {"list ", "tcx N DATEI ", "gpx N DATEI ", "html N DATEI ", "all ORDNER "}) {
            // The space at the end of each entry belongs to the match: it keeps "list " from
            // fitting a longer word that begins with list.
            const QString head = QStringLiteral("  ") + QLatin1String(command);
            if (!line.startsWith(head))
                continue;
            // The search starts behind the command and its arguments. "  list " has 7 characters
            // and "  tcx N DATEI " has 14, so the padding after them is skipped and the first
            // character of the description counts.
            const int start = int(line.indexOf(QRegularExpression(QStringLiteral("\\S")), head.size()));
            if (column < 0)
                column = start;
            EXPECT_EQ(start, column) << line.toStdString();
        }
    }
    // Without this the test would pass when no row matched at all, for instance after the
    // arguments were renamed in the help.
    EXPECT_GT(column, 0);
}

// The bash completion, sourced in a bash without bash-completion loaded, as
// readline would call it: the words so far and the one completed.
TEST(Completion, CommandsOptionsAndValues)
{
    const QString dir = testenv::TempDir();
    // The temporary QFile closes at the end of the statement and leaves an empty file. With the
    // folder made next, "pu" and "au" have one match each.
    QFile(QDir(dir).filePath(QStringLiteral("pulsedb.sqlite"))).open(QIODevice::WriteOnly);
    QDir(dir).mkdir(QStringLiteral("ausgabe"));
    const struct
    {
        // Shell source, placed between the parentheses of an array: '' is an empty word, as when
        // the cursor stands after a space. Readline splits words at "=", so --by=mo arrives as the
        // three words --by = mo.
        const char *words; // the last one is completed
        // The content of COMPREPLY joined by spaces, so the order of the replies counts. An empty
        // string means that nothing is offered, as for the number after gpx.
        const char *replies;
    } cases[] = {
        {"hartlyn-export su", "summary"},
        {"hartlyn-export ''", "list tcx gpx html fit all zones summary load bests settings"},
        {"hartlyn-export summary --by ''", "week month year"},
        {"hartlyn-export summary --by = mo", "month"},
        {"hartlyn-export list --format ''", "tsv csv json"},
        {"hartlyn-export tcx 1 run.tcx --sport ''", "running cycling walking hiking swimming other"},
        {"hartlyn-export list --", "--db --hrmax --hrrest --zone-bounds --help --version --zones --load --format"},
        {"hartlyn-export --db x.sqlite fit 2 f.fit --", "--db --hrmax --hrrest --zone-bounds --help --version --gps --no-gps --sport"},
        {"hartlyn-export bests 3 --", "--db --hrmax --hrrest --zone-bounds --help --version --format"},
        {"hartlyn-export all . --formats tcx,g", "tcx,gpx"},
        {"hartlyn-export --db pu", "pulsedb.sqlite"},
        {"hartlyn-export gpx 1 pu", "pulsedb.sqlite"},
        {"hartlyn-export gpx ''", ""},
        {"hartlyn-export all au", "ausgabe"},
        {"hartlyn-export --hrmax 190 se", "settings"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words);
        // The cd makes file names complete from the prepared folder. COMP_CWORD is the index of
        // the last word: "hartlyn-export su" gives two words and so 1. The "true" drops the status
        // of the function, which would otherwise stop the && chain before the echo.
        const QString script =
            QStringLiteral("cd '%1' && source '" HARTLYN_SOURCE_DIR "/cli/completion/hartlyn-export' && "
                           "COMP_WORDS=(%2) && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && { _hartlyn_export; true; } && "
                           "echo \"${COMPREPLY[*]}\"")
                .arg(dir, QLatin1String(c.words));
        const TRun r = RunProgram(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("-c"), script});
        EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out, QLatin1String(c.replies) + QLatin1Char('\n')) << r.Err.toStdString();
    }
}

TEST(Install, IntoAPrefixWithDesktopEntryIconsAndManualPages)
{
    const QString prefix = testenv::TempDir() + QStringLiteral("/prefix");
    // --prefix overrides the prefix the build was configured with, so the installation lands in
    // the temporary folder.
    TRun r = RunProgram(QStringLiteral(CMAKE_COMMAND_PATH),
                 {QStringLiteral("--install"), QStringLiteral(HARTLYN_BUILD_DIR), QStringLiteral("--prefix"), prefix});
    // Everything below reads the prefix, so a failed installation ends the test here instead of
    // causing a row of later failures.
    ASSERT_EQ(r.Exit, 0) << r.Out.toStdString() << r.Err.toStdString();
    const QDir p(prefix);

    for (const char *program : {"bin/hartlyn-reader", "bin/hartlyn-export"})
        EXPECT_TRUE(QFileInfo(p.filePath(QLatin1String(program))).isExecutable()) << program;
    for (const char *file : {"share/man/man1/hartlyn-reader.1.gz", "share/man/man1/hartlyn-export.1.gz",
                             "share/man/de/man1/hartlyn-reader.1.gz", "share/man/de/man1/hartlyn-export.1.gz",
                             "share/icons/hicolor/scalable/apps/hartlyn-reader.svg",
                             "share/mime/packages/hartlyn-reader.xml", "share/doc/hartlyn-reader/copyright",
                             "share/doc/hartlyn-reader/changelog.Debian.gz",
                             "share/bash-completion/completions/hartlyn-export"})
        EXPECT_TRUE(QFileInfo(p.filePath(QLatin1String(file))).isFile()) << file;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        // arg() replaces both places of %1, which gives 32x32 for 32.
        QFile png(p.filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/hartlyn-reader.png").arg(size)));
        ASSERT_TRUE(png.open(QIODevice::ReadOnly)) << png.fileName().toStdString();
        // The PNG signature and, in the header chunk, width and height.
        const QByteArray head = png.read(24);
        // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then 4 each for width and
        // height: 24 in all, with the width at 16 and the height at 20. A shorter file must stop
        // here, before be32 indexes into it.
        ASSERT_EQ(head.size(), 24);
        EXPECT_TRUE(head.startsWith("\x89PNG\r\n\x1a\n"));
        // PNG stores numbers with the highest byte first: 00 00 01 00 is 1 << 8, thus 256. The
        // casts to uchar are needed because char may be signed, and a byte from 0x80 up would then
        // spread its sign over the higher bits.
        const auto be32 = [&](int at) {
            return (uchar(head[at]) << 24) | (uchar(head[at + 1]) << 16) | (uchar(head[at + 2]) << 8) | uchar(head[at + 3]);
        };
        // Catches an icon placed in the folder of another size, which the file name alone would
        // not show.
        EXPECT_EQ(be32(16), size);
        EXPECT_EQ(be32(20), size);
    }

    const QString entry = p.filePath(QStringLiteral("share/applications/hartlyn-reader.desktop"));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Split into lines so that contains() compares whole lines: an Exec line with one more
    // argument does not count as the expected one.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const char *line : {"Exec=hartlyn-reader %f", "Icon=hartlyn-reader", "MimeType=application/x-hartlyn-pulsedb;",
                             "Type=Application"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
    // Only the keys are fixed here, their values are free. Escaping matters for the brackets:
    // unescaped, Name[de]= would be a character class and match "Named=" instead of the German
    // entry.
    for (const char *key : {"Name=", "Name[de]=", "Comment=", "Comment[de]=", "Categories="})
        EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QLatin1String(key))))
                         .isEmpty())
            << key;

    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing tool fails the test here, unlike lintian in the package test, which is skipped.
    ASSERT_FALSE(validate.isEmpty()) << "desktop-file-validate missing (package desktop-file-utils; scripts/test installs it)";
    r = RunProgram(validate, {entry});
    EXPECT_EQ(r.Exit, 0) << r.Out.toStdString() << r.Err.toStdString();
    // The validator can print warnings and still exit with 0, so its output is searched as well.
    EXPECT_FALSE(r.Out.contains(QLatin1String("error")) || r.Out.contains(QLatin1String("warning")))
        << r.Out.toStdString();

    // The database's own MIME type: pulsedb*.sqlite is ours, any other
    // SQLite file stays SQLite's, so that its own program keeps it.
    const QString update = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    ASSERT_FALSE(update.isEmpty()) << "update-mime-database missing (package shared-mime-info; scripts/test installs it)";
    // Builds the database files under share/mime from the XML in its packages folder. It has to
    // run before the look-up below, which reads from this prefix.
    r = RunProgram(update, {p.filePath(QStringLiteral("share/mime"))});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    {
        const QString files = testenv::TempDir();
        r = RunProgram(QStringLiteral(MAKE_DEMO_DB_EXE),
                       {QStringLiteral("--out"), files + QStringLiteral("/pulsedb.sqlite"), QStringLiteral("--minutes"),
                        QStringLiteral("1")});
        ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
        // Copies of one database have the same bytes, so only the file name can make the reported
        // types differ.
        for (const char *copy : {"pulsedb-2016.sqlite", "kontakte.sqlite"})
            ASSERT_TRUE(QFile::copy(files + QStringLiteral("/pulsedb.sqlite"), files + QLatin1Char('/') + QLatin1String(copy)));
        // Looked up by Qt in a process of its own that sees the prefix.
        QProcess lookUp;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The prefix comes first with the program's own type; /usr/share adds the system's types,
        // such as application/vnd.sqlite3, which the third file is expected to get.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), p.filePath(QStringLiteral("share")) + QStringLiteral(":/usr/share"));
        lookUp.setProcessEnvironment(env);
        lookUp.start(QStringLiteral(MIME_TYPE_OF_EXE),
                     {files + QStringLiteral("/pulsedb.sqlite"), files + QStringLiteral("/pulsedb-2016.sqlite"),
                      files + QStringLiteral("/kontakte.sqlite")});
        ASSERT_TRUE(lookUp.waitForFinished(60000));
        // One line for each argument in the order given: the two pulsedb names get the program's
        // type, kontakte.sqlite the general one.
        EXPECT_EQ(QString::fromUtf8(lookUp.readAllStandardOutput()),
                  QStringLiteral("application/x-hartlyn-pulsedb\napplication/x-hartlyn-pulsedb\napplication/vnd.sqlite3\n"))
            << lookUp.readAllStandardError().toStdString();
    }

    // The installed programs run from there, without a display.
    r = RunProgram(p.filePath(QStringLiteral("bin/hartlyn-export")), {QStringLiteral("--version")});
    EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("hartlyn-export " HARTLYN_VERSION "\n"));
    // Only the exit code is checked here; the text of the version was compared on the built
    // program in the first test.
    r = RunProgram(p.filePath(QStringLiteral("bin/hartlyn-reader")), {QStringLiteral("--version")});
    EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
}

// The Debian package that cpack builds from the installation: its files where
// Debian keeps them, and lintian (when installed) without errors or warnings.
TEST(Install, TheDebianPackageIsOneLintianAccepts)
{
    const QString out = testenv::TempDir();
    // -G picks the DEB generator whatever the configuration names, and -B sends the package and
    // cpack's working files to the temporary folder instead of the build folder.
    TRun r = RunProgram(QStringLiteral(CPACK_COMMAND_PATH),
                        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                         QStringLiteral(HARTLYN_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out});
    ASSERT_EQ(r.Exit, 0) << r.Out.toStdString() << r.Err.toStdString();
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    // Exactly one, as debs.first() is taken for the package from here on.
    ASSERT_EQ(debs.size(), 1) << debs.join(' ').toStdString();
    // Debian names packages name_version-revision_architecture.deb. The check stops after the
    // second underscore, so it holds on every architecture.
    EXPECT_TRUE(debs.first().startsWith(QStringLiteral("hartlyn-reader_" HARTLYN_VERSION "-1_"))) << debs.first().toStdString();
    const QString deb = QDir(out).filePath(debs.first());

    r = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    // In the listing the path stands last on its line. The newline added to each entry makes the
    // path end there, so a longer name with the same beginning is no match.
    for (const char *file : {"./usr/bin/hartlyn-reader", "./usr/bin/hartlyn-export",
                             "./usr/share/man/man1/hartlyn-reader.1.gz", "./usr/share/man/de/man1/hartlyn-export.1.gz",
                             "./usr/share/doc/hartlyn-reader/copyright",
                             "./usr/share/doc/hartlyn-reader/changelog.Debian.gz",
                             "./usr/share/mime/packages/hartlyn-reader.xml",
                             "./usr/share/applications/hartlyn-reader.desktop",
                             "./usr/share/bash-completion/completions/hartlyn-export"})
        EXPECT_TRUE(r.Out.contains(QLatin1String(file) + QLatin1Char('\n'))) << file;
    r = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Maintainer"),
                                                QStringLiteral("Description")});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    // With two fields asked for, dpkg-deb prints the field names too, so "Maintainer: " and
    // "Description: " count towards the 80 characters.
    for (const QString &line : r.Out.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), 80) << line.toStdString();

    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    // The skip comes last, so the checks of file name, contents and fields have run even where
    // lintian is absent.
    if (lintian.isEmpty())
        GTEST_SKIP() << "lintian not installed (scripts/test installs it)";
    // A limit of 0 means none: lintian otherwise cuts off a tag that occurs many times.
    r = RunProgram(lintian, {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb});
    // The verdict comes from the printed lines, not from the exit code: E: and W: lines count,
    // informational ones such as I: are let through.
    const QStringList tags = r.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                 .filter(QRegularExpression(QStringLiteral("^[EW]: ")));
    EXPECT_TRUE(tags.isEmpty()) << tags.join('\n').toStdString() << r.Err.toStdString();
}

// The manual pages, English (man/en) and German (man/de), describe every
// command and option that the programs' help lists, and every exit code.
TEST(ManualPages, DescribeEveryCommandOptionAndExitCode)
{
    // EXPECT instead of ASSERT, because ASSERT returns without a value and this lambda returns the
    // text. A page that can't be opened yields an empty string, on which the checks of the caller
    // then fail.
    const auto page = [](const char *language, const char *program) {
        QFile file(QStringLiteral(HARTLYN_SOURCE_DIR "/man/%1/%2.1").arg(QLatin1String(language), QLatin1String(program)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
        return QString::fromUtf8(file.readAll());
    };
    // Options and commands as the help lists them.
    const auto fromHelp = [](const QString &exe, QStringList &options, QStringList &commands) {
        const TRun r = RunProgram(exe, {QStringLiteral("--help")});
        // Leaves only the lambda, not the test. The caller goes on with empty lists and fails at
        // its check for --help.
        ASSERT_EQ(r.Exit, 0);
        // An option must stand at the start of the line or after a space, "[" or "|". So
        // "[--gps|--no-gps]" gives both names, while the "-gps" inside "--no-gps" is not taken for
        // an option of its own. A lone "-" needs a letter after it and doesn't match.
        const QRegularExpression option(QStringLiteral("(?:^|[ \\[|])(--?[a-z][a-z-]*)"));
        // Exactly two spaces, lower-case letters and a space: "  all ORDNER" gives all. A usage
        // row "  hartlyn-export ..." fails at the hyphen, and rows indented further fail at the
        // third space.
        const QRegularExpression command(QStringLiteral("^  ([a-z]+) "));
        bool inCommands = false;
        for (const QString &line : r.Out.split(QLatin1Char('\n'))) {
            // Each line that doesn't begin with a space sets the state anew, an empty one too. The
            // commands must therefore follow "Befehle:" without a blank line, or the rest of them
            // is missed.
            if (!line.startsWith(QLatin1Char(' ')))
                inCommands = line == QStringLiteral("Befehle:");
            // Only option rows and usage rows are searched, so a dash word in a continued
            // description isn't collected.
            if (line.startsWith(QStringLiteral("  -")) || line.startsWith(QStringLiteral("  hartlyn-"))) {
                for (auto it = option.globalMatch(line); it.hasNext();) {
                    const QString name = it.next().captured(1);
                    if (!options.contains(name))
                        options << name;
                }
            }
            // Kept in the order of the help and with repeats, since the list is compared as a
            // whole at the end.
            if (const auto m = command.match(line); inCommands && m.hasMatch())
                commands << m.captured(1);
        }
    };
    for (const char *program : {"hartlyn-export", "hartlyn-reader"}) {
        QStringList options, commands;
        fromHelp(QLatin1String(program) == QLatin1String("hartlyn-export") ? QStringLiteral(HARTLYN_EXPORT_EXE)
                                                                           : QStringLiteral(HARTLYN_READER_EXE),
                 options, commands);
        // Shows that the help was read and parsed; with an empty list the loop over the options
        // would check nothing.
        EXPECT_TRUE(options.contains(QStringLiteral("--help"))) << program;
        for (const char *language : {"en", "de"}) {
            SCOPED_TRACE(std::string(language) + "/" + program);
            const QString text = page(language, program);
            // German words are not hyphenated by English rules.
            EXPECT_TRUE(text.contains(QStringLiteral("\n.nh\n")));
            for (const QString &name : options) {
                // The pages write a hyphen as "\-", so --no-gps is looked up as "\-\-no\-gps".
                QString roff = name;
                roff.replace(QLatin1Char('-'), QStringLiteral("\\-"));
                EXPECT_TRUE(text.contains(roff)) << name.toStdString();
            }
            // A command without arguments stands alone on a .B line; one with arguments opens a
            // .BI line, where the quoted part ends in a space, as in .BI "tcx ".
            for (const QString &name : commands)
                EXPECT_TRUE(text.contains(QStringLiteral(".B ") + name + QLatin1Char('\n')) ||
                            text.contains(QStringLiteral(".BI \"") + name + QLatin1Char(' ')))
                    << name.toStdString();
            const QStringList codes = QLatin1String(program) == QLatin1String("hartlyn-export")
                                          ? QStringList{"0", "1", "2", "130"}
                                          : QStringList{"0", "1"};
            // The code must be the tag of a .TP paragraph, so a number in running text doesn't
            // count as described.
            for (const QString &code : codes)
                EXPECT_TRUE(text.contains(QStringLiteral(".TP\n.B ") + code + QLatin1Char('\n'))) << code.toStdString();
            // The built-in path of the database, and the file name "-".
            EXPECT_TRUE(text.contains(QStringLiteral("$XDG_DATA_HOME/hartlyn/pulsedb.sqlite")));
            EXPECT_TRUE(text.contains(QStringLiteral("~/.local/share/hartlyn/pulsedb.sqlite")));
            if (QLatin1String(program) == QLatin1String("hartlyn-export"))
                EXPECT_TRUE(text.contains(QStringLiteral("\n.B \\-\n")));
        }
        // Guards the parsing above: with no command found, the loop over the commands would pass
        // without a check. A new command has to be added here and in the replies of the completion
        // test, which has the same order.
        if (QLatin1String(program) == QLatin1String("hartlyn-export"))
            EXPECT_EQ(commands, QStringList({"list", "tcx", "gpx", "html", "fit", "all", "zones", "summary", "load", "bests", "settings"}));
    }
}
