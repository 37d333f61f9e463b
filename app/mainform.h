#pragma once

// The main window: the profile line, the export buttons, one tab per
// training event, the summary of the selected event and its chart.

#include "app/event_loader.h"
#include "db/cl_gpstrack.h"
#include "db/event_span.h"
#include "db/record_table.h"
#include "export/export_formats.h"
#include "export/user_settings.h"
#include "ui/worker_thread.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QToolButton;
class TChart;
class TfbData;
class TEmptyHint;
class THourglass;
class TLabeledEdit;
class TOverviewWindow;
class TTabStrip;

namespace Ui {
class TMainForm;
}

class TMainForm : public QWidget
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // The program's arguments; the first one that is no option names the
    // database. QCoreApplication::arguments() unless set otherwise.
    QStringList Arguments;

    // --- data --------------------------------------------------------------
    QString DBName;
    // The database shown, owned by the window; replaced when another opens.
    TDbSession DB;
    TRecordTable ADS1;
    TRecordTable ADS2;
    TRecordTable ADS3;
    TGpsTrackData GpsTrackData;

    // The profile line as read, whole; the window may show it elided.
    QString ProfileText() const { return FProfileText; }

    // Whether FormActivate has run (it runs once per program run).
    bool Activated() const { return FActivated; }

    // --- handlers ----------------------------------------------------------
    void FormActivate();
    void ADS1AfterScroll(TRecordTable &DataSet);
    void TabControl1Change();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void InitSaveDialog(const QString &Ext, const QString &Filter);

    // Whether the window reads: a database being opened, or the samples of
    // the selected event being loaded; a load of the samples ends with
    // LoadFinished, also when it failed or was cancelled.
    bool Loading() const { return FLoadHourglass != nullptr || Opening(); }
    bool Opening() const { return FOpenHourglass != nullptr; }
    // Chooses the chart's mode by the check box; the chart paints.
    void PB_PulsPaint(QPainter &Canvas);
    void CheckBox1Click();

    void Button1Click();
    void Button3Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void BtnOverviewClick();
    // "Einstellungen" (Ctrl+,): the user's heart-rate settings; OK applies
    // them at once and writes the settings file (mainform_settings.cpp).
    QPushButton *BtnSettings = nullptr;
    void BtnSettingsClick();
    // The settings as read at the start or last set in the dialog.
    const TUserSettings &Settings() const { return FSettings; }
    // The zones in force for the database shown.
    const TZonesInForce &ZonesShown() const { return FZonesForce; }
    // The window "Übersicht" once opened; it belongs to the database shown.
    TOverviewWindow *Overview = nullptr;
    QString ExportClick(const TExportFormat &format);
    // Opens the saved map page with the desktop's program; where that fails
    // the status line says why.
    virtual void OpenInBrowser(const QString &fileName);

    // Another database, chosen with Ctrl+O in the open dialog of the start
    // or dropped on the window: read like the start reads the database, on
    // the opener's thread, or the window stays as it was and the error box
    // says why. False for no path or an open that failed before it returned.
    void OpenDataBaseClick();
    bool OpenDataBase(const QString &path);

    void RepaintChart();

    // The line at the bottom of the window: what the last action did
    // ("Gespeichert: …"), or why it could not; the next action clears it.
    void ShowStatus(const QString &text);

    // Fits the window into a screen's available area: the designed size
    // where it fits, else the area's size, and no minimum size wider or
    // taller than the area (QT_SCALE_FACTOR on a small screen); the chart
    // gives up the height the screen lacks.
    void FitIntoScreen(const QRect &available);

    // The designed client size: 907 x 453 and the bands added under the
    // chart (time axis, span line, status line).
    QSize DesignSize() const;

protected:
    // Shows OpenDialog1 as prepared by FormActivate; the chosen path, or an
    // empty text when the user cancels.
    virtual QString RunOpenDialog();
    // Shows SaveDialog1 as prepared by InitSaveDialog; the chosen path, or an
    // empty text when the user cancels.
    virtual QString RunSaveDialog();

    // Called when a load of the selected event has started on the loader.
    virtual void LoadStarted() {}
    // Called when an open of a database has started on the opener.
    virtual void OpenStarted() {}

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The load of the selected event ended: shown, failed or cancelled.
    void LoadFinished();
    // A look at the database shown ended, with what it found shown: nothing,
    // new events, the file read afresh, or why it can't be read.
    void DataBaseChecked();

private:
    // --- controls ----------------------------------------------------------
    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button7 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    // The sport the TCX and FIT files carry; starts at the setting.
    QLabel *LabelSport = nullptr;
    QComboBox *ComboSport = nullptr;
    QPushButton *Button8 = nullptr;
    QFrame *Panel3 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    TTabStrip *TabControl1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    TLabeledEdit *LabeledEdit1 = nullptr;
    TLabeledEdit *LabeledEdit2 = nullptr;
    TLabeledEdit *LabeledEdit3 = nullptr;
    TLabeledEdit *LabeledEdit4 = nullptr;
    TLabeledEdit *LabeledEdit5 = nullptr;
    TLabeledEdit *LabeledEdit8 = nullptr;
    TLabeledEdit *LabeledEdit11 = nullptr;
    TLabeledEdit *LabeledEdit12 = nullptr;
    TLabeledEdit *LabeledEdit13 = nullptr;
    TLabeledEdit *LabeledEdit14 = nullptr;
    TLabeledEdit *LabeledEdit15 = nullptr;
    TLabeledEdit *LabeledEdit16 = nullptr;
    TLabeledEdit *LabeledEdit17 = nullptr;
    TLabeledEdit *LabeledEdit18 = nullptr;
    TLabeledEdit *LabeledEdit19 = nullptr;
    TLabeledEdit *LabeledEdit20 = nullptr;
    TLabeledEdit *LabeledEdit21 = nullptr;
    TLabeledEdit *LabeledEdit22 = nullptr;
    QPushButton *Button1 = nullptr;
    // "Übersicht", beside "Meine Pulsraten" (mainform_overview.cpp).
    QPushButton *BtnOverview = nullptr;
    TChart *Chart = nullptr;
    QLabel *StatusLine = nullptr;
    QFileDialog *SaveDialog1 = nullptr;
    QFileDialog *OpenDialog1 = nullptr;

    // The hint in the empty chart while no database is shown, with its
    // button "Öffnen…".
    TEmptyHint *EmptyHint = nullptr;

    // Runs a handler of a control: the status line clears first, and the
    // handler's error goes to the error box.
    void RunAction(void (TMainForm::*handler)());
    // The profile line elided to its width; the whole text is its tooltip
    // then.
    void FitProfileLine();
    void SetProfileText(const QString &text);
    void SetDataBaseTip(const QString &path);
    QString FProfileText;
    QString FDataBaseTip;

    TTimeWindow EventWindow() const;

    // Loading the selected event on the loader's thread
    // (mainform_chart.cpp): the last load started is the one shown.
    void StartEventLoad();
    void CancelEventLoad();
    void EventLoaded(const TEventSamplesPtr &samples);
    void EventLoadFailed(const QString &message);
    void EndEventLoad();
    void ShowPulsdaten(TfbData &reader);
    void ShowGPSTrack(const TGpsTrackData &track);
    TWorkerThread<TEventLoader> FLoader{QStringLiteral("EventLoader")};
    // Counts the databases shown: the loader opens a connection per one.
    quint64 FDbGeneration = 0;
    std::unique_ptr<THourglass> FLoadHourglass;
    // Enables the export buttons whose format needs these samples by the
    // samples loaded.
    void EnableExports(TSamples samples);
    void AnchorRight();

    // The settings (mainform_settings.cpp).
    void SetupSettings();
    // The zones in force on FProfile (from FProfileRead); the warnings in
    // the status line.
    void ApplyZoneSettings();
    void ShowSettingsWarning();
    // The settings' values ignored, as the status line names them.
    QString FSettingsWarning;
    TUserSettings FSettings;
    TZonesInForce FZonesForce;
    // The profile's zones as the last open read them, before the settings.
    std::shared_ptr<TfbData> FProfileRead;

    // The overview's button and window (mainform_overview.cpp).
    void SetupOverview();
    void OverviewDataBaseShown();
    // Selects the event; with a span, the chart shows that span once the
    // event is loaded.
    void ChooseEvent(int event, const std::optional<TTimeSpan> &span = std::nullopt);
    // A span to zoom to when that event has loaded.
    std::optional<TTimeSpan> FPendingZoom;
    int FPendingZoomEvent = -1;

    // Ctrl+G "Gehe zu Datum" (mainform_goto.cpp).
    void SetupGoToDate();
    void GoToDateClick();
    QString FGoToText;

    // Opening a database on the opener's thread (mainform_open.cpp): the
    // last open started is the one shown.
    void SetupDataBaseOpening();
    void PrepareOpenDialog();
    void StartOpen(const QString &path, bool atStart);
    void DataBaseOpened(TOpenedDataBase &opened);
    void OpenFailed(const QString &message);
    void EndOpen();
    void ShowDataBase(TOpenedDataBase &opened, bool newSession, double keepStart);
    // Shows the events; selects the one that starts at keepStart (its
    // "utcDateBegin"), else the first.
    void ShowEvents(TRecordTable &events, double keepStart);
    void DataBaseShown();
    void ClearEvent();
    TWorkerThread<TDataBaseOpener> FOpener{QStringLiteral("DataBaseOpener")};
    quint64 FFailedOpenJob = 0;
    QString FOpenPath;
    bool FOpenAtStart = false;
    std::unique_ptr<THourglass> FOpenHourglass;
    // The profile's zones as the last open read them.
    std::shared_ptr<TfbData> FProfile;

    // Following the database shown (mainform_follow.cpp): a change of the
    // file or its WAL file, seen by the watcher, has the checker look at it
    // on its thread at most once a second and never while the window reads.
    void SetupFollowing();
    void FollowDataBase(const TOpenedDataBase &opened);
    void ScheduleCheck();
    void StartCheck();
    void FollowReadEnded();
    void Checked(const TDataBaseCheckPtr &check);
    void CheckFailed(const QString &message, bool cancelled);
    void ShowChange(TOpenedDataBase &read);
    // Why the file can't be read, or empty: clears only a text of its own.
    void ShowFollowStatus(const QString &text);
    QString FFollowStatus;
    void AppendEvents(TRecordTable &events);
    void WatchFiles();
    TWorkerThread<TDataBaseChecker> FChecker{QStringLiteral("DataBaseChecker"), QThread::LowPriority};
    class QFileSystemWatcher *FWatcher = nullptr;
    class QTimer *FCheckTimer = nullptr;
    qint64 FLastCheckMs = -1;
    bool FCheckRunning = false;
    bool FCheckWanted = false;
    bool FFollowing = false;
    // What the window shows of the file: its identity and state when read,
    // and the profile's text.
    TFileStamp FShownFile;
    QString FShownProfile;

    // Notes the folder of a confirmed save; InitSaveDialog opens there.
    void SaveDialogConfirmed(const QString &fileName);

    std::unique_ptr<Ui::TMainForm> ui;
    bool FActivated = false;
    bool FDataBaseShown = false;
    QString FLastSaveFolder;
    bool FActivationQueued = false;
    // Controls of Panel1 that keep their distance from the right edge, with
    // their places in the 907 pixels wide layout.
    struct TAnchored
    {
        QWidget *Control;
        int DesignLeft;
    };
    std::vector<TAnchored> FAnchoredRight;
    int FDesignPanelWidth = 907;
    int FDesignLabelWidth = 355;
    // The smallest height as built, before a screen made it smaller.
    int FDesignMinHeight = 0;
};
