/*
 * Reads the events once, in the constructor, into a table that the getters then query by column
 * name and row number. Float serves the numeric columns, dates included, which are turned into
 * text or Unix seconds only on request. Callers keep the index between 0 and Count() - 1.
 */
#include "cli/event_catalog.h"

#include "db/cl_lib.h"
#include "db/cl_trainingevent.h"
#include "export/file_name.h"

TEventCatalog::TEventCatalog(const QString &dataBaseName)
{
    TTrainingevent reader;
    reader.SetDataBaseName(dataBaseName);
    reader.SetDataSet(FEvents);
    FEvents.EnableControls();
}

double TEventCatalog::Float(const char *field, int event) const
{
    return FEvents.FloatAt(FEvents.FieldByName(QLatin1StringView(field)).Index(), event);
}

TDateTime TEventCatalog::Datum(int event) const { return Float("datum", event); }

QString TEventCatalog::Caption(int event) const { return dt::FormatDateTime(Datum(event)); }

// Events with the same caption get the same name here; All in main.cpp tells its files apart by
// adding " (2)", " (3)".
QString TEventCatalog::FileBaseName(int event) const
{
    return ProposedFileName(Caption(event));
}

QString TEventCatalog::DurationText(int event) const
{
    return FEvents.StringAt(FEvents.FieldByName(QStringLiteral("trainingTime")).Index(), event);
}

double TEventCatalog::Distance(int event) const { return Float("distance", event); }
double TEventCatalog::Calories(int event) const { return Float("caloriesBurned", event); }

qint64 TEventCatalog::UtcVon(int event) const { return dt::ToUnixSeconds(Float("utcDateBegin", event)); }
qint64 TEventCatalog::UtcBis(int event) const { return dt::ToUnixSeconds(Float("utcDateEnded", event)); }

// The boxes show one decimal without digit grouping; _varStr2Int keeps the
// digits before the decimal separator, so the rounding of "%.1f" counts
// (1234.96 shows as 1235.0 and exports as 1235).
qint32 TEventCatalog::TcxDistance(int event) const
{
    // The unit is appended because the box's whole text is what gets read back.
    return cl_Lib::_varStr2Int(QString::number(Distance(event), 'f', 1) + QStringLiteral(" m"));
}

qint32 TEventCatalog::TcxCalories(int event) const
{
    return cl_Lib::_varStr2Int(QString::number(Calories(event), 'f', 1) + QStringLiteral(" Kcal"));
}
