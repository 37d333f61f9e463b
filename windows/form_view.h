#pragma once

// The overview's view "Form": the chart of training load, fitness, fatigue
// and form day by day and a text that explains them and the bands of form.
// Its figures come from the overview's summary (the same pass over the
// samples), worked out once per summary.

#include "export/training_load.h"
#include "export/training_summary.h"

#include <QWidget>
#include <memory>

class QLabel;
class TFormChart;

class TFormView : public QWidget
{
    Q_OBJECT
public:
    explicit TFormView(QWidget *parent = nullptr);

    // The figures of the summary; none: an empty chart.
    void SetSummary(const std::shared_ptr<const TTrainingSummary> &summary);
    // The figures shown; null before any.
    const std::shared_ptr<const TTrainingLoad> &Load() const { return FLoad; }

    TFormChart *Chart = nullptr;
    QLabel *Explanation = nullptr;

signals:
    // The event (counted from 0 in tab order) a double-click chose.
    void EventChosen(int event);

private:
    std::shared_ptr<const TTrainingSummary> FSummary;
    std::shared_ptr<const TTrainingLoad> FLoad;
};
