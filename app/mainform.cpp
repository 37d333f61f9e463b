#include "app/mainform.h"

#include "db/db_search.h"
#include "app/chart/chart.h"
#include "app/chart/chart_axis.h"
#include "app/chart/chart_zoom.h"
#include "app/empty_hint.h"
#include "app/file_dialog_columns.h"
#include "app/file_dialog_completion.h"
#include "app/file_filter.h"
#include "ui/handler_runner.h"
#include "ui/hourglass.h"
#include "app/labeled_edit.h"
#include "app/chart/paint_box.h"
#include "ui/scope_exit.h"
#include "ui/tab_strip.h"
#include "app/chart/screen_format.h"
#include "db/cl_fbData.h"
#include "db/datetime.h"
#include "db/errors.h"
#include "ui/look.h"
#include "export/file_name.h"

#include "ui_mainform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMetaObject>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QFontMetrics>

namespace {

// Smallest outer size of the window, 880 x 490, less a standard title bar
// and frame (16 x 39): the smallest client area. Fixed, so that the window
// behaves the same whatever frame a window manager draws or reports.
constexpr int MinClientWidth = 880 - 16;
constexpr int MinClientHeight = 490 - 39;

} // namespace

TMainForm::TMainForm(QWidget *parent) : QWidget(parent), Arguments(QCoreApplication::arguments()),
                                        ui(std::make_unique<Ui::TMainForm>())
{
    ui->setupUi(this);

    Panel1 = ui->Panel1;
    Label1 = ui->Label1;
    Button5 = ui->Button5;
    Button3 = ui->Button3;
    Button6 = ui->Button6;
    Button7 = ui->Button7;
    CheckBox1 = ui->CheckBox1;
    LabelSport = ui->LabelSport;
    ComboSport = ui->ComboSport;
    Button8 = ui->Button8;
    Panel3 = ui->Panel3;
    SpeedButton2 = ui->SpeedButton2;
    SpeedButton1 = ui->SpeedButton1;
    TabControl1 = ui->TabControl1;
    GroupBox1 = ui->GroupBox1;
    LabeledEdit1 = ui->LabeledEdit1;
    LabeledEdit2 = ui->LabeledEdit2;
    LabeledEdit3 = ui->LabeledEdit3;
    LabeledEdit4 = ui->LabeledEdit4;
    LabeledEdit5 = ui->LabeledEdit5;
    LabeledEdit8 = ui->LabeledEdit8;
    LabeledEdit11 = ui->LabeledEdit11;
    LabeledEdit12 = ui->LabeledEdit12;
    LabeledEdit13 = ui->LabeledEdit13;
    LabeledEdit14 = ui->LabeledEdit14;
    LabeledEdit15 = ui->LabeledEdit15;
    LabeledEdit16 = ui->LabeledEdit16;
    LabeledEdit17 = ui->LabeledEdit17;
    LabeledEdit18 = ui->LabeledEdit18;
    LabeledEdit19 = ui->LabeledEdit19;
    LabeledEdit20 = ui->LabeledEdit20;
    LabeledEdit21 = ui->LabeledEdit21;
    LabeledEdit22 = ui->LabeledEdit22;
    Button1 = ui->Button1;
    Chart = ui->Chart;
    StatusLine = ui->StatusLine;

    // Fonts: Tahoma, 11 pixels; the profile line 16, the check box 9; the
    // chart's labels 8 points (11 pixels at 96 dpi).
    setFont(TahomaPixels(11));
    Label1->setFont(TahomaPixels(16));
    // The profile line comes from the database: shown as it is, never
    // taken as markup.
    Label1->setTextFormat(Qt::PlainText);
    CheckBox1->setFont(TahomaPixels(9));
    // The sports in their order; the setting's is chosen with the settings.
    for (const TSport sport : Sports())
        ComboSport->addItem(SportCaption(sport), int(sport));
    StatusLine->setFixedHeight(QFontMetrics(font()).height() + 2);
    setAttribute(Qt::WA_AlwaysShowToolTips);

    // Keyboard: a click on a tab gives the strip the focus; Tab runs through
    // the export buttons, the check box, the strip with its end buttons and
    // "Meine Pulsraten" before it reaches the summary's boxes.
    TabControl1->setFocusPolicy(Qt::StrongFocus);
    TabControl1->installEventFilter(this);
    // Its scroll arrows stay out of the chain: the arrow keys scroll.
    TabControl1->SetScrollArrowsTakeFocus(false);
    {
        const QList<QWidget *> chain = {Button5, Button3,      Button6,     Button7,      CheckBox1, ComboSport,
                                        Button8, SpeedButton2, TabControl1, SpeedButton1, Button1};
        for (qsizetype i = 1; i < chain.size(); ++i)
            setTabOrder(chain[i - 1], chain[i]);
        // The boxes follow in their order on the window.
        QWidget *previous = Button1;
        for (QWidget *box : {static_cast<QWidget *>(LabeledEdit1), static_cast<QWidget *>(LabeledEdit3),
                             static_cast<QWidget *>(LabeledEdit2), static_cast<QWidget *>(LabeledEdit8),
                             static_cast<QWidget *>(LabeledEdit12), static_cast<QWidget *>(LabeledEdit5),
                             static_cast<QWidget *>(LabeledEdit4), static_cast<QWidget *>(LabeledEdit13),
                             static_cast<QWidget *>(LabeledEdit14), static_cast<QWidget *>(LabeledEdit15),
                             static_cast<QWidget *>(LabeledEdit16), static_cast<QWidget *>(LabeledEdit17),
                             static_cast<QWidget *>(LabeledEdit11), static_cast<QWidget *>(LabeledEdit18),
                             static_cast<QWidget *>(LabeledEdit19), static_cast<QWidget *>(LabeledEdit20),
                             static_cast<QWidget *>(LabeledEdit21), static_cast<QWidget *>(LabeledEdit22)}) {
            setTabOrder(previous, box);
            previous = box;
        }
    }

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name need not exist; FormActivate looks for the file itself.
    OpenDialog1->setFileMode(QFileDialog::AnyFile);
    // Not the current folder, which for a program started from the menu
    // is anywhere: the home folder.
    OpenDialog1->setDirectory(QDir::homePath());
    FitFileDialogColumns(SaveDialog1);
    FitFileDialogColumns(OpenDialog1);
    CloseCompletionWithDialog(SaveDialog1);
    CloseCompletionWithDialog(OpenDialog1);

    for (QWidget *control : {static_cast<QWidget *>(Button5), static_cast<QWidget *>(Button3),
                             static_cast<QWidget *>(Button6), static_cast<QWidget *>(Button7),
                             static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(LabelSport),
                             static_cast<QWidget *>(ComboSport), static_cast<QWidget *>(Button8)})
        FAnchoredRight.push_back({control, control->x()});
    FDesignPanelWidth = width();
    FDesignLabelWidth = Label1->width();
    Panel1->installEventFilter(this);
    GroupBox1->installEventFilter(this);

    ADS1.AfterScroll = [this](TRecordTable &table) { ADS1AfterScroll(table); };
    Chart->OnPaint = [this](QPainter &canvas) { PB_PulsPaint(canvas); };
    // Zooming is an action too: the status line clears.
    connect(Chart, &TChart::SpanChanged, this, [this] { ShowStatus(QString()); });

    // Every handler hands its own errors to the error box.
    const auto handled = [this](void (TMainForm::*handler)()) { return [this, handler] { RunAction(handler); }; };
    connect(TabControl1, &TTabStrip::currentChanged, this, handled(&TMainForm::TabControl1Change));
    connect(SpeedButton1, &QToolButton::clicked, this, handled(&TMainForm::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this, handled(&TMainForm::SpeedButton2Click));
    connect(CheckBox1, &QCheckBox::toggled, this, handled(&TMainForm::CheckBox1Click));
    connect(Button1, &QPushButton::clicked, this, handled(&TMainForm::Button1Click));
    connect(Button3, &QPushButton::clicked, this, handled(&TMainForm::Button3Click));
    connect(Button5, &QPushButton::clicked, this, handled(&TMainForm::Button5Click));
    connect(Button6, &QPushButton::clicked, this, handled(&TMainForm::Button6Click));
    connect(Button7, &QPushButton::clicked, this, handled(&TMainForm::Button7Click));
    connect(Button8, &QPushButton::clicked, this, handled(&TMainForm::Button8Click));
    SetupDataBaseOpening();
    SetupOverview();
    SetupGoToDate();
    SetupSettings();
    SetupFollowing();

    // Ctrl+Q ends the program, as in programs with a menu.
    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setObjectName(QStringLiteral("QuitShortcut"));
    quit->setContext(Qt::WindowShortcut);
    connect(quit, &QShortcut::activated, this, &QWidget::close);

    // Without a database there are no zones to show and nothing to add up.
    Button1->setEnabled(false);
    BtnOverview->setEnabled(false);

    // The bands under the chart (time axis, span line, status line) add to
    // the designed height, so that the chart keeps its 192 pixels there.
    const int bands = DesignSize().height() - 453;
    setMinimumSize(MinClientWidth, MinClientHeight + bands);
    resize(DesignSize());
    layout()->activate();
    Chart->layout()->activate();

    // The loader of the selected event's samples and the opener of
    // databases, each on a thread of its own.
    FLoader.OnResult(&TEventLoader::Finished, this,
                     [this](const TEventSamplesPtr &samples) { EventLoaded(samples); });
    FLoader.OnResult(&TEventLoader::Failed, this,
                     [this](const QString &message, bool) { EventLoadFailed(message); });
    FOpener.OnResult(&TDataBaseOpener::Opened, this,
                     [this](const TOpenedDataBasePtr &opened) { DataBaseOpened(*opened); });
    FOpener.OnResult(&TDataBaseOpener::Failed, this, [this](const QString &message, bool) { OpenFailed(message); });
}

TMainForm::~TMainForm()
{
    // A read under way stops (the worker threads end with the form); its
    // result never arrives.
    FOpenHourglass.reset();
    FLoadHourglass.reset();
    ADS1.AfterScroll = nullptr;
}

QSize TMainForm::DesignSize() const
{
    return QSize(907, 453 + Chart->Axis()->height() + Chart->SpanLine()->height() + StatusLine->height());
}

void TMainForm::RunAction(void (TMainForm::*handler)())
{
    THandlerRunner::Run([this, handler] {
        ShowStatus(QString());
        (this->*handler)();
    });
}

void TMainForm::ShowStatus(const QString &text)
{
    // An empty line stays as it is: clearing it would paint it again.
    if (text != StatusLine->text())
        StatusLine->setText(text);
}

// --- start-up --------------------------------------------------------------

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The search and the load run once, when the window first comes up.
    if (!FActivated && !FActivationQueued) {
        FActivationQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { THandlerRunner::Run([this] { FormActivate(); }); }, Qt::QueuedConnection);
    }
}

void TMainForm::FormActivate()
{
    if (FActivated)
        return;
    FActivated = true;
    // Whatever ends the start, an empty window says how to open a database.
    TScopeExit hint([this] { EmptyHint->setVisible(!FDataBaseShown && !Opening()); });

    const TDatabaseLocation found = FindDatabase(CommandLineDatabasePath(Arguments));
    DBName = found.Path;
    // A path the user named is said to be missing before the dialog asks.
    if (!found.Exists && found.Named)
        THandlerRunner::Show(DatabaseNotFoundMessage(found.Path));
    if (!found.Exists) {
        PrepareOpenDialog();
        const QString chosen = RunOpenDialog();
        if (!chosen.isEmpty())
            DBName = chosen;
    }
    DB = TDbSession(DBName);
    ++FDbGeneration;
    if (QFileInfo(DBName).isFile())
        StartOpen(DBName, true);
}

QString TMainForm::RunOpenDialog()
{
    if (OpenDialog1->exec() != QDialog::Accepted)
        return {};
    return OpenDialog1->selectedFiles().value(0);
}

QString TMainForm::RunSaveDialog()
{
    if (SaveDialog1->exec() != QDialog::Accepted)
        return {};
    return SaveDialog1->selectedFiles().value(0);
}

// --- events and summary ----------------------------------------------------

void TMainForm::ADS1AfterScroll(TRecordTable &DataSet)
{
    if (DataSet.Tag == 1)
        return;
    if (!ADS1.Active() || ADS1.RecordCount() == 0)
        return;

    LabeledEdit1->ShowText(dt::FormatDateTime(ADS1.FieldByName(QStringLiteral("datum")).AsDateTime()));
    // The stored duration text as it is: durations may pass 24 hours, which
    // no time of day shows.
    LabeledEdit2->ShowText(ADS1.FieldByName(QStringLiteral("trainingTime")).AsString());
    LabeledEdit3->ShowText(dt::FormatDateTime(ADS1.FieldByName(QStringLiteral("trainingEnded")).AsDateTime()));
    LabeledEdit5->ShowText(FormatFixed1(ADS1.FieldByName(QStringLiteral("caloriesBurned")).AsFloat()) +
                          QStringLiteral(" Kcal"));
    LabeledEdit8->ShowText(FormatFixed1(ADS1.FieldByName(QStringLiteral("trainingIntensity")).AsFloat()));
    LabeledEdit11->ShowText(FormatFixed1(ADS1.FieldByName(QStringLiteral("distance")).AsFloat()) + QStringLiteral(" m"));
    LabeledEdit12->ShowText(FormatFixed1(ADS1.FieldByName(QStringLiteral("trainingEffect")).AsFloat()));

    // The samples load on the loader's thread; they show when they come.
    StartEventLoad();
}

void TMainForm::TabControl1Change()
{
    const int index = TabControl1->currentIndex();
    if (index < 0 || !ADS1.Active())
        return;
    // One tab per row, in the table's order: the tab's position is its
    // event's row. Two events may show the same caption (the hour repeated
    // when summer time ends), so the caption can't tell them apart.
    ADS1.MoveTo(index);
}

void TMainForm::SpeedButton1Click()
{
    if (TabControl1->count() == 0)
        return;
    {
        const QSignalBlocker block(TabControl1);
        TabControl1->setCurrentIndex(TabControl1->count() - 1);
    }
    TabControl1Change();
}

void TMainForm::SpeedButton2Click()
{
    if (TabControl1->count() == 0)
        return;
    {
        const QSignalBlocker block(TabControl1);
        TabControl1->setCurrentIndex(0);
    }
    TabControl1Change();
}

void TMainForm::InitSaveDialog(const QString &Ext, const QString &Filter)
{
    SaveDialog1->setDefaultSuffix(Ext);
    SaveDialog1->setNameFilters(FilterToQt(Filter));
    // During a run the dialog opens in the folder of the last save.
    if (!FLastSaveFolder.isEmpty())
        SaveDialog1->setDirectory(FLastSaveFolder);
    const int index = TabControl1->currentIndex();
    SaveDialog1->selectFile(ProposedFileName(index >= 0 ? TabControl1->tabText(index) : QString()));
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite, false);
}

void TMainForm::SaveDialogConfirmed(const QString &fileName)
{
    FLastSaveFolder = QFileInfo(fileName).absolutePath();
}

// --- layout ----------------------------------------------------------------

void TMainForm::AnchorRight()
{
    const int shift = Panel1->width() - FDesignPanelWidth;
    for (const TAnchored &anchored : FAnchoredRight)
        anchored.Control->move(anchored.DesignLeft + shift, anchored.Control->y());
    // Narrower than designed, the profile line ends where it ended before
    // "TCX Export" and is cut there.
    const int gap = FAnchoredRight.front().DesignLeft - (Label1->x() + FDesignLabelWidth);
    Label1->resize(qBound(0, Button5->x() - gap - Label1->x(), FDesignLabelWidth), Label1->height());
    FitProfileLine();
}

void TMainForm::SetProfileText(const QString &text)
{
    FProfileText = text;
    FitProfileLine();
}

void TMainForm::SetDataBaseTip(const QString &path)
{
    FDataBaseTip = path;
    FitProfileLine();
}

void TMainForm::FitProfileLine()
{
    // Where the line has less room than its text, it ends in "…" and its
    // tooltip shows it whole, above the database's path.
    const QFontMetrics metrics(Label1->font());
    const QString shown = metrics.elidedText(FProfileText, Qt::ElideRight, Label1->width());
    if (Label1->text() != shown)
        Label1->setText(shown);
    QStringList lines;
    if (shown != FProfileText)
        lines << FProfileText;
    if (!FDataBaseTip.isEmpty())
        lines << FDataBaseTip;
    QString tip = lines.join(QLatin1Char('\n'));
    // Plain text: a tooltip that looks like markup is laid out as rich
    // text, and a file name or a profile may hold anything; such a text
    // goes in escaped.
    if (Qt::mightBeRichText(tip)) {
        for (QString &line : lines)
            line = line.toHtmlEscaped();
        tip = QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(lines.join(QStringLiteral("<br>")));
    }
    if (Label1->toolTip() != tip)
        Label1->setToolTip(tip);
}

void TMainForm::FitIntoScreen(const QRect &available)
{
    // The room for the client area: the available area less the frame the
    // smallest size allows for.
    const int room = available.width() - (880 - MinClientWidth);
    const int minWidth = qBound(0, room, MinClientWidth);
    setMinimumWidth(minWidth);
    if (width() > room)
        resize(qMax(minWidth, room), height());

    if (FDesignMinHeight == 0)
        FDesignMinHeight = minimumHeight();
    const int roomHeight = available.height() - (490 - MinClientHeight);
    const int minHeight = qBound(0, roomHeight, FDesignMinHeight);
    // The chart gives up what the screen lacks of the designed height.
    const int lack = qMax(0, DesignSize().height() - roomHeight);
    Chart->Plot()->setMinimumHeight(qMax(TChart::DesignHeight - lack, TChart::DesignHeight / 4));
    setMinimumHeight(minHeight);
    if (height() > roomHeight)
        resize(width(), qMax(minHeight, roomHeight));
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel1 && event->type() == QEvent::Resize)
        AnchorRight();
    // The summary's dividing lines span the group.
    if (watched == GroupBox1 && event->type() == QEvent::Resize) {
        for (QFrame *line : {ui->Bevel1, ui->Bevel2})
            line->resize(GroupBox1->width() - 2 * line->x(), line->height());
    }
    // Home and End on the tab strip do what "|<" and ">|" do; the arrow keys
    // are the strip's own.
    if (watched == TabControl1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Home) {
            THandlerRunner::Run([this] { SpeedButton2Click(); });
            return true;
        }
        if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_End) {
            THandlerRunner::Run([this] { SpeedButton1Click(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
