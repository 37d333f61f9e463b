// The button "Übersicht" and its window: the training over weeks, months
// and years of the database shown.

#include "app/mainform.h"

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
        connect(Overview, &TOverviewWindow::EventChosen, this, [this](int event) {
            THandlerRunner::Run([this, event] {
                if (event >= 0 && event < TabControl1->count())
                    TabControl1->setCurrentIndex(event);
            });
        });
    }
    Overview->ShowOverview();
}

void TMainForm::OverviewDataBaseShown()
{
    if (Overview != nullptr)
        Overview->SetDataBase(DBName);
}
