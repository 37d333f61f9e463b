#pragma once

// The overview's table: one row per period, the columns of
// `hartlyn-export summary` with German headers, the texts as the main window
// writes numbers (decimal comma, units, times as h:mm:ss); sorted by their
// values (SortRole).

#include "export/training_summary.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <vector>

class TOverviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The value a column sorts by: the number behind the text.
    static constexpr int SortRole = Qt::UserRole;
    // The period's row in the order given to SetPeriods.
    static constexpr int PeriodRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void SetPeriods(std::vector<TPeriodFigures> periods);
    const std::vector<TPeriodFigures> &Periods() const { return FPeriods; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "Zeitraum", "Einheiten", ..., "Zone 5".
    static QStringList Headers();
    // The fourteen texts of a period's row: "1.964,9 km", "529,3 kcal",
    // "12:34:56".
    static QStringList Texts(const TPeriodFigures &p, const QLocale &locale = QLocale());

private:
    std::vector<TPeriodFigures> FPeriods;
    std::vector<QStringList> FTexts;
};
