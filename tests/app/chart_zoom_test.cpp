// Zooming the chart: a zoom to the whole range draws what the chart draws
// unzoomed, a zoomed span draws what an event of just its samples draws,
// and the mouse and the keys zoom, move and reset as a user drives them.

#include "app/chart/chart_zoom.h"
#include "app/chart/chart_readout.h"
#include "app/chart/paint_box.h"
#include "ui/tab_strip.h"
#include "db/event_span.h"
#include "tests/app/app_test_support.h"
#include "tests/support/outside_programs.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "windows/dlg_pulszonen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>

using apptest::TTestForm;
using apptest::UtcMs;

namespace {

const qint64 Begin = UtcMs(2016, 6, 13, 7, 0, 0); // 09:00:00 in Berlin

// Heart rates and a track, one sample a second for the samples [first,
// last) of a curve of 1500; the event spans them.
QString Samples(int first, int last)
{
    const qint64 from = Begin + first * 1000LL;
    QString sql = testdb::Conf("yearOfBirth", QString::number(QDate::currentDate().year() - 36)) +
                  testdb::Conf("gender", "0") + testdb::Event(from, last - first);
    for (int i = first; i < last; ++i) {
        sql += testdb::Hr(Begin + i * 1000LL, int(95 + 90 * i / 1500.0 + 12 * std::sin(i / 40.0)));
        sql += testdb::Gps(Begin + i * 1000LL, 9.5 + 0.04 * i / 1500.0, 48.1, 300 + 250 * std::sin(i / 300.0));
    }
    return sql;
}

QImage Chart(TTestForm &f) { return f.PB_Puls->grab().toImage(); }

int Differing(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

TTimeSpan Seconds(int first, int last) { return {Begin / 1000 + first, Begin / 1000 + last}; }

void Mouse(QWidget *w, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF local(x, 96);
    QMouseEvent event(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void Wheel(QWidget *w, int x, int delta)
{
    const QPointF local(x, 96);
    QWheelEvent event(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// The first and last heart-rate sample shown, counted from Begin.
std::pair<qint64, qint64> Shown(TTestForm &f)
{
    const TSpanRows &rows = f.ChartZoom->Figures().HrRows;
    const auto second = [&](int row) {
        return dt::ToUnixSeconds(f.ADS2.FloatAt(f.ADS2.FieldIndex("utcDate"), row)) - Begin / 1000;
    };
    return {second(rows.Row(0)), second(rows.Row(rows.Count() - 1))};
}

class ChartZoomTest : public ::testing::Test
{
protected:
    void SetUp() override { apptest::ErrorLog().clear(); }
    void TearDown() override
    {
        EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(" | ").toStdString();
    }
};

} // namespace

TEST_F(ChartZoomTest, ASpanDrawsWhatAnEventOfItsSamplesDraws)
{
    TTestForm f;
    f.Start(testdb::Create(Samples(0, 1500)));
    ASSERT_TRUE(f.CheckBox1->isChecked());
    ASSERT_FALSE(f.ChartZoom->Zoomed());
    EXPECT_TRUE(f.ChartZoom->Line()->text().isEmpty());
    // The line lies under the chart, in the window's font.
    EXPECT_GE(f.ChartZoom->Line()->y(), f.PB_Puls->geometry().bottom() + 1);
    EXPECT_EQ(f.ChartZoom->Line()->font().family(), f.font().family());
    EXPECT_EQ(f.ChartZoom->Line()->font().pixelSize(), f.font().pixelSize());
    EXPECT_EQ(f.PB_Puls->size(), QSize(f.width(), 192));

    // The whole range, in both modes of the chart.
    const QImage both = Chart(f);
    f.CheckBox1->setChecked(false);
    const QImage one = Chart(f);
    f.ChartZoom->ZoomTo(Seconds(0, 1499));
    ASSERT_TRUE(f.ChartZoom->Zoomed());
    EXPECT_EQ(f.ChartZoom->Figures().HeartRates, 1500);
    EXPECT_EQ(Differing(Chart(f), one), 0);
    f.CheckBox1->setChecked(true);
    EXPECT_EQ(Differing(Chart(f), both), 0);

    // Samples 300 to 1299 (more than the chart is wide), against an event
    // holding just these samples.
    f.ChartZoom->ZoomTo(Seconds(300, 1299));
    EXPECT_EQ(f.ChartZoom->Figures().HeartRates, 1000);
    EXPECT_EQ(f.ChartZoom->Figures().GpsSamples, 1000);
    const QImage zoomedBoth = Chart(f);
    f.CheckBox1->setChecked(false);
    const QImage zoomedOne = Chart(f);
    EXPECT_TRUE(f.ChartZoom->Line()->text().startsWith(QStringLiteral("Ausschnitt 09:05:00 – 09:21:39 (0:16:39)  ·  Ø Puls ")))
        << f.ChartZoom->Line()->text().toStdString();

    TTestForm part;
    part.Start(testdb::Create(Samples(300, 1300)));
    ASSERT_TRUE(part.CheckBox1->isChecked());
    EXPECT_EQ(Differing(Chart(part), zoomedBoth), 0);
    part.CheckBox1->setChecked(false);
    EXPECT_EQ(Differing(Chart(part), zoomedOne), 0);
    EXPECT_NE(Differing(zoomedOne, one), 0);

    // Another event shows the new event whole.
    f.ChartZoom->ZoomTo(Seconds(300, 1299));
    f.ADS1AfterScroll(f.ADS1);
    EXPECT_FALSE(f.ChartZoom->Zoomed());
    EXPECT_TRUE(f.ChartZoom->Line()->text().isEmpty());
    EXPECT_EQ(Differing(Chart(f), both), 0);
}

// Drag, wheel, moving, the keys and the figures as a user sees them.
TEST_F(ChartZoomTest, DragWheelMoveAndEscape)
{
    TTestForm f;
    f.Start(testdb::Create(Samples(0, 1500)));
    QWidget *chart = f.PB_Puls;
    const QImage whole = Chart(f);
    const int width = chart->width();

    // A click zooms nothing; a drag from column 100 to 300 shows its
    // samples (column x shows sample x * 1500 / width - 1).
    Mouse(chart, QEvent::MouseButtonPress, 200, Qt::LeftButton, Qt::LeftButton);
    Mouse(chart, QEvent::MouseButtonRelease, 201, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(f.ChartZoom->Zoomed());
    Mouse(chart, QEvent::MouseButtonPress, 300, Qt::LeftButton, Qt::LeftButton);
    Mouse(chart, QEvent::MouseMove, 100, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(chart->findChild<QWidget *>("ChartZoomBand")->isVisible());
    Mouse(chart, QEvent::MouseButtonRelease, 100, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(chart->findChild<QWidget *>("ChartZoomBand")->isVisible());
    ASSERT_TRUE(f.ChartZoom->Zoomed());
    const qint64 from = 100 * 1500 / width - 1;
    const qint64 to = 300 * 1500 / width - 1;
    EXPECT_EQ(Shown(f), std::make_pair(from, to));
    const TSpanFigures &figures = f.ChartZoom->Figures();
    EXPECT_EQ(f.ChartZoom->Line()->text(), SpanLine(figures));
    EXPECT_TRUE(f.ChartZoom->Line()->text().contains(QStringLiteral("  ·  Anstieg ")));
    EXPECT_NE(Differing(Chart(f), whole), 0);

    // The readout names the sample drawn under the mouse: spread over the
    // width, the span's first sample lies left, its last right.
    EXPECT_EQ(f.ChartReadout->TextAt(0).section('\n', 0, 0),
              QTime(9, 0, 0).addSecs(int(from)).toString(QStringLiteral("HH:mm:ss")));
    EXPECT_EQ(f.ChartReadout->TextAt(width - 1).section('\n', 0, 0),
              QTime(9, 0, 0).addSecs(int(to)).toString(QStringLiteral("HH:mm:ss")));

    // The wheel zooms in around the sample under the mouse, which stays
    // under it; out again up to the whole event.
    const int x = width / 4;
    const QString under = f.ChartReadout->TextAt(x).section('\n', 0, 0);
    Wheel(chart, x, 120);
    const auto in = Shown(f);
    EXPECT_LT(in.second - in.first, to - from);
    EXPECT_EQ(f.ChartReadout->TextAt(x).section('\n', 0, 0), under);
    for (int i = 0; i < 40 && f.ChartZoom->Figures().HeartRates > TChartZoom::MinSamples; ++i)
        Wheel(chart, x, 120);
    EXPECT_EQ(f.ChartZoom->Figures().HeartRates, TChartZoom::MinSamples);

    // Moving: the right button drags the span, the arrow keys step it.
    const auto before = Shown(f);
    Mouse(chart, QEvent::MouseButtonPress, 500, Qt::RightButton, Qt::RightButton);
    Mouse(chart, QEvent::MouseMove, 500 - width / 2, Qt::NoButton, Qt::RightButton);
    Mouse(chart, QEvent::MouseButtonRelease, 500 - width / 2, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(Shown(f).first, before.first + 5);
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Left);
    EXPECT_EQ(Shown(f).first, before.first + 4);

    // "Meine Pulsraten" counts the span and says so.
    QString title;
    QStringList times;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(DlgPulszonen, nullptr);
        title = DlgPulszonen->windowTitle();
        times = DlgPulszonen->Times();
        DlgPulszonen->close();
    });
    f.Button1Click();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Pulsraten, HRmax = 190  ·  ") + SpanTimesText(f.ChartZoom->Figures())))
        << title.toStdString();
    TfbData zones;
    zones.SetDataBase(TDbSession(f.DBName));
    const TTimeInZone span = SpanTimeInZone(f.ADS2, f.ChartZoom->Figures().HrRows, zones);
    ASSERT_EQ(times.size(), 5);
    for (int zone = 1; zone <= 5; ++zone)
        EXPECT_TRUE(times[zone - 1].startsWith(FormatZoneTime(span.Seconds[size_t(zone)]) + QStringLiteral("  ")));
    EXPECT_EQ(span.Total(), 10);
    // hartlyn-export counts the same part alike (the event's first heart
    // rate lies at Begin).
    const auto hms = [](qint64 s) {
        return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    };
    const testenv::TProgramRun cli = testenv::RunProgram(
        QStringLiteral(HARTLYN_EXPORT_EXE),
        {"--db", f.DBName, "zones", "1", "--from", hms(Shown(f).first), "--to", hms(Shown(f).second)});
    ASSERT_EQ(cli.Exit, 0) << cli.Err.toStdString();
    const QStringList lines = QString::fromUtf8(cli.Out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    for (int zone = 0; zone < 6; ++zone)
        EXPECT_EQ(lines[zone].section(QLatin1Char('\t'), 4, 4).toLongLong(), span.Seconds[size_t(zone)]) << zone;

    // Escape shows the whole event again, as drawn before (the readout's
    // line left aside).
    QTest::keyClick(chart, Qt::Key_Escape);
    EXPECT_FALSE(f.ChartZoom->Zoomed());
    EXPECT_TRUE(f.ChartZoom->Line()->text().isEmpty());
    f.ChartReadout->Line()->hide();
    EXPECT_EQ(Differing(Chart(f), whole), 0);

    // + zooms into the middle, the wheel out to the whole event ends the
    // zoom, a double-click does too.
    QTest::keyClick(chart, Qt::Key_Plus);
    EXPECT_EQ(f.ChartZoom->Figures().HeartRates, 750);
    for (int i = 0; i < 10 && f.ChartZoom->Zoomed(); ++i)
        Wheel(chart, x, -120);
    EXPECT_FALSE(f.ChartZoom->Zoomed());
    QTest::keyClick(chart, Qt::Key_Plus);
    ASSERT_TRUE(f.ChartZoom->Zoomed());
    Mouse(chart, QEvent::MouseButtonDblClick, 10, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(f.ChartZoom->Zoomed());
}
