#pragma once

// Benchmark databases, made once per run in a temporary folder.

#include <QString>
#include <QtGlobal>

namespace benchdb {

// One event of `seconds` length starting at 2016-06-13 07:00 UTC with a
// heart-rate and a GPS sample every second; made on first use.
QString DayEvent(int seconds = 86400);

// `events` events of one hour, spread one a day, with 1-second samples.
QString ManyEvents(int events);

constexpr qint64 kStartSeconds = 1465801200;

} // namespace benchdb
