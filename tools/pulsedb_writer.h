#pragma once

// Writes a new activity database "pulsedb.sqlite" the way the companion app
// keeps it: the tables "trainingevent", "config", "fbData" and "gpstrack",
// an index on the sample tables' timestamps. Everything goes into one
// transaction through prepared statements, into a file beside the target
// that replaces it only when all is written; a failure leaves no half file.

#include <QString>
#include <QtGlobal>

struct sqlite3;
struct sqlite3_stmt;

// One row of "trainingevent".
struct TEventRow
{
    qint64 timestamp = 0;      // begin, ms since 1970 UTC
    qint32 eventType = 0;      // 1 run, 2 ride, 3 walk
    qint32 trainingTime = 0;   // seconds
    double caloriesBurned = 0; // kcal
    qint32 maxHR = 0;
    qint32 avgHR = 0;
    double trainingIntensity = 0;
    double trainingEffect = 0;
    qint32 recoveryAfterSports = 0; // hours
    double avgSpeed = 0;            // m/s
    double maxSpeed = 0;            // m/s
    double distance = 0;            // metres
    qint32 trainingLoadPeak = 0;
    qint32 eventClass = 0; // 1 indoor, 2 outdoor with GPS
};

// One row of "gpstrack".
struct TGpsRow
{
    qint64 timestamp = 0;
    double longitude = 0;
    double latitude = 0;
    double altitude = 0;
    double groundspeed = 0; // m/s
    double distance = 0;    // metres since the sample before
    double direction = 0;   // degrees
    double accuracy = -1;   // metres; negative: unknown (NULL)
};

class TPulseDbWriter
{
public:
    // Starts a new database for `path`. Without `overwrite` an existing file
    // there is an error ("... existiert bereits").
    TPulseDbWriter(const QString &path, bool overwrite);
    ~TPulseDbWriter();
    TPulseDbWriter(const TPulseDbWriter &) = delete;
    TPulseDbWriter &operator=(const TPulseDbWriter &) = delete;

    void AddConfig(const QString &name, const QString &value);
    void AddEvent(const TEventRow &row);
    void AddHr(qint64 timestamp, qint32 correctedHr, qint32 rawHr, qint32 quality);
    void AddGps(const TGpsRow &row);

    // Ends the transaction, builds the indexes and puts the file in place.
    void Commit();

    qint64 HrRows() const { return FHrRows; }
    qint64 GpsRows() const { return FGpsRows; }

    // The table declarations (as the companion app has them).
    static const char *Schema();

private:
    void Exec(const char *sql);
    sqlite3_stmt *Prepare(const char *sql);
    void Step(sqlite3_stmt *stmt);
    [[noreturn]] void Fail(const QString &what);
    void Discard();

    QString FPath;
    QString FTempPath;
    bool FOverwrite;
    sqlite3 *FDb = nullptr;
    sqlite3_stmt *FConfig = nullptr;
    sqlite3_stmt *FEvent = nullptr;
    sqlite3_stmt *FHr = nullptr;
    sqlite3_stmt *FGps = nullptr;
    qint64 FHrRows = 0;
    qint64 FGpsRows = 0;
    bool FDone = false;
};
