// Ctrl+G "Gehe zu Datum": asks for a date and selects the first event on or
// after it.

#include "app/mainform.h"

#include "ui/handler_runner.h"
#include "ui/tab_strip.h"
#include "db/errors.h"
#include "db/go_to_date.h"

#include <QInputDialog>
#include <QKeySequence>
#include <QShortcut>

// The shortcut is a child of the window and goes with it; its handler runs inside
// THandlerRunner::Run, since GoToDateClick reports bad input by throwing.
void TMainForm::SetupGoToDate()
{
    auto *go = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    go->setObjectName(QStringLiteral("GoToDateShortcut"));
    go->setContext(Qt::WindowShortcut);
    connect(go, &QShortcut::activated, this, [this] { THandlerRunner::Run([this] { GoToDateClick(); }); });
}

// Does nothing without events. Both failures leave as EHartlynError, with the selected tab
// unchanged.
void TMainForm::GoToDateClick()
{
    if (!ADS1.Active() || TabControl1->count() == 0)
        return;
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Gehe zu Datum"),
                                               QStringLiteral("Datum (z. B. 17.1.2016, heute, gestern):"),
                                               QLineEdit::Normal, FGoToText, &ok);
    if (!ok)
        return;
    // Kept before the text is parsed, so the next dialog offers a mistyped date again for
    // correction.
    FGoToText = text;
    const std::optional<QDate> date = ParseGoToDate(text, QDate::currentDate());
    if (!date)
        throw EHartlynError(QStringLiteral("Kein Datum: %1 (z. B. 17.1.2016, heute, gestern)").arg(text.trimmed()));
    // Row numbers of ADS1 serve as tab indexes, so the row found in this column is the tab to
    // select.
    const std::vector<double> &starts = ADS1.FloatColumn(ADS1.FieldIndex(QStringLiteral("datum")));
    const int event = FirstEventOnOrAfter(std::vector<TDateTime>(starts.begin(), starts.end()), *date);
    if (event < 0)
        throw EHartlynError(
            QStringLiteral("Kein Ereignis am %1 oder danach.").arg(date->toString(QStringLiteral("dd.MM.yyyy"))));
    if (event < TabControl1->count())
        TabControl1->setCurrentIndex(event);
}
