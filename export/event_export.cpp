/*
 * Loads one event's samples for its time window at construction, so that several files can be
 * written from the same tables. Write bundles those tables with the lap figures and label, then
 * hands the bundle to SaveExport.
 */
#include "export/event_export.h"

#include "db/cl_fbData.h"
#include "db/event_catalog.h"
#include "export/line_list.h"

TEventExport::TEventExport(const TDbSession &dataBase, const TEventCatalog &events, int event, bool loadHr,
                           bool loadGps)
    : FDataBase(dataBase), FEvents(events), FEvent(event)
{
    const TTimeWindow window = events.Window(event);
    if (loadHr) {
        TfbData hr;
        hr.SetDataBase(dataBase);
        hr.SetDataSet(FHr, window.utc_von, window.utc_bis);
    }
    if (loadGps) {
        TGpsTrack gps;
        gps.SetDataBase(dataBase);
        gps.SetDataSet(FGps, window.utc_von, window.utc_bis);
        // Read later by GpsByDefault; without loadGps it stays as default-constructed.
        FGpsData = gps.Data();
    }
}

void TEventExport::Write(const TExportFormat &format, const QString &fileName, int useGps, bool withHeartRate)
{
    // Refers to FHr and FGps without copying them, so it must not outlive this object.
    const TExportEvent event{FHr,
                             FGps,
                             TcxLapFigure(FEvents.Distance(FEvent)),
                             TcxLapFigure(FEvents.Calories(FEvent)),
                             WithPositions(format, useGps, GpsByDefault()),
                             withHeartRate,
                             fileName,
                             EventLabel(FEvent, FEvents.Caption(FEvent))};
    // Has to come before SaveExport, which opens the target.
    RefuseDatabaseTarget(fileName, FDataBase.FileName());
    SaveExport(format, event, fileName);
}
