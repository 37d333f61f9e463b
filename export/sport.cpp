/*
 * Holds each sport's names and file codes in one constant table; the lookups scan it from the top,
 * by enum value through RowOf or by name in SportFromName. Sports() keeps a separate list of its
 * own, so a new sport needs an entry in both.
 */
#include "export/sport.h"

#include <QStringList>
#include <iterator>

namespace {

struct TSportRow
{
    TSport Sport;
    const char *Name;
    const char *Caption;
    const char *Tcx;
    quint8 Fit;
};

constexpr TSportRow Rows[] = {
    {TSport::Running, "running", "Laufen", "Running", 1},
    {TSport::Cycling, "cycling", "Radfahren", "Biking", 2},
    {TSport::Walking, "walking", "Gehen", "Other", 11},
    {TSport::Hiking, "hiking", "Wandern", "Other", 17},
    {TSport::Swimming, "swimming", "Schwimmen", "Other", 5},
    {TSport::Other, "other", "Sonstige", "Other", 0},
};

const TSportRow &RowOf(TSport sport)
{
    for (const TSportRow &row : Rows)
        if (row.Sport == sport)
            return row;
    // A value without a row gets the last one, so Other must stay at the end of the table.
    return Rows[std::size(Rows) - 1];
}

} // namespace

const std::array<TSport, 6> &Sports()
{
    static const std::array<TSport, 6> sports{TSport::Running, TSport::Cycling,  TSport::Walking,
                                              TSport::Hiking,  TSport::Swimming, TSport::Other};
    return sports;
}

QString SportName(TSport sport) { return QString::fromLatin1(RowOf(sport).Name); }

// The match is exact and case-sensitive: "Running" gives false, and the caller's sport then keeps
// its value.
bool SportFromName(const QString &name, TSport &sport)
{
    for (const TSportRow &row : Rows)
        if (name == QLatin1String(row.Name)) {
            sport = row.Sport;
            return true;
        }
    return false;
}

QString SportNames()
{
    QStringList names;
    for (const TSportRow &row : Rows)
        names << QString::fromLatin1(row.Name);
    return names.join(QStringLiteral(", "));
}

QString SportCaption(TSport sport) { return QString::fromUtf8(RowOf(sport).Caption); }

const char *TcxSport(TSport sport) { return RowOf(sport).Tcx; }

quint8 FitSport(TSport sport) { return RowOf(sport).Fit; }
