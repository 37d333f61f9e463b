// The selected event's samples: loaded on the loader's thread, shown in the
// summary's boxes and handed to the chart.

#include "app/mainform.h"
#include "ui/tab_strip.h"

#include "app/chart/chart.h"
#include "app/chart/chart_readout.h"
#include "app/chart/chart_zoom.h"
#include "ui/handler_runner.h"
#include "ui/hourglass.h"
#include "ui/scope_exit.h"
#include "app/labeled_edit.h"
#include "app/chart/screen_format.h"
#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/datetime.h"
#include "db/event_span.h"
#include "db/event_catalog.h"
#include "export/export_formats.h"
#include "ui/look.h"

#include <QCheckBox>
#include <QMetaObject>
#include <QPushButton>
#include <algorithm>

TTimeWindow TMainForm::EventWindow() const
{
    return EventTimeWindow(ADS1, ADS1.Active() && ADS1.RecordCount() > 0 ? ADS1.RecNo() : -1);
}

void TMainForm::EnableExports(TSamples samples)
{
    const TSampleCounts counts{ADS2.Active() ? ADS2.RecordCount() : 0, ADS3.Active() ? ADS3.RecordCount() : 0};
    for (const auto &[button, name] : {std::pair{Button5, "tcx"}, std::pair{Button3, "gpx"}, std::pair{Button7, "html"},
                                       std::pair{Button8, "fit"}}) {
        const TExportFormat &format = *FindExportFormat(name);
        if (format.Needs == samples)
            button->setEnabled(CanExport(format, counts));
    }
}

void TMainForm::RepaintChart() { Chart->RepaintChart(); }

void TMainForm::StartEventLoad()
{
    // The last click wins: a load under way stops, its result is dropped.
    CancelEventLoad();
    // Until the new event shows, nothing exports the previous one.
    for (QPushButton *button : {Button5, Button3, Button6, Button7, Button8})
        button->setEnabled(false);
    if (!FLoadHourglass)
        FLoadHourglass = std::make_unique<THourglass>(*this, [this] { FLoader.Cancel(); });
    FLoader.Start([name = DBName, generation = FDbGeneration, window = EventWindow()](TEventLoader &loader,
                                                                                     quint64 job) {
        loader.Load(job, name, generation, window);
    });
    LoadStarted();
}

void TMainForm::CancelEventLoad()
{
    if (!FLoadHourglass)
        return;
    // A result still on its way belongs to no load any more.
    FLoader.Drop();
}

void TMainForm::EndEventLoad()
{
    if (!FLoadHourglass)
        return;
    FLoadHourglass.reset();
    Chart->Readout().SamplesChanged();
    FollowReadEnded();
    emit LoadFinished();
}

void TMainForm::EventLoaded(const TEventSamplesPtr &samples)
{
    // The readout follows the event, also when showing it fails.
    TScopeExit end([this] { EndEventLoad(); });
    // The zoom of the previous event goes before its tables do.
    Chart->ForgetSamples(ADS2, ADS3);
    ADS2 = std::move(samples->HeartRate);
    ADS3 = std::move(samples->Gps);
    // The loader's connection stays the loader's: whatever the zones still
    // read, they read through the window's.
    samples->Pulse.SetDataBase(DB);
    // The user's zones colour the curve; without any the profile's, read as
    // the curve is drawn.
    if (FZonesForce.OwnZones())
        ZonesInForce(samples->Pulse, FSettings);
    ShowPulsdaten(samples->Pulse);
    ShowGPSTrack(samples->Track);
    ShowSettingsWarning();
    // Painted with the boxes that changed, in one go.
    Chart->SetSamples(ADS2, ADS3, samples->Pulse, GpsTrackData.alt_max);
    // A record chosen in the overview: its stretch, unless another event
    // was chosen meanwhile.
    if (FPendingZoom && FPendingZoomEvent == TabControl1->currentIndex())
        Chart->Zoom().ZoomTo(*FPendingZoom);
    FPendingZoom.reset();
}

void TMainForm::EventLoadFailed(const QString &message)
{
    TScopeExit end([this] { EndEventLoad(); });
    FPendingZoom.reset();
    // Nothing of the samples read stays: an event half read isn't shown.
    TfbData::DefineFields(ADS2);
    TGpsTrack::DefineFields(ADS3);
    Chart->ForgetSamples(ADS2, ADS3);
    // Only Escape's cancel is reported; a load stopped for another click
    // never gets here.
    THandlerRunner::Show(message);
}

void TMainForm::ShowPulsdaten(TfbData &reader)
{
    ADS2.First();

    LabeledEdit4->ShowText(QString::number(reader.Data().puls_min));
    LabeledEdit13->ShowText(QString::number(reader.Data().puls_max));
    LabeledEdit14->ShowText(QString::number(reader.Data().puls_avg));
    EnableExports(TSamples::HeartRate);
}

void TMainForm::ShowGPSTrack(const TGpsTrackData &track)
{

    // The reader's start value stands for "no value" and shows as 0.
    GpsTrackData = track;
    if (GpsTrackData.speed_min > 9000)
        GpsTrackData.speed_min = 0;
    if (GpsTrackData.alt_min > 9000)
        GpsTrackData.alt_min = 0;

    // A sum that overflowed leaves its box empty, unit and all.
    const auto metres = [](double value) {
        const QString figure = FormatFixed1(value);
        return figure.isEmpty() ? figure : figure + QStringLiteral(" m");
    };
    LabeledEdit15->ShowText(FormatFixed1(GpsTrackData.speed_min));
    LabeledEdit16->ShowText(FormatFixed1(GpsTrackData.speed_max));
    LabeledEdit17->ShowText(FormatFixed1(GpsTrackData.speed_avg));
    LabeledEdit18->ShowText(metres(GpsTrackData.alt_min));
    LabeledEdit19->ShowText(metres(GpsTrackData.alt_max));
    LabeledEdit20->ShowText(metres(GpsTrackData.alt_max - GpsTrackData.alt_min));
    LabeledEdit21->ShowText(metres(GpsTrackData.alt_hmp));
    LabeledEdit22->ShowText(metres(GpsTrackData.alt_hmm));

    ADS3.First();

    EnableExports(TSamples::Gps);
    Button6->setEnabled(Button3->isEnabled());
    CheckBox1->setChecked(TcxWithGpsByDefault(GpsTrackData));
    CheckBox1->setEnabled(Button3->isEnabled());
}

void TMainForm::PB_PulsPaint(QPainter &Canvas)
{
    if (CheckBox1->isChecked())
        Chart->PaintBoth(Canvas);
    else
        Chart->PaintOne(Canvas);
}

void TMainForm::CheckBox1Click() { RepaintChart(); }
