/*
 * Puts the chart above its explanation and feeds it. SetSummary works out the load figures from
 * the summary and hands them to the chart with one text per event; a double-click on the chart
 * comes back out as EventChosen.
 */
#include "windows/form_view.h"

#include "db/datetime.h"
#include "windows/form_chart.h"

#include <QLabel>
#include <QVBoxLayout>

TFormView::TFormView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Chart = new TFormChart(this);
    layout->addWidget(Chart, 1);
    Explanation = new QLabel(this);
    Explanation->setWordWrap(true);
    // The limits +5, -10 and -30 and the colours repeat the chart's constants as plain text, so a
    // change there must be made here too.
    Explanation->setText(QStringLiteral(
        "Belastung (Balken): je Training die Minuten in den Pulszonen 1 bis 5 mal der Nummer der Zone, "
        "zusammengezählt für den Tag. Fitness (blau): die Belastung der Tage gleitend gemittelt über etwa "
        "42 Tage, Ermüdung (rosa): über etwa 7 Tage. Form (gelb): Fitness minus Ermüdung des Vortags, also "
        "das, was man in den Tag mitbringt. Form über +5: frisch, erholt (blau hinterlegt); −10 bis −30: "
        "produktives Training (grün); unter −30: Überlastung, Zeit für Erholung (rot)."));
    layout->addWidget(Explanation);
    connect(Chart, &TFormChart::EventActivated, this, &TFormView::EventChosen);
}

void TFormView::SetSummary(const std::shared_ptr<const TTrainingSummary> &summary)
{
    if (summary == FSummary && (FLoad || !summary))
        return;
    // Holding the summary also keeps its address from being reused, which the pointer comparison
    // above relies on.
    FSummary = summary;
    FLoad = summary ? std::make_shared<const TTrainingLoad>(*summary) : nullptr;
    // An event in the tooltip: its start time and duration.
    std::vector<QString> texts;
    if (summary) {
        texts.reserve(size_t(summary->EventCount()));
        // Each text must sit at its event's number, since the tooltip looks it up by that index.
        for (int i = 0; i < summary->EventCount(); ++i)
            texts.push_back(dt::ToQDateTime(summary->EventStart(i)).time().toString(QStringLiteral("HH:mm:ss")) +
                            QStringLiteral(" (") + dt::FormatDuration(summary->EventFigures(i).Seconds) +
                            QLatin1Char(')'));
    }
    Chart->SetLoad(FLoad, std::move(texts));
}
