#pragma once

// Reads every training event of the table "trainingevent" into the event
// record table: local begin, duration text, local end, figures, UTC begin
// and end.

#include "db/datetime.h"
#include "db/record_table.h"
#include "db/sqlite_db.h"

#include <QString>
#include <QtGlobal>

struct TrainingeventRec
{
    qint64 timestamp = 0;
    TDateTime utcDateBegin = 0;
    TDateTime utcDateEnded = 0;
    TDateTime datum = 0;
    qint32 eventType = 0;
    qint32 trainingTime = 0;
    TDateTime trainingDauer = 0;
    TDateTime trainingEnde = 0;
    double caloriesBurned = 0;
    double maxHR = 0;
    double avgHR = 0;
    double trainingIntensuty = 0;
    double trainingEffect = 0;
    double recoveryAfterSports = 0;
    double avgSpeed = 0;
    double maxSpeed = 0;
    double distance = 0;
    qint32 trainingLoadPeak = 0;
    qint32 eventClass = 0;
};

class TTrainingevent
{
public:
    TTrainingevent();
    virtual ~TTrainingevent() = default;

    const QString &TableName() const { return FTableName; }
    const QString &DataBaseName() const { return FDataBase.FileName(); }
    void SetDataBase(const TDbSession &Value) { FDataBase = Value; }

    // Rebuilds _DS with the 17 event fields and fills it with all events.
    void SetDataSet(TRecordTable &_DS);

    // Field definitions of the event record table.
    static void DefineFields(TRecordTable &_DS);

private:
    QString FTableName;
    TDbSession FDataBase;
    TrainingeventRec FData;
};
