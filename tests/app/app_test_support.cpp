#include "tests/app/app_test_support.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QElapsedTimer>
#include <QTest>

namespace apptest {

QStringList &ErrorLog()
{
    static QStringList log;
    return log;
}

qint64 UtcMs(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toMSecsSinceEpoch();
}

bool WaitFor(const std::function<bool()> &done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

TTestForm::TTestForm()
{
    // A test database never lies beside the test program, and the built-in
    // path never exists here: only the path given decides.
    Arguments = QStringList{QStringLiteral("hartlyn-reader")};
}

void TTestForm::OpenInBrowser(const QString &fileName)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

void TTestForm::Start(const QString &path)
{
    if (!path.isEmpty())
        Arguments << path;
    // The search and the load run once the window is up, as in the program.
    show();
    WaitFor([this] { return Activated(); });
    QCoreApplication::processEvents();
}

bool TTestForm::WaitForLoad()
{
    return WaitFor([this] { return !Loading(); }, 60000);
}

bool TTestForm::WaitForOpen()
{
    return WaitFor([this] { return !Opening(); }, 60000);
}

void TTestForm::OpenStarted()
{
    if (WaitForOpens)
        WaitForOpen();
}

void TTestForm::LoadStarted()
{
    if (WaitForLoads)
        WaitForLoad();
}

QString TTestForm::RunOpenDialog()
{
    ++OpenDialogRuns;
    return OnOpenDialog ? OnOpenDialog() : QString();
}

QString TTestForm::RunSaveDialog()
{
    ++SaveDialogRuns;
    return OnSaveDialog ? OnSaveDialog() : QString();
}

} // namespace apptest
