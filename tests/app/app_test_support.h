#pragma once

// Helpers of the main-window tests: a window whose file dialogs answer from
// the test, the record of the error box, and times of test events.

#include "app/mainform.h"

#include <QColor>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

// Readable values in test messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(" | ").toStdString() << ']'; }
inline void PrintTo(const QColor &c, std::ostream *os) { *os << "rgb(" << c.red() << ',' << c.green() << ',' << c.blue() << ')'; }
inline void PrintTo(const QSize &s, std::ostream *os) { *os << s.width() << 'x' << s.height(); }
inline void PrintTo(const QPoint &p, std::ostream *os) { *os << '(' << p.x() << ',' << p.y() << ')'; }
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << '(' << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}

namespace apptest {

// Messages the error box was given, oldest first.
QStringList &ErrorLog();

// Milliseconds since 1970 of a UTC date and time.
qint64 UtcMs(int y, int mo, int d, int h, int mi, int s);

// Processes events until done() holds or the time runs out.
bool WaitFor(const std::function<bool()> &done, int milliseconds = 5000);

class TTestForm : public TMainForm
{
public:
    TTestForm();

    // Answers of the open and save dialogs; an empty text cancels.
    std::function<QString()> OnOpenDialog;
    std::function<QString()> OnSaveDialog;
    int OpenDialogRuns = 0;
    int SaveDialogRuns = 0;

    // Shows the window and runs the start-up with the database at path
    // (given as on the command line; empty: nothing given).
    void Start(const QString &path);

    // Whether whatever starts a load of the selected event (the start, a
    // click on a tab, an opened database) returns only once it has ended,
    // as the window's tests expect; off for tests of the loads themselves.
    bool WaitForLoads = true;
    // Processes events until no load runs; false when it still runs after
    // a minute.
    bool WaitForLoad();
    // Whether whatever opens a database (the start, Ctrl+O, a drop) returns
    // only once the open has ended, as the window's tests expect; off for
    // tests of the opens themselves.
    bool WaitForOpens = true;
    bool WaitForOpen();

protected:
    void LoadStarted() override;
    void OpenStarted() override;
    QString RunOpenDialog() override;
    QString RunSaveDialog() override;
};

} // namespace apptest
