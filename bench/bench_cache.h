#pragma once

// The databases that scripts/bench builds once into its cache folder
// (HARTLYN_BENCH_DIR), and the bare SQLite reference: the query of an
// event's window with the columns the loaders read, on a connection kept
// open, every cell of every row read and nothing else.

#include <QString>
#include <QtGlobal>
#include <vector>

namespace benchcache {

// The cache folder; empty when HARTLYN_BENCH_DIR is not set.
QString Dir();
// The cached database `name` ("y1", "y10-noidx", "day24", ...); empty when
// it isn't there.
QString Database(const QString &name);

struct TWindow
{
    qint64 utc_von = 0;
    qint64 utc_bis = 0;
};

// The time window of every event, as the main window computes it.
std::vector<TWindow> EventWindows(const QString &path);

// Steps the window's query of `table` ("fbData", "gpstrack") with the
// columns its loader reads to its end, reading every cell; the number of
// rows.
qint64 BareQuery(const QString &path, const QString &table, const TWindow &window);
// Steps `sql` to its end, reading every cell of every row as what it
// holds; the number of rows. The connection to each file is opened once and
// kept.
qint64 BareCells(const QString &path, const QString &sql);

} // namespace benchcache
