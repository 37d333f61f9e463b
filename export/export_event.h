#pragma once

// What an export writer is given: the samples of one event as the window
// and hartlyn-export load them, and the few choices made around them.

#include "db/record_table.h"
#include "export/line_sink.h"

#include <QString>
#include <QtGlobal>

struct TExportEvent
{
    // Heart-rate samples ("puls", "utcDate") in ascending time.
    const TRecordTable &HeartRate;
    // GPS samples ("latitude", "longitude", "altitude", "groundspeed",
    // "distance", "utcDate") in ascending time.
    const TRecordTable &Gps;
    // The lap's whole metres and kilocalories (TcxLapFigure).
    qint32 Distance = 0;
    qint32 Calories = 0;
    // TCX, FIT: the trackpoints carry the positions of the GPS samples.
    bool WithGps = false;
    // GPX: each track point carries the nearest heart rate.
    bool WithHeartRate = false;
    // The file written, whose name the GPX track takes.
    QString FileName;
    // The event as messages name it (EventLabel); may be empty.
    QString Event;
};

// Every writer has this shape: the event's data in, lines out.
using TExportWriter = void (*)(const TExportEvent &event, TLineSink &lines);
