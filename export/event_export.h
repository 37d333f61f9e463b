#pragma once

// The samples of one event, loaded as the main window loads them, and the
// files the window's buttons write from them.

#include "db/cl_gpstrack.h"
#include "db/record_table.h"
#include "export/export_formats.h"
#include "export/sport.h"

#include <QString>

class TEventCatalog;

class TEventExport
{
public:
    // Loads the heart-rate and GPS samples of the event (counted from 0), or
    // only those the files to be written use; a table not loaded stays empty.
    TEventExport(const TDbSession &dataBase, const TEventCatalog &events, int event, bool loadHr = true,
                 bool loadGps = true);

    TSampleCounts Counts() const { return {FHr.RecordCount(), FGps.RecordCount()}; }
    // The window's check-box rule.
    bool GpsByDefault() const { return TcxWithGpsByDefault(FGpsData); }

    // Writes the event in the format; refuses the database itself as the
    // target (RefuseDatabaseTarget). useGps (TCX, FIT): 1 with positions, 0
    // without, -1 as the format has it (TCX: the check-box rule);
    // withHeartRate (GPX): heart rates in the track points; sport (TCX, FIT)
    // the activity's.
    void Write(const TExportFormat &format, const QString &fileName, int useGps = -1, bool withHeartRate = false,
               TSport sport = TSport::Other);

private:
    TDbSession FDataBase;
    const TEventCatalog &FEvents;
    int FEvent;
    TRecordTable FHr;
    TRecordTable FGps;
    TGpsTrackData FGpsData;
};
