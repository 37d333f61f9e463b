// The main window offscreen on the cached databases: from creating the window
// to its first chart, and a click on the first and on the last tab, each
// next to the bare queries of the same windows.
//
// The chart's zoom on the event of a million samples: one wheel step at
// spans of several sizes next to drawing the whole event into the chart
// (both curves and a paint, as a load draws them after reading).
//
// hartlyn-window-bench --open DB starts the window on DB once, waits for the
// first chart and quits: run under hartlyn-peak-rss for the window's peak
// memory. --open DB --zoom also zooms in and out and moves the span before
// it quits.

#include "app/app_setup.h"
#include "app/chart_zoom.h"
#include "app/hartlyn_application.h"
#include "app/mainform.h"
#include "app/paint_box.h"
#include "app/tab_strip.h"
#include "bench/bench_cache.h"
#include "db/cl_fbData.h"
#include "db/event_span.h"
#include "db/sqlite_db.h"
#include "db/event_catalog.h"
#include "export/training_summary.h"
#include "windows/overview.h"

#include <QPushButton>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// The window on path, up to its first chart and a whole paint.
std::unique_ptr<TMainForm> OpenWindow(const QString &path)
{
    auto form = std::make_unique<TMainForm>();
    form->Arguments = QStringList{QStringLiteral("hartlyn-reader"), path};
    form->show();
    while (!form->Activated())
        QCoreApplication::processEvents();
    // The first event loads on the window's loader thread.
    while (form->Loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    form->repaint();
    return form;
}

void Start(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        std::unique_ptr<TMainForm> form = OpenWindow(path);
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The bare reference of a start: the events and the first event's windows.
void BareStart(benchmark::State &state, const QString &path)
{
    const std::vector<benchcache::TWindow> windows = benchcache::EventWindows(path);
    for (auto _ : state) {
        benchcache::BareSql(path, QStringLiteral("SELECT * FROM trainingevent"));
        if (!windows.empty()) {
            benchcache::BareQuery(path, QStringLiteral("fbData"), windows.front());
            benchcache::BareQuery(path, QStringLiteral("gpstrack"), windows.front());
        }
    }
}

// A click on the tab `last ? count - 1 : 0`, coming from its neighbour.
void Click(benchmark::State &state, const QString &path, bool last)
{
    std::unique_ptr<TMainForm> form = OpenWindow(path);
    const int count = form->TabControl1->count();
    if (count < 2) {
        state.SkipWithError("too few events");
        return;
    }
    const int target = last ? count - 1 : 0;
    const int neighbour = last ? count - 2 : 1;
    for (auto _ : state) {
        state.PauseTiming();
        form->TabControl1->setCurrentIndex(neighbour);
        while (form->Loading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form->TabControl1->setCurrentIndex(target);
        while (form->Loading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        form->TabControl1->repaint();
    }
}

void BareClick(benchmark::State &state, const QString &path, bool last)
{
    const std::vector<benchcache::TWindow> windows = benchcache::EventWindows(path);
    if (windows.size() < 2) {
        state.SkipWithError("too few events");
        return;
    }
    const benchcache::TWindow w = last ? windows.back() : windows.front();
    for (auto _ : state) {
        benchcache::BareQuery(path, QStringLiteral("fbData"), w);
        benchcache::BareQuery(path, QStringLiteral("gpstrack"), w);
    }
}

// Drawing the whole event into the chart: what a load draws after reading
// the samples, and the paint that shows it.
void DrawWhole(benchmark::State &state, const QString &path)
{
    std::unique_ptr<TMainForm> form = OpenWindow(path);
    TfbData zones;
    zones.SetDataBase(TDbSession(path));
    // The profile is read once, before.
    zones.GetPulsZone(100);
    const int hr = form->ADS2.RecordCount();
    const int gps = form->ADS3.RecordCount();
    for (auto _ : state) {
        form->DrawPulsCurve(form->PD_Img, TSpanRows(0, hr), TCurvePlace::Of(hr, form->width(), false), zones);
        form->DrawAltiCurve(form->PG_Img, TSpanRows(0, gps), TCurvePlace::Of(gps, form->width(), false),
                            form->GpsTrackData.alt_max);
        form->PB_Puls->repaint();
    }
    state.counters["samples"] = double(hr + gps);
}

void Wheel(TMainForm &form, int delta)
{
    QWidget *chart = form.PB_Puls;
    const QPointF at(chart->width() / 2, chart->height() / 2);
    QWheelEvent event(at, chart->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart, &event);
}

// One wheel step (the new span drawn, its figures and the paint) at a span
// of about `count` samples of the heart-rate curve around the middle; 0:
// the first step into the whole event.
void ZoomStep(benchmark::State &state, const QString &path, int count)
{
    std::unique_ptr<TMainForm> form = OpenWindow(path);
    TChartZoom &zoom = *form->ChartZoom;
    const int n = form->ADS2.RecordCount();
    // The first zoom after a load learns the samples' time order.
    zoom.ZoomPositions(0, n - 1);
    zoom.Reset();
    if (count > 0)
        zoom.ZoomPositions(n / 2 - count / 2, n / 2 - count / 2 + count);
    bool in = true;
    for (auto _ : state) {
        if (count == 0) {
            state.PauseTiming();
            zoom.Reset();
            state.ResumeTiming();
        }
        // In and out by turns: the span stays between 4/5 and the whole of
        // count.
        Wheel(*form, in ? 120 : -120);
        if (count > 0)
            in = !in;
    }
    state.counters["shown"] = double(zoom.Figures().HeartRates);
}

// One step of the span with an arrow key.
void PanStep(benchmark::State &state, const QString &path, int count)
{
    std::unique_ptr<TMainForm> form = OpenWindow(path);
    TChartZoom &zoom = *form->ChartZoom;
    const int n = form->ADS2.RecordCount();
    zoom.ZoomPositions(n / 2 - count / 2, n / 2 - count / 2 + count);
    bool right = true;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(form->PB_Puls, &key);
        right = !right;
    }
}

// The overview of all events: from the click on "Übersicht" to the figures
// shown, the first time (computed on the worker thread) or again.
void Overview(benchmark::State &state, const QString &path, bool again)
{
    std::unique_ptr<TMainForm> form = OpenWindow(path);
    if (again) {
        form->BtnOverview->click();
        while (!form->Overview->HasFigures())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        form->Overview->close();
    }
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            delete form->Overview;
            form->Overview = nullptr;
            state.ResumeTiming();
        }
        form->BtnOverview->click();
        while (!form->Overview->HasFigures() || form->Overview->Computing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        form->Overview->repaint();
        state.PauseTiming();
        form->Overview->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The same figures computed on this thread, as `summary` computes them.
void SummaryLibrary(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        const TDbSession session(path);
        const TReadSnapshot snapshot(session);
        const TEventCatalog events(session);
        const TTrainingSummary summary(session, events);
        benchmark::DoNotOptimize(summary.Periods(TPeriodKind::Week).size());
    }
}

void Register(const std::string &name, const QString &path, int iterations,
              const std::function<void(benchmark::State &)> &run)
{
    auto *b = benchmark::RegisterBenchmark(name.c_str(), run);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (iterations > 0)
        b->Iterations(iterations);
    (void)path;
}

void RegisterAll()
{
    const QString million = benchcache::Database(QStringLiteral("m1"));
    if (!million.isEmpty()) {
        Register("draw_whole/m1", million, 5, [million](benchmark::State &s) { DrawWhole(s, million); });
        for (const int count : {0, 500000, 100000, 1000, 10}) {
            const std::string id = "zoom_step/m1/" + std::to_string(count == 0 ? 1000000 : count);
            Register(id, million, count >= 100000 || count == 0 ? 5 : 50,
                     [million, count](benchmark::State &s) { ZoomStep(s, million, count); });
        }
        Register("pan_step/m1/100000", million, 20, [million](benchmark::State &s) { PanStep(s, million, 100000); });
    }

    for (const char *n : {"y1", "y5", "y10", "many5000", "many10000", "y10-noidx"}) {
        const QString name = QString::fromLatin1(n);
        const QString path = benchcache::Database(name);
        if (path.isEmpty())
            continue;
        const bool slow = name.endsWith(QStringLiteral("-noidx"));
        const std::string id = name.toStdString();
        Register("start/" + id, path, slow ? 1 : 3, [path](benchmark::State &s) { Start(s, path); });
        Register("bare_start/" + id, path, slow ? 1 : 0, [path](benchmark::State &s) { BareStart(s, path); });
        if (name == QLatin1String("y1") || name == QLatin1String("y10") || name == QLatin1String("y10-noidx")) {
            Register("overview/" + id, path, 2, [path](benchmark::State &s) { Overview(s, path, false); });
            Register("overview_again/" + id, path, 5, [path](benchmark::State &s) { Overview(s, path, true); });
            Register("summary_lib/" + id, path, 2, [path](benchmark::State &s) { SummaryLibrary(s, path); });
        }
        if ((name.startsWith(QLatin1Char('y')) || name == QStringLiteral("many5000")) && !slow) {
            for (const bool last : {false, true}) {
                const std::string which = last ? "click_last/" : "click_first/";
                Register(which + id, path, 5, [path, last](benchmark::State &s) { Click(s, path, last); });
                Register("bare_" + which + id, path, 0, [path, last](benchmark::State &s) { BareClick(s, path, last); });
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    THartlynApplication app(argc, argv);
    PrepareApplication(app);
    THartlynApplication::ShowError = [](const QString &message) {
        std::fprintf(stderr, "error: %s\n", qPrintable(message));
    };
    if ((argc == 3 || (argc == 4 && std::strcmp(argv[3], "--zoom") == 0)) && std::strcmp(argv[1], "--open") == 0) {
        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<TMainForm> form = OpenWindow(QString::fromLocal8Bit(argv[2]));
        std::printf("first-chart-ms %lld\n", static_cast<long long>(timer.elapsed()));
        if (argc == 4) {
            // In to a span of 4/5, then 16/25 of the event, moved, and out.
            Wheel(*form, 120);
            Wheel(*form, 120);
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(form->PB_Puls, &key);
            Wheel(*form, -240);
        }
        return 0;
    }
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
