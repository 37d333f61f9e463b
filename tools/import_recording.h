#pragma once

// Turns a recorded activity (TCX or GPX) into a small activity database:
// one training event spanning the recording, a heart-rate row for each track
// point with a heart rate and a GPS row for each one with a position
// (distance: haversine metres since the point before; speed: that distance
// over the time between them).

#include "tools/recording.h"

#include <QString>
#include <QtGlobal>

namespace importrec {

struct TImportResult
{
    qint64 BeginMs = 0;
    qint32 TrainingTime = 0; // seconds
    int HrRows = 0;
    int GpsRows = 0;
    double Distance = 0; // metres
};

// Writes `recording` to a new database at `path` (replacing an existing file
// only with `overwrite`). With `withProfile` the table "config" gets the demo
// profile, otherwise it stays empty.
TImportResult ImportRecording(const TRecording &recording, const QString &path, bool overwrite,
                              bool withProfile = true);

// Reads the file and imports it.
TImportResult ImportRecordingFile(const QString &input, const QString &path, bool overwrite, bool withProfile = true);

} // namespace importrec
