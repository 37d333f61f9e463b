/*
 * Loads the stored training events into a record table, one record per row, with local and UTC
 * times worked out from a start timestamp and a duration. SetDataSet defines the fields, looks up
 * the columns at the first row, then converts the cells of a row into FData and appends the record
 * from there. FData is overwritten row by row, so after a load it holds the last one read. A cell
 * that can't be converted raises and ends the load, with the rows before it already appended.
 */
#include "db/cl_trainingevent.h"

#include "db/cl_lib.h"
#include "db/sqlite_db.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

using namespace cl_Lib;

TTrainingevent::TTrainingevent() : FTableName(QStringLiteral("trainingevent")) {}

void TTrainingevent::DefineFields(TRecordTable &_DS)
{
    // Wide enough for the longest duration a 32-bit count of seconds gives
    // ("596523:14:07" in German).
    const int dauerSize = int(std::max<qsizetype>(10, dt::FormatDuration(std::numeric_limits<qint32>::max()).size()));
    _DS.Define({{QStringLiteral("datum"), TFieldType::DateTime},
                {QStringLiteral("eventType"), TFieldType::Integer},
                {QStringLiteral("trainingTime"), TFieldType::String, dauerSize},
                {QStringLiteral("trainingEnded"), TFieldType::DateTime},
                {QStringLiteral("caloriesBurned"), TFieldType::Float},
                {QStringLiteral("maxHR"), TFieldType::Float},
                {QStringLiteral("avgHR"), TFieldType::Float},
                {QStringLiteral("trainingIntensity"), TFieldType::Float},
                {QStringLiteral("trainingEffect"), TFieldType::Float},
                {QStringLiteral("recoveryAfterSports"), TFieldType::Float},
                {QStringLiteral("avgSpeed"), TFieldType::Float},
                {QStringLiteral("maxSpeed"), TFieldType::Float},
                {QStringLiteral("distance"), TFieldType::Float},
                {QStringLiteral("trainingLoadPeak"), TFieldType::Integer},
                {QStringLiteral("eventClass"), TFieldType::Integer},
                {QStringLiteral("utcDateBegin"), TFieldType::DateTime},
                {QStringLiteral("utcDateEnded"), TFieldType::DateTime}});
}

void TTrainingevent::SetDataSet(TRecordTable &_DS)
{
    DefineFields(_DS);

    // The fields are defined before this return, so a caller without a database file still gets
    // the columns.
    if (DataBaseName().isEmpty() || !QFileInfo(DataBaseName()).isFile())
        return;

    TSQLiteDatabase db(FDataBase);
    TSQLiteRows rows(db, QStringLiteral("SELECT * FROM ") + FTableName);
    TLocalTime localTime;

    // Columns are looked up when the first row needs them.
    int cTimestamp = -1, cEventType, cTrainingTime, cCalories, cMaxHR, cAvgHR, cIntensity, cEffect, cRecovery,
        cAvgSpeed, cMaxSpeed, cDistance, cLoadPeak, cEventClass;
    while (rows.Step()) {
        // cTimestamp is the only index with a start value and stands for all of them: the others
        // are unset until this block has run.
        if (cTimestamp < 0) {
            cTimestamp = rows.FieldIndex(QStringLiteral("timestamp"));
            cEventType = rows.FieldIndex(QStringLiteral("eventType"));
            cTrainingTime = rows.FieldIndex(QStringLiteral("trainingTime"));
            cCalories = rows.FieldIndex(QStringLiteral("caloriesBurned"));
            cMaxHR = rows.FieldIndex(QStringLiteral("maxHR"));
            cAvgHR = rows.FieldIndex(QStringLiteral("avgHR"));
            cIntensity = rows.FieldIndex(QStringLiteral("trainingIntensity"));
            cEffect = rows.FieldIndex(QStringLiteral("trainingEffect"));
            cRecovery = rows.FieldIndex(QStringLiteral("recoveryAfterSports"));
            cAvgSpeed = rows.FieldIndex(QStringLiteral("avgSpeed"));
            cMaxSpeed = rows.FieldIndex(QStringLiteral("maxSpeed"));
            cDistance = rows.FieldIndex(QStringLiteral("distance"));
            cLoadPeak = rows.FieldIndex(QStringLiteral("trainingLoadPeak"));
            cEventClass = rows.FieldIndex(QStringLiteral("eventClass"));
        }
        TrainingeventRec &r = FData;
        r.timestamp = SQLiteStrToInt64(rows, cTimestamp);
        r.utcDateBegin = TimestampToUTC(r.timestamp);
        // localTime keeps the offsets of the period it last looked up and asks the zone source
        // again only for an instant outside it.
        r.datum = localTime(r.utcDateBegin);
        r.eventType = _SQLiteStrToInt(rows, cEventType);
        // Read as a float and truncated toward zero, so 3599.9 gives 3599; a value outside 32 bits
        // raises. The field keeps a negative duration as read, while the end times and the text
        // use the clamped one: -5 counts as 0 seconds there.
        r.trainingTime = _SQLiteStrToFInt(rows, cTrainingTime);
        // The whole duration counts; a negative one is none.
        const qint32 seconds = r.trainingTime > 0 ? r.trainingTime : 0;
        // A fraction of a day, so that it can be added to a date-time: 5400 seconds give 0.0625.
        r.trainingDauer = _SecondsToTime(seconds);
        // The sum of day fractions may miss the instant by a few ulps, hence Normalize. The local
        // end is derived from this value, so it has to be set first.
        r.utcDateEnded = dt::Normalize(r.utcDateBegin + r.trainingDauer);
        // The local end is the UTC end converted at its own instant: an
        // event across a change of summer time ends on the clock of its end.
        r.trainingEnde = localTime(r.utcDateEnded);
        r.caloriesBurned = _SQLiteStrToFloat(rows, cCalories);
        r.maxHR = _SQLiteStrToFloat(rows, cMaxHR);
        r.avgHR = _SQLiteStrToFloat(rows, cAvgHR);
        r.trainingIntensuty = _SQLiteStrToFloat(rows, cIntensity);
        r.trainingEffect = _SQLiteStrToFloat(rows, cEffect);
        r.recoveryAfterSports = _SQLiteStrToFloat(rows, cRecovery);
        r.avgSpeed = _SQLiteStrToFloat(rows, cAvgSpeed);
        r.maxSpeed = _SQLiteStrToFloat(rows, cMaxSpeed);
        r.distance = _SQLiteStrToFloat(rows, cDistance);
        // Whole numbers only: a text such as "12.5" raises here, while the float columns above
        // take it.
        r.trainingLoadPeak = _SQLiteStrToInt(rows, cLoadPeak);
        r.eventClass = _SQLiteStrToInt(rows, cEventClass);
        const QString dauerText = dt::FormatDuration(seconds);

        // The values must follow the field order of DefineFields, so a new field goes into both at
        // the same position. The trainingTime column gets the formatted text, not the seconds.
        _DS.AppendRecord(r.datum, r.eventType, dauerText, r.trainingEnde, r.caloriesBurned, r.maxHR, r.avgHR,
                         r.trainingIntensuty, r.trainingEffect, r.recoveryAfterSports, r.avgSpeed, r.maxSpeed,
                         r.distance, r.trainingLoadPeak, r.eventClass, r.utcDateBegin, r.utcDateEnded);
    }
}
