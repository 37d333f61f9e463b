#pragma once

// The GPS samples of one event as a GPX 1.1 track, optionally with heart
// rates: each track point then carries the heart rate of the heart-rate
// sample nearest in time (within 5 seconds) as a Garmin TrackPointExtension.

#include "export/export_event.h"

#include <QString>

void WriteGpx(const TExportEvent &event, TLineSink &lines);

namespace gpxexport {

// The heart rate of the sample nearest to a GPS time, when one lies within
// this many seconds.
constexpr qint64 HeartRateReachSeconds = 5;

// Writes the file: _DS the GPS record table, hr the heart-rate table or
// nullptr for a file without heart rates.
void ExportGPX(const TRecordTable &_DS, const QString &fileName, const TRecordTable *hr);

// Text with the five characters XML reserves written as entities, and the
// characters XML 1.0 cannot hold (control characters but tab, line feed and
// carriage return) left out.
QString XmlEscape(const QString &text);

} // namespace gpxexport
