#pragma once

// The training events of a database as the window and hartlyn-export see
// them: in tab order, with the tab caption, the summary texts and the time
// window from which the samples are loaded. The rules here are the window's
// too: it calls the free functions on its own event table.

#include "db/record_table.h"
#include "db/sqlite_db.h"

#include <QString>
#include <QtGlobal>

// The time window of the event in the given row of an event table (fields
// "utcDateBegin", "utcDateEnded"), from which its samples are loaded.
TTimeWindow EventTimeWindow(const TRecordTable &events, int row);
// The tab caption of that event: "datum" in the locale's date and time.
QString EventCaption(const TRecordTable &events, int row);

class TEventCatalog
{
public:
    // Reads every event of the database (the file must exist).
    explicit TEventCatalog(const TDbSession &dataBase);

    int Count() const { return FEvents.RecordCount(); }

    // Events are counted from 0 here; the command line counts from 1.
    TDateTime Datum(int event) const;
    QString Caption(int event) const { return EventCaption(FEvents, event); }
    // The "Dauer" box's text.
    QString DurationText(int event) const;
    // The start as ISO 8601 with the offset of the captions' zone.
    QString StartIso(int event) const;
    // The duration that text shows, in seconds.
    qint64 DurationSeconds(int event) const;
    double Distance(int event) const;
    double Calories(int event) const;
    TTimeWindow Window(int event) const { return EventTimeWindow(FEvents, event); }

private:
    double Float(const char *field, int event) const;

    TRecordTable FEvents;
};
