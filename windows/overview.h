#pragma once

// The window "Übersicht": the training of the open database over weeks,
// months or years, as a bar chart and a sortable table with the figures of
// `hartlyn-export summary`. The figures are computed on a thread of the
// window's own (the main window stays usable), with progress after a second
// and Escape or "Abbrechen" to stop; computed once per database and shown
// again at once while the file hasn't changed. A double-click on a row or a
// bar chooses the period's first event and closes the window. The view
// "Form" beside the periods shows training load, fitness, fatigue and form
// day by day from the same figures.

#include "export/training_summary.h"
#include "export/user_settings.h"
#include "db/sqlite_db.h"
#include "ui/worker_thread.h"
#include "windows/overview_worker.h"

#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;
class QTimer;
class TOverviewCalendar;
class TOverviewChart;
class TOverviewRecords;
class TOverviewModel;
class TFormView;

class TOverviewWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TOverviewWindow(QWidget *parent = nullptr);
    ~TOverviewWindow() override;

    // The database whose events the window adds up. Another one drops the
    // figures and stops a computation under way; a shown window computes
    // anew.
    void SetDataBase(const QString &dataBase);
    // The settings whose zones count the time in zone; other ones compute
    // the figures anew.
    void SetSettings(const TUserSettings &settings);
    const QString &DataBase() const { return FDataBase; }
    // Shows the window: the figures at once when they were computed for the
    // file as it is now, else computed anew.
    void ShowOverview();
    // The database changed (new events, the file read afresh): a shown
    // window computes anew, meanwhile showing the figures it has; a hidden
    // one does when shown.
    void DataBaseChanged();
    // Stops the computation under way.
    void Cancel();
    bool Computing() const { return FRunning != 0; }
    // Whether figures are shown.
    bool HasFigures() const { return FSummary != nullptr; }
    // The event the main window shows (from 0 in tab order; -1: none).
    void SetCurrentEvent(int event);

    TOverviewChart *Chart = nullptr;
    QTableView *Table = nullptr;
    TOverviewModel *Model = nullptr;
    QSortFilterProxyModel *Sorted = nullptr;
    QRadioButton *ByWeek = nullptr;
    QRadioButton *ByMonth = nullptr;
    QRadioButton *ByYear = nullptr;
    QRadioButton *ByForm = nullptr;
    TFormView *Form = nullptr;
    QLabel *Status = nullptr;
    QProgressBar *Progress = nullptr;
    QPushButton *CancelButton = nullptr;
    // The views: "Zeiträume" (chart and table), "Kalender", "Bestwerte".
    QTabWidget *Views = nullptr;
    TOverviewCalendar *Calendar = nullptr;
    TOverviewRecords *Records = nullptr;
    // The six zone colours with their names.
    QLabel *Legend = nullptr;

signals:
    // The event (counted from 0 in tab order) a double-click chose.
    void EventChosen(int event);
    // A record chosen: its event and stretch (whole seconds since 1970,
    // UTC, both ends included).
    void StretchChosen(int event, qint64 from, qint64 to);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Start();
    void ShowPeriods();
    void Choose(int period);
    void OnProgress(double fraction);
    void OnFinished(std::shared_ptr<const TTrainingSummary> summary);
    void OnFailed(const QString &message, bool cancelled);
    void Ended(const QString &status);
    TPeriodKind Kind() const;
    void ChooseEvent(int event);

    TWorkerThread<TOverviewWorker> FWorker{QStringLiteral("Overview"), QThread::LowPriority};
    QTimer *FProgressDelay = nullptr;
    QString FDataBase;
    // The window's own look at the file, for the stamps.
    TDbSession FLook;
    // The figures, for the file as FStamp saw it.
    std::shared_ptr<const TTrainingSummary> FSummary;
    TUserSettings FSettings;
    TDatabaseStamp FStamp;
    TDatabaseStamp FRunningStamp;
    // The job under way, 0 for none.
    quint64 FRunning = 0;
    int FCurrentEvent = -1;
};
