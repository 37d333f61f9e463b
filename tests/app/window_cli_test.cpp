// The window's buttons and hartlyn-export write the same bytes for every
// event of the demo database, and leave out the same files.

#include "tests/app/app_test_support.h"
#include "tests/support/test_env.h"
#include "tools/demo_db.h"

#include "ui/tab_strip.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the URLs the map button asks the desktop to open.
class TUrlSink : public QObject
{
    Q_OBJECT
public slots:
    void Open(const QUrl &) {}
};

} // namespace

TEST(WindowAndCli, WriteTheSameFilesForEveryDemoEvent)
{
    apptest::ErrorLog().clear();
    const QString dataBase = testenv::TempDir() + "/pulsedb.sqlite";
    demodb::MakeDemoDatabase(dataBase);
    const QString windowDir = testenv::TempDir() + "/window";
    const QString cliDir = testenv::TempDir() + "/cli";
    ASSERT_TRUE(QDir().mkpath(windowDir));
    ASSERT_TRUE(QDir().mkpath(cliDir));

    apptest::TTestForm form;
    form.OnSaveDialog = [&] {
        // The proposed name, in the window's folder.
        const QString proposed = QFileInfo(form.SaveDialog1->selectedFiles().value(0)).fileName();
        return windowDir + '/' + proposed;
    };
    form.Start(dataBase);
    ASSERT_GT(form.TabControl1->count(), 1);

    TUrlSink urls;
    QDesktopServices::setUrlHandler("file", &urls, "Open");
    int written = 0;
    for (int tab = 0; tab < form.TabControl1->count(); ++tab) {
        form.TabControl1->setCurrentIndex(tab);
        for (QPushButton *button : {form.Button5, form.Button3, form.Button7, form.Button8}) {
            if (!button->isEnabled())
                continue;
            QTest::mouseClick(button, Qt::LeftButton);
            ++written;
        }
    }
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join("\n").toStdString();

    QProcess cli;
    cli.start(QStringLiteral(HARTLYN_EXPORT_EXE), {"--db", dataBase, "all", cliDir, "--formats", "tcx,gpx,html,fit"});
    ASSERT_TRUE(cli.waitForFinished(120000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    const QStringList windowFiles = QDir(windowDir).entryList(QDir::Files, QDir::Name);
    const QStringList cliFiles = QDir(cliDir).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(windowFiles.size(), written);
    ASSERT_EQ(windowFiles, cliFiles);
    // Some event lacks GPS samples: the comparison covers the rule that
    // leaves files out, too.
    EXPECT_LT(windowFiles.size(), 4 * form.TabControl1->count());
    for (const QString &name : windowFiles) {
        const QByteArray window = ReadBytes(windowDir + '/' + name);
        EXPECT_FALSE(window.isEmpty()) << name.toStdString();
        EXPECT_TRUE(window == ReadBytes(cliDir + '/' + name)) << name.toStdString();
    }
}

#include "window_cli_test.moc"
