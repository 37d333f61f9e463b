// The main window: layout, the search with the open dialog, the tabs, the
// summary, the figures of the loaders, the enabled states, the proposal of
// the save dialog and errors in handlers.

#include "app/empty_hint.h"
#include "app/hartlyn_application.h"
#include "app/chart/chart_zoom.h"
#include "app/labeled_edit.h"
#include "app/chart/paint_box.h"
#include "tests/app/app_test_support.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include "ui/tab_strip.h"
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using apptest::TTestForm;
using apptest::UtcMs;

namespace {

// Three events: 13.06.2016 09:05:09, 14.06.2016 00:00:00 (local midnight,
// no samples) and 15.06.2016 18:30:00 local time (summer time, UTC+2).
const qint64 E1 = UtcMs(2016, 6, 13, 7, 5, 9);
const qint64 E2 = UtcMs(2016, 6, 13, 22, 0, 0);
const qint64 E3 = UtcMs(2016, 6, 15, 16, 30, 0);

// The arguments of Event are start in UTC milliseconds, duration in seconds, calories, distance,
// intensity and effect. The expected texts in the tests below are worked out from these numbers,
// so a changed value here changes several tests at once.
QString ThreeEvents()
{
    // 523.04, 2.46, 3.14 and 800.26 each have a digit more than the window shows, so the tests
    // also see the rounding: 800.26 becomes "800,3" and 2.46 becomes "2,5".
    QString sql = testdb::Event(E1, 3723, 523.04, 2345.6, 2.46, 3.14) + testdb::Event(E2, 1800, 300, 1000, 1, 2) +
                  testdb::Event(E3, 5400, 800.26, 10000, 3, 4);
    sql += testdb::Hr(E1 + 10000, 100) + testdb::Hr(E1 + 11000, 101) + testdb::Hr(E1 + 12000, 99);
    // Gps takes longitude, latitude, altitude and speed. The last sample has speed 0, which
    // separates the figures: the average is (2 + 4 + 0) / 3 = 2, while the expected minimum is
    // also 2, so a standstill counts for the average but not for the minimum.
    sql += testdb::Gps(E1 + 10000, 9.50, 48.10, 500, 2) + testdb::Gps(E1 + 11000, 9.52, 48.10, 510, 4) +
           testdb::Gps(E1 + 12000, 9.53, 48.11, 505, 0);
    sql += testdb::Hr(E3 + 60000, 140) + testdb::Hr(E3 + 61000, 150);
    // Both samples have the same position, so the track has a span of zero while its altitude
    // still rises from 700 to 710.
    sql += testdb::Gps(E3 + 60000, 9.5, 48.1, 700, 3) + testdb::Gps(E3 + 61000, 9.5, 48.1, 710, 3);
    return sql;
}

// Collects the boxes filled from the event's own row, in the order start, duration, end, calories,
// intensity, distance, effect. Expected lists have to keep this order.
QStringList Summary(const TTestForm &f)
{
    return {f.LabeledEdit1->text(), f.LabeledEdit2->text(), f.LabeledEdit3->text(), f.LabeledEdit5->text(),
            f.LabeledEdit8->text(), f.LabeledEdit11->text(), f.LabeledEdit12->text()};
}

// Collects the figures computed from the samples: pulse minimum, maximum and average, the same
// three for speed, then lowest and highest altitude, difference, ascent and descent. Tests also
// pick single entries by index, e.g. [3] for the lowest speed, so the order matters.
QStringList Figures(const TTestForm &f)
{
    return {f.LabeledEdit4->text(),  f.LabeledEdit13->text(), f.LabeledEdit14->text(), f.LabeledEdit15->text(),
            f.LabeledEdit16->text(), f.LabeledEdit17->text(), f.LabeledEdit18->text(), f.LabeledEdit19->text(),
            f.LabeledEdit20->text(), f.LabeledEdit21->text(), f.LabeledEdit22->text()};
}

// Enabled states of TCX, GPX, Google map, OS map and the check box, and its
// checked state. The FIT button follows the TCX button's rule in every state.
QString States(const TTestForm &f)
{
    // EXPECT and not ASSERT: the ASSERT macros return without a value and don't compile in a
    // function that returns a QString.
    EXPECT_EQ(f.Button8->isEnabled(), f.Button5->isEnabled());
    QString s;
    // The casts give the list one element type; from mixed widget classes the compiler can't
    // deduce it. "11110-" would mean four enabled buttons and a box that is disabled and off.
    for (const QWidget *w : {static_cast<const QWidget *>(f.Button5), static_cast<const QWidget *>(f.Button3),
                             static_cast<const QWidget *>(f.Button6), static_cast<const QWidget *>(f.Button7),
                             static_cast<const QWidget *>(f.CheckBox1)})
        s += w->isEnabled() ? '1' : '0';
    s += f.CheckBox1->isChecked() ? "+" : "-";
    return s;
}

void ClickTab(TTestForm &f, int index)
{
    // A real mouse click at the centre of the tab, not a call that sets the index, so the strip's
    // own mouse handling and the selection handler both run. The index has to be that of an
    // existing tab.
    QTest::mouseClick(f.TabControl1, Qt::LeftButton, {}, f.TabControl1->tabRect(index).center());
    QCoreApplication::processEvents();
}

// The error log outlives a single test, because the handler installed in main appends to it. It is
// therefore emptied before each test and has to be empty after it: a test that provokes an error
// must check it and clear the log itself.
class MainFormTest : public ::testing::Test
{
protected:
    void SetUp() override { apptest::ErrorLog().clear(); }
    // Runs after the test body has returned, so errors raised while the body's forms are destroyed
    // are caught as well.
    void TearDown() override { EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join("\n").toStdString(); }
};

} // namespace

// --- layout ----------------------------------------------------------------

TEST_F(MainFormTest, LayoutTextsAndStatesAtStart)
{
    TTestForm f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Hartlyn - Data Reader  -  V 0.3"));
    // 880 x 490 outside, with a standard frame of 16 x 39, and under the
    // chart its time axis, the chart's line and the status line, each a line
    // of the window's font.
    const int line = f.ChartZoom->Line()->height();
    // The heights of the lines are read from the widgets and compared with the font's metrics,
    // because these differ between platforms. Everything below is expressed through them instead
    // of fixed pixels.
    const int axis = f.Chart->Axis()->height();
    EXPECT_EQ(line, QFontMetrics(f.font()).height() + 2);
    EXPECT_EQ(f.StatusLine->height(), line);
    EXPECT_EQ(axis, QFontMetrics(f.font()).height() + 4);
    const int bands = axis + 2 * line;
    // 453 is what remains without the bands: 57 + 24 + 176 for the upper panels, 192 for the chart
    // and 4 pixels between the chart's line and the status line.
    EXPECT_EQ(f.size(), QSize(907, 453 + bands));
    EXPECT_EQ(f.DesignSize(), f.size());
    // The smallest size is the outer 880 x 490 less the frame: 880 - 16 = 864 and 490 - 39 = 451,
    // plus the bands.
    EXPECT_EQ(f.minimumSize(), QSize(864, 451 + bands));
    EXPECT_EQ(f.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(f.font().pixelSize(), 11);
    EXPECT_EQ(f.Label1->font().pixelSize(), 16);
    EXPECT_EQ(f.CheckBox1->font().pixelSize(), 9);

    EXPECT_EQ(f.Panel1->geometry(), QRect(0, 0, 907, 57));
    EXPECT_EQ(f.Panel3->geometry(), QRect(0, 57, 907, 24));
    EXPECT_EQ(f.GroupBox1->geometry(), QRect(0, 81, 907, 176));
    // Some widgets lie inside others, so their geometry() is relative to a parent. Mapping to the
    // form makes the places comparable from top to bottom: the chart ends at 257 + 192 = 449,
    // where the axis starts.
    const auto inWindow = [&f](const QWidget *w) { return QRect(w->mapTo(&f, QPoint(0, 0)), w->size()); };
    EXPECT_EQ(inWindow(f.PB_Puls), QRect(0, 257, 907, 192));
    EXPECT_EQ(inWindow(f.Chart->Axis()), QRect(0, 449, 907, axis));
    EXPECT_EQ(inWindow(f.ChartZoom->Line()), QRect(0, 449 + axis, 907, line));
    EXPECT_EQ(inWindow(f.StatusLine), QRect(0, 453 + axis + line, 907, line));
    EXPECT_EQ(f.GroupBox1->title(), QStringLiteral(" Zusammenfassung "));
    EXPECT_EQ(f.Label1->pos(), QPoint(13, 14));

    struct ButtonCase
    {
        QAbstractButton *Button;
        QRect Place;
        const char *Text;
        bool Enabled;
    };
    const ButtonCase buttons[] = {
        {f.Button5, {373, 8, 120, 25}, "TCX Export", false},
        {f.Button3, {499, 8, 121, 25}, "GPX Export", false},
        {f.Button6, {626, 8, 121, 25}, "Anzeige Google Map", false},
        {f.Button7, {753, 8, 121, 25}, "Anzeige OS Map", false},
        {f.CheckBox1, {373, 33, 137, 17}, "TCX Export mit GPS Info", true},
        {f.Button8, {753, 34, 121, 21}, "FIT Export", false},
        // Without a database no zones to show.
        {f.Button1, {448, 66, 101, 25}, "Meine Pulsraten", false},
        {f.SpeedButton2, {0, 0, 23, 24}, "|<", true},
    };
    // Places are relative to each button's own parent, which is why SpeedButton2 can be at (0, 0)
    // without lying in the window's corner.
    for (const ButtonCase &c : buttons) {
        EXPECT_EQ(c.Button->geometry(), c.Place) << c.Text;
        EXPECT_EQ(c.Button->text(), QString::fromUtf8(c.Text));
        EXPECT_EQ(c.Button->isEnabled(), c.Enabled) << c.Text;
    }
    EXPECT_FALSE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.SpeedButton1->text(), QStringLiteral(">|"));
    EXPECT_EQ(f.TabControl1->count(), 0);

    struct EditCase
    {
        TLabeledEdit *Edit;
        QRect Place;
        const char *Label;
        bool ReadOnly;
        bool Hint;
    };
    const EditCase edits[] = {
        {f.LabeledEdit1, {60, 25, 125, 21}, "Start", true, false},
        {f.LabeledEdit3, {235, 25, 125, 21}, "Ende", true, false},
        {f.LabeledEdit2, {412, 25, 61, 21}, "Dauer", true, false},
        {f.LabeledEdit8, {548, 25, 67, 21}, "Intensität", true, false},
        {f.LabeledEdit12, {665, 25, 67, 21}, "Effekt", true, false},
        {f.LabeledEdit5, {788, 25, 67, 21}, "Calories", true, false},
        {f.LabeledEdit4, {124, 68, 67, 21}, "Puls    min", true, true},
        {f.LabeledEdit13, {222, 68, 67, 21}, "max", true, true},
        {f.LabeledEdit14, {370, 68, 67, 21}, "durchschn.", true, true},
        {f.LabeledEdit15, {124, 107, 67, 21}, "Geschw.    min", true, true},
        {f.LabeledEdit16, {222, 107, 67, 21}, "max", true, true},
        {f.LabeledEdit17, {370, 107, 67, 21}, "durchschn.", true, true},
        {f.LabeledEdit11, {548, 107, 67, 21}, "Strecke", false, false},
        {f.LabeledEdit18, {124, 134, 67, 21}, "Höhe     min", true, true},
        {f.LabeledEdit19, {222, 134, 67, 21}, "max", true, true},
        {f.LabeledEdit20, {370, 134, 67, 21}, "Differenz", true, true},
        {f.LabeledEdit21, {548, 134, 67, 21}, ".. davon Aufstieg", true, true},
        {f.LabeledEdit22, {677, 134, 67, 21}, "Abstieg", true, true},
    };
    for (const EditCase &c : edits) {
        const QString label = QString::fromUtf8(c.Label);
        EXPECT_EQ(c.Edit->parentWidget(), f.GroupBox1) << c.Label;
        EXPECT_EQ(c.Edit->geometry(), c.Place) << c.Label;
        EXPECT_EQ(c.Edit->LabelText(), label);
        // QRect::right() is the last pixel inside the rectangle, hence the + 1. The label ends
        // three pixels before its box: for a box at 60 the label's edge is at 57.
        EXPECT_EQ(c.Edit->EditLabel()->geometry().right() + 1, c.Place.left() - 3) << c.Label;
        EXPECT_EQ(c.Edit->isReadOnly(), c.ReadOnly) << c.Label;
        EXPECT_EQ(c.Edit->toolTip(), c.Hint ? QStringLiteral("Berechnet aus Einzelwerten") : QString()) << c.Label;
        EXPECT_TRUE(c.Edit->text().isEmpty());
    }
}

TEST_F(MainFormTest, ButtonsKeepTheirDistanceFromTheRightEdge)
{
    TTestForm f;
    f.Start(testdb::Create(testdb::Event(E1, 600)));
    const int bands = f.DesignSize().height() - 453;
    EXPECT_EQ(f.size(), QSize(907, 453 + bands));
    EXPECT_EQ(f.minimumSize(), QSize(864, 451 + bands));
    EXPECT_EQ(f.SpeedButton1->geometry(), QRect(884, 0, 23, 24));
    EXPECT_EQ(f.TabControl1->geometry(), QRect(23, 0, 861, 24));
    // 100 pixels wider than designed. What hangs on the right edge moves by exactly that amount
    // (373 to 473, 753 to 853, 884 to 984), the boxes in the group stay, and the chart takes the
    // added width.
    f.resize(1007, 453 + bands);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Button5->pos(), QPoint(473, 8));
    EXPECT_EQ(f.Button7->pos(), QPoint(853, 8));
    EXPECT_EQ(f.CheckBox1->pos(), QPoint(473, 33));
    EXPECT_EQ(f.Button8->pos(), QPoint(853, 34));
    EXPECT_EQ(f.SpeedButton1->geometry(), QRect(984, 0, 23, 24));
    EXPECT_EQ(f.LabeledEdit5->pos(), QPoint(788, 25));
    EXPECT_EQ(f.PB_Puls->mapTo(&f, QPoint(0, 0)), QPoint(0, 257));
    EXPECT_EQ(f.PB_Puls->size(), QSize(1007, 192));
    f.resize(907, 453 + bands);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Button7->pos(), QPoint(753, 8));
}

// Narrower than designed (down to the smallest size, and on a screen too
// narrow for that, e.g. 1600 pixels at QT_SCALE_FACTOR=2): the profile line
// ends before "TCX Export", nothing on the top panel overlaps, and the
// window fits the screen.
TEST_F(MainFormTest, NarrowerThanDesignedNothingOverlapsAndTheWindowFitsTheScreen)
{
    TTestForm f;
    f.Start(testdb::Create(testdb::Event(E1, 600) + testdb::Conf("yearOfBirth", "1971") +
                           testdb::Conf("weight", "75") + testdb::Conf("height", "180")));
    // Without a text in the profile line the overlap checks below would have nothing to collide
    // with the buttons.
    ASSERT_FALSE(f.Label1->text().isEmpty());
    // The rectangles can be compared directly only as long as all six widgets share Panel1 as
    // their parent.
    const auto expectApart = [&](const char *when) {
        const QList<QWidget *> top = {f.Label1, f.Button5, f.Button3, f.Button6, f.Button7, f.CheckBox1};
        // j starts behind i, so each pair is compared once and no widget with itself.
        for (qsizetype i = 0; i < top.size(); ++i)
            for (qsizetype j = i + 1; j < top.size(); ++j)
                EXPECT_FALSE(top[i]->geometry().intersects(top[j]->geometry()))
                    << when << ": " << top[i]->objectName().toStdString() << " and "
                    << top[j]->objectName().toStdString();
        // Besides not overlapping, a widget must not run out of the panel. Zero width is accepted
        // for a line that has no room left.
        for (QWidget *w : top)
            EXPECT_TRUE(f.Panel1->rect().contains(w->geometry()) || w->width() == 0)
                << when << ": " << w->objectName().toStdString();
    };
    // At its designed size the line keeps its width.
    EXPECT_EQ(f.Label1->geometry(), QRect(13, 14, 355, 20));
    expectApart("907");
    // 864 is 43 pixels less than designed. With the buttons following the right edge, that room
    // has to come from the profile line.
    f.resize(f.minimumSize());
    QCoreApplication::processEvents();
    ASSERT_EQ(f.width(), 864);
    expectApart("864");
    // The same gap of five pixels as at the designed size, where the line ends at 13 + 355 = 368
    // and the button starts at 373.
    EXPECT_EQ(f.Label1->geometry().right() + 1, f.Button5->x() - 5);

    // A screen 800 pixels wide (1600 at a scale of 2).
    f.resize(907, 453);
    // The rectangle is the usable area of the screen, the window's frame included. That is why 16
    // and 39 pixels are added to the client size in the checks.
    f.FitIntoScreen(QRect(0, 0, 800, 450));
    QCoreApplication::processEvents();
    EXPECT_LE(f.width() + 16, 800);
    // The minimum has to shrink along with the size: Qt keeps a widget at its minimum size at
    // least, so with 864 left in place the window could not get narrower than that.
    EXPECT_LE(f.minimumWidth() + 16, 800);
    expectApart("800");
    // Nor taller: the chart gives up the height (a frame of 39 pixels).
    EXPECT_LE(f.height() + 39, 450);
    EXPECT_LE(f.minimumHeight() + 39, 450);
    // 450 - 39 leaves 411 pixels. The parts other than chart and bands take 453 - 192 = 261 at the
    // designed size, so 150 remain for the bands and the chart together.
    EXPECT_GT(f.PB_Puls->height(), 0);
    // Wide enough again, the designed layout comes back.
    const int bands = f.DesignSize().height() - 453;
    // The larger screen comes before the resize, and the checks below demand that the normal
    // minimum size is back too, not just the layout.
    f.FitIntoScreen(QRect(0, 0, 1920, 1080));
    f.resize(907, 453 + bands);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.minimumSize(), QSize(864, 451 + bands));
    EXPECT_EQ(f.PB_Puls->height(), 192);
    EXPECT_EQ(f.Label1->geometry(), QRect(13, 14, 355, 20));
    EXPECT_EQ(f.Button5->pos(), QPoint(373, 8));
}

// --- the search ------------------------------------------------------------

TEST_F(MainFormTest, NothingFoundAsksWithTheOpenDialogAndCancelLeavesTheWindowEmpty)
{
    TTestForm f;
    QString fileName, suffix, folder;
    QStringList filters;
    // Called in place of a user's answer, with the string it returns as the chosen file. The
    // dialog's settings are copied out here, at the moment the user would see them.
    f.OnOpenDialog = [&] {
        // value(0) gives an empty string when nothing is selected, where an index access on an
        // empty list would stop the program.
        fileName = QFileInfo(f.OpenDialog1->selectedFiles().value(0)).fileName();
        suffix = f.OpenDialog1->defaultSuffix();
        filters = f.OpenDialog1->nameFilters();
        folder = f.OpenDialog1->directory().absolutePath();
        return QString();
    };
    f.Start(QString());
    EXPECT_EQ(f.OpenDialogRuns, 1);
    EXPECT_EQ(fileName, QStringLiteral("pulsedb.sqlite"));
    EXPECT_EQ(suffix, QStringLiteral("sqlite"));
    EXPECT_EQ(filters, QStringList({"Datenbank (*.sqlite)", "Alle Dateien (*.*)"}));
    // Cancelling leaves the default name in place: the database's usual file name in the program's
    // own folder.
    EXPECT_EQ(f.DBName, QDir(QCoreApplication::applicationDirPath()).filePath("pulsedb.sqlite"));
    EXPECT_EQ(f.TabControl1->count(), 0);
    EXPECT_TRUE(f.Label1->text().isEmpty());
    EXPECT_FALSE(f.Button5->isEnabled());
    // The dialog started in the home folder, not in the current one.
    EXPECT_EQ(QDir(folder).canonicalPath(), QDir::home().canonicalPath());
    // The search runs once per program run.
    f.hide();
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.OpenDialogRuns, 1);
}

// The empty window says how to open a database: a hint in the chart and a
// button that shows the open dialog; a database opened takes it away. A
// file that can't be read leaves the hint too.
TEST_F(MainFormTest, TheEmptyWindowShowsAHintWhoseButtonOpensADatabase)
{
    const QString db = testdb::Create(ThreeEvents());
    // The lambda below reads this variable by reference each time the dialog runs, so assigning to
    // it decides the next answer. It is declared before the form and so outlives it.
    QString answer;
    TTestForm f;
    f.OnOpenDialog = [&] { return answer; };
    EXPECT_FALSE(f.EmptyHint->isVisible());
    f.Start(QString());
    // isVisible() is true only if the parents are shown too, so this holds only once the window
    // itself is on the screen.
    ASSERT_TRUE(f.EmptyHint->isVisible());
    auto *text = f.EmptyHint->findChild<QLabel *>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Keine Datenbank geöffnet – Strg+O öffnet eine Datenbank."));
    EXPECT_EQ(f.EmptyHint->OpenButton()->text(), QStringLiteral("Öffnen…"));
    // Inside the chart, centred, whole; the Parts' controls where they were.
    EXPECT_TRUE(f.PB_Puls->rect().contains(f.EmptyHint->geometry()));
    // A difference of one pixel is allowed because the centre of a rectangle is rounded to whole
    // pixels: a hint with an even width can't sit exactly in the middle of an odd one.
    EXPECT_LE(std::abs(f.EmptyHint->geometry().center().x() - f.PB_Puls->rect().center().x()), 1);
    EXPECT_EQ(f.Button5->pos(), QPoint(373, 8));

    // Cancelled: nothing changes.
    QTest::mouseClick(f.EmptyHint->OpenButton(), Qt::LeftButton);
    // One run from the start of the window and one from the button.
    EXPECT_EQ(f.OpenDialogRuns, 2);
    EXPECT_TRUE(f.EmptyHint->isVisible());
    // A file that is no database: the error box, and the hint stays.
    const QString garbage = testenv::TempDir() + "/kaputt.sqlite";
    {
        // The inner block destroys the QFile, which writes out and closes it before the window
        // opens the same path.
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content matters: SQLite accepts a file of zero bytes as an empty database, but one
        // that doesn't begin with its header is refused.
        file.write(QByteArray(4096, 'x'));
    }
    answer = garbage;
    QTest::mouseClick(f.EmptyHint->OpenButton(), Qt::LeftButton);
    // Exactly one message per attempt. The log is cleared afterwards because TearDown expects it
    // empty and the later count starts from zero.
    EXPECT_EQ(apptest::ErrorLog().size(), 1);
    apptest::ErrorLog().clear();
    EXPECT_TRUE(f.EmptyHint->isVisible());
    answer = db;
    QTest::mouseClick(f.EmptyHint->OpenButton(), Qt::LeftButton);
    EXPECT_EQ(f.TabControl1->count(), 3);
    EXPECT_FALSE(f.EmptyHint->isVisible());

    // A database that can't be read at the start leaves the hint as well.
    TTestForm broken;
    broken.Start(garbage);
    EXPECT_EQ(apptest::ErrorLog().size(), 1);
    apptest::ErrorLog().clear();
    EXPECT_TRUE(broken.EmptyHint->isVisible());
}

TEST_F(MainFormTest, TheDialogsChoiceIsUsedUnchangedAndAMissingNameLeavesTheWindowEmpty)
{
    const QString db = testdb::Create(ThreeEvents() + testdb::Conf("yearOfBirth", "1971"));
    const QString renamed = QFileInfo(db).absolutePath() + "/meine daten.db";
    // The new name has a space and an extension other than the dialog's default suffix, so a
    // suffix added or replaced on the way would show up in DBName.
    ASSERT_TRUE(QFile::rename(db, renamed));
    {
        TTestForm f;
        f.OnOpenDialog = [&] { return renamed; };
        f.Start(QString());
        EXPECT_EQ(f.DBName, renamed);
        EXPECT_EQ(f.TabControl1->count(), 3);
        // Only the beginning is compared. Without a gender entry the profile reads "Männlich"; the
        // number in the parentheses comes from the year of birth and is left out.
        EXPECT_TRUE(f.Label1->text().startsWith(QStringLiteral("Männlich (")));
    }
    {
        TTestForm f;
        f.OnOpenDialog = [&] { return renamed + ".nicht-da"; };
        f.Start(QString());
        EXPECT_EQ(f.TabControl1->count(), 0);
        EXPECT_TRUE(f.LabeledEdit1->text().isEmpty());
    }
    {
        // Given on the command line: no dialog.
        TTestForm f;
        f.Start(renamed);
        EXPECT_EQ(f.OpenDialogRuns, 0);
        EXPECT_EQ(f.TabControl1->count(), 3);
    }
}

// --- tabs and summary ------------------------------------------------------

TEST_F(MainFormTest, TabsShowTheEventsAndTheSummaryFollowsTheSelection)
{
    TTestForm f;
    f.Start(testdb::Create(ThreeEvents() + testdb::Conf("gender", "1") + testdb::Conf("height", "170") +
                           testdb::Conf("heightUnit", "cm") + testdb::Conf("weight", "60") +
                           testdb::Conf("weightUnit", "kg")));
    ASSERT_EQ(f.TabControl1->count(), 3);
    EXPECT_EQ(f.TabControl1->tabText(0), QStringLiteral("13.06.2016 09:05:09"));
    EXPECT_EQ(f.TabControl1->tabText(1), QStringLiteral("14.06.2016"));
    EXPECT_EQ(f.TabControl1->tabText(2), QStringLiteral("15.06.2016 18:30:00"));
    EXPECT_EQ(f.TabControl1->currentIndex(), 0);
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Weiblich (0), Größe: 170cm, Gewicht: 60kg"));

    // 3723 seconds are 1 hour, 2 minutes and 3 seconds, and 09:05:09 plus that is 10:07:12. The
    // decimal comma comes from the German locale that main sets up.
    const QStringList first = {"13.06.2016 09:05:09", "01:02:03", "13.06.2016 10:07:12", "523,0 Kcal", "2,5",
                               "2345,6 m", "3,1"};
    EXPECT_EQ(Summary(f), first);

    ClickTab(f, 2);
    EXPECT_EQ(Summary(f), QStringList({"15.06.2016 18:30:00", "01:30:00", "15.06.2016 20:00:00", "800,3 Kcal", "3,0",
                                       "10000,0 m", "4,0"}));
    // An event that starts at local midnight shows the date alone, in the tab as in the start box,
    // while its end shows the time again.
    ClickTab(f, 1);
    EXPECT_EQ(Summary(f), QStringList({"14.06.2016", "00:30:00", "14.06.2016 00:30:00", "300,0 Kcal", "1,0",
                                       "1000,0 m", "2,0"}));

    QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(f.TabControl1->currentIndex(), 0);
    EXPECT_EQ(Summary(f), first);
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(f.TabControl1->currentIndex(), 2);
    EXPECT_EQ(f.LabeledEdit1->text(), QStringLiteral("15.06.2016 18:30:00"));
}

TEST_F(MainFormTest, ThousandsOfEventsGiveOneTabEach)
{
    QString sql;
    // One event per day, 86400000 milliseconds apart. The cast to qint64 is needed: as a 32-bit
    // product this would overflow from i = 25 on, at 2160000000.
    for (int i = 0; i < 3000; ++i)
        sql += testdb::Event(E1 + qint64(i) * 86400000, 600);
    TTestForm f;
    f.Start(testdb::Create(sql));
    ASSERT_EQ(f.TabControl1->count(), 3000);
    EXPECT_EQ(f.TabControl1->currentIndex(), 0);
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(f.TabControl1->currentIndex(), 2999);
    // 2999 days after 13.06.2016.
    EXPECT_EQ(f.LabeledEdit1->text(), QStringLiteral("29.08.2024 09:05:09"));
    EXPECT_EQ(f.TabControl1->tabText(2999), f.LabeledEdit1->text());
}

TEST_F(MainFormTest, ReselectingAnEventLoadsItAgainAfterTheUserTypedADistance)
{
    TTestForm f;
    f.Start(testdb::Create(ThreeEvents()));
    // The first tab is already the current one, so the click on SpeedButton2 changes no index. The
    // event has to be loaded again all the same, or the typed distance would stay.
    f.LabeledEdit11->setText("12345");
    QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(f.LabeledEdit11->text(), QStringLiteral("2345,6 m"));
}

TEST_F(MainFormTest, AnEmptyEventTableLeavesAUsableEmptyWindow)
{
    TTestForm f;
    f.Start(testdb::Create());
    EXPECT_EQ(f.TabControl1->count(), 0);
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Männlich (0), Größe: , Gewicht: "));
    // With no tabs there is neither a first nor a last one to jump to; both buttons must leave the
    // boxes empty and raise no error.
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
    EXPECT_TRUE(Summary(f).join("").isEmpty());
    EXPECT_TRUE(Figures(f).join("").isEmpty());
    // No event was loaded, so the states are those of the start: the buttons off, the check box
    // enabled but not checked.
    EXPECT_EQ(States(f), QStringLiteral("00001-"));
    // The chart shows the zone lines only.
    const QImage chart = f.PB_Puls->grab().toImage();
    EXPECT_EQ(chart.pixelColor(400, 150), QColor(Qt::white));
}

TEST_F(MainFormTest, AProfileThatCannotBeReadIsShownOnceAndTheWindowGoesOn)
{
    const QString db = testdb::Create(ThreeEvents());
    testdb::Exec(db, "DROP TABLE config;");
    TTestForm f;
    f.Start(db);
    // The error ended the start before the events were loaded.
    EXPECT_EQ(f.TabControl1->count(), 0);
    // ASSERT, because first() on an empty list in the next line is not allowed.
    ASSERT_GE(apptest::ErrorLog().size(), 1);
    EXPECT_TRUE(apptest::ErrorLog().first().contains("config")) << apptest::ErrorLog().first().toStdString();
    // The chart's zone lines come from that reading: shown once, not
    // again on a paint.
    for (int i = 0; i < 3; ++i) {
        // repaint() paints at once instead of queueing, so three paints really happen and each
        // could have reported the error again.
        f.PB_Puls->repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(apptest::ErrorLog().size(), 1);
    // A null pointer means that no override cursor is left: one set for the loading has to be
    // taken back also when an exception ends it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    apptest::ErrorLog().clear();
}

// --- figures and enabled states --------------------------------------------

TEST_F(MainFormTest, FiguresAndStatesOfEventsWithAndWithoutSamples)
{
    TTestForm f;
    f.Start(testdb::Create(ThreeEvents()));
    // From pulses 100, 101, 99 and altitudes 500, 510, 505: the ascent is the 10 metres up, the
    // descent the 5 metres down, and the difference is highest minus lowest.
    EXPECT_EQ(Figures(f), QStringList({"99", "101", "100", "2,0", "4,0", "2,0", "500,0 m", "510,0 m", "10,0 m",
                                       "10,0 m", "5,0 m"}));
    // The longitudes run from 9.50 to 9.53, a span of 0.03 and so above the limit of 0.01: the box
    // is checked.
    EXPECT_EQ(States(f), QStringLiteral("11111+"));
    EXPECT_EQ(f.ADS2.RecordCount(), 3);
    // RecNo counts from 0. After the figures were computed from the samples, both sets stand on
    // their first record again.
    EXPECT_EQ(f.ADS2.RecNo(), 0);
    EXPECT_EQ(f.ADS3.RecNo(), 0);

    ClickTab(f, 1);
    // Without samples the lowest pulse reads 999 and the other figures read zero, not the values
    // of the event selected before.
    EXPECT_EQ(Figures(f), QStringList({"999", "0", "0", "0,0", "0,0", "0,0", "0,0 m", "0,0 m", "0,0 m", "0,0 m",
                                       "0,0 m"}));
    EXPECT_EQ(States(f), QStringLiteral("00000-"));

    // A track recorded on the spot: GPS buttons on, the box enabled but off.
    ClickTab(f, 2);
    EXPECT_EQ(States(f), QStringLiteral("11111-"));
    EXPECT_EQ(f.LabeledEdit20->text(), QStringLiteral("10,0 m"));
}

// Sums that overflow (speeds and altitudes near the largest double) leave
// their boxes empty: never "inf".
TEST_F(MainFormTest, AFigureThatOverflowsShowsNoValue)
{
    TTestForm f;
    // The largest double is about 1.797e308. Each value fits, but the sum of the speeds is 3.4e308
    // and so is the altitude difference, 1.7e308 - (-1.7e308); both become infinite.
    f.Start(testdb::Create(testdb::Event(E1, 600) + testdb::Gps(E1 + 10000, 9.5, 48.1, -1.7e308, 1.7e308) +
                           testdb::Gps(E1 + 11000, 9.6, 48.2, 1.7e308, 1.7e308)));
    // The average speed, the altitude difference and the ascent are expected empty. The finite
    // extremes are compared with themselves, since their long texts don't matter here; the loop
    // below still checks them for "inf".
    EXPECT_EQ(Figures(f), QStringList({"999", "0", "0", f.LabeledEdit15->text(), f.LabeledEdit16->text(), "",
                                       f.LabeledEdit18->text(), f.LabeledEdit19->text(), "", "", "0,0 m"}));
    for (const QString &figure : Figures(f))
        EXPECT_FALSE(figure.contains(QStringLiteral("inf"))) << figure.toStdString();
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join('\n').toStdString();
}

TEST_F(MainFormTest, TheCheckBoxNeedsASpanAboveOneHundredthOfADegree)
{
    struct Case
    {
        const char *Name;
        QString Track;
        const char *States;
    };
    const qint64 t = E1 + 5000;
    // The limit is exclusive. The exact cases use 0.01 and 0.02 because the second double is
    // exactly twice the first, so their difference is precisely the double 0.01; 48.11 - 48.10
    // would miss it by a rounding error.
    const Case cases[] = {
        {"latitude span exactly 0.01", testdb::Gps(t, 9.5, 0.01, 500) + testdb::Gps(t + 1000, 9.5, 0.02, 500),
         "11111-"},
        {"longitude span exactly 0.01", testdb::Gps(t, 0.01, 48.1, 500) + testdb::Gps(t + 1000, 0.02, 48.1, 500),
         "11111-"},
        {"latitude span 0.02", testdb::Gps(t, 9.5, 0.01, 500) + testdb::Gps(t + 1000, 9.5, 0.03, 500), "11111+"},
        {"longitude span 0.011", testdb::Gps(t, 9.5, 48.1, 500) + testdb::Gps(t + 1000, 9.511, 48.1, 500),
         "11111+"},
        {"one position", testdb::Gps(t, 9.5, 48.1, 500), "11111-"},
        {"no position at all", testdb::Gps(t, 0, 0, 500) + testdb::Gps(t + 1000, 0, 0, 500), "11111-"},
    };
    for (const Case &c : cases) {
        TTestForm f;
        f.Start(testdb::Create(testdb::Event(E1, 600) + testdb::Hr(t, 120) + c.Track));
        EXPECT_EQ(States(f), QString::fromLatin1(c.States)) << c.Name;
    }
}

// --- the save dialog's proposal ---------------------------------------------

TEST_F(MainFormTest, SaveDialogProposesActivityAndTheTabCaption)
{
    TTestForm f;
    f.Start(testdb::Create(ThreeEvents()));
    // The filter comes as pairs of description and pattern separated by "|" and reaches the dialog
    // as a list of the descriptions. In the proposal the caption's dots become "-" and its colons
    // "_".
    f.InitSaveDialog("gpx", "GPS Exchange (*.gpx)|*.gpx|Alle Dateien (*.*)|*.*");
    // The dialog adds the default suffix to the proposal.
    EXPECT_EQ(QFileInfo(f.SaveDialog1->selectedFiles().value(0)).fileName(),
              QStringLiteral("Activity 13-06-2016 09_05_09.gpx"));
    EXPECT_EQ(f.SaveDialog1->defaultSuffix(), QStringLiteral("gpx"));
    EXPECT_EQ(f.SaveDialog1->nameFilters(), QStringList({"GPS Exchange (*.gpx)", "Alle Dateien (*.*)"}));
    // The option is negative: false means that the dialog asks before it replaces an existing
    // file.
    EXPECT_FALSE(f.SaveDialog1->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(f.SaveDialog1->acceptMode(), QFileDialog::AcceptSave);

    ClickTab(f, 1);
    // The same dialog is set up a second time, so the name, suffix and filters of the first call
    // must be replaced. A caption without a time gives a proposal without one.
    f.InitSaveDialog("tcx", "Garmin Fitness (*.tcx)|*.tcx|Alle Dateien (*.*)|*.*");
    EXPECT_EQ(QFileInfo(f.SaveDialog1->selectedFiles().value(0)).fileName(), QStringLiteral("Activity 14-06-2016.tcx"));
}

TEST_F(MainFormTest, SaveDialogProposalHasNoFolderSeparatorsUnderOtherLocales)
{
    // 24-hour times: the event reader keeps the duration in ten characters.
    testenv::LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The form is made after the guard, so its captions are written in the British format, with
    // slashes in the date.
    TTestForm f;
    f.Start(testdb::Create(ThreeEvents()));
    f.InitSaveDialog("gpx", "GPS Exchange (*.gpx)|*.gpx");
    const QString proposal = QFileInfo(f.SaveDialog1->selectedFiles().value(0)).fileName();
    // fileName() keeps only what follows the last slash. A date left as 13/06/2016 would be taken
    // for folders, and the name would begin with "2016".
    EXPECT_EQ(proposal, QStringLiteral("Activity 13-06-2016 09_05_09.gpx"));
    EXPECT_FALSE(proposal.contains('/'));
    EXPECT_FALSE(proposal.contains(':'));
}

// --- errors ------------------------------------------------------------------

TEST_F(MainFormTest, AnErrorInALoaderReachesTheErrorBoxAndTheWindowGoesOn)
{
    // The second event's heart-rate row lacks its value column.
    QString sql = ThreeEvents();
    const QString db = testdb::Create(sql);
    // The new table's single row lies in the second event. The first event finds no pulse rows and
    // loads without an error, so the count of one below belongs to the click on the second tab.
    testdb::Exec(db, "ALTER TABLE fbData RENAME TO fbOld;"
                     "CREATE TABLE fbData (id INTEGER PRIMARY KEY, timestamp INTEGER, rawHr INTEGER);" +
                         QStringLiteral("INSERT INTO fbData (timestamp, rawHr) VALUES (%1, 120);").arg(E2 + 5000));
    TTestForm f;
    f.Start(db);
    ASSERT_EQ(f.TabControl1->count(), 3);
    const QStringList before = Figures(f);

    ClickTab(f, 1);
    ASSERT_EQ(apptest::ErrorLog().size(), 1);
    EXPECT_TRUE(apptest::ErrorLog().first().contains("correctedHr")) << apptest::ErrorLog().first().toStdString();
    apptest::ErrorLog().clear();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The summary was filled before the error, the GPS figures not reached.
    EXPECT_EQ(f.LabeledEdit1->text(), QStringLiteral("14.06.2016"));
    // Still the first event's lowest speed. A load that had run to its end would have put "0,0"
    // here, as the second event has no GPS samples.
    EXPECT_EQ(f.LabeledEdit15->text(), before[3]);

    // The window goes on.
    ClickTab(f, 2);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty());
    EXPECT_EQ(f.LabeledEdit1->text(), QStringLiteral("15.06.2016 18:30:00"));
    EXPECT_EQ(f.LabeledEdit19->text(), QStringLiteral("710,0 m"));
}

// --- events with the same caption, odd durations -----------------------------

TEST_F(MainFormTest, EachTabSelectsItsOwnEventAlsoWhenCaptionsRepeat)
{
    // 00:30 and 01:30 UTC on 30.10.2016 both read 02:30 in Berlin (the hour
    // repeated when summer time ends); the third event lasts as long as a
    // 32-bit count of seconds allows.
    const qint64 a = UtcMs(2016, 10, 30, 0, 30, 0);
    const qint64 b = UtcMs(2016, 10, 30, 1, 30, 0);
    const qint64 c = UtcMs(2016, 11, 1, 10, 0, 0);
    TTestForm f;
    // The two events with equal captions differ in duration, calories and pulse, so each box shows
    // which of them was loaded. Looking an event up by its caption would find the first for both
    // tabs.
    f.Start(testdb::Create(testdb::Event(a, 600, 100) + testdb::Event(b, 1200, 200) +
                           testdb::Event(c, 2147483647.0, 300) + testdb::Hr(a + 1000, 90) + testdb::Hr(b + 1000, 150)));
    ASSERT_EQ(f.TabControl1->count(), 3);
    EXPECT_EQ(f.TabControl1->tabText(0), QStringLiteral("30.10.2016 02:30:00"));
    EXPECT_EQ(f.TabControl1->tabText(1), QStringLiteral("30.10.2016 02:30:00"));

    // The order goes to the second of the equal captions first, then to the first, and returns to
    // the second after another event. For the third, 2147483647 seconds are 596523 hours and 847
    // seconds, i.e. 14:07; it has no pulse samples and reads 999.
    const struct {
        int tab;
        const char *dauer, *ende, *calories, *puls;
    } cases[] = {
        {1, "00:20:00", "30.10.2016 02:50:00", "200,0 Kcal", "150"},
        {0, "00:10:00", "30.10.2016 02:40:00", "100,0 Kcal", "90"},
        {2, "596523:14:07", "19.11.2084 14:14:07", "300,0 Kcal", "999"},
        {1, "00:20:00", "30.10.2016 02:50:00", "200,0 Kcal", "150"},
    };
    for (const auto &e : cases) {
        ClickTab(f, e.tab);
        // The events' current record has the same zero-based number as the tab; this link, not the
        // caption, selects the event.
        EXPECT_EQ(f.ADS1.RecNo(), e.tab);
        EXPECT_EQ(f.LabeledEdit2->text(), QString::fromUtf8(e.dauer)) << e.tab;
        EXPECT_EQ(f.LabeledEdit3->text(), QString::fromUtf8(e.ende)) << e.tab;
        EXPECT_EQ(f.LabeledEdit5->text(), QString::fromUtf8(e.calories)) << e.tab;
        EXPECT_EQ(f.LabeledEdit4->text(), QString::fromUtf8(e.puls)) << e.tab;
    }
    QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(f.LabeledEdit5->text(), QStringLiteral("100,0 Kcal"));
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(f.LabeledEdit5->text(), QStringLiteral("300,0 Kcal"));
}

// --- database text ------------------------------------------------------------

TEST_F(MainFormTest, DatabaseTextIsShownAsPlainText)
{
    // Tags, an image and a comment that is never closed: read as rich text, much of this would
    // vanish from the line or become a picture.
    const QString markup = QStringLiteral("<b>fett</b><img src=\"/usr/share/icons/x.png\"><!--");
    TTestForm f;
    f.Start(testdb::Create(ThreeEvents() + testdb::Conf("gender", "1") + testdb::Conf("height", markup) +
                           testdb::Conf("heightUnit", "cm") + testdb::Conf("weight", "60") +
                           testdb::Conf("weightUnit", "kg")));
    const QString whole = "Weiblich (0), Größe: " + markup + "cm, Gewicht: 60kg";
    // ProfileText() keeps the whole line, while the label shows only as much of it as fits its
    // width.
    EXPECT_EQ(f.ProfileText(), whole);
    EXPECT_EQ(f.Label1->textFormat(), Qt::PlainText);
    // Plain text lays out every character: wider than the markup's few
    // words, and wider than the line, which ends in "…" and has the whole
    // text, escaped, in its tooltip.
    QLabel plain(whole);
    plain.setTextFormat(Qt::PlainText);
    // Both comparison labels get the font of the real one, so that their widths differ by the text
    // format alone.
    plain.setFont(f.Label1->font());
    QLabel rich(whole);
    rich.setTextFormat(Qt::RichText);
    rich.setFont(f.Label1->font());
    EXPECT_GT(plain.sizeHint().width(), rich.sizeHint().width() + 100);
    EXPECT_TRUE(f.Label1->text().endsWith(QChar(0x2026)));
    // chopped(1) removes the "…"; what is left has to be an unchanged beginning of the full text.
    EXPECT_TRUE(whole.startsWith(f.Label1->text().chopped(1)));
    // Qt's tooltips guess whether a text is rich text, and this one would look like it. Escaped,
    // the markup is shown as characters.
    EXPECT_TRUE(f.Label1->toolTip().contains(whole.toHtmlEscaped())) << f.Label1->toolTip().toStdString();

    // The box is only built, not run, so its settings can be read without anyone closing it.
    const auto box = THartlynApplication::NewErrorBox("'" + markup + "' ist kein gültiger Integerwert");
    // QMessageBox and QLabel guess the format by default, so plain text has to be set explicitly
    // wherever database text can appear.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), "'" + markup + "' ist kein gültiger Integerwert");
    for (const TLabeledEdit *edit : f.findChildren<TLabeledEdit *>())
        EXPECT_EQ(edit->EditLabel()->textFormat(), Qt::PlainText) << edit->objectName().toStdString();
}

TEST_F(MainFormTest, AHugeProfileCellShowsItsBeginning)
{
    // 5 MB in one cell: the line shows its first 200 characters.
    TTestForm f;
    f.Start(testdb::Create(ThreeEvents() + testdb::Conf("height", QString(5 << 20, QLatin1Char('9')))));
    // "Männlich (0), Größe: " has 21 characters, so 179 digits fill up the 200; the "…" comes on
    // top of them.
    EXPECT_EQ(f.ProfileText(), QStringLiteral("Männlich (0), Größe: ") + QString(179, QLatin1Char('9')) + QChar(0x2026));
    // The oversized cell must not keep the events from loading.
    EXPECT_EQ(f.TabControl1->count(), 3);
}
