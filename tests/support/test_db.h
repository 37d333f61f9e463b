#pragma once

// Tiny activity databases for tests, written with plain SQL. The tables are
// declared as the companion app declares them; tests add rows by SQL.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testdb {

// Creates a database file with the four tables (empty) and returns its path.
// extraSql runs after the tables exist.
QString Create(const QString &extraSql = QString());
// Runs SQL on an existing file (for tests that break a table on purpose).
void Exec(const QString &path, const QString &sql);

// Row helpers producing INSERT statements.
QString Event(qint64 timestampMs, double trainingTime, double calories = 500.0, double distance = 5000.0,
              double intensity = 2.5, double effect = 3.1);
QString Hr(qint64 timestampMs, int hr);
QString Gps(qint64 timestampMs, double lon, double lat, double alt, double speed = 2.5, double dist = 2.5,
            double dir = 90.0);
QString Conf(const QString &name, const QString &value);

// SHA-256 of a file, hex.
QByteArray Hash(const QString &path);

} // namespace testdb
