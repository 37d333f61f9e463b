#pragma once

// The overview's table: one row per period, the columns of
// `hartlyn-export summary` with German headers, the texts as the command
// line writes them; sorted by their values (SortRole).

#include "export/training_summary.h"

#include <QAbstractTableModel>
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

private:
    std::vector<TPeriodFigures> FPeriods;
    std::vector<QStringList> FTexts;
};
