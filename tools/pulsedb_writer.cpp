/*
 * Fills a new SQLite file beside the target and renames it to the target's name at the end. The
 * constructor checks the path, opens the temporary file, begins a transaction, creates the tables
 * and prepares an INSERT per table; the Add methods bind a row to their statement and run it
 * through Step. Commit has to be the last call, because without it the destructor throws the work
 * away. Discard is the clean-up shared by the constructor, Commit and the destructor.
 */
#include "tools/pulsedb_writer.h"

#include "db/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Column names must match the INSERT statements in the constructor letter for letter, including
// the spelling "longnitude". The ids are left out there, so SQLite numbers the rows in the order
// they are added.
const char *const kSchema = R"SQL(
CREATE TABLE trainingevent (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  timestamp INTEGER NOT NULL,
  eventType INTEGER,
  trainingTime INTEGER,
  caloriesBurned REAL,
  maxHR INTEGER,
  avgHR INTEGER,
  trainingIntensity REAL,
  trainingEffect REAL,
  recoveryAfterSports INTEGER,
  avgSpeed REAL,
  maxSpeed REAL,
  distance REAL,
  trainingLoadPeak INTEGER,
  eventClass INTEGER,
  synced INTEGER DEFAULT 0
);
CREATE TABLE config (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  confName TEXT NOT NULL,
  confVal TEXT
);
CREATE TABLE fbData (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  timestamp INTEGER NOT NULL,
  correctedHr INTEGER,
  rawHr INTEGER,
  quality INTEGER
);
CREATE TABLE gpstrack (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  timestamp INTEGER NOT NULL,
  longnitude REAL,
  latitude REAL,
  altitude REAL,
  groundspeed REAL,
  distance REAL,
  direction REAL,
  accuracy REAL
);
)SQL";

// Kept apart from the tables because Commit runs it after the last row: building an index once
// over finished data costs less than updating it with each insert.
const char *const kIndexes = R"SQL(
CREATE INDEX fbData_timestamp ON fbData (timestamp);
CREATE INDEX gpstrack_timestamp ON gpstrack (timestamp);
)SQL";

} // namespace

// Gives the tables alone; the two indexes are not part of this text.
const char *TPulseDbWriter::Schema() { return kSchema; }

TPulseDbWriter::TPulseDbWriter(const QString &path, bool overwrite) : FOverwrite(overwrite)
{
    const QFileInfo target(path);
    FPath = target.absoluteFilePath();
    if (!target.absoluteDir().exists())
        throw EHartlynError(QStringLiteral("Der Ordner '%1' existiert nicht").arg(QDir::toNativeSeparators(target.absolutePath())));
    if (target.isDir())
        throw EHartlynError(QStringLiteral("'%1' ist ein Ordner").arg(QDir::toNativeSeparators(FPath)));
    if (target.exists() && !overwrite)
        throw EHartlynError(
            QStringLiteral("Die Datei '%1' existiert bereits (--force überschreibt sie)").arg(QDir::toNativeSeparators(FPath)));

    // The temporary file sits in the target's folder because a rename works only within one file
    // system. The process id keeps two simultaneous runs for the same target apart, and the
    // removal below clears a leftover from an earlier process with the same id.
    FTempPath = FPath + QStringLiteral(".part-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(FTempPath);
    const QByteArray temp = FTempPath.toUtf8();
    if (sqlite3_open_v2(temp.constData(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        Fail(QStringLiteral("Datenbank '%1' kann nicht angelegt werden").arg(FTempPath));
    // A constructor that throws never gets its destructor run, so the statements, the connection
    // and the temporary file have to be released here.
    try {
        // A fresh file that replaces the target only when complete: no
        // journal needed.
        Exec("PRAGMA page_size = 4096; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
        Exec("BEGIN");
        Exec(kSchema);
        FConfig = Prepare("INSERT INTO config (confName, confVal) VALUES (?, ?)");
        // The first 14 columns are parameters, numbered as AddEvent binds them. The last one,
        // synced, is always written as 1 instead of the table's default 0.
        FEvent = Prepare("INSERT INTO trainingevent (timestamp, eventType, trainingTime, caloriesBurned, maxHR, avgHR, "
                         "trainingIntensity, trainingEffect, recoveryAfterSports, avgSpeed, maxSpeed, distance, "
                         "trainingLoadPeak, eventClass, synced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
        FHr = Prepare("INSERT INTO fbData (timestamp, correctedHr, rawHr, quality) VALUES (?, ?, ?, ?)");
        FGps = Prepare("INSERT INTO gpstrack (timestamp, longnitude, latitude, altitude, groundspeed, distance, "
                       "direction, accuracy) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    } catch (...) {
        Discard();
        throw;
    }
}

TPulseDbWriter::~TPulseDbWriter()
{
    if (!FDone)
        Discard();
}

// Finalizes the statements before closing, since sqlite3_close refuses while statements are open.
// Finalizing a null pointer does nothing, so this also works when the constructor or Commit got
// only part of the way. No rollback is sent: the journal is off, and the file is deleted anyway.
void TPulseDbWriter::Discard()
{
    for (sqlite3_stmt *stmt : {FConfig, FEvent, FHr, FGps})
        sqlite3_finalize(stmt);
    FConfig = FEvent = FHr = FGps = nullptr;
    if (FDb)
        sqlite3_close(FDb);
    FDb = nullptr;
    if (!FTempPath.isEmpty())
        QFile::remove(FTempPath);
    FDone = true;
}

// Adds SQLite's latest message for the connection, so it must be called before another SQLite call
// replaces that message.
void TPulseDbWriter::Fail(const QString &what)
{
    const QString detail = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QString();
    throw EHartlynError(detail.isEmpty() ? what : what + QStringLiteral(": ") + detail);
}

void TPulseDbWriter::Exec(const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(FDb, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // The message is copied first because err belongs to SQLite and is freed before the throw.
        const QString message = err ? QString::fromUtf8(err) : QStringLiteral("SQLite-Fehler");
        sqlite3_free(err);
        throw EHartlynError(message);
    }
}

sqlite3_stmt *TPulseDbWriter::Prepare(const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(FDb, sql, -1, &stmt, nullptr) != SQLITE_OK)
        Fail(QStringLiteral("SQL-Fehler"));
    return stmt;
}

// Runs an INSERT whose values are already bound. The reset is needed on both paths, because SQLite
// refuses new bindings on a statement that has been stepped but not reset.
void TPulseDbWriter::Step(sqlite3_stmt *stmt)
{
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        sqlite3_reset(stmt);
        Fail(QStringLiteral("Schreiben in die Datenbank fehlgeschlagen"));
    }
    sqlite3_reset(stmt);
}

void TPulseDbWriter::AddConfig(const QString &name, const QString &value)
{
    const QByteArray n = name.toUtf8();
    const QByteArray v = value.toUtf8();
    // The length is counted in UTF-8 bytes, not characters. SQLITE_TRANSIENT makes SQLite take its
    // own copy, so the local arrays needn't outlive the call.
    sqlite3_bind_text(FConfig, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(FConfig, 2, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    Step(FConfig);
}

void TPulseDbWriter::AddEvent(const TEventRow &r)
{
    sqlite3_bind_int64(FEvent, 1, r.timestamp);
    sqlite3_bind_int(FEvent, 2, r.eventType);
    sqlite3_bind_int(FEvent, 3, r.trainingTime);
    sqlite3_bind_double(FEvent, 4, r.caloriesBurned);
    sqlite3_bind_int(FEvent, 5, r.maxHR);
    sqlite3_bind_int(FEvent, 6, r.avgHR);
    sqlite3_bind_double(FEvent, 7, r.trainingIntensity);
    sqlite3_bind_double(FEvent, 8, r.trainingEffect);
    sqlite3_bind_int(FEvent, 9, r.recoveryAfterSports);
    sqlite3_bind_double(FEvent, 10, r.avgSpeed);
    sqlite3_bind_double(FEvent, 11, r.maxSpeed);
    sqlite3_bind_double(FEvent, 12, r.distance);
    sqlite3_bind_int(FEvent, 13, r.trainingLoadPeak);
    sqlite3_bind_int(FEvent, 14, r.eventClass);
    Step(FEvent);
}

void TPulseDbWriter::AddHr(qint64 timestamp, qint32 correctedHr, qint32 rawHr, qint32 quality)
{
    sqlite3_bind_int64(FHr, 1, timestamp);
    sqlite3_bind_int(FHr, 2, correctedHr);
    sqlite3_bind_int(FHr, 3, rawHr);
    sqlite3_bind_int(FHr, 4, quality);
    Step(FHr);
    // Reached only when Step didn't throw, so the count covers inserted rows.
    ++FHrRows;
}

void TPulseDbWriter::AddGps(const TGpsRow &r)
{
    sqlite3_bind_int64(FGps, 1, r.timestamp);
    sqlite3_bind_double(FGps, 2, r.longitude);
    sqlite3_bind_double(FGps, 3, r.latitude);
    sqlite3_bind_double(FGps, 4, r.altitude);
    sqlite3_bind_double(FGps, 5, r.groundspeed);
    sqlite3_bind_double(FGps, 6, r.distance);
    sqlite3_bind_double(FGps, 7, r.direction);
    // NULL has to be bound explicitly: a reset keeps old bindings, so skipping the parameter would
    // store the accuracy of the previous row.
    if (r.accuracy < 0)
        sqlite3_bind_null(FGps, 8);
    else
        sqlite3_bind_double(FGps, 8, r.accuracy);
    Step(FGps);
    ++FGpsRows;
}

void TPulseDbWriter::Commit()
{
    try {
        // Open statements would make sqlite3_close fail. Each member is nulled at once so that
        // Discard can't finalize it a second time if a later step throws.
        for (sqlite3_stmt **stmt : {&FConfig, &FEvent, &FHr, &FGps}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        Exec(kIndexes);
        Exec("COMMIT");
        // A refused close leaves the connection valid, so Fail can still read its message and
        // Discard can close it. After success the pointer is cleared, and the errors below no
        // longer involve SQLite.
        if (sqlite3_close(FDb) != SQLITE_OK)
            Fail(QStringLiteral("Datenbank kann nicht geschlossen werden"));
        FDb = nullptr;
        // Checked again because the file may have appeared since the constructor looked, and the
        // rename would replace it without asking.
        if (!FOverwrite && QFileInfo::exists(FPath))
            throw EHartlynError(
                QStringLiteral("Die Datei '%1' existiert bereits (--force überschreibt sie)").arg(QDir::toNativeSeparators(FPath)));
        // rename() replaces an existing file in one step.
        if (std::rename(QFile::encodeName(FTempPath).constData(), QFile::encodeName(FPath).constData()) != 0)
            throw EHartlynError(QStringLiteral("Die Datei '%1' kann nicht geschrieben werden").arg(QDir::toNativeSeparators(FPath)));
        // From here on the temporary name no longer exists, and the destructor has nothing left to
        // discard.
        FDone = true;
    } catch (...) {
        Discard();
        throw;
    }
}
