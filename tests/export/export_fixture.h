#pragma once

// Record tables as the readers fill them, and the outside tools that check
// what the writers wrote: xmllint with the project's schemas, gpsbabel
// reading the files back.

#include "db/record_table.h"
#include "tests/support/outside_programs.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace exportfix {

// Seconds since 1970 of 2016-06-13 10:00:00 UTC, and a time on that day.
constexpr qint64 Day = 1465812000;
constexpr qint64 At(int hour, int minute, int second)
{
    return Day + (hour - 10) * 3600 + minute * 60 + second;
}

struct THr
{
    qint64 utc; // whole seconds since 1970
    int puls;
};

struct TGps
{
    qint64 utc;
    double lon;
    double lat;
    double alt = 500.0;
    double speed = 2.5;
    double dist = 2.5;
    double dir = 90.0;
};

// Tables with the readers' fields; "datum" is UTC + 2 h, as in a German
// summer.
void FillHr(TRecordTable &table, const std::vector<THr> &rows);
void FillGps(TRecordTable &table, const std::vector<TGps> &rows);

// The file's text split at CR LF; fails the test when a line ends otherwise
// or the last line lacks its CR LF.
QStringList ReadLines(const QString &fileName);
QByteArray ReadBytes(const QString &fileName);

// xmllint against a schema of tests/data/schemas ("tcx-with-extensions.xsd",
// "gpx-with-extensions.xsd"); empty when valid, else its messages.
using testenv::SchemaErrors;

// gpsbabel -t -i <format> -f <file> -o unicsv -F -, as rows of named cells;
// dates and times in UTC. Fails the test when gpsbabel cannot run.
struct TBabelPoint
{
    QString Lat, Lon, Alt, Date, Time, Hr;
};
std::vector<TBabelPoint> GpsbabelRead(const QString &format, const QString &fileName);

// A fresh file name in a temporary folder.
QString TempFile(const QString &name);

} // namespace exportfix
