/*
 * Loads the samples between an event's begin and end into tables it keeps, and hands these to the
 * TCX, GPX and HTML writers. The constructor's flags decide which tables are filled, so they have
 * to suit the files written later. The catalog is held by reference and must outlive the object,
 * as WriteTcx still asks it for distance and calories.
 */
#include "cli/event_export.h"

#include "cli/event_catalog.h"
#include "db/cl_fbData.h"
#include "export/gpx_writer.h"
#include "export/line_list.h"

#include <cmath>

TEventExport::TEventExport(const QString &dataBaseName, const TEventCatalog &events, int event, bool loadHr,
                           bool loadGps)
    : FEvents(events), FEvent(event)
{
    const qint64 utc_von = events.UtcVon(event);
    const qint64 utc_bis = events.UtcBis(event);

    if (loadHr) {
        TfbData hr;
        hr.SetDataBaseName(dataBaseName);
        hr.SetDataSet(FHr, utc_von, utc_bis);
        FHr.EnableControls();
    }
    if (loadGps) {
        TGpsTrack gps;
        gps.SetDataBaseName(dataBaseName);
        gps.SetDataSet(FGps, utc_von, utc_bis);
        FGps.EnableControls();
        FGpsData = gps.Data();
    }
}

bool TEventExport::GpsByDefault() const
{
    // The count comes first, so LeavesTheSpot is asked only about a track with samples.
    return FGpsData.anzahl > 0 && LeavesTheSpot(FGpsData);
}

void TEventExport::WriteTcx(const QString &fileName, int useGps)
{
    const bool expGps = useGps < 0 ? GpsByDefault() : useGps > 0;
    TfbData writer;
    writer.ExportTCX(FHr, FGps, fileName, expGps, FEvents.TcxDistance(FEvent), FEvents.TcxCalories(FEvent));
}

void TEventExport::WriteGpx(const QString &fileName, bool withHeartRate)
{
    gpxexport::ExportGPX(FGps, fileName, withHeartRate ? &FHr : nullptr);
}

void TEventExport::WriteHtml(const QString &fileName)
{
    TGpsTrack page;
    SaveTextFile(fileName, page.GetHTML(FGps));
}
