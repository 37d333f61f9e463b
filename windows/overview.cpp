/*
 * Runs one computation of the training figures at a time and spreads its result over the window's
 * views. Start notes the file's stamp and hands the worker a job; the worker's signals come back
 * to OnProgress, OnFinished and OnFailed, and Ended closes the job. FRunning ties them together:
 * other than 0 it means a job is under way, and late signals are dropped once it is 0. OnFinished
 * keeps the figures in FSummary with the stamp taken before the read, and ShowPeriods fills chart,
 * table and form view from them. Choosing a row, a bar or a calendar event ends in ChooseEvent,
 * which closes the window and then emits.
 */
#include "windows/overview.h"

#include "db/time_in_zone.h"
#include "ui/handler_runner.h"
#include "ui/look.h"
#include "windows/overview_calendar.h"
#include "windows/form_view.h"
#include "windows/overview_chart.h"
#include "windows/overview_model.h"
#include "windows/overview_records.h"
#include "windows/overview_worker.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

TOverviewWindow::TOverviewWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Overview"));
    setWindowTitle(QStringLiteral("Übersicht"));
    setFont(TahomaPixels(11));
    // Radio buttons and check marks that stand out on the dark palette,
    // checked and unchecked clearly apart.
    setStyleSheet(QStringLiteral(
        "QRadioButton::indicator, QCheckBox::indicator { width: 11px; height: 11px; border: 2px solid #d8d8d8;"
        " background: #202020; }"
        "QRadioButton::indicator { border-radius: 7px; }"
        "QRadioButton::indicator:checked, QCheckBox::indicator:checked { background: #5ab4ff;"
        " border-color: #ffffff; }"
        "QRadioButton::indicator:hover, QCheckBox::indicator:hover { border-color: #ffffff; }"));
    resize(900, 600);

    auto *layout = new QVBoxLayout(this);
    auto *choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("Zeitraum:"), this));
    ByWeek = new QRadioButton(QStringLiteral("&Woche"), this);
    ByMonth = new QRadioButton(QStringLiteral("&Monat"), this);
    ByYear = new QRadioButton(QStringLiteral("&Jahr"), this);
    ByForm = new QRadioButton(QStringLiteral("&Form"), this);
    // Checked before buttonToggled is connected, so that ShowPeriods doesn't run while Chart,
    // Table and Form are still null.
    ByWeek->setChecked(true);
    auto *group = new QButtonGroup(this);
    for (QRadioButton *button : {ByWeek, ByMonth, ByYear, ByForm}) {
        group->addButton(button);
        choice->addWidget(button);
    }
    choice->addStretch(1);
    Status = new QLabel(this);
    choice->addWidget(Status);
    Progress = new QProgressBar(this);
    Progress->setRange(0, 1000);
    Progress->setTextVisible(false);
    Progress->setMaximumWidth(200);
    Progress->hide();
    choice->addWidget(Progress);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelButton->hide();
    choice->addWidget(CancelButton);
    layout->addLayout(choice);

    Views = new QTabWidget(this);
    Views->setObjectName(QStringLiteral("OverviewViews"));
    auto *periods = new QWidget(Views);
    auto *periodsLayout = new QVBoxLayout(periods);
    periodsLayout->setContentsMargins(0, 0, 0, 0);
    Chart = new TOverviewChart(periods);
    periodsLayout->addWidget(Chart, 2);
    // The zones' colours and names, as in "Meine Pulsraten"; one label that
    // wraps, so that a narrow screen still holds the window.
    QStringList entries;
    // Spaces inside an entry become non-breaking, so the label wraps only between zones. The name
    // is escaped first; the other way round the ampersand of each inserted &nbsp; would be escaped
    // too.
    for (int zone = 0; zone < PulsZoneCount; ++zone)
        entries << QStringLiteral("<span style=\"color: %1;\">&#9632;</span>&nbsp;Zone&nbsp;%2:&nbsp;%3")
                       .arg(ToQColor(TfbData::GetPulsZoneColor(zone)).name())
                       .arg(zone)
                       .arg(TfbData::GetPulsZonenInfo(zone).toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
    Legend = new QLabel(entries.join(QStringLiteral(" &nbsp; ")), periods);
    Legend->setObjectName(QStringLiteral("ZoneLegend"));
    Legend->setTextFormat(Qt::RichText);
    Legend->setWordWrap(true);
    periodsLayout->addWidget(Legend);

    Model = new TOverviewModel(this);
    Sorted = new QSortFilterProxyModel(this);
    Sorted->setSourceModel(Model);
    // The proxy compares the model's SortRole values instead of the displayed texts.
    Sorted->setSortRole(TOverviewModel::SortRole);
    Table = new QTableView(this);
    Table->setModel(Sorted);
    Table->setSortingEnabled(true);
    Table->sortByColumn(0, Qt::AscendingOrder);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->hide();
    // Widths fitted to the texts once per set of periods, not on every show.
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    periodsLayout->addWidget(Table, 3);
    Views->addTab(periods, QStringLiteral("Zeiträume"));

    Calendar = new TOverviewCalendar(Views);
    Views->addTab(Calendar, QStringLiteral("Kalender"));
    Records = new TOverviewRecords(Views);
    Views->addTab(Records, QStringLiteral("Bestwerte"));
    layout->addWidget(Views, 1);
    connect(Calendar, &TOverviewCalendar::EventActivated, this, &TOverviewWindow::ChooseEvent);
    connect(Records, &TOverviewRecords::StretchChosen, this, [this](int event, qint64 from, qint64 to) {
        close();
        emit StretchChosen(event, from, to);
    });

    // In place of the chart, the legend and the table while "Form" is
    // chosen, in the same view.
    Form = new TFormView(Views->widget(0));
    // ShowPeriods shows it when ByForm is checked. Hidden widgets take no room in the layout, so
    // the form view gets the height that chart, legend and table give up.
    Form->hide();
    periodsLayout->addWidget(Form, 5);

    // Every handler hands its own errors to the error display.
    connect(Form, &TFormView::EventChosen, this, [this](int event) {
        THandlerRunner::Run([&] {
            close();
            emit EventChosen(event);
        });
    });
    // A period chosen shows its view.
    connect(group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool on) {
        // A switch toggles two buttons, the old one off and the new one on; only the second
        // counts, so the views are filled once.
        if (on)
            THandlerRunner::Run([this] {
                Views->setCurrentIndex(0);
                ShowPeriods();
            });
    });
    // The index belongs to the sorted proxy. Reading PeriodRole through Sorted gives the position
    // in Model->Periods() whatever the sort order; the row number would not.
    connect(Table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        THandlerRunner::Run([&] { Choose(Sorted->data(index, TOverviewModel::PeriodRole).toInt()); });
    });
    connect(Chart, &TOverviewChart::BarActivated, this,
            [this](int period) { THandlerRunner::Run([&] { Choose(period); }); });
    // One button with two jobs: it stops a running computation, and after a failed or cancelled
    // one, when OnFailed has renamed it, it starts a new one.
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        THandlerRunner::Run([this] {
            if (Computing())
                Cancel();
            else
                Start();
        });
    });

    // Escape stops a computation under way, else closes the window.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Works whichever widget of the window has the keyboard.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        THandlerRunner::Run([this] {
            if (Computing())
                Cancel();
            else
                close();
        });
    });

    // Start restarts the timer and Ended stops it, so a job that is over within 1000 ms shows
    // neither bar nor button.
    FProgressDelay = new QTimer(this);
    FProgressDelay->setSingleShot(true);
    FProgressDelay->setInterval(1000);
    connect(FProgressDelay, &QTimer::timeout, this, [this] {
        if (!Computing())
            return;
        Progress->show();
        // OnFailed may have left "Neu berechnen" on the button.
        CancelButton->setText(QStringLiteral("Abbrechen"));
        CancelButton->show();
    });

    FWorker.OnResult(&TOverviewWorker::Progress, this, [this](double fraction) { OnProgress(fraction); });
    FWorker.OnResult(&TOverviewWorker::Finished, this, [this](const TSummaryPtr &summary) { OnFinished(summary); });
    FWorker.OnResult(&TOverviewWorker::Failed, this,
                     [this](const QString &message, bool cancelled) { OnFailed(message, cancelled); });
}

// The worker's thread ends with the window, the computation under way
// stopped.
TOverviewWindow::~TOverviewWindow() = default;

// With ByForm checked this falls through to Week, so the hidden chart and table are then filled by
// weeks.
TPeriodKind TOverviewWindow::Kind() const
{
    return ByYear->isChecked() ? TPeriodKind::Year : ByMonth->isChecked() ? TPeriodKind::Month : TPeriodKind::Week;
}

// The same path again changes nothing; a file changed under its old path is reported through
// DataBaseChanged. FDataBase and FLook must change together, as the worker computes from the path
// while the stamps are read through FLook.
void TOverviewWindow::SetDataBase(const QString &dataBase)
{
    if (dataBase == FDataBase)
        return;
    if (Computing())
        Cancel();
    FDataBase = dataBase;
    FLook = TDbSession(dataBase);
    FSummary.reset();
    FStamp = TDatabaseStamp();
    Calendar->SetSummary(nullptr);
    Records->SetRecords(nullptr);
    ShowPeriods();
    Status->clear();
    if (isVisible())
        Start();
}

// Only the mark in the calendar moves. The day and month shown follow at the next
// ShowSelectedMonth, called from ShowOverview and OnFinished.
void TOverviewWindow::SetCurrentEvent(int event)
{
    FCurrentEvent = event;
    Calendar->SetCurrentEvent(event);
}

// A running job holds a copy of the former settings, so it is cancelled. With FSummary empty, a
// hidden window computes when ShowOverview is next called.
void TOverviewWindow::SetSettings(const TUserSettings &settings)
{
    if (Computing())
        Cancel();
    FSettings = settings;
    FSummary.reset();
    FStamp = TDatabaseStamp();
    if (isVisible())
        Start();
}

void TOverviewWindow::ShowOverview()
{
    FitIntoAvailableArea(*this);
    Calendar->ShowSelectedMonth();
    show();
    raise();
    activateWindow();
    if (Computing())
        return;
    if (FSummary) {
        // The figures stand while no one changed the file.
        TDatabaseStamp now;
        try {
            now = DatabaseStamp(FLook);
        } catch (const std::exception &) {
        }
        if (now == FStamp)
            return;
    }
    Start();
}

// Does nothing without a database. A job still running is cancelled first, and FRunning takes the
// new job's number. FSummary and the views are left alone, so earlier figures stay visible until
// OnFinished replaces them.
void TOverviewWindow::Start()
{
    if (FDataBase.isEmpty())
        return;
    if (Computing())
        FWorker.Cancel();
    // The stamp before the read: a change after it shows at the next look.
    try {
        // A stamp that can't be read doesn't prevent the computation; the job runs with a default
        // stamp.
        FRunningStamp = DatabaseStamp(FLook);
    } catch (const std::exception &) {
        FRunningStamp = TDatabaseStamp();
    }
    Progress->setValue(0);
    Progress->hide();
    CancelButton->hide();
    Status->setText(QStringLiteral("Berechne …"));
    FProgressDelay->start();
    // The job gets its own copies of path and settings, because it runs on the worker's thread
    // while the window may change its members.
    FRunning = FWorker.Start([dataBase = FDataBase, settings = FSettings](TOverviewWorker &worker, quint64 job) {
        worker.Compute(job, dataBase, settings);
    });
}

// The figures stay in FSummary and in view; only their stamp is dropped, so that ShowOverview no
// longer takes them as matching the file.
void TOverviewWindow::DataBaseChanged()
{
    FStamp = TDatabaseStamp();
    if (isVisible())
        Start();
}

// Only asks the worker to stop. FRunning is left as it is until Ended clears it, so Computing()
// can still be true after this returns.
void TOverviewWindow::Cancel()
{
    if (Computing())
        FWorker.Cancel();
}

void TOverviewWindow::OnProgress(double fraction)
{
    // The bar runs from 0 to 1000: a fraction of 0.25 sets it to 250.
    if (Computing())
        Progress->setValue(int(fraction * 1000));
}

// The common end of OnFinished and OnFailed; from here Computing() is false. The button is left to
// the callers, since one hides it and the other offers a new start with it.
void TOverviewWindow::Ended(const QString &status)
{
    FRunning = 0;
    FProgressDelay->stop();
    Progress->hide();
    Status->setText(status);
}

void TOverviewWindow::OnFinished(std::shared_ptr<const TTrainingSummary> summary)
{
    if (!Computing())
        return;
    FSummary = std::move(summary);
    // The stamp from before the read, not a fresh one: a change made during the computation then
    // still shows as a difference in ShowOverview.
    FStamp = FRunningStamp;
    Calendar->SetSummary(FSummary.get());
    // After SetSummary, because the selected event's day is looked up among the events just handed
    // over.
    Calendar->ShowSelectedMonth();
    Records->SetRecords(&FSummary->Records());
    CancelButton->hide();
    Ended(QString());
    ShowPeriods();
}

// A cancelled job only leaves a note in the status line, any other failure shows its message. The
// window's state is settled before the message appears, and FSummary isn't touched, so earlier
// figures remain.
void TOverviewWindow::OnFailed(const QString &message, bool cancelled)
{
    if (!Computing())
        return;
    CancelButton->setText(QStringLiteral("Neu berechnen"));
    CancelButton->show();
    Ended(cancelled ? QStringLiteral("Abgebrochen.") : QString());
    if (!cancelled)
        THandlerRunner::Show(message);
}

// Without figures the period list stays empty, which clears chart and table.
void TOverviewWindow::ShowPeriods()
{
    const bool form = ByForm->isChecked();
    Chart->setVisible(!form);
    Legend->setVisible(!form);
    Table->setVisible(!form);
    Form->setVisible(form);
    Form->SetSummary(FSummary);
    std::vector<TPeriodFigures> periods;
    if (FSummary)
        periods = FSummary->Periods(Kind());
    // The chart comes first, since the next call moves the vector away. Both get the same list, so
    // a bar's number and a row's PeriodRole mean the same period.
    Chart->SetPeriods(periods);
    Model->SetPeriods(std::move(periods));
    Table->resizeColumnsToContents();
}

// period is a position in Model->Periods(); one outside the list is ignored.
void TOverviewWindow::Choose(int period)
{
    const std::vector<TPeriodFigures> &periods = Model->Periods();
    if (period < 0 || period >= int(periods.size()))
        return;
    ChooseEvent(periods[size_t(period)].FirstEvent);
}

// A negative number stands for no event and leaves the window open. Otherwise the window closes
// first, which cancels a running job, and the receiver of EventChosen acts after that.
void TOverviewWindow::ChooseEvent(int event)
{
    if (event < 0)
        return;
    close();
    emit EventChosen(event);
}

void TOverviewWindow::closeEvent(QCloseEvent *event)
{
    // A closed window computes nothing.
    Cancel();
    QWidget::closeEvent(event);
}
