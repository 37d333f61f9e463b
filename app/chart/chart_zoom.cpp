/*
 * Keeps the span of the event that the chart shows and turns mouse, wheel and key input into
 * changes of it. Gestures become positions in the time order of the axis curve; ZoomPositions
 * limits them and hands a time span to ZoomTo, which collects the span's rows and figures and has
 * both curves drawn. Three numberings meet here: sample index within the picture, row of the
 * loaded table and position in time order. Prepare has to run before positions are used, and
 * Forget drops everything tied to the loaded tables.
 */
#include "app/chart/chart_zoom.h"

#include "app/chart/chart_readout.h"
#include "ui/handler_runner.h"
#include "app/chart/chart.h"
#include "app/chart/paint_box.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>
#include <cmath>
#include <functional>

TCurvePlace TCurvePlace::Of(int count, int windowWidth, bool zoomed)
{
    TCurvePlace place;
    place.Count = qMax(count, 0);
    // Only a zoomed curve is spread. With a window of 800, 200 samples fill all 800 columns when
    // zoomed but only columns 1 to 200 when not; 2000 samples make the picture 2000 wide either
    // way.
    place.Spread = zoomed && place.Count > 0 && place.Count < windowWidth;
    place.Width = place.Spread || windowWidth > place.Count ? windowWidth : place.Count;
    return place;
}

int TCurvePlace::X(int i) const
{
    if (!Spread)
        return i + 1;
    // Each sample owns Width / Count columns and is drawn in their middle: 4 samples in 100
    // columns lie at 12, 37, 62 and 87. The product is taken in 64 bits, as it can exceed an int.
    return int((2 * qint64(i) + 1) * Width / (2 * qint64(Count)));
}

int TCurvePlace::SampleAt(int x, int boxWidth) const
{
    if (!Spread)
        return ChartSampleAt(x, boxWidth, Width, Count);
    if (Count <= 0 || boxWidth <= 0 || x < 0 || x >= boxWidth)
        return -1;
    const qint64 column = qint64(x) * Width / boxWidth;
    // The inverse of X by shares, so a whole share answers with its sample: with 4 samples in 100
    // columns, column 24 gives sample 0 and column 25 sample 1.
    return int(qMin<qint64>(column * Count / Width, Count - 1));
}

int TCurvePlace::SampleNear(int x, int boxWidth) const
{
    if (Count <= 0 || boxWidth <= 0)
        return -1;
    // A drag may end outside the chart; its column then counts as the edge column.
    x = qBound(0, x, boxWidth - 1);
    if (Spread)
        return SampleAt(x, boxWidth);
    // The picture's column under x holds sample column - 1; the white part
    // right of a short curve lies nearest its last sample.
    const qint64 column = qint64(x) * Width / boxWidth;
    return int(qBound(qint64(0), column - 1, qint64(Count) - 1));
}

TChartZoom::TChartZoom(TChart &chart) : QObject(&chart), FChart(chart)
{
    TPaintBox *box = FChart.Plot();
    box->installEventFilter(this);
    // A click gives the chart the keys; Tab passes it by.
    box->setFocusPolicy(Qt::ClickFocus);

    FBand = new QRubberBand(QRubberBand::Rectangle, box);
    FBand->setObjectName(QStringLiteral("ChartZoomBand"));
    FBand->hide();
    FLine = FChart.SpanLine();
}

TChartZoom::~TChartZoom() = default;

const THiddenImage &TChartZoom::Picture(TSamples curve) const
{
    if (curve == TSamples::Gps)
        return FZoomed ? FAltiPicture : FChart.AltiPicture();
    return FZoomed ? FPulsPicture : FChart.PulsPicture();
}

double TChartZoom::AltMax() const { return FZoomed ? FFigures.AltMax : FChart.EventAltMax(); }

int TChartZoom::RowAt(int x, TSamples curve) const
{
    const int boxWidth = FChart.Plot()->width();
    const bool gps = curve == TSamples::Gps;
    // The whole event is drawn in table order, so the sample index is the row itself. An inactive
    // table counts as 0 samples and yields -1.
    if (!FZoomed) {
        const TRecordTable &table = gps ? FChart.Gps() : FChart.HeartRates();
        return ChartSampleAt(x, boxWidth, Picture(curve).Width(), table.Active() ? table.RecordCount() : 0);
    }
    // Zoomed, the index counts within the span, and the span's row list turns it into a table row.
    const int sample = (gps ? FAltiPlace : FPulsPlace).SampleAt(x, boxWidth);
    return sample < 0 ? -1 : (gps ? FFigures.GpsRows : FFigures.HrRows).Row(sample);
}

void TChartZoom::Loaded(const TfbData &zones) { FZones = zones; }

void TChartZoom::ZonesChanged(const TfbData &zones)
{
    // The span and its figures don't depend on the zones, so only the pictures are drawn again,
    // from the figures kept.
    FZones = zones;
    if (FZoomed)
        DrawSpan();
}

void TChartZoom::Forget()
{
    // The time orders belong to the tables they were built from; clearing the flag makes the next
    // Prepare build them again. Unlike Reset, this neither repaints nor emits SpanChanged.
    FOrdered = false;
    FHr = TTimeOrder();
    FGps = TTimeOrder();
    FZoomed = false;
    FSpan = TTimeSpan();
    FFigures = TSpanFigures();
    FPulsPicture.Clear();
    FAltiPicture.Clear();
    FPulsPlace = FAltiPlace = TCurvePlace();
    FMarking = false;
    FDragX = FPanX = -1;
    FBand->hide();
    // An empty line stays as it is: clearing it would paint it again.
    if (!FLine->text().isEmpty())
        FLine->clear();
}

void TChartZoom::Reset()
{
    if (!FZoomed)
        return;
    // Cleared before the repaint, because Picture, AltMax and RowAt choose between span and whole
    // event by this flag. The time orders stay, so the next zoom needn't build them again.
    FZoomed = false;
    FSpan = TTimeSpan();
    FFigures = TSpanFigures();
    FPulsPicture.Clear();
    FAltiPicture.Clear();
    FChart.RestoreWhole();
    FLine->clear();
    FChart.RepaintChart();
    emit FChart.SpanChanged();
}

void TChartZoom::Resized()
{
    if (FZoomed)
        DrawSpan();
}

void TChartZoom::Prepare()
{
    // Once per load, at the first zoom: the samples' time order.
    if (FOrdered)
        return;
    FHr = TTimeOrder(FChart.HeartRates());
    FGps = TTimeOrder(FChart.Gps());
    FOrdered = true;
}

// Meaningful only after Prepare: until then FHr is empty and the answer is the track even for an
// event with heart rates.
TSamples TChartZoom::AxisCurve() const { return FHr.Count() > 0 ? TSamples::HeartRate : TSamples::Gps; }

const TTimeOrder &TChartZoom::Axis() const { return AxisCurve() == TSamples::Gps ? FGps : FHr; }

void TChartZoom::Shown(int &first, int &last) const
{
    first = 0;
    last = Axis().Count();
    if (FZoomed)
        Axis().Positions(FSpan, first, last);
}

int TChartZoom::PositionAt(int x) const
{
    const int boxWidth = FChart.Plot()->width();
    const TSamples curve = AxisCurve();
    if (FZoomed) {
        const TCurvePlace &place = curve == TSamples::Gps ? FAltiPlace : FPulsPlace;
        const int sample = place.SampleNear(x, boxWidth);
        if (sample < 0)
            return -1;
        // The sample gives a table row, and the time order gives that row's position; the two
        // differ where the table isn't sorted by time.
        return Axis().PositionOf((curve == TSamples::Gps ? FFigures.GpsRows : FFigures.HrRows).Row(sample));
    }
    const TCurvePlace place = TCurvePlace::Of(Axis().Count(), Picture(curve).Width(), false);
    return Axis().PositionOf(place.SampleNear(x, boxWidth));
}

void TChartZoom::ZoomTo(const TTimeSpan &span)
{
    Prepare();
    FSpan = span;
    FZoomed = true;
    // The figures come before DrawSpan, which takes the rows, the counts and the highest altitude
    // from them.
    FFigures = SpanFigures(FHr, FGps, span, nullptr);
    // Runs on each change of the span, also when already zoomed; RestoreWhole in Reset is its
    // counterpart.
    FChart.ReleaseWhole();
    DrawSpan();
    FLine->setText(SpanLine(FFigures));
    FChart.RepaintChart();
    emit FChart.SpanChanged();
}

void TChartZoom::DrawSpan()
{
    const int windowWidth = FChart.Plot()->width();
    // Set together with the pictures, since RowAt and PositionAt use the same places to find what
    // was drawn under a column.
    FPulsPlace = TCurvePlace::Of(FFigures.HeartRates, windowWidth, true);
    FAltiPlace = TCurvePlace::Of(FFigures.GpsSamples, windowWidth, true);
    // The loader's zones colour the curve: nothing is read.
    TfbData none;
    if (FFigures.HeartRates > 0 && FZones)
        FChart.DrawPulsCurve(FPulsPicture, FFigures.HrRows, FPulsPlace, *FZones);
    else
        FChart.DrawPulsCurve(FPulsPicture, TSpanRows(), FPulsPlace, none);
    FChart.DrawAltiCurve(FAltiPicture, FFigures.GpsRows, FAltiPlace, FFigures.AltMax);
}

void TChartZoom::ZoomPositions(int first, int last)
{
    Prepare();
    const int n = Axis().Count();
    if (n <= 0)
        return;
    // Between MinSamples and the whole event; an event of 6 samples lowers the minimum to 6, which
    // ends in Reset below.
    const int count = qBound(qMin(MinSamples, n), last - first, n);
    // Too narrow: widened around its middle.
    if (last - first < count)
        first -= (count - (last - first)) / 2;
    // Shifts a span that runs over an end back inside without narrowing it, so panning stops at
    // the edge with its width kept.
    first = qBound(0, first, n - count);
    if (count == n) {
        Reset();
        return;
    }
    int shownFirst = 0;
    int shownLast = 0;
    Shown(shownFirst, shownLast);
    // Nothing moved, for instance when panning on at the edge: the drawing and the signal are
    // spared.
    if (FZoomed && first == shownFirst && first + count == shownLast)
        return;
    // The end is exclusive, so the last sample shown is one before it. Passing times rather than
    // positions lets the same span cut the other curve too.
    ZoomTo({Axis().SecondAt(first), Axis().SecondAt(first + count - 1)});
}

void TChartZoom::ZoomAround(int position, double factor)
{
    Prepare();
    int first = 0;
    int last = 0;
    Shown(first, last);
    const int count = last - first;
    if (count <= 0 || position < 0)
        return;
    const int n = Axis().Count();
    // Bounded while still a double, so a large factor can't overflow the int.
    const int wanted = int(qBound(1.0, std::round(double(count) * factor), double(n)));
    // The sample keeps its share of the span before it.
    const double before = double(position - first) / double(count);
    // Span 100 to 300, position 150, factor 0.5: 100 samples are wanted, a quarter of them before
    // the position, giving 125 to 225.
    const int newFirst = position - int(std::round(before * double(wanted)));
    ZoomPositions(newFirst, newFirst + wanted);
}

void TChartZoom::ZoomAt(int x, double factor)
{
    // PositionAt needs the time order, so it has to exist before the argument is worked out.
    Prepare();
    ZoomAround(PositionAt(x), factor);
}

void TChartZoom::ZoomMiddle(double factor)
{
    Prepare();
    int first = 0;
    int last = 0;
    Shown(first, last);
    ZoomAround(first + (last - first) / 2, factor);
}

void TChartZoom::Pan(int samples)
{
    if (!FZoomed || samples == 0)
        return;
    int first = 0;
    int last = 0;
    Shown(first, last);
    ZoomPositions(first + samples, last + samples);
}

void TChartZoom::ZoomColumns(int x1, int x2)
{
    Prepare();
    const int a = PositionAt(qMin(x1, x2));
    const int b = PositionAt(qMax(x1, x2));
    if (a < 0 || b < 0)
        return;
    // Ordered again, because in an unsorted table the left column can hold the later sample. The +
    // 1 includes the last column's sample in the exclusive end.
    ZoomPositions(qMin(a, b), qMax(a, b) + 1);
}

bool TChartZoom::KeyPressed(int key)
{
    int first = 0;
    int last = 0;
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_0:
        // Returning false lets the filter pass the key on when there is nothing to undo.
        if (!FZoomed)
            return false;
        Reset();
        return true;
    case Qt::Key_Plus:
        ZoomMiddle(0.5);
        return true;
    case Qt::Key_Minus:
        if (!FZoomed)
            return false;
        ZoomMiddle(2.0);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!FZoomed)
            return false;
        Shown(first, last);
        // A tenth of the span a key press, 25 of 250 samples, and at least one so that short spans
        // move too.
        Pan((key == Qt::Key_Left ? -1 : 1) * qMax(1, (last - first) / 10));
        return true;
    default:
        return false;
    }
}

bool TChartZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FChart.Plot())
        return QObject::eventFilter(watched, event);
    QWidget *chart = FChart.Plot();
    bool handled = false;
    // Errors go to the error box like every handler's.
    const auto run = [](const std::function<void()> &step) { THandlerRunner::Run(step); };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int x = mouse->position().toPoint().x();
        if (mouse->button() == Qt::LeftButton) {
            FDragX = x;
            FMarking = false;
            handled = true;
        } else if (mouse->button() == Qt::RightButton && FZoomed) {
            int last = 0;
            // The start of the span at the press stays the anchor for the whole drag.
            Shown(FPanFirst, last);
            FPanX = x;
            handled = true;
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int x = mouse->position().toPoint().x();
        if (FDragX >= 0 && (mouse->buttons() & Qt::LeftButton)) {
            // Marked from a few pixels on, so that a click zooms nothing.
            if (!FMarking && qAbs(x - FDragX) >= 3)
                FMarking = true;
            if (FMarking) {
                // Moves keep coming from outside the box while the button is held, so the band is
                // kept within the chart.
                const int left = qBound(0, qMin(x, FDragX), chart->width() - 1);
                const int right = qBound(0, qMax(x, FDragX), chart->width() - 1);
                FBand->setGeometry(left, 0, right - left + 1, chart->height());
                FBand->show();
            }
        } else if (FPanX >= 0 && FZoomed && (mouse->buttons() & Qt::RightButton)) {
            int first = 0;
            int last = 0;
            Shown(first, last);
            const int count = last - first;
            // Counted from the press, so rounding doesn't add up over many moves. In a chart 800
            // wide showing 200 samples, 80 pixels to the left move the span 20 samples later.
            const int shift = int(std::round(double(FPanX - x) * double(count) / double(qMax(chart->width(), 1))));
            if (FPanFirst + shift != first)
                run([&] { ZoomPositions(FPanFirst + shift, FPanFirst + shift + count); });
        }
        // Moves are never marked handled, so the readout's filter on the same box can follow them
        // too.
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int x = mouse->position().toPoint().x();
        if (mouse->button() == Qt::LeftButton && FDragX >= 0) {
            const int from = FDragX;
            const bool marked = FMarking;
            // The drag is ended before zooming, so an error in the step leaves no band or
            // half-finished drag behind.
            FDragX = -1;
            FMarking = false;
            FBand->hide();
            if (marked)
                run([&] { ZoomColumns(from, x); });
            handled = true;
        } else if (mouse->button() == Qt::RightButton && FPanX >= 0) {
            FPanX = -1;
            handled = true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Any button's double-click counts. With the drag cleared, the release that follows zooms
        // nothing.
        FDragX = -1;
        FMarking = false;
        FBand->hide();
        run([&] { Reset(); });
        handled = true;
        break;
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int steps = wheel->angleDelta().y();
        if (steps != 0) {
            // A notch (120) zooms in to 4/5 of the span, or out by 5/4.
            const double factor = std::pow(0.8, double(steps) / 120.0);
            const int x = wheel->position().toPoint().x();
            run([&] { ZoomAt(x, factor); });
            handled = true;
        }
        break;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift is let through because many keyboards need it for +, and the keypad flag for the
        // keypad's keys; other combinations stay with the rest of the program.
        if ((key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier)
            run([&] { handled = KeyPressed(key->key()); });
        break;
    }
    case QEvent::Resize:
        // The band has the old height; the next move of a marking drag sets it anew. The pictures
        // are redrawn by Resized, not here.
        if (FBand->isVisible())
            FBand->hide();
        break;
    default:
        break;
    }
    if (handled)
        return true;
    return QObject::eventFilter(watched, event);
}
