// The main window offscreen on the cached databases: a click on the first
// tab and on the latest of the same length, as a user makes it (a mouse
// press and release, the event loop run until idle, the process's CPU
// time), each next to the bare queries of the same windows.
//
// The chart's zoom on the event of a million samples: one wheel step at
// spans of several sizes next to drawing the whole event into the chart
// (both curves and a paint, as a load draws them after reading).
//
// hartlyn-window-bench --open DB starts the window on DB once, waits for the
// first chart and quits: run as a process of its own for the whole start,
// and under hartlyn-peak-rss for the window's peak memory. --open DB --zoom
// also zooms in and out and moves the span before it quits.
// hartlyn-window-bench --floor starts Qt alone, an empty window shown and
// painted, and quits: the floor of any start.

#include "app/app_setup.h"
#include "app/chart/chart.h"
#include "app/chart/chart_zoom.h"
#include "app/hartlyn_application.h"
#include "app/mainform.h"
#include "app/chart/paint_box.h"
#include "ui/tab_strip.h"
#include "bench/bench_cache.h"
#include "db/cl_fbData.h"
#include "db/event_catalog.h"
#include "db/event_span.h"
#include "db/sqlite_db.h"
#include "export/training_load.h"
#include "export/training_summary.h"
#include "windows/gmaps/web_gl.h"
#include "windows/form_view.h"
#include <QRadioButton>
#include "windows/overview.h"

#include <QPushButton>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// The event loop run until it has nothing left: the load finished, its
// results shown and painted.
void RunUntilIdle(TMainForm &form)
{
    while (form.Loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QAbstractEventDispatcher *dispatcher = QCoreApplication::eventDispatcher();
    for (int round = 0; round < 1000 && dispatcher->processEvents(QEventLoop::AllEvents); ++round) {
    }
}

// The window's controls are its own: found by name, as a user finds them.
TTabStrip *TabsOf(TMainForm &form) { return form.findChild<TTabStrip *>(QStringLiteral("TabControl1")); }
TChart *ChartOf(TMainForm &form) { return form.findChild<TChart *>(QStringLiteral("Chart")); }
QPushButton *OverviewButtonOf(TMainForm &form) { return form.findChild<QPushButton *>(QStringLiteral("BtnOverview")); }

// The window on path, up to its first chart and a whole paint; of that
// size, else of its designed one.
std::unique_ptr<TMainForm> OpenWindow(const QString &path, QSize size = QSize())
{
    auto form = std::make_unique<TMainForm>();
    form->Arguments = QStringList{QStringLiteral("hartlyn-reader"), path};
    if (size.isValid())
        form->resize(size);
    form->show();
    while (!form->Activated())
        QCoreApplication::processEvents();
    {
        // The events and the first event may be read on threads of their
        // own, which hand their results to the event loop; a file that
        // shows no events ends the wait after a while.
        QTimer wake;
        wake.start(50);
        QDeadlineTimer deadline(60000);
        while ((TabsOf(*form)->count() == 0 || form->Loading()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    RunUntilIdle(*form);
    form->repaint();
    return form;
}

// CPU time of the process, all its threads: the window loads on a thread
// of its own.
double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The tabs a click comparison uses: the first event, and the latest of the
// same length (else of the nearest length) in the later half; -1 when there
// are too few events.
int ClickTarget(const std::vector<benchcache::TWindow> &windows, bool last)
{
    if (windows.size() < 2)
        return -1;
    if (!last)
        return 0;
    const qint64 length = windows.front().utc_bis - windows.front().utc_von;
    int best = int(windows.size()) - 1;
    qint64 bestGap = -1;
    for (int i = int(windows.size()) - 1; i >= std::max<int>(1, int(windows.size()) / 2); --i) {
        const qint64 gap = std::abs(windows[size_t(i)].utc_bis - windows[size_t(i)].utc_von - length);
        if (bestGap < 0 || gap < bestGap) {
            best = i;
            bestGap = gap;
            if (gap == 0)
                break;
        }
    }
    return best;
}

// A click on a tab as a user makes it, coming from its neighbour: a mouse
// press and release on the tab, the event loop run until idle. Timed as
// the process's CPU time, the loader's thread included.
void Click(benchmark::State &state, const QString &path, bool last)
{
    const std::vector<benchcache::TWindow> windows = benchcache::EventWindows(path);
    const int target = ClickTarget(windows, last);
    if (target < 0) {
        state.SkipWithError("too few events");
        return;
    }
    std::unique_ptr<TMainForm> form = OpenWindow(path);
    TTabStrip *strip = TabsOf(*form);
    const int neighbour = target == 0 ? 1 : target - 1;
    for (auto _ : state) {
        // The target in sight, its neighbour current.
        strip->setCurrentIndex(target);
        RunUntilIdle(*form);
        strip->setCurrentIndex(neighbour);
        RunUntilIdle(*form);
        const QPoint at = strip->tabRect(target).center();
        if (strip->tabAt(at) != target || !strip->rect().contains(at)) {
            state.SkipWithError("tab not in sight");
            return;
        }
        const double begin = ProcessSeconds();
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, at);
        RunUntilIdle(*form);
        state.SetIterationTime(ProcessSeconds() - begin);
        if (strip->currentIndex() != target) {
            state.SkipWithError("the click didn't select the tab");
            return;
        }
    }
    state.counters["event"] = target + 1;
    state.counters["seconds"] = double(windows[size_t(target)].utc_bis - windows[size_t(target)].utc_von);
    state.counters["rows"] = double(form->ADS2.RecordCount() + form->ADS3.RecordCount());
}

// The bare reference of a click: the queries of the same event's windows.
void BareClick(benchmark::State &state, const QString &path, bool last)
{
    const std::vector<benchcache::TWindow> windows = benchcache::EventWindows(path);
    const int target = ClickTarget(windows, last);
    if (target < 0) {
        state.SkipWithError("too few events");
        return;
    }
    const benchcache::TWindow w = windows[size_t(target)];
    qint64 rows = 0;
    for (auto _ : state) {
        const double begin = ProcessSeconds();
        rows = benchcache::BareQuery(path, QStringLiteral("fbData"), w) +
               benchcache::BareQuery(path, QStringLiteral("gpstrack"), w);
        state.SetIterationTime(ProcessSeconds() - begin);
    }
    state.counters["rows"] = double(rows);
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
    TChart &chart = *ChartOf(*form);
    for (auto _ : state) {
        chart.SetSamples(form->ADS2, form->ADS3, zones, form->GpsTrackData.alt_max);
        chart.Plot()->repaint();
    }
    state.counters["samples"] = double(hr + gps);
}

void Wheel(TMainForm &form, int delta)
{
    QWidget *chart = ChartOf(form)->Plot();
    const QPointF at(chart->width() / 2, chart->height() / 2);
    QWheelEvent event(at, chart->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart, &event);
}

// One wheel step (the new span drawn, its figures and the paint) at a span
// of about `count` samples of the heart-rate curve around the middle; 0:
// the first step into the whole event.
void ZoomStep(benchmark::State &state, const QString &path, int count, QSize size = QSize())
{
    std::unique_ptr<TMainForm> form = OpenWindow(path, size);
    TChartZoom &zoom = ChartOf(*form)->Zoom();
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
    TChartZoom &zoom = ChartOf(*form)->Zoom();
    const int n = form->ADS2.RecordCount();
    zoom.ZoomPositions(n / 2 - count / 2, n / 2 - count / 2 + count);
    bool right = true;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(ChartOf(*form)->Plot(), &key);
        right = !right;
    }
}

// The overview of all events: from the click on "Übersicht" to the figures
// shown, the first time (computed on the worker thread) or again.
void Overview(benchmark::State &state, const QString &path, bool again)
{
    std::unique_ptr<TMainForm> form = OpenWindow(path);
    if (again) {
        OverviewButtonOf(*form)->click();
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
        OverviewButtonOf(*form)->click();
        while (!form->Overview->HasFigures() || form->Overview->Computing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        form->Overview->repaint();
        state.PauseTiming();
        form->Overview->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The overview's view "Form": from the click on "Übersicht" (the view
// chosen) to its figures shown, the first time or again.
void Form(benchmark::State &state, const QString &path, bool again)
{
    std::unique_ptr<TMainForm> form = OpenWindow(path);
    const auto open = [&] {
        OverviewButtonOf(*form)->click();
        form->Overview->ByForm->click();
        while (!form->Overview->HasFigures() || form->Overview->Computing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        form->Overview->Form->repaint();
    };
    if (again) {
        open();
        form->Overview->close();
    }
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            delete form->Overview;
            form->Overview = nullptr;
            state.ResumeTiming();
        }
        open();
        state.PauseTiming();
        form->Overview->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The figures of `load` computed on this thread.
void LoadLibrary(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        const TDbSession session(path);
        const TReadSnapshot snapshot(session);
        const TEventCatalog events(session);
        const TTrainingSummary summary(session, events);
        const TTrainingLoad load(summary);
        benchmark::DoNotOptimize(load.Days().size());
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
              const std::function<void(benchmark::State &)> &run, bool manualTime = false)
{
    auto *b = benchmark::RegisterBenchmark(name.c_str(), run);
    b->Unit(benchmark::kMillisecond);
    // Timed by the measure itself: five runs, each a figure of its own.
    if (manualTime)
        b->UseManualTime()->Repetitions(5);
    else
        b->UseRealTime();
    if (iterations > 0)
        b->Iterations(iterations);
    (void)path;
}

void RegisterAll()
{
    const QString million = benchcache::Database(QStringLiteral("m1"));
    if (!million.isEmpty()) {
        Register("draw_whole/m1", million, 5, [million](benchmark::State &s) { DrawWhole(s, million); });
        for (const int count : {0, 800000, 500000, 100000, 1000, 10}) {
            const std::string id = "zoom_step/m1/" + std::to_string(count == 0 ? 1000000 : count);
            Register(id, million, count >= 100000 || count == 0 ? 5 : 50,
                     [million, count](benchmark::State &s) { ZoomStep(s, million, count); });
        }
        // The same steps in a window of a large screen.
        for (const int count : {0, 800000}) {
            const std::string id = "zoom_step_large/m1/" + std::to_string(count == 0 ? 1000000 : count);
            Register(id, million, 5,
                     [million, count](benchmark::State &s) { ZoomStep(s, million, count, QSize(1900, 1050)); });
        }
        Register("pan_step/m1/100000", million, 20, [million](benchmark::State &s) { PanStep(s, million, 100000); });
    }

    for (const char *n : {"y1", "y5", "y10", "many5000", "many10000", "y10-noidx"}) {
        const QString name = QString::fromLatin1(n);
        const QString path = benchcache::Database(name);
        if (path.isEmpty())
            continue;
        const std::string id = name.toStdString();
        if (name == QLatin1String("y1") || name == QLatin1String("y10") || name == QLatin1String("y10-noidx")) {
            Register("overview/" + id, path, 2, [path](benchmark::State &s) { Overview(s, path, false); });
            Register("overview_again/" + id, path, 5, [path](benchmark::State &s) { Overview(s, path, true); });
            Register("summary_lib/" + id, path, 2, [path](benchmark::State &s) { SummaryLibrary(s, path); });
            Register("form/" + id, path, 2, [path](benchmark::State &s) { Form(s, path, false); });
            Register("form_again/" + id, path, 5, [path](benchmark::State &s) { Form(s, path, true); });
            Register("load_lib/" + id, path, 2, [path](benchmark::State &s) { LoadLibrary(s, path); });
        }
        if ((name.startsWith(QLatin1Char('y')) || name == QStringLiteral("many5000")) &&
            !name.endsWith(QStringLiteral("-noidx"))) {
            for (const bool last : {false, true}) {
                const std::string which = last ? "click_last/" : "click_first/";
                Register(which + id, path, 3, [path, last](benchmark::State &s) { Click(s, path, last); }, true);
                Register("bare_" + which + id, path, 10,
                         [path, last](benchmark::State &s) { BareClick(s, path, last); }, true);
            }
        }
    }
}

} // namespace

// Qt's own floor of a start: an application and an empty window shown and
// painted, nothing of the program's; the process started alike.
int Floor(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(900, 600);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.repaint();
    QAbstractEventDispatcher *dispatcher = QCoreApplication::eventDispatcher();
    for (int round = 0; round < 1000 && dispatcher->processEvents(QEventLoop::AllEvents); ++round) {
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program starts: the map's GL context only with a map window.
    gmaps::DeferWebEngineGl();
    if (argc == 2 && std::strcmp(argv[1], "--floor") == 0)
        return Floor(argc, argv);
    THartlynApplication app(argc, argv);
    PrepareApplication(app);
    THartlynApplication::ShowError = [](const QString &message) {
        std::fprintf(stderr, "error: %s\n", qPrintable(message));
    };
    // --open DB [--zoom] [--size WxH]
    if (argc >= 3 && std::strcmp(argv[1], "--open") == 0) {
        bool zoom = false;
        QSize size;
        for (int i = 3; i < argc; ++i) {
            if (std::strcmp(argv[i], "--zoom") == 0) {
                zoom = true;
            } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
                const QStringList wh = QString::fromLatin1(argv[++i]).split(QLatin1Char('x'));
                size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
            } else {
                std::fprintf(stderr, "usage: %s --open DB [--zoom] [--size WxH]\n", argv[0]);
                return 2;
            }
        }
        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<TMainForm> form = OpenWindow(QString::fromLocal8Bit(argv[2]), size);
        std::printf("first-chart-ms %lld\n", static_cast<long long>(timer.elapsed()));
        if (zoom) {
            // In to a span of 4/5, then 16/25 of the event, moved, and out.
            Wheel(*form, 120);
            Wheel(*form, 120);
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(ChartOf(*form)->Plot(), &key);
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
