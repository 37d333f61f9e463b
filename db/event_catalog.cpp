/*
 * Reads a database's training events into one table and answers questions about single events from
 * it. The constructor has TTrainingevent fill FEvents; the accessors then find a column by name
 * and read the cell in the event's row.
 */
#include "db/event_catalog.h"

#include "db/cl_trainingevent.h"
#include "db/datetime.h"

TTimeWindow EventTimeWindow(const TRecordTable &events, int row)
{
    // An inactive table or a row outside it yields a default window instead of a cell read.
    if (!events.Active() || row < 0 || row >= events.RecordCount())
        return {};
    return {dt::ToUnixSeconds(events.FloatAt(events.FieldByName(QStringLiteral("utcDateBegin")).Index(), row)),
            dt::ToUnixSeconds(events.FloatAt(events.FieldByName(QStringLiteral("utcDateEnded")).Index(), row))};
}

QString EventCaption(const TRecordTable &events, int row)
{
    return dt::FormatDateTime(events.FloatAt(events.FieldByName(QStringLiteral("datum")).Index(), row));
}

TEventCatalog::TEventCatalog(const TDbSession &dataBase)
{
    TTrainingevent reader;
    reader.SetDataBase(dataBase);
    reader.SetDataSet(FEvents);
}

double TEventCatalog::Float(const char *field, int event) const
{
    return FEvents.FloatAt(FEvents.FieldByName(QLatin1StringView(field)).Index(), event);
}

TDateTime TEventCatalog::Datum(int event) const { return Float("datum", event); }

QString TEventCatalog::DurationText(int event) const
{
    return FEvents.StringAt(FEvents.FieldByName(QStringLiteral("trainingTime")).Index(), event);
}

qint64 TEventCatalog::DurationSeconds(int event) const
{
    // The reader ends the event at its begin plus the duration shown, both
    // whole seconds.
    const qint64 ms = dt::ToUnixMSecs(Float("utcDateEnded", event)) - dt::ToUnixMSecs(Float("utcDateBegin", event));
    // Adding 500 rounds to the nearest second: 1799999 ms gives 1800, where plain division would
    // give 1799. An end before the begin counts as 0.
    return qMax<qint64>(0, (ms + 500) / 1000);
}

double TEventCatalog::Distance(int event) const { return Float("distance", event); }
double TEventCatalog::Calories(int event) const { return Float("caloriesBurned", event); }
