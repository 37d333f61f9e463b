#pragma once

// The heart-rate samples of one event as a Garmin Training Center file
// (TrainingCenterDatabase v2), one activity with one lap, optionally with the
// positions of the GPS samples merged into the trackpoints.

#include "export/export_event.h"

void WriteTcx(const TExportEvent &event, TLineSink &lines);

// The TCX file of the samples, written to fileName: the lap's distance and
// calories as given, positions merged when withGps.
void ExportTCX(const TRecordTable &hr, const TRecordTable &gps, const QString &fileName, bool withGps, qint32 dist,
               qint32 calo);
