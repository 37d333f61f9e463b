#pragma once

// Helpers of the main-window tests: a window whose file dialogs answer from
// the test, the record of the error box, and times of test events.

#include "app/chart/chart.h"
#include "app/chart/chart_axis.h"
#include "app/chart/chart_readout.h"
#include "app/chart/chart_zoom.h"
#include "app/chart/paint_box.h"
#include "app/empty_hint.h"
#include "app/labeled_edit.h"
#include "app/mainform.h"
#include "ui/tab_strip.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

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

// A window's control found by its name, as a user finds it by its text.
template <class T>
T *Control(const QObject &window, const char *name)
{
    T *control = window.findChild<T *>(QLatin1String(name));
    if (control == nullptr)
        qFatal("no control %s", name);
    return control;
}

class TTestForm : public TMainForm
{
public:
    TTestForm();

    // The window's controls, found by name.
    QFrame *const Panel1 = Control<QFrame>(*this, "Panel1");
    QLabel *const Label1 = Control<QLabel>(*this, "Label1");
    QPushButton *const Button5 = Control<QPushButton>(*this, "Button5");
    QPushButton *const Button3 = Control<QPushButton>(*this, "Button3");
    QPushButton *const Button6 = Control<QPushButton>(*this, "Button6");
    QPushButton *const Button7 = Control<QPushButton>(*this, "Button7");
    QCheckBox *const CheckBox1 = Control<QCheckBox>(*this, "CheckBox1");
    QPushButton *const Button8 = Control<QPushButton>(*this, "Button8");
    QFrame *const Panel3 = Control<QFrame>(*this, "Panel3");
    QToolButton *const SpeedButton2 = Control<QToolButton>(*this, "SpeedButton2");
    QToolButton *const SpeedButton1 = Control<QToolButton>(*this, "SpeedButton1");
    TTabStrip *const TabControl1 = Control<TTabStrip>(*this, "TabControl1");
    QGroupBox *const GroupBox1 = Control<QGroupBox>(*this, "GroupBox1");
    TLabeledEdit *const LabeledEdit1 = Control<TLabeledEdit>(*this, "LabeledEdit1");
    TLabeledEdit *const LabeledEdit2 = Control<TLabeledEdit>(*this, "LabeledEdit2");
    TLabeledEdit *const LabeledEdit3 = Control<TLabeledEdit>(*this, "LabeledEdit3");
    TLabeledEdit *const LabeledEdit4 = Control<TLabeledEdit>(*this, "LabeledEdit4");
    TLabeledEdit *const LabeledEdit5 = Control<TLabeledEdit>(*this, "LabeledEdit5");
    TLabeledEdit *const LabeledEdit8 = Control<TLabeledEdit>(*this, "LabeledEdit8");
    TLabeledEdit *const LabeledEdit11 = Control<TLabeledEdit>(*this, "LabeledEdit11");
    TLabeledEdit *const LabeledEdit12 = Control<TLabeledEdit>(*this, "LabeledEdit12");
    TLabeledEdit *const LabeledEdit13 = Control<TLabeledEdit>(*this, "LabeledEdit13");
    TLabeledEdit *const LabeledEdit14 = Control<TLabeledEdit>(*this, "LabeledEdit14");
    TLabeledEdit *const LabeledEdit15 = Control<TLabeledEdit>(*this, "LabeledEdit15");
    TLabeledEdit *const LabeledEdit16 = Control<TLabeledEdit>(*this, "LabeledEdit16");
    TLabeledEdit *const LabeledEdit17 = Control<TLabeledEdit>(*this, "LabeledEdit17");
    TLabeledEdit *const LabeledEdit18 = Control<TLabeledEdit>(*this, "LabeledEdit18");
    TLabeledEdit *const LabeledEdit19 = Control<TLabeledEdit>(*this, "LabeledEdit19");
    TLabeledEdit *const LabeledEdit20 = Control<TLabeledEdit>(*this, "LabeledEdit20");
    TLabeledEdit *const LabeledEdit21 = Control<TLabeledEdit>(*this, "LabeledEdit21");
    TLabeledEdit *const LabeledEdit22 = Control<TLabeledEdit>(*this, "LabeledEdit22");
    QPushButton *const Button1 = Control<QPushButton>(*this, "Button1");
    QPushButton *const BtnOverview = Control<QPushButton>(*this, "BtnOverview");
    QFileDialog *const SaveDialog1 = Control<QFileDialog>(*this, "SaveDialog1");
    QFileDialog *const OpenDialog1 = Control<QFileDialog>(*this, "OpenDialog1");
    TEmptyHint *const EmptyHint = Control<TEmptyHint>(*this, "EmptyHint");
    QLabel *const StatusLine = Control<QLabel>(*this, "StatusLine");
    // The chart and its parts, through the chart's API.
    TChart *const Chart = Control<TChart>(*this, "Chart");
    TPaintBox *const PB_Puls = Chart->Plot();
    TChartZoom *const ChartZoom = &Chart->Zoom();
    TChartReadout *const ChartReadout = &Chart->Readout();
    const THiddenImage &PD_Img = Chart->PulsPicture();
    const THiddenImage &PG_Img = Chart->AltiPicture();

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

    // The map page opens through QDesktopServices, whose handler a test
    // may set.
    void OpenInBrowser(const QString &fileName) override;

protected:
    void LoadStarted() override;
    void OpenStarted() override;
    QString RunOpenDialog() override;
    QString RunSaveDialog() override;
};

// Lines of hartlyn-export summary as the overview's table writes them:
// "7,1 km", "529,3 kcal", times as h:mm:ss, counts with the German group
// separator.
QString SummaryAsWindowWrites(const QString &lines);

} // namespace apptest
