#pragma once

// The chart of the selected event: the heart-rate curve in zone colours,
// the altitude curve laid over it, the zone lines, the altitude grid, the
// time axis under it and the line naming a zoomed span. It owns the two
// hidden images the curves are drawn into, the zoom and the readout; the
// window hands it the samples and tells it how to paint, and hears from it
// by signals what the user did.
//
// The curves are drawn for the chart's real size: the heart-rate mapping
// puts 50 bpm at the bottom and 242 at the top whatever the height, the
// altitude mapping scales (H - 30) to the highest altitude. At the designed
// height of 192 pixels both are the mappings of the original chart.

#include "app/chart/hidden_image.h"
#include "db/cl_fbData.h"
#include "db/record_table.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPainter;
class TChartAxis;
class TChartReadout;
class TChartZoom;
class TPaintBox;
class TSpanRows;
struct TCurvePlace;

class TChart : public QWidget
{
    Q_OBJECT
public:
    explicit TChart(QWidget *parent = nullptr);
    ~TChart() override;
    QSize sizeHint() const override;

    // The designed height of the curves' box.
    static constexpr int DesignHeight = 192;

    // The box the curves are painted in ("PB_Puls"), the time axis under it
    // and the line naming a zoomed span under that.
    TPaintBox *Plot() const { return FPlot; }
    TChartAxis *Axis() const { return FAxis; }
    QLabel *SpanLine() const { return FLine; }
    TChartZoom &Zoom() const { return *FZoom; }
    TChartReadout &Readout() const { return *FReadout; }

    // The selected event: its heart-rate and GPS tables (the caller's; they
    // stay as they are until the next call), the pulse-zone model that
    // colours its curve and the highest altitude that scales the altitude
    // curve and the grid. The event is shown whole.
    void SetSamples(const TRecordTable &hr, const TRecordTable &gps, const TfbData &curveZones, double altMax);
    // The samples went (a load that failed): the tables are the caller's
    // empty ones; the pictures stay until the next event.
    void ForgetSamples(const TRecordTable &hr, const TRecordTable &gps);
    // No event at all (another database): the pictures go too.
    void Clear(const TRecordTable &hr, const TRecordTable &gps);
    // The zones of the profile of the database shown: the zone lines and
    // the zone names of the readout. None while no database is shown: no
    // zone lines.
    void SetProfileZones(const TfbData *zones);
    // Other zones colour the event's curve (the user's settings changed):
    // drawn anew, whole or the span shown.
    void SetCurveZones(const TfbData &curveZones);
    bool HasZoneLines() const { return FZoneLineMins.has_value(); }

    const TRecordTable &HeartRates() const { return *FHr; }
    const TRecordTable &Gps() const { return *FGps; }
    // The whole event's pictures.
    const THiddenImage &PulsPicture() const { return FPulsImage; }
    const THiddenImage &AltiPicture() const { return FAltiImage; }
    // The whole event's highest altitude.
    double EventAltMax() const { return FAltMax; }

    // Paints the curves' box; PaintOne unless set (the window chooses the
    // mode).
    std::function<void(QPainter &)> OnPaint;
    // The heart-rate chart; the overlay chart; the zone lines; the grid.
    void PaintOne(QPainter &Canvas);
    void PaintBoth(QPainter &Canvas);
    void PaintPulsLine(QPainter &Canvas);
    void PaintAltiLine(QPainter &Canvas);
    // Invalidates the chart and has it painted at once.
    void RepaintChart();

    // Height of the curves' box, and the mappings at that height: the row
    // of a heart rate.
    int ChartHeight() const;
    double PulsY(double puls) const;

    // Draws a curve of the rows into the picture, laid out by place: the
    // whole event's when the samples come, the zoom a span's.
    void DrawPulsCurve(THiddenImage &image, const TSpanRows &rows, const TCurvePlace &place, TfbData &zones) const;
    void DrawAltiCurve(THiddenImage &image, const TSpanRows &rows, const TCurvePlace &place, double altMax) const;

signals:
    // The part of the event shown changed (zoomed, moved, shown whole).
    void SpanChanged();
    // The mouse rests on the chart's column x, over the rows drawn there
    // (-1: none); x is -1 when it left the chart.
    void PointUnderMouse(int x, int hrRow, int gpsRow);

private:
    friend class TChartZoom;
    friend class TChartReadout;
    // The whole event's pictures drawn for the box's size, once per size.
    void FitPictures();
    void DrawWhole();
    // While zoomed the whole event's pictures aren't shown: they go, and
    // come back drawn anew when the event is shown whole again, so that
    // memory holds one set of curves.
    void ReleaseWhole();
    void RestoreWhole();
    bool FWholeReleased = false;
    void PrepareImage(THiddenImage &image, const TCurvePlace &place) const;

    TPaintBox *FPlot = nullptr;
    TChartAxis *FAxis = nullptr;
    QLabel *FLine = nullptr;
    TChartZoom *FZoom = nullptr;
    TChartReadout *FReadout = nullptr;

    TRecordTable FNoHr;
    TRecordTable FNoGps;
    const TRecordTable *FHr = &FNoHr;
    const TRecordTable *FGps = &FNoGps;
    std::optional<TfbData> FCurveZones;
    double FAltMax = 0;
    THiddenImage FPulsImage;
    THiddenImage FAltiImage;
    QSize FDrawnSize;

    // The zones whose lower bounds the chart draws as lines, and those
    // bounds as the profile gives them.
    static constexpr std::array<int, 3> ZoneLineZones{2, 4, 5};
    std::optional<std::array<int, 3>> FZoneLineMins;

    // The pixels both curves are combined in, kept from paint to paint
    // while the pictures and the size stay; the pictures' own scaled
    // copies go then, so that one set of the chart's pixels is kept.
    QImage FChartCanvas;
    struct TCanvasKey
    {
        const THiddenImage *Pulse = nullptr;
        qint64 PulseSerial = -1;
        const THiddenImage *Altitude = nullptr;
        qint64 AltitudeSerial = -1;
        QSize Size;
        qreal Ratio = 0;
        bool operator==(const TCanvasKey &) const = default;
    };
    TCanvasKey FCanvasKey;
};
