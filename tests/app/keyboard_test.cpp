// The main window from the keyboard: the order of the focus chain, the tab
// strip's keys, a click on a tab, and the file dialogs' folder and columns.

#include "app/file_dialog_columns.h"
#include "app/labeled_edit.h"
#include "app/chart/paint_box.h"
#include "ui/tab_strip.h"
#include "tests/app/app_test_support.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

using apptest::TTestForm;
using apptest::UtcMs;

namespace {

const qint64 Day = 24LL * 3600 * 1000;

// Four events on four days, each with a few heart rates and GPS samples.
QString FourEvents()
{
    QString sql;
    for (int e = 0; e < 4; ++e) {
        const qint64 begin = UtcMs(2016, 6, 13, 7, 0, 0) + e * Day;
        sql += testdb::Event(begin, 600);
        for (int i = 0; i < 5; ++i) {
            sql += testdb::Hr(begin + i * 1000, 100 + e * 10 + i);
            sql += testdb::Gps(begin + i * 1000, 9.5 + 0.01 * i, 48.1, 400);
        }
    }
    return sql;
}

QString StartText(TTestForm &f) { return f.LabeledEdit1->text(); }

} // namespace

TEST(Keyboard, FocusChainRunsButtonsBoxStripPulseZonesThenTheBoxes)
{
    TTestForm f;
    f.Start(testdb::Create(FourEvents()));
    ASSERT_EQ(f.TabControl1->count(), 4);
    f.activateWindow();
    f.Button5->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(f.Button5->hasFocus());

    const std::vector<QWidget *> expected = {f.Button3,      f.Button6,     f.Button7,      f.CheckBox1,
                                             f.Button8,      f.SpeedButton2, f.TabControl1, f.SpeedButton1,
                                             f.Button1,      f.BtnOverview};
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString() << " expected, got "
                                                     << (QApplication::focusWidget()
                                                             ? QApplication::focusWidget()->objectName().toStdString()
                                                             : std::string("none"));
    }
    // After "Meine Pulsraten" and "Übersicht" come the summary's boxes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr);
}

// With more tabs than fit, the strip shows scroll arrows; Tab passes them
// by (the arrow keys scroll), round the whole chain.
TEST(Keyboard, TheStripsScrollArrowsAreNotInTheFocusChain)
{
    QString sql;
    for (int e = 0; e < 40; ++e)
        sql += testdb::Event(UtcMs(2016, 6, 13, 7, 0, 0) + e * Day, 600);
    TTestForm f;
    f.Start(testdb::Create(sql));
    ASSERT_EQ(f.TabControl1->count(), 40);
    auto *arrow = f.TabControl1->findChild<QToolButton *>(QStringLiteral("ScrollRightButton"));
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(apptest::WaitFor([&] {
        for (QToolButton *b : f.TabControl1->findChildren<QToolButton *>())
            if (b->isVisible())
                return true;
        return false;
    }));
    f.activateWindow();
    f.Button5->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_FALSE(focus != f.TabControl1 && f.TabControl1->isAncestorOf(focus))
            << "Tab " << i << " reached " << focus->objectName().toStdString();
    }
}

TEST(Keyboard, TabStripKeysMoveBetweenEventsAndHomeEndActAsTheEndButtons)
{
    TTestForm f;
    f.Start(testdb::Create(FourEvents()));
    ASSERT_EQ(f.TabControl1->count(), 4);
    f.TabControl1->setFocus();
    const QString first = StartText(f);

    struct TStep
    {
        Qt::Key Key;
        int Index;
    };
    const TStep steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1}, {Qt::Key_End, 3},
                           {Qt::Key_Right, 3}, {Qt::Key_Home, 0},  {Qt::Key_Left, 0}, {Qt::Key_End, 3}};
    for (const TStep &step : steps) {
        QTest::keyClick(f.TabControl1, step.Key);
        EXPECT_EQ(f.TabControl1->currentIndex(), step.Index) << "key " << step.Key;
        EXPECT_EQ(StartText(f), f.TabControl1->tabText(step.Index));
    }
    QTest::keyClick(f.TabControl1, Qt::Key_Home);
    EXPECT_EQ(StartText(f), first);

    // Home on the first tab reloads the event as "|<" does: the summary
    // comes back after it was cleared.
    f.LabeledEdit1->clear();
    QTest::keyClick(f.TabControl1, Qt::Key_Home);
    EXPECT_EQ(StartText(f), first);
}

TEST(Keyboard, ClickOnATabGivesTheStripTheFocus)
{
    TTestForm f;
    f.Start(testdb::Create(FourEvents()));
    ASSERT_EQ(f.TabControl1->count(), 4);
    f.activateWindow();
    f.Button1->setFocus();
    QTest::mouseClick(f.TabControl1, Qt::LeftButton, {}, f.TabControl1->tabRect(2).center());
    EXPECT_EQ(f.TabControl1->currentIndex(), 2);
    EXPECT_TRUE(f.TabControl1->hasFocus());
}

// Whether the header texts and a folder's type fit their columns.
void ExpectColumnsFit(QFileDialog *dialog, const std::string &what)
{
    auto *tree = dialog->findChild<QTreeView *>();
    ASSERT_NE(tree, nullptr) << what;
    QHeaderView *header = tree->header();
    for (int i = 1; i < header->count(); ++i) {
        const QString text = tree->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i)) << what << ": " << text.toStdString();
    }
    const int typeColumn = 2;
    EXPECT_GE(header->sectionSize(typeColumn), tree->fontMetrics().horizontalAdvance(QStringLiteral("Verzeichnis")) + 8)
        << what;
}

TEST(FileDialogs, ColumnHeadersAreWholeUnderTheTheme)
{
    {
        TTestForm f;
        f.Start(testdb::Create(FourEvents()));
        ExpectColumnsFit(f.SaveDialog1, "SaveDialog1");
        ExpectColumnsFit(f.OpenDialog1, "OpenDialog1");
    }
    // Columns narrower than their texts, as the dialog sizes them for other
    // fonts and screens or restores them from another program's settings,
    // under the window's font and fonts of desktops without Tahoma.
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(11);
    QFont large(QStringLiteral("DejaVu Sans"));
    large.setPointSize(11);
    for (const QFont &font : {QApplication::font(), small, large}) {
        QWidget owner;
        owner.setFont(font);
        QFileDialog dialog(&owner);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QHeaderView *header = dialog.findChild<QTreeView *>()->header();
        for (int i = 1; i < header->count(); ++i)
            header->resizeSection(i, 30);
        FitFileDialogColumns(&dialog);
        dialog.show();
        QCoreApplication::processEvents();
        ExpectColumnsFit(&dialog, font.toString().toStdString());
    }
}

TEST(FileDialogs, SaveDialogOpensInTheFolderOfTheLastSave)
{
    TTestForm f;
    f.Start(testdb::Create(FourEvents()));
    ASSERT_TRUE(f.Button5->isEnabled());
    const QString folder = testenv::TempDir() + QStringLiteral("/ausgabe");
    ASSERT_TRUE(QDir().mkpath(folder));
    f.OnSaveDialog = [&] { return folder + QStringLiteral("/lauf.tcx"); };
    f.Button5->click();
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/lauf.tcx")));

    QString seen;
    f.OnSaveDialog = [&] {
        seen = f.SaveDialog1->directory().absolutePath();
        return QString();
    };
    f.TabControl1->setCurrentIndex(1);
    f.Button3->click();
    EXPECT_EQ(seen, QDir(folder).absolutePath());
}

// A path typed into the open dialog brings its completion popup; when the
// dialog closes, the popup goes with it and takes no further click.
TEST(FileDialogs, TheCompletionPopupClosesWithTheDialog)
{
    const QString folder = testenv::TempDir();
    for (const char *name : {"pulsedb-alt.sqlite", "pulsedb-neu.sqlite"}) {
        QFile file(QDir(folder).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TTestForm f;
    f.Start(testdb::Create(FourEvents()));
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "rejected");
        QFileDialog *dialog = f.OpenDialog1;
        dialog->setDirectory(folder);
        dialog->open();
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        const auto popupShown = [dialog] {
            for (QCompleter *completer : dialog->findChildren<QCompleter *>())
                if (completer->popup() && completer->popup()->isVisible())
                    return true;
            return false;
        };
        // The folder's entries come in the background: type until they do.
        const bool shown = apptest::WaitFor([&] {
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("pulsedb-"));
            return apptest::WaitFor(popupShown, 300);
        });
        ASSERT_TRUE(shown);
        static_cast<QDialog *>(dialog)->done(accept ? QDialog::Accepted : QDialog::Rejected);
        QCoreApplication::processEvents();
        EXPECT_FALSE(popupShown());
        EXPECT_FALSE(dialog->isVisible());
    }
}
