// The button "Übersicht" and its window: the training over weeks, months
// and years of the database shown.

#include "app/mainform.h"

#include "app/chart/chart.h"
#include "app/chart/chart_zoom.h"
#include "ui/handler_runner.h"
#include "ui/tab_strip.h"
#include "windows/overview.h"

#include <QGroupBox>
#include <QPushButton>

void TMainForm::SetupOverview()
{
    // Right of "Meine Pulsraten", where the summary leaves room; the other
    // controls keep their places.
    BtnOverview = new QPushButton(QStringLiteral("Übersicht"), GroupBox1);
    BtnOverview->setObjectName(QStringLiteral("BtnOverview"));
    BtnOverview->setGeometry(Button1->x() + Button1->width() + 8, Button1->y(), Button1->width(), Button1->height());
    // In the tab order right after "Meine Pulsraten".
    setTabOrder(Button1, BtnOverview);
    connect(BtnOverview, &QPushButton::clicked, this,
            [this] { THandlerRunner::Run([this] { BtnOverviewClick(); }); });
}

void TMainForm::BtnOverviewClick()
{
    if (Overview == nullptr) {
        Overview = new TOverviewWindow(this);
        Overview->SetSettings(FSettings);
        Overview->SetDataBase(DBName);
        connect(Overview, &TOverviewWindow::EventChosen, this,
                [this](int event) { THandlerRunner::Run([this, event] { ChooseEvent(event); }); });
        connect(Overview, &TOverviewWindow::StretchChosen, this, [this](int event, qint64 from, qint64 to) {
            THandlerRunner::Run([this, event, from, to] { ChooseEvent(event, TTimeSpan{from, to}); });
        });
        connect(TabControl1, &TTabStrip::currentChanged, Overview,
                [this](int index) { Overview->SetCurrentEvent(index); });
    }
    Overview->SetCurrentEvent(TabControl1->currentIndex());
    Overview->ShowOverview();
}

void TMainForm::ChooseEvent(int event, const std::optional<TTimeSpan> &span)
{
    if (event < 0 || event >= TabControl1->count())
        return;
    if (event != TabControl1->currentIndex()) {
        // Set before the load starts, which may end at once.
        FPendingZoom = span;
        FPendingZoomEvent = event;
        TabControl1->setCurrentIndex(event);
        return;
    }
    // The event shown already, or loading.
    if (FLoadHourglass) {
        FPendingZoom = span;
        FPendingZoomEvent = event;
    } else if (span)
        Chart->Zoom().ZoomTo(*span);
}

void TMainForm::OverviewDataBaseShown()
{
    if (Overview != nullptr)
        Overview->SetDataBase(DBName);
}
