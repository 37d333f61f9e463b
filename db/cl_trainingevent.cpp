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
    _DS.DisableControls();

    if (DataBaseName().isEmpty() || !QFileInfo(DataBaseName()).isFile())
        return;

    TSQLiteDatabase db(FDataBase);
    const auto sltb = db.GetTable(QStringLiteral("SELECT * FROM ") + FTableName);
    _DS.Reserve(sltb->Count());
    TLocalTime localTime;

    // Columns are looked up when the first row needs them.
    int cTimestamp = -1, cEventType, cTrainingTime, cCalories, cMaxHR, cAvgHR, cIntensity, cEffect, cRecovery,
        cAvgSpeed, cMaxSpeed, cDistance, cLoadPeak, cEventClass;
    while (!sltb->Eof()) {
        if (cTimestamp < 0) {
            cTimestamp = sltb->FieldIndex(QStringLiteral("timestamp"));
            cEventType = sltb->FieldIndex(QStringLiteral("eventType"));
            cTrainingTime = sltb->FieldIndex(QStringLiteral("trainingTime"));
            cCalories = sltb->FieldIndex(QStringLiteral("caloriesBurned"));
            cMaxHR = sltb->FieldIndex(QStringLiteral("maxHR"));
            cAvgHR = sltb->FieldIndex(QStringLiteral("avgHR"));
            cIntensity = sltb->FieldIndex(QStringLiteral("trainingIntensity"));
            cEffect = sltb->FieldIndex(QStringLiteral("trainingEffect"));
            cRecovery = sltb->FieldIndex(QStringLiteral("recoveryAfterSports"));
            cAvgSpeed = sltb->FieldIndex(QStringLiteral("avgSpeed"));
            cMaxSpeed = sltb->FieldIndex(QStringLiteral("maxSpeed"));
            cDistance = sltb->FieldIndex(QStringLiteral("distance"));
            cLoadPeak = sltb->FieldIndex(QStringLiteral("trainingLoadPeak"));
            cEventClass = sltb->FieldIndex(QStringLiteral("eventClass"));
        }
        TrainingeventRec &r = FData;
        r.timestamp = SQLiteStrToInt64(*sltb, cTimestamp);
        r.utcDateBegin = TimestampToUTC(r.timestamp);
        r.datum = localTime(r.utcDateBegin);
        r.eventType = _SQLiteStrToInt(*sltb, cEventType);
        r.trainingTime = _SQLiteStrToFInt(*sltb, cTrainingTime);
        // The whole duration counts; a negative one is none.
        const qint32 seconds = r.trainingTime > 0 ? r.trainingTime : 0;
        r.trainingDauer = _SecondsToTime(seconds);
        r.utcDateEnded = dt::Normalize(r.utcDateBegin + r.trainingDauer);
        // The local end is the UTC end converted at its own instant: an
        // event across a change of summer time ends on the clock of its end.
        r.trainingEnde = localTime(r.utcDateEnded);
        r.caloriesBurned = _SQLiteStrToFloat(*sltb, cCalories);
        r.maxHR = _SQLiteStrToFloat(*sltb, cMaxHR);
        r.avgHR = _SQLiteStrToFloat(*sltb, cAvgHR);
        r.trainingIntensuty = _SQLiteStrToFloat(*sltb, cIntensity);
        r.trainingEffect = _SQLiteStrToFloat(*sltb, cEffect);
        r.recoveryAfterSports = _SQLiteStrToFloat(*sltb, cRecovery);
        r.avgSpeed = _SQLiteStrToFloat(*sltb, cAvgSpeed);
        r.maxSpeed = _SQLiteStrToFloat(*sltb, cMaxSpeed);
        r.distance = _SQLiteStrToFloat(*sltb, cDistance);
        r.trainingLoadPeak = _SQLiteStrToInt(*sltb, cLoadPeak);
        r.eventClass = _SQLiteStrToInt(*sltb, cEventClass);
        const QString dauerText = dt::FormatDuration(seconds);

        _DS.AppendRecord(r.datum, r.eventType, dauerText, r.trainingEnde, r.caloriesBurned, r.maxHR, r.avgHR,
                         r.trainingIntensuty, r.trainingEffect, r.recoveryAfterSports, r.avgSpeed, r.maxSpeed,
                         r.distance, r.trainingLoadPeak, r.eventClass, r.utcDateBegin, r.utcDateEnded);
        sltb->Next();
    }
}
