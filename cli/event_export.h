#pragma once

// The samples of one event, loaded as the main window loads them, and the
// three files the window's buttons write from them.

#include "db/cl_gpstrack.h"
#include "db/record_table.h"

#include <QString>

class TEventCatalog;

class TEventExport
{
public:
    // Loads the heart-rate and GPS samples of the event (counted from 0), or
    // only those the files to be written use; a table not loaded stays empty.
    TEventExport(const QString &dataBaseName, const TEventCatalog &events, int event, bool loadHr = true,
                 bool loadGps = true);

    int HeartRateCount() const { return FHr.RecordCount(); }
    int GpsCount() const { return FGps.RecordCount(); }
    // The window's check-box rule: GPS samples, and the bounding box spans
    // more than 0.01 degree in latitude or longitude.
    bool GpsByDefault() const;

    // useGps: 1 with positions, 0 without, -1 as the check-box rule decides.
    void WriteTcx(const QString &fileName, int useGps);
    void WriteGpx(const QString &fileName, bool withHeartRate);
    void WriteHtml(const QString &fileName);

private:
    const TEventCatalog &FEvents;
    int FEvent;
    TRecordTable FHr;
    TRecordTable FGps;
    TGpsTrackData FGpsData;
};
