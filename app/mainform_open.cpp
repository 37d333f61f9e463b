// Opening a database, at the start and while the window runs: Ctrl+O shows
// the open dialog of the start, a file dropped on the window is opened
// directly. The opener reads the file on its thread as far as the window
// needs it before anything on the window changes, so a file that can't be
// read leaves the window as it was; meanwhile the window stays usable, and
// Escape or another open stops the read.

#include "app/mainform.h"

#include "app/chart/chart.h"
#include "app/chart/chart_readout.h"
#include "app/empty_hint.h"
#include "app/file_drop.h"
#include "app/file_filter.h"
#include "ui/handler_runner.h"
#include "ui/hourglass.h"
#include "app/labeled_edit.h"
#include "app/chart/paint_box.h"
#include "ui/scope_exit.h"
#include "ui/tab_strip.h"
#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/db_search.h"
#include "db/errors.h"
#include "db/event_catalog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextDocument>
#include <cmath>

void TMainForm::SetupDataBaseOpening()
{
    auto *open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    open->setObjectName(QStringLiteral("OpenShortcut"));
    open->setContext(Qt::WindowShortcut);
    connect(open, &QShortcut::activated, this, [this] { RunAction(&TMainForm::OpenDataBaseClick); });

    new TFileDrop(this, [this](const QString &path) {
        THandlerRunner::Run([&] {
            ShowStatus(QString());
            OpenDataBase(path);
        });
    });

    EmptyHint = new TEmptyHint(Chart->Plot(), [this] { RunAction(&TMainForm::OpenDataBaseClick); });
}

void TMainForm::PrepareOpenDialog()
{
    OpenDialog1->selectFile(DatabaseFileName);
    OpenDialog1->setDefaultSuffix(QStringLiteral("sqlite"));
    OpenDialog1->setNameFilters(FilterToQt(QStringLiteral("Datenbank (*.sqlite)|*.sqlite|Alle Dateien (*.*)|*.*")));
}

void TMainForm::DataBaseShown()
{
    FDataBaseShown = true;
    EmptyHint->hide();
    // The path in the profile line's tooltip; control characters show
    // escaped, as in messages.
    const QString path = EscapedControls(QDir::toNativeSeparators(QFileInfo(DBName).absoluteFilePath()));
    SetDataBaseTip(path);
    Chart->SetProfileZones(FProfile.get());
    Button1->setEnabled(true);
    BtnOverview->setEnabled(true);
    OverviewDataBaseShown();
}

void TMainForm::OpenDataBaseClick()
{
    // The dialog opens where the database lies; without one where it was
    // last, at first in the home folder.
    if (!DBName.isEmpty() && QFileInfo(DBName).isFile())
        OpenDialog1->setDirectory(QFileInfo(DBName).absolutePath());
    PrepareOpenDialog();
    const QString chosen = RunOpenDialog();
    if (!chosen.isEmpty())
        OpenDataBase(chosen);
}

bool TMainForm::OpenDataBase(const QString &path)
{
    if (path.isEmpty())
        return false;
    StartOpen(path, false);
    return FFailedOpenJob != FOpener.Job();
}

void TMainForm::StartOpen(const QString &path, bool atStart)
{
    // The last open wins: one under way stops, its result is dropped.
    if (Opening())
        FOpener.Cancel();
    else
        FOpenHourglass = std::make_unique<THourglass>(*this, [this] { FOpener.Cancel(); });
    FOpenPath = path;
    FOpenAtStart = atStart;
    FOpener.Start([path, atStart](TDataBaseOpener &opener, quint64 job) { opener.Open(job, path, atStart); });
    OpenStarted();
}

void TMainForm::EndOpen()
{
    FOpenHourglass.reset();
    EmptyHint->setVisible(!FDataBaseShown);
    FollowReadEnded();
}

void TMainForm::OpenFailed(const QString &message)
{
    FFailedOpenJob = FOpener.Job();
    EndOpen();
    THandlerRunner::Show(message);
}

void TMainForm::DataBaseOpened(TOpenedDataBase &opened)
{
    EndOpen();
    if (!FOpenAtStart) {
        // The start has nothing left to do.
        FActivated = true;
        DBName = FOpenPath;
    }
    ShowDataBase(opened, !FOpenAtStart, qQNaN());
}

void TMainForm::ShowDataBase(TOpenedDataBase &opened, bool newSession, double keepStart)
{
    if (newSession) {
        DB = TDbSession(DBName);
        ++FDbGeneration;
        ClearEvent();
    }
    // The line shows far fewer characters than a cell may hold, and laying
    // out megabytes would freeze the window: at most 200 of them.
    SetProfileText(QuotedValue(opened.Profile));
    // The chart's zone lines come from this read of the profile, so that a
    // profile that can't be read is reported here once and not on every
    // paint.
    FProfileRead = std::make_shared<TfbData>(opened.Zones);
    FProfileRead->SetDataBase(DB);
    ApplyZoneSettings();
    DataBaseShown();
    FollowDataBase(opened);
    if (!opened.EventsError.isEmpty())
        throw EHartlynError(opened.EventsError);
    ShowEvents(opened.Events, keepStart);
}

void TMainForm::ShowEvents(TRecordTable &events, double keepStart)
{
    // Tabs are added while the strip is hidden: it lays itself out and
    // scrolls to the current tab once, when shown again.
    const bool stripVisible = !TabControl1->isHidden();
    TabControl1->hide();
    TScopeExit showStrip([this, stripVisible] { TabControl1->setVisible(stripVisible); });
    const QSignalBlocker blockTabs(TabControl1);

    TabControl1->RemoveAllTabs();
    int selected = 0;
    {
        TScopeExit resetTag([this] { ADS1.Tag = 0; });
        auto afterScroll = std::move(ADS1.AfterScroll);
        ADS1 = std::move(events);
        ADS1.AfterScroll = std::move(afterScroll);
        ADS1.Tag = 1;
        ADS1.First();
        while (!ADS1.Eof()) {
            TabControl1->AppendTab(EventCaption(ADS1, ADS1.RecNo()));
            ADS1.Next();
        }
        if (!std::isnan(keepStart) && ADS1.RecordCount() > 0) {
            const int begin = ADS1.FieldIndex(QStringLiteral("utcDateBegin"));
            for (int row = 0; row < ADS1.RecordCount(); ++row)
                if (ADS1.FloatAt(begin, row) == keepStart) {
                    selected = row;
                    break;
                }
        }
        ADS1.First();
        ADS1.MoveTo(selected);
    }

    // An empty event table shows no event; its summary has nothing to read.
    if (ADS1.RecordCount() == 0)
        return;
    TabControl1->setCurrentIndex(selected);
    ADS1AfterScroll(ADS1);
}

void TMainForm::ClearEvent()
{
    // A load of the previous database's event never shows.
    CancelEventLoad();
    EndEventLoad();
    // The window as the start leaves it before the first event: nothing of
    // the previous database's event stays for the exports or the windows.
    for (TLabeledEdit *box : findChildren<TLabeledEdit *>())
        box->clear();
    TfbData::DefineFields(ADS2);
    TGpsTrack::DefineFields(ADS3);
    GpsTrackData = TGpsTrackData();
    Chart->Clear(ADS2, ADS3);
    for (QPushButton *button : {Button5, Button3, Button6, Button7, Button8})
        button->setEnabled(false);
    CheckBox1->setChecked(false);
    CheckBox1->setEnabled(true);
    RepaintChart();
    Chart->Readout().SamplesChanged();
}
