/*
 * Serves period figures to Qt views as a flat table, with separate roles for the shown text and
 * the value to sort by. SetPeriods formats the rows once, and data() then reads the stored texts
 * for display and the raw figures for sorting. The column order is shared by Texts, Headers and
 * the sort switch, so a change to one must be made in the others and in columnCount.
 */
#include "windows/overview_model.h"

#include "db/time_in_zone.h"

void TOverviewModel::SetPeriods(std::vector<TPeriodFigures> periods)
{
    // Figures and texts are replaced inside one reset, so a view never sees rows of one without
    // the other.
    beginResetModel();
    FPeriods = std::move(periods);
    FTexts.clear();
    FTexts.reserve(FPeriods.size());
    for (const TPeriodFigures &p : FPeriods)
        FTexts.push_back(Texts(p));
    endResetModel();
}

QStringList TOverviewModel::Texts(const TPeriodFigures &p, const QLocale &locale)
{
    QStringList texts{p.Period,
                      locale.toString(p.Events),
                      FormatZoneTime(p.Seconds, locale),
                      locale.toString(p.Distance / 1000.0, 'f', 1) + QStringLiteral(" km"),
                      locale.toString(p.Calories, 'f', 1) + QStringLiteral(" kcal"),
                      locale.toString(p.Samples),
                      locale.toString(p.AverageBpm()),
                      locale.toString(p.MaxBpm)};
    // Zone times follow the eight fixed columns; with six zones that makes the 14 of columnCount.
    for (const qint64 s : p.ZoneSeconds)
        texts << FormatZoneTime(s, locale);
    return texts;
}

QStringList TOverviewModel::Headers()
{
    QStringList headers{QStringLiteral("Zeitraum"),  QStringLiteral("Einheiten"), QStringLiteral("Dauer"),
                        QStringLiteral("Distanz"),   QStringLiteral("Kalorien"),  QStringLiteral("Pulswerte"),
                        QStringLiteral("Ø Puls"),    QStringLiteral("max. Puls")};
    for (int zone = 0; zone < 6; ++zone)
        headers << QStringLiteral("Zone %1").arg(zone);
    return headers;
}

int TOverviewModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(FPeriods.size());
}

int TOverviewModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 14; }

QVariant TOverviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(FPeriods.size()))
        return {};
    const TPeriodFigures &p = FPeriods[size_t(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return FTexts[size_t(index.row())].value(column);
    case Qt::TextAlignmentRole:
        return column == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    // Lets a caller behind a sorting proxy find its way back to the entry in Periods().
    case PeriodRole:
        return index.row();
    case SortRole:
        switch (column) {
        case 0:
            // The periods' texts sort in time order; the row breaks no tie.
            return index.row();
        case 1:
            return p.Events;
        case 2:
            return p.Seconds;
        case 3:
            return p.Distance;
        case 4:
            return p.Calories;
        case 5:
            return p.Samples;
        case 6:
            return p.AverageBpm();
        case 7:
            return p.MaxBpm;
        default:
            // Columns 8 to 13 are zones 0 to 5, so column 10 sorts by the seconds in zone 2.
            return p.ZoneSeconds[size_t(column - 8)];
        }
    default:
        return {};
    }
}

QVariant TOverviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return Headers().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
