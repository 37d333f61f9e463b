#include <QLocale>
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

// summary's fields as the main window writes them: "7,1 km", "529,3 kcal",
// times as h:mm:ss, counts with the German group separator.
QString SummaryAsWindowWrites(const QString &lines)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const auto time = [&](qint64 s) {
        return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    };
    QString out;
    for (const QString &line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        const QStringList hms = f[2].split(QLatin1Char(':'));
        QStringList cells{f[0], f[1],
                          time(hms[0].toLongLong() * 3600 + hms[1].toLongLong() * 60 + hms[2].toLongLong()),
                          german.toString(f[3].toDouble() / 1000, 'f', 1) + QStringLiteral(" km"),
                          german.toString(f[4].toDouble(), 'f', 1) + QStringLiteral(" kcal"),
                          german.toString(f[5].toLongLong()), f[6], f[7]};
        for (int zone = 8; zone < 14; ++zone)
            cells << time(f[zone].toLongLong());
        out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

} // namespace apptest
