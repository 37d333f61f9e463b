// The dialog "Einstellungen": OK recolours the chart, moves the zone lines,
// retitles "Meine Pulsraten" and writes the settings file hartlyn-export
// reads; Cancel changes nothing; bad entries stay in the dialog; a bad file
// is named in the status line.

#include "app/chart/paint_box.h"
#include "tests/app/app_test_support.h"
#include "tests/support/outside_programs.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "windows/dlg_pulszonen.h"
#include "windows/dlg_settings.h"
#include "windows/overview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using apptest::TTestForm;
using apptest::UtcMs;

namespace {

const qint64 Begin = UtcMs(2016, 6, 13, 7, 0, 0);
const QColor Aqua(0, 255, 255);
const QColor Lime(0, 255, 0);
const QColor Fuchsia(255, 0, 255);

// 30 s at 150 bpm, 20 s at 190; an empty profile: HRmax 226, so 150 lies in
// zone 2 (aqua) at y 92; with HRmax 200 it lies in zone 3 (lime), and the
// line of zone 4 moves from 180 (y 62) to 160 (y 82). With GPS samples
// spread wide enough that the check box comes on.
QString Database(bool withGps = false)
{
    QString sql = testdb::Event(Begin, 100000);
    for (int i = 0; i < 50; ++i) {
        sql += testdb::Hr(Begin + i * 1000, i < 30 ? 150 : 190);
        if (withGps)
            sql += testdb::Gps(Begin + i * 1000, 9.5 + 0.001 * i, 48.1, 300);
    }
    return testdb::Create(sql);
}

bool RowHasColour(const QImage &image, int y, const QColor &colour)
{
    for (int x = 300; x < 320; ++x)
        if (image.pixelColor(x, y) == colour)
            return true;
    return false;
}

// XDG_CONFIG_HOME of the test's own, given back afterwards.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FBefore = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
        apptest::ErrorLog().clear();
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", FBefore); }
    QString FileName() const { return FConfig.path() + QStringLiteral("/hartlyn/hartlyn.conf"); }

    QTemporaryDir FConfig;
    QByteArray FBefore;
};

// Runs the dialog by Ctrl+, (or its button) and lets fill() do with it what
// a user does.
void RunDialog(TTestForm &f, const std::function<void(TDlgSettings &)> &fill, bool byButton = false)
{
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TDlgSettings *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ran = true;
        fill(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    if (byButton)
        QTest::mouseClick(f.BtnSettings, Qt::LeftButton);
    else
        QTest::keyClick(&f, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(ran);
}

QString PulszonenTitle(TTestForm &f)
{
    QString title;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(DlgPulszonen, nullptr);
        title = DlgPulszonen->windowTitle();
        DlgPulszonen->close();
    });
    f.Button1Click();
    // The closed window goes, so that the main window is the active one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return title;
}

// The overview's rows as summary writes them.
QString TableLines(const TOverviewWindow &w)
{
    QString out;
    const QAbstractItemModel *model = w.Table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

QLabel *Status(TTestForm &f) { return f.findChild<QLabel *>(QStringLiteral("StatusLine")); }

QDialogButtonBox *Buttons(TDlgSettings &dialog) { return dialog.findChild<QDialogButtonBox *>(); }

} // namespace

TEST_F(SettingsTest, OkRecoloursTheChartAndWritesTheFileThatTheCommandLineReads)
{
    TTestForm f;
    f.Start(Database());
    // The button beside "Übersicht", on the same row.
    EXPECT_EQ(f.BtnSettings->geometry(), QRect(666, 66, 101, 25));
    QImage chart = f.PB_Puls->grab().toImage();
    ASSERT_EQ(chart.pixelColor(20, 92), Aqua);
    ASSERT_TRUE(RowHasColour(chart, 62, Fuchsia));
    EXPECT_EQ(PulszonenTitle(f), QStringLiteral("Pulsraten, HRmax = 226"));

    // Cancel leaves everything, entries and all.
    RunDialog(f, [](TDlgSettings &dialog) {
        dialog.findChild<QCheckBox *>(QStringLiteral("FormulaBox"))->setChecked(false);
        dialog.HrMaxEdit()->setText(QStringLiteral("200"));
        QTest::mouseClick(Buttons(dialog)->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    EXPECT_EQ(f.PB_Puls->grab().toImage().pixelColor(20, 92), Aqua);
    EXPECT_FALSE(QFile::exists(FileName()));

    // With the overview open, OK by the button.
    f.BtnOverviewClick();
    ASSERT_TRUE(apptest::WaitFor([&] { return f.Overview->HasFigures(); }));
    const QString overviewBefore = TableLines(*f.Overview);
    RunDialog(f, [](TDlgSettings &dialog) {
        EXPECT_TRUE(dialog.findChild<QCheckBox *>(QStringLiteral("FormulaBox"))->isChecked());
        EXPECT_FALSE(dialog.HrMaxEdit()->isEnabled());
        EXPECT_EQ(dialog.HrMaxEdit()->text(), QStringLiteral("226"));
        dialog.findChild<QCheckBox *>(QStringLiteral("FormulaBox"))->setChecked(false);
        dialog.HrMaxEdit()->setText(QStringLiteral("200"));
        dialog.HrRestEdit()->setText(QStringLiteral("52"));
        EXPECT_TRUE(dialog.PreviewText().contains(QStringLiteral("Zone 3 Fitness / Aerob: 140 .. 160")))
            << dialog.PreviewText().toStdString();
        QTest::mouseClick(Buttons(dialog)->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }, true);
    chart = f.PB_Puls->grab().toImage();
    EXPECT_EQ(chart.pixelColor(20, 92), Lime);
    EXPECT_TRUE(RowHasColour(chart, 82, Fuchsia));
    EXPECT_FALSE(RowHasColour(chart, 62, Fuchsia));
    EXPECT_EQ(PulszonenTitle(f), QStringLiteral("Pulsraten, HRmax = 200 (eigener Wert)"));
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join("\n").toStdString();

    const testenv::TProgramRun cli = testenv::RunProgram(
        QStringLiteral(HARTLYN_EXPORT_EXE), {"--db", f.DBName, "settings"},
        {QStringLiteral("XDG_CONFIG_HOME=") + FConfig.path()});
    EXPECT_EQ(cli.Exit, 0) << cli.Err.toStdString();
    EXPECT_EQ(QString::fromUtf8(cli.Out),
              QStringLiteral("hrMax\t200\tDatei\nhrRest\t52\tDatei\nzoneBounds\t100,120,140,160,180\tDatei\n"));
    EXPECT_TRUE(cli.Err.isEmpty()) << cli.Err.toStdString();
    // The overview computed anew, as summary counts with the file.
    ASSERT_TRUE(apptest::WaitFor([&] { return f.Overview->HasFigures(); }));
    const testenv::TProgramRun summary =
        testenv::RunProgram(QStringLiteral(HARTLYN_EXPORT_EXE), {"--db", f.DBName, "summary"},
                            {QStringLiteral("XDG_CONFIG_HOME=") + FConfig.path()});
    EXPECT_EQ(TableLines(*f.Overview), apptest::SummaryAsWindowWrites(QString::fromUtf8(summary.Out)));
    EXPECT_NE(TableLines(*f.Overview), overviewBefore);
    f.Overview->close();

    // A new window starts with the file's zones; "wie berechnet" again
    // removes the maximum from the file and keeps the sport.
    {
        QFile file(FileName());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("[export]\nsport=cycling\n");
    }
    TTestForm again;
    again.Start(f.DBName);
    EXPECT_EQ(again.PB_Puls->grab().toImage().pixelColor(20, 92), Lime);
    RunDialog(again, [](TDlgSettings &dialog) {
        EXPECT_EQ(dialog.HrMaxEdit()->text(), QStringLiteral("200"));
        dialog.findChild<QCheckBox *>(QStringLiteral("FormulaBox"))->setChecked(true);
        dialog.accept();
    });
    EXPECT_EQ(again.PB_Puls->grab().toImage().pixelColor(20, 92), Aqua);
    EXPECT_EQ(TUserSettings::Read(FileName()).Heart.HrMax.IsSet(), false);
    EXPECT_EQ(*TUserSettings::Read(FileName()).Heart.HrRest.Value, 52);
    EXPECT_EQ(again.ComboSport->currentText(), QStringLiteral("Radfahren"));
    EXPECT_EQ(TUserSettings::Read(FileName()).Export.Sport.Value, TSport::Cycling);
}

TEST_F(SettingsTest, BadEntriesStayInTheDialogWithTheirReason)
{
    TTestForm f;
    f.Start(Database());
    struct TCase
    {
        QString HrMax, HrRest;
        QStringList Bounds; // empty: no bounds of their own
        QString Reason;
    };
    const TCase cases[] = {
        {QStringLiteral("250"), {}, {}, QStringLiteral("HRmax: 250 liegt nicht zwischen 100 und 240.")},
        {QStringLiteral("abc"), {}, {}, QStringLiteral("HRmax: „abc“ ist keine ganze Zahl.")},
        {QStringLiteral("110"), QStringLiteral("115"), {}, QStringLiteral("Ruhepuls: der Ruhepuls 115 liegt nicht unter HRmax 110.")},
        {QStringLiteral("180"), {}, {"100", "120", "120", "150", "170"},
         QStringLiteral("Zonengrenzen: die Grenzen steigen nicht (120 nach 120).")},
        {QStringLiteral("180"), {}, {"100", "120", "140", "160", "180"},
         QStringLiteral("Zonengrenzen: die Grenze 180 liegt nicht unter HRmax 180.")},
        {QStringLiteral("180"), {}, {"0", "120", "140", "160", "170"},
         QStringLiteral("Zonengrenzen: die Grenze 0 liegt nicht über 0.")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Reason.toStdString());
        RunDialog(f, [&](TDlgSettings &dialog) {
            dialog.findChild<QCheckBox *>(QStringLiteral("FormulaBox"))->setChecked(false);
            dialog.HrMaxEdit()->setText(c.HrMax);
            dialog.HrRestEdit()->setText(c.HrRest);
            dialog.findChild<QCheckBox *>(QStringLiteral("OwnBoundsBox"))->setChecked(!c.Bounds.isEmpty());
            for (int zone = 1; zone <= c.Bounds.size(); ++zone)
                dialog.BoundEdit(zone)->setText(c.Bounds[zone - 1]);
            EXPECT_EQ(dialog.Reason(), c.Reason);
            EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Reason"))->text(), c.Reason);
            EXPECT_FALSE(Buttons(dialog)->button(QDialogButtonBox::Ok)->isEnabled());
            dialog.accept();
            EXPECT_TRUE(dialog.isVisible());
        });
    }
    EXPECT_FALSE(QFile::exists(FileName()));
    EXPECT_EQ(f.PB_Puls->grab().toImage().pixelColor(20, 92), Aqua);
}

TEST_F(SettingsTest, ABadFileIsNamedInTheStatusLineAndAnUnwritableFolderInTheErrorBox)
{
    QDir().mkpath(QFileInfo(FileName()).absolutePath());
    {
        QFile file(FileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[herz]\nhrMax=250\n[export]\nsport=rowing\n");
    }
    // The event's track sets the check box, which clears the line of an
    // action: the settings ignored are named still.
    TTestForm f;
    f.Start(Database(true));
    EXPECT_TRUE(f.CheckBox1->isChecked());
    EXPECT_EQ(Status(f)->text(), QStringLiteral("Einstellung hrMax in %1 ignoriert: 250 liegt nicht zwischen 100 "
                                                   "und 240.  ·  Einstellung sport in %1 ignoriert: „rowing“ ist "
                                                   "keine Sportart (möglich sind running, cycling, walking, hiking, "
                                                   "swimming, other).")
                                        .arg(QDir::toNativeSeparators(FileName())));
    EXPECT_EQ(f.ComboSport->currentText(), QStringLiteral("Sonstige"));
    EXPECT_EQ(f.PB_Puls->grab().toImage().pixelColor(20, 92), Aqua);
    EXPECT_EQ(f.ZonesShown().HrMax.Value, 226);

    // A file where the settings' folder should be: nothing can be written
    // there, also not as root. The zones still apply for this run.
    QTemporaryDir blocked;
    QFile(blocked.path() + QStringLiteral("/hartlyn")).open(QIODevice::WriteOnly);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocked.path()));
    TTestForm g;
    g.Start(f.DBName);
    EXPECT_TRUE(Status(g)->text().isEmpty());
    RunDialog(g, [](TDlgSettings &dialog) {
        dialog.findChild<QCheckBox *>(QStringLiteral("FormulaBox"))->setChecked(false);
        dialog.HrMaxEdit()->setText(QStringLiteral("200"));
        dialog.accept();
    });
    EXPECT_EQ(g.PB_Puls->grab().toImage().pixelColor(20, 92), Lime);
    ASSERT_EQ(apptest::ErrorLog().size(), 1);
    EXPECT_TRUE(apptest::ErrorLog().first().startsWith(QStringLiteral("Einstellungen nicht gespeichert")))
        << apptest::ErrorLog().first().toStdString();
    apptest::ErrorLog().clear();
}
