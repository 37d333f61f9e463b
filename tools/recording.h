#pragma once

// A recorded activity read from a TCX or GPX file: its track points with
// time, position, altitude and heart rate, the sport and the calories the
// file states. Qt Core's XML stream reader only; namespaces and prefixes
// (gpxtpx:hr, ns3:hr, ...) are matched by local name.

#include <QIODevice>
#include <QString>
#include <QtGlobal>
#include <vector>

struct TTrackPoint
{
    qint64 TimeMs = 0; // ms since 1970 UTC
    bool HasPosition = false;
    double Lat = 0;
    double Lon = 0;
    bool HasAltitude = false;
    double Altitude = 0;
    int Hr = 0; // beats per minute; 0: none
};

struct TRecording
{
    QString Format;       // "TCX" or "GPX"
    QString Sport;        // as the file names it ("Running", "cycling", ...)
    double Calories = -1; // the laps' calories summed; -1: the file states none
    std::vector<TTrackPoint> Points; // points with a time, in file order
    int PointsWithoutTime = 0;       // skipped: they can't be placed
};

// Reads a file; raises EHartlynError with a German message when it can't be
// read, isn't well-formed XML, is neither TCX nor GPX, or has no track point
// with a time.
TRecording ReadRecording(const QString &fileName);
TRecording ReadRecording(QIODevice &device, const QString &displayName);

// An xsd:dateTime as ms since 1970 UTC: "2019-01-29T10:25:13Z",
// "...13.719Z", "...13.000+01:00", "...13-0300"; no zone means UTC.
bool ParseXmlDateTime(QStringView text, qint64 &ms);
