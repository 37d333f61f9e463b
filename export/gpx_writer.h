#pragma once

// The GPX writer behind TGpsTrack::ExportGPX, with an optional heart-rate
// table: each track point then carries the heart rate of the heart-rate
// sample nearest in time (within 5 seconds) as a Garmin TrackPointExtension.

#include "db/record_table.h"

#include <QString>

namespace gpxexport {

// The heart rate of the sample nearest to a GPS time, when one lies within
// this many seconds.
constexpr qint64 HeartRateReachSeconds = 5;

// _DS: a GPS record table (fields "latitude", "longitude", "altitude",
// "utcDate"); hr: a heart-rate record table ("puls", "utcDate") in ascending
// time, or nullptr for a file without heart rates.
void ExportGPX(const TRecordTable &_DS, const QString &fileName, const TRecordTable *hr);

// Text with the five characters XML reserves written as entities, and the
// characters XML 1.0 cannot hold (control characters but tab, line feed and
// carriage return) left out.
QString XmlEscape(const QString &text);

} // namespace gpxexport
