#pragma once

// The demo activity database: a profile, a dozen runs, rides and walks with
// 1-second heart-rate samples and GPS tracks, and the awkward cases a real
// database holds (samples without a fix, altitude 0, an event without GPS,
// one without heart rate, one starting at local midnight, heart-rate samples
// outside every event). Or, for benchmarks, a series of events spread over
// years. The output depends on the options and the seed only.

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace demodb {

struct TDemoOptions
{
    quint64 Seed = 1;
    // 0: the demo's own twelve events; otherwise a series of this many.
    int Events = 0;
    // Length of each event in minutes, drawn from MinMinutes..MaxMinutes;
    // 0: each demo event keeps its own length (a series: 20..75).
    int MinMinutes = 0;
    int MaxMinutes = 0;
    // A series spread over this many years (0: two days per event).
    double Years = 0;
    // First day of a series (UTC); invalid: 2016-01-04.
    QDate Start;
    // Called after each event written with the number done and the total.
    std::function<void(int done, int total)> Progress;
};

struct TDemoResult
{
    int Events = 0;
    qint64 HrRows = 0;
    qint64 GpsRows = 0;
};

// Writes the database to `path`; an existing file is replaced only with
// `overwrite` (otherwise an error), and only once the new one is complete.
TDemoResult MakeDemoDatabase(const QString &path, const TDemoOptions &options = {}, bool overwrite = false);

// The longest event: two weeks, so that benchmarks can make events of a
// million samples.
constexpr int MaxEventMinutes = 20160;

// "45" or "20-75" as minutes; false for anything else or outside 1..MaxEventMinutes.
bool ParseMinutes(const QString &text, int &minMinutes, int &maxMinutes);

// The maximum heart rate the demo's heart rates are shaped for: the
// profile's, as the program computes it in 2025 (the demo reaches zone 5
// and starts in zone 0 for any year from 2016 to 2035).
constexpr int DemoHrMax = 178;

} // namespace demodb
