/*
 * Builds small SQLite files for tests out of SQL text. Event, Hr, Gps and Conf touch no file: they
 * return INSERT statements that the caller joins and passes to Create or Exec. Create puts the
 * schema in front, and Exec runs the whole text in one transaction.
 */
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "tools/pulsedb_writer.h"

#include <QCryptographicHash>
#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

namespace testdb {

void Exec(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    // SQLite creates a missing file here, which Create relies on.
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open test database");
    char *err = nullptr;
    // One transaction without syncing: test files need no durability.
    const QString all = QStringLiteral("PRAGMA synchronous=OFF; BEGIN;\n") + sql + QStringLiteral("\nCOMMIT;");
    // Execution stops at the first failing statement, so COMMIT is not reached and closing the
    // connection rolls the open transaction back.
    const int rc = sqlite3_exec(db, all.toUtf8().constData(), nullptr, nullptr, &err);
    // Copied first, because the next line frees the message.
    QString message = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(("test SQL failed: " + message + "\n" + sql).toStdString());
}

QString Create(const QString &extraSql)
{
    const QString path = testenv::TempDir() + "/pulsedb.sqlite";
    Exec(path, QString::fromUtf8(TPulseDbWriter::Schema()) + extraSql);
    return path;
}

QString Event(qint64 timestampMs, double trainingTime, double calories, double distance, double intensity,
              double effect)
{
    // arg() fills the lowest placeholder left, so the order of the calls counts: distance comes
    // last, as %6. 17 significant digits bring a double back unchanged.
    return QStringLiteral("INSERT INTO trainingevent (timestamp, eventType, trainingTime, caloriesBurned, maxHR, "
                          "avgHR, trainingIntensity, trainingEffect, recoveryAfterSports, avgSpeed, maxSpeed, "
                          "distance, trainingLoadPeak, eventClass) VALUES (%1, 1, %2, %3, 160, 130, %4, %5, 12, "
                          "2.5, 4.5, %6, 80, 2);\n")
        .arg(timestampMs)
        .arg(trainingTime, 0, 'g', 17)
        .arg(calories, 0, 'g', 17)
        .arg(intensity, 0, 'g', 17)
        .arg(effect, 0, 'g', 17)
        .arg(distance, 0, 'g', 17);
}

QString Hr(qint64 timestampMs, int hr)
{
    return QStringLiteral("INSERT INTO fbData (timestamp, correctedHr, rawHr, quality) VALUES (%1, %2, %2, 3);\n")
        .arg(timestampMs)
        .arg(hr);
}

QString Gps(qint64 timestampMs, double lon, double lat, double alt, double speed, double dist, double dir)
{
    return QStringLiteral("INSERT INTO gpstrack (timestamp, longnitude, latitude, altitude, groundspeed, distance, "
                          "direction, accuracy) VALUES (%1, %2, %3, %4, %5, %6, %7, 5.0);\n")
        .arg(timestampMs)
        .arg(lon, 0, 'g', 17)
        .arg(lat, 0, 'g', 17)
        .arg(alt, 0, 'g', 17)
        .arg(speed, 0, 'g', 17)
        .arg(dist, 0, 'g', 17)
        .arg(dir, 0, 'g', 17);
}

QString Conf(const QString &name, const QString &value)
{
    QString v = value;
    v.replace("'", "''");
    QString n = name;
    n.replace("'", "''");
    // Both texts go in with one call; with two calls, a "%2" inside the name would be replaced by
    // the value.
    return QStringLiteral("INSERT INTO config (confName, confVal) VALUES ('%1', '%2');\n").arg(n, v);
}

QByteArray Hash(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, not the digest of empty content.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

} // namespace testdb
