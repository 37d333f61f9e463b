// The export buttons: the save dialog, the writers, the page opened after
// saving, and errors of the writers reaching the error box.

#include "tests/app/app_test_support.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "app/labeled_edit.h"
#include "windows/gps_map.h"

#include <QApplication>
#include "ui/tab_strip.h"
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

using apptest::TTestForm;
using apptest::UtcMs;

namespace {

// 07:05:09 UTC is 09:05:09 in German summer time, and the proposed file names below expect the
// local form, 09_05_09. The tests therefore need a time zone two hours ahead of UTC on that day.
const qint64 Begin = UtcMs(2016, 6, 13, 7, 5, 9);

// Three heart rates at seconds 1, 2 and 3 but positions at 1 and 3 alone, so the FIT file gets
// three records and the GPX file two points. The fractions in 523.4 and 1234.5 show where an
// export works with whole figures.
QString EventWithTrack()
{
    return testdb::Event(Begin, 600, 523.4, 1234.5) + testdb::Hr(Begin + 1000, 100) + testdb::Hr(Begin + 2000, 101) +
           testdb::Hr(Begin + 3000, 99) + testdb::Gps(Begin + 1000, 9.5, 48.1, 500, 2.5) +
           testdb::Gps(Begin + 3000, 9.6, 48.2, 510, 2.5);
}

// An unreadable file gives an empty text, on which the checks for expected content fail. The file
// is opened without QIODevice::Text because that mode would turn "\r\n" into "\n", and the tests
// check the line ends.
QString ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Receives the URLs the program asks the desktop to open.
class TOpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    // QDesktopServices finds this slot by the name "Open" given to setUrlHandler, so it must stay
    // a slot taking a QUrl, and the class needs Q_OBJECT and the moc file included at the end.
    void Open(const QUrl &url) { Urls << url; }
};

// Gives each test a started window on a fresh database with one event. A test sets Answer, clicks
// an export button, and then looks at the file, the error log and what the dialog would have
// proposed.
class ButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is one static list for the whole test program, so messages left by an earlier
        // test would otherwise count here.
        apptest::ErrorLog().clear();
        Folder = testenv::TempDir();
        // Runs in place of the save dialog, at the moment it would appear, so Proposed and Suffix
        // describe the latest click. The folder is cut from the proposed path, leaving the name to
        // compare.
        Form.OnSaveDialog = [this] {
            Proposed = QFileInfo(Form.SaveDialog1->selectedFiles().value(0)).fileName();
            Suffix = Form.SaveDialog1->defaultSuffix();
            return Answer;
        };
        // WaitForLoads and WaitForOpens are still on, so the event is loaded when this returns and
        // the tests can click at once. The dialog's answer is set up before it.
        Form.Start(testdb::Create(EventWithTrack()));
    }

    TTestForm Form;
    QString Folder;
    // The full path the save dialog returns; empty stands for a cancelled dialog, which is also
    // the state before a test sets it.
    QString Answer;
    QString Proposed;
    QString Suffix;
};

} // namespace

TEST_F(ButtonsTest, TcxExportWritesWithDistanceAndCaloriesFromTheSummary)
{
    Answer = Folder + "/lauf.tcx";
    // Differs from the event's own 1234.5 on purpose: 12345.0 in the file proves that the distance
    // was taken from this box and not from the database.
    Form.LabeledEdit11->setText("12345");
    QTest::mouseClick(Form.Button5, Qt::LeftButton);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join("\n").toStdString();
    EXPECT_EQ(Proposed, QStringLiteral("Activity 13-06-2016 09_05_09.tcx"));
    EXPECT_EQ(Suffix, QStringLiteral("tcx"));
    const QString text = ReadAll(Answer);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE(text.contains("        <DistanceMeters>12345.0</DistanceMeters>\r\n"));
    EXPECT_TRUE(text.contains("<Calories>523"));
    // The check box is on: positions in the trackpoints.
    EXPECT_TRUE(Form.CheckBox1->isChecked());
    // The latitude of the second position, 48.2, written with six decimals.
    EXPECT_TRUE(text.contains("<LatitudeDegrees>48.200000</LatitudeDegrees>"));

    // The second export goes to the same path, so the file read next has replaced the one with
    // positions.
    Form.CheckBox1->setChecked(false);
    QTest::mouseClick(Form.Button5, Qt::LeftButton);
    EXPECT_FALSE(ReadAll(Answer).contains("<LatitudeDegrees>"));
}

// A plain TEST and not the fixture, because the fixture builds its window before the test body
// runs, and here each window must be built under the locale being tried.
TEST(ButtonsLocale, TcxExportReadsBackTheBoxesInTheScreenLocalesDigits)
{
    // Locales with digits of their own show "Strecke" and "Calories" in
    // them; the export reads the same figures as under German.
    for (const char *name : {"de_DE", "ar_EG", "fa_IR", "bn_BD"}) {
        apptest::ErrorLog().clear();
        // Declared before the form, so the form is built under this locale and destroyed before
        // the guard is.
        testenv::LocaleGuard locale(QLocale(QString::fromLatin1(name)));
        TTestForm form;
        const QString answer = testenv::TempDir() + "/lauf.tcx";
        form.OnSaveDialog = [&] { return answer; };
        form.Start(testdb::Create(EventWithTrack()));
        QTest::mouseClick(form.Button5, Qt::LeftButton);
        EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << name << ": " << apptest::ErrorLog().join("\n").toStdString();
        const QString text = ReadAll(answer);
        // The event's 1234.5 m comes out as 1234.0, the same under each locale; the box's text is
        // printed when it doesn't.
        EXPECT_TRUE(text.contains("        <DistanceMeters>1234.0</DistanceMeters>\r\n"))
            << name << ": " << form.LabeledEdit11->text().toStdString();
        EXPECT_TRUE(text.contains("<Calories>523</Calories>")) << name << ": " << form.LabeledEdit5->text().toStdString();
        // The duration in one set of digits.
        const QString dauer = form.LabeledEdit2->text();
        const QChar zero = QLocale().zeroDigit().at(0);
        // Colons and other characters that are no digits pass. Under ar_EG zero is U+0660, so
        // digits from U+0660 to U+0669 are accepted and an ASCII "0" among them fails.
        for (const QChar c : dauer)
            EXPECT_TRUE(!c.isDigit() || (c.unicode() >= zero.unicode() && c.unicode() <= zero.unicode() + 9))
                << name << ": " << dauer.toStdString();
    }
    apptest::ErrorLog().clear();
}

// The FIT button: the usual name with ".fit", the records with positions
// whatever the check box says, the same bytes as hartlyn-export writes; an
// event before FIT's epoch reaches the error box and leaves no file.
TEST_F(ButtonsTest, FitExportWritesWithPositionsWhateverTheCheckBoxSays)
{
    EXPECT_TRUE(Form.Button8->isEnabled());
    Form.CheckBox1->setChecked(false);
    Answer = Folder + "/lauf.fit";
    QTest::mouseClick(Form.Button8, Qt::LeftButton);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join("\n").toStdString();
    EXPECT_EQ(Proposed, QStringLiteral("Activity 13-06-2016 09_05_09.fit"));
    EXPECT_EQ(Suffix, QStringLiteral("fit"));
    EXPECT_EQ(Form.SaveDialog1->nameFilters(), QStringList({"Garmin FIT (*.fit)", "Alle Dateien (*.*)"}));
    QFile written(Answer);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    const QString cli = Folder + "/cli.fit";
    QProcess export_;
    // Exports event 1, the database's single event, in a process of its own. The two files are
    // written at different moments, so they can be equal only if nothing in them depends on the
    // time of writing.
    export_.start(QStringLiteral(HARTLYN_EXPORT_EXE), {"--db", Form.DBName, "fit", "1", cli});
    ASSERT_TRUE(export_.waitForFinished(60000));
    QFile fromCli(cli);
    ASSERT_TRUE(fromCli.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, fromCli.readAll());
    QProcess noGps;
    // Writes over cli, whose bytes with positions have been compared by now; from here on its size
    // is that of the file without positions.
    noGps.start(QStringLiteral(HARTLYN_EXPORT_EXE), {"--db", Form.DBName, "fit", "1", cli, "--no-gps"});
    ASSERT_TRUE(noGps.waitForFinished(60000));
    // Three records of 26 bytes with positions against 6 without.
    EXPECT_EQ(QFileInfo(cli).size() + 3 * 20 + 5 * 3, bytes.size());

    // One minute before FIT's epoch, 31.12.1989 00:00 UTC; the heart rate a second later lies
    // before it too.
    const qint64 early = UtcMs(1989, 12, 30, 23, 59, 0);
    TTestForm f;
    QString answer = Folder + "/early.fit";
    f.OnSaveDialog = [&] { return answer; };
    f.Start(testdb::Create(testdb::Event(early, 600) + testdb::Hr(early + 1000, 100)));
    // The button is enabled even for such an event: the refusal comes from the export, not from
    // the window's state.
    ASSERT_TRUE(f.Button8->isEnabled());
    QTest::mouseClick(f.Button8, Qt::LeftButton);
    ASSERT_EQ(apptest::ErrorLog().size(), 1);
    EXPECT_TRUE(apptest::ErrorLog().first().startsWith("Eine FIT-Datei kann keine Zeiten vor dem 31.12.1989"))
        << apptest::ErrorLog().first().toStdString();
    apptest::ErrorLog().clear();
    EXPECT_FALSE(QFileInfo::exists(answer));
}

TEST_F(ButtonsTest, GpxExportWritesTheTrack)
{
    Answer = Folder + "/Lauf.gpx";
    QTest::mouseClick(Form.Button3, Qt::LeftButton);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join("\n").toStdString();
    EXPECT_EQ(Suffix, QStringLiteral("gpx"));
    const QString text = ReadAll(Answer);
    // The track's name is the chosen file's name as typed, with capital letter and extension.
    EXPECT_TRUE(text.contains("  <name>Lauf.gpx</name>\r\n"));
    // One point for each position; the heart rate at second 2 has none and adds no point.
    EXPECT_EQ(text.count("<trkpt "), 2);
}

TEST_F(ButtonsTest, MapPageIsSavedAndOpened)
{
    TOpenedUrls opened;
    // TTestForm opens pages through QDesktopServices, so this handler catches the URL and no
    // browser starts. It holds for the whole process and is therefore unset right after the click.
    QDesktopServices::setUrlHandler("file", &opened, "Open");
    Answer = Folder + "/karte.html";
    QTest::mouseClick(Form.Button7, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join("\n").toStdString();
    EXPECT_EQ(Suffix, QStringLiteral("html"));
    const QString text = ReadAll(Answer);
    EXPECT_TRUE(text.startsWith("<!doctype html>\r\n"));
    // The longitude comes before the latitude: 9.5 east, 48.1 north.
    EXPECT_TRUE(text.contains("AddMarker(1, 9.500000, 48.100000);\r\n"));
    ASSERT_EQ(opened.Urls.size(), 1);
    EXPECT_EQ(opened.Urls.first(), QUrl::fromLocalFile(Answer));
}

// The status line says where each export went, as `hartlyn-export all`
// says it, until the next action; why the map page's browser could not
// start; and Ctrl+Q closes the window.
TEST_F(ButtonsTest, TheStatusLineSaysWhatTheLastActionDid)
{
    EXPECT_EQ(Form.StatusLine->text(), QString());
    TOpenedUrls opened;
    QDesktopServices::setUrlHandler("file", &opened, "Open");
    for (const auto &[button, name] : {std::pair{Form.Button5, "a.tcx"}, std::pair{Form.Button3, "a.gpx"},
                                       std::pair{Form.Button7, "a.html"}, std::pair{Form.Button8, "a.fit"}}) {
        Answer = Folder + "/" + name;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(Form.StatusLine->text(), "Gespeichert: " + QDir::toNativeSeparators(Answer)) << name;
    }
    QDesktopServices::unsetUrlHandler("file");
    // A cancelled dialog saved nothing: the line clears.
    Answer.clear();
    QTest::mouseClick(Form.Button5, Qt::LeftButton);
    EXPECT_EQ(Form.StatusLine->text(), QString());
    Answer = Folder + "/b.tcx";
    QTest::mouseClick(Form.Button5, Qt::LeftButton);
    ASSERT_FALSE(Form.StatusLine->text().isEmpty());
    // The next action clears it.
    QTest::mouseClick(Form.SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(Form.WaitForLoad());
    EXPECT_EQ(Form.StatusLine->text(), QString());

    // The desktop's opener fails as Chromium does as root: its last words
    // are the reason.
    const QString bin = testenv::TempDir();
    {
        QFile opener(bin + "/xdg-open");
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\necho 'Running as root without --no-sandbox is not supported.' >&2\nexit 4\n");
        // Closed before it is run: Linux refuses to execute a file that is still open for writing.
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // Put in front of the old path, so this xdg-open is found before one the system may have.
    qputenv("PATH", QFile::encodeName(bin) + ":" + path);
    // The qualified name bypasses TTestForm's override and runs the program's own way of opening a
    // page.
    Form.TMainForm::OpenInBrowser(Folder + "/a.html");
    qputenv("PATH", path);
    // The opener's failure arrives through the event loop, so events must be processed until the
    // line is filled. The missing opener further down is reported before the call returns.
    EXPECT_TRUE(apptest::WaitFor([&] { return !Form.StatusLine->text().isEmpty(); }));
    EXPECT_EQ(Form.StatusLine->text(), QStringLiteral("Browser konnte nicht gestartet werden: Running as root without "
                                                      "--no-sandbox is not supported."));
    // An opener that isn't there at all.
    qputenv("PATH", QFile::encodeName(testenv::TempDir()));
    Form.ShowStatus(QString());
    Form.TMainForm::OpenInBrowser(Folder + "/a.html");
    qputenv("PATH", path);
    EXPECT_EQ(Form.StatusLine->text(),
              QStringLiteral("Browser konnte nicht gestartet werden: kein Programm für die Seite gefunden"));

    QTest::keyClick(&Form, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Form.isVisible());
}

TEST_F(ButtonsTest, CancellingTheDialogWritesNothing)
{
    TOpenedUrls opened;
    QDesktopServices::setUrlHandler("file", &opened, "Open");
    Answer.clear();
    QTest::mouseClick(Form.Button5, Qt::LeftButton);
    QTest::mouseClick(Form.Button3, Qt::LeftButton);
    QTest::mouseClick(Form.Button7, Qt::LeftButton);
    QTest::mouseClick(Form.Button8, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("file");
    // Four runs show that each button did ask; otherwise the empty folder would prove nothing.
    EXPECT_EQ(Form.SaveDialogRuns, 4);
    EXPECT_TRUE(QDir(Folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(opened.Urls.isEmpty());
    EXPECT_TRUE(apptest::ErrorLog().isEmpty());
}

TEST_F(ButtonsTest, AFileThatCannotBeWrittenReachesTheErrorBoxAndNothingIsOpened)
{
    TOpenedUrls opened;
    QDesktopServices::setUrlHandler("file", &opened, "Open");
    for (QPushButton *button : {Form.Button5, Form.Button3, Form.Button7, Form.Button8}) {
        // The folder "fehlt" doesn't exist, so no writer can create its file, and none may create
        // the folder to help itself.
        Answer = Folder + "/fehlt/datei.x";
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(apptest::ErrorLog().size(), 4);
    EXPECT_TRUE(opened.Urls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Folder + "/fehlt"));
    apptest::ErrorLog().clear();
    // The window goes on.
    Answer = Folder + "/danach.gpx";
    QTest::mouseClick(Form.Button3, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(Answer));
}

// The save dialog's answer is refused as hartlyn-export refuses it: the
// database the window reads, a file without write permission, and (as root,
// who can give a link to another user) another user's link in a folder that
// is sticky and writable for everyone.
TEST_F(ButtonsTest, TheDatabaseAndAReadOnlyFileAreNoTargets)
{
    const QByteArray before = testdb::Hash(Form.DBName);
    const QString readOnly = Folder + "/alt.tcx";
    {
        QFile f(readOnly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Root may write to such a file all the same, so for root the refusal must come from looking
    // at the permissions and not from a failed open.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString shared = Folder + "/geteilt";
    const QString mine = Folder + "/meins.tcx";
    const QString planted = shared + "/a.tcx";
    ASSERT_TRUE(QDir().mkdir(shared));
    // Set by chmod because the mode mkdir gives depends on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    ASSERT_TRUE(QFile::link(mine, planted));
    // lchown changes the link itself, not the file it points to. Without root the link stays the
    // user's own, and its case is skipped below.
    const bool foreign = ::geteuid() == 0 && ::lchown(QFile::encodeName(planted).constData(), 65534, 65534) == 0;
    const struct
    {
        QString Answer;
        QString Message;
    } cases[] = {
        {Form.DBName, "Datei kann nicht geschrieben werden: " + Form.DBName + " (das ist die geöffnete Datenbank)"},
        {Form.DBName + "-journal", "Datei kann nicht geschrieben werden: " + Form.DBName +
                                       "-journal (das ist eine Datei der geöffneten Datenbank)"},
        {readOnly, "Datei ist schreibgeschützt: " + readOnly},
        {planted, "Ziel ist eine fremde Verknüpfung: " + planted},
    };
    for (const auto &c : cases) {
        if (c.Answer == planted && !foreign)
            continue;
        apptest::ErrorLog().clear();
        Answer = c.Answer;
        QTest::mouseClick(Form.Button5, Qt::LeftButton);
        // Compares the whole log, so a second message would fail the test as well.
        EXPECT_EQ(apptest::ErrorLog(), QStringList{c.Message});
    }
    apptest::ErrorLog().clear();
    EXPECT_EQ(testdb::Hash(Form.DBName), before);
    EXPECT_FALSE(QFileInfo::exists(Form.DBName + "-journal"));
    EXPECT_EQ(ReadAll(readOnly), QStringLiteral("old"));
    // The link's target is still missing, so nothing was written through the link.
    EXPECT_FALSE(QFileInfo::exists(mine));
}

// As root, with Chromium's sandbox on, the map window doesn't start (Chromium
// would end the program): a German message says how to start it, and the
// window goes on.
TEST_F(ButtonsTest, GoogleMapAsRootWithTheSandboxSaysWhy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not root";
    // qgetenv gives a null array for a variable that isn't set and an empty one for a variable set
    // to nothing; the loop below uses this to restore each as it was.
    const QByteArray disable = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    ASSERT_TRUE(Form.Button6->isEnabled());
    QTest::mouseClick(Form.Button6, Qt::LeftButton);
    // The environment is restored before the checks, since a failed ASSERT leaves the test at
    // once.
    for (const auto &[name, value] : {std::pair{"QTWEBENGINE_DISABLE_SANDBOX", disable},
                                      std::pair{"QTWEBENGINE_CHROMIUM_FLAGS", flags}}) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ASSERT_EQ(apptest::ErrorLog().size(), 1);
    const QString message = apptest::ErrorLog().first();
    EXPECT_TRUE(message.contains("als root")) << message.toStdString();
    EXPECT_TRUE(message.contains("gewöhnlicher Benutzer")) << message.toStdString();
    EXPECT_TRUE(message.contains("QTWEBENGINE_DISABLE_SANDBOX=1")) << message.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    apptest::ErrorLog().clear();
}

TEST_F(ButtonsTest, GoogleMapGetsTheTrackAsLinesAndTheCentreOfItsBox)
{
    // A second event whose track has a sample without a fix, west of
    // Greenwich.
    const qint64 second = Begin + 86400000;
    // Added to the database the fixture's window already has open, so a new window is started to
    // read both events.
    testdb::Exec(Form.DBName, testdb::Event(second, 600) + testdb::Gps(second + 1000, -0.5, 51.25, 20) +
                                  testdb::Gps(second + 2000, 0, 0, 0) + testdb::Gps(second + 3000, -0.1234567, 51.75, 30));
    TTestForm f;
    f.Start(Form.DBName);
    ASSERT_EQ(f.TabControl1->count(), 2);
    f.SpeedButton1Click();
    ASSERT_TRUE(f.Button6->isEnabled());

    QStringList lines;
    double latm = 0, lonm = 0;
    bool owned = false;
    QPointer<TMapForm> shown;
    // The click opens a modal window and returns once that is closed, so the look inside is queued
    // beforehand and runs in the modal window's event loop. The values are copied because the map
    // window is released later.
    QTimer::singleShot(0, [&] {
        if (auto *map = qobject_cast<TMapForm *>(QApplication::activeModalWidget())) {
            shown = map;
            lines = map->LatLonList ? *map->LatLonList : QStringList();
            latm = map->latm;
            lonm = map->lonm;
            owned = map->parentWidget() == &f;
            map->close();
        } else if (QWidget *other = QApplication::activeModalWidget()) {
            // Some other modal window would otherwise keep the click from returning and hang the
            // test.
            other->close();
        }
    });
    QTest::mouseClick(f.Button6, Qt::LeftButton);
    EXPECT_TRUE(owned);
    // Longitude first, rounded to six decimals: -0.1234567 becomes -0.123457. The sample without a
    // fix keeps its line.
    EXPECT_EQ(lines, QStringList({"-0.500000 # 51.250000", "0.000000 # 0.000000", "-0.123457 # 51.750000"}));
    // Halfway between 51.25 and 51.75. The sample without a fix is left out of the box; with it
    // the latitudes would start at 0 and the centre would be 25.875.
    EXPECT_DOUBLE_EQ(latm, 51.5);
    EXPECT_DOUBLE_EQ(lonm, -0.5 + (-0.1234567 + 0.5) / 2);
    EXPECT_EQ(f.ADS3.RecNo(), 0);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join("\n").toStdString();
    // The window releases the map window once the loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 20000));
}

#include "buttons_test.moc"
