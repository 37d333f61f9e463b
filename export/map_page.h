#pragma once

// A page that shows the GPS samples of one event as red dots on an
// OpenLayers 3.4.0 map with OpenStreetMap tiles.

#include "export/export_event.h"

void WriteMapPage(const TExportEvent &event, TLineSink &lines);

// The map page of the GPS samples as one text.
QString MapPageHtml(const TRecordTable &gps);
