#pragma once

// The training events of a database as the main window shows them: in tab
// order, with the tab caption, the summary texts and the time window from
// which the samples are loaded.

#include "db/record_table.h"

#include <QString>
#include <QtGlobal>

class TEventCatalog
{
public:
    // Reads every event of the database (the file must exist).
    explicit TEventCatalog(const QString &dataBaseName);

    int Count() const { return FEvents.RecordCount(); }

    // Events are counted from 0 here; the command line counts from 1.
    TDateTime Datum(int event) const;
    // The tab caption: date and time in the locale's form.
    QString Caption(int event) const;
    // The name the save dialog proposes, without extension:
    // "Activity 13-06-2016 09_05_09".
    QString FileBaseName(int event) const;
    // The "Dauer" box's text.
    QString DurationText(int event) const;
    double Distance(int event) const;
    double Calories(int event) const;
    // Whole seconds since 1970 (UTC) of begin and end, as the window's
    // loaders compute them.
    qint64 UtcVon(int event) const;
    qint64 UtcBis(int event) const;
    // The whole numbers the TCX export takes from the "Strecke" and
    // "Calories" boxes ("%.1f m", "%.1f Kcal" read back by _varStr2Int).
    qint32 TcxDistance(int event) const;
    qint32 TcxCalories(int event) const;

private:
    double Float(const char *field, int event) const;

    TRecordTable FEvents;
};
