// Opening another database while the window runs: Ctrl+O shows the open
// dialog of the start, a file dropped on the window is opened directly.
// The file is read as far as the window needs it before anything on the
// window changes, so a file that can't be read leaves the window as it was.

#include "app/mainform.h"

#include "app/chart_readout.h"
#include "app/chart_zoom.h"
#include "app/empty_hint.h"
#include "app/file_drop.h"
#include "app/file_filter.h"
#include "app/hartlyn_application.h"
#include "app/hourglass.h"
#include "app/labeled_edit.h"
#include "app/paint_box.h"
#include "db/cl_config.h"
#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_trainingevent.h"
#include "db/db_search.h"
#include "db/errors.h"
#include "db/sqlite_db.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocument>
#include <exception>

namespace {

// Reads what the start reads (the profile and the events) and makes sure
// the sample tables are there.
void ReadWhatTheStartReads(const TDbSession &session)
{
    {
        TConfig config;
        config.SetDataBase(session);
        config.GetCaptionText();
    }
    {
        TRecordTable events;
        TTrainingevent reader;
        reader.SetDataBase(session);
        reader.SetDataSet(events);
    }
    TSQLiteDatabase db(session);
    for (const QString &table : {TfbData().TableName(), TGpsTrack().TableName()})
        TSQLiteRows(db, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" LIMIT 0")).Step();
}

// Raises the error the start would show for the file, naming it.
void CheckDataBase(const TDbSession &session)
{
    const QString &path = session.FileName();
    if (!QFileInfo(path).isFile())
        throw EHartlynError(DatabaseNotFoundMessage(path));
    ReadingDatabase(path, [&] {
        const TReadSnapshot snapshot(session);
        ReadWhatTheStartReads(session);
    });
}

} // namespace

void TMainForm::SetupDataBaseOpening()
{
    ChartReadout = new TChartReadout(*this);

    auto *open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    open->setObjectName(QStringLiteral("OpenShortcut"));
    open->setContext(Qt::WindowShortcut);
    connect(open, &QShortcut::activated, this, [this] { OpenDataBaseClick(); });

    new TFileDrop(this, [this](const QString &path) { OpenDataBase(path); });

    EmptyHint = new TEmptyHint(PB_Puls, [this] { THartlynApplication::RunHandler([this] { OpenDataBaseClick(); }); });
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
    // The path as plain text: a tooltip that looks like markup is laid out
    // as rich text, and a file name may hold anything; such a path goes in
    // escaped. Control characters show escaped, as in messages.
    const QString path = EscapedControls(QDir::toNativeSeparators(QFileInfo(DBName).absoluteFilePath()));
    Label1->setToolTip(Qt::mightBeRichText(path)
                           ? QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(path.toHtmlEscaped())
                           : path);
    ChartReadout->SetZones(DB);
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
    try {
        // A session of its own: the same path opened again is read afresh.
        const TDbSession session(path);
        {
            THourglass hourglass;
            CheckDataBase(session);
        }
        // The start has nothing left to do.
        FActivated = true;
        DBName = path;
        DB = session;
        ++FDbGeneration;
        ClearEvent();
        GetConfig();
        DataBaseShown();
        OpenEvents();
    } catch (const EHartlynError &e) {
        THartlynApplication::ShowException(e.Message());
        return false;
    } catch (const std::exception &e) {
        THartlynApplication::ShowException(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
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
    ChartZoom->Forget();
    PD_Img.Clear();
    PG_Img.Clear();
    for (QPushButton *button : {Button5, Button3, Button6, Button7, Button8})
        button->setEnabled(false);
    CheckBox1->setChecked(false);
    CheckBox1->setEnabled(true);
    RepaintChart();
    ChartReadout->SamplesChanged();
}
