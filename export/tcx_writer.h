#pragma once

// The heart-rate samples of one event as a Garmin Training Center file
// (TrainingCenterDatabase v2), one activity with one lap, optionally with the
// positions of the GPS samples merged into the trackpoints.

#include "export/export_event.h"

void WriteTcx(const TExportEvent &event, TLineSink &lines);
