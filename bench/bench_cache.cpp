/*
 * Locates the benchmark databases through an environment variable, reads the time windows of their
 * events and runs queries over such windows with plain SQLite calls. BareQuery has the window's
 * SQL built and hands it to BareCells, which steps it on the connection held for that path.
 * Because the connection stays open, only the first query of a file pays for opening it.
 */
#include "bench/bench_cache.h"

#include "db/cl_lib.h"
#include "db/cl_trainingevent.h"
#include "db/datetime.h"
#include "db/record_table.h"

#include <QFileInfo>
#include <map>
#include <sqlite3.h>
#include <stdexcept>

namespace benchcache {

QString Dir() { return qEnvironmentVariable("HARTLYN_BENCH_DIR"); }

QString Database(const QString &name)
{
    // Without this check an unset folder would turn "y1" into the path "/y1.sqlite" at the root.
    if (Dir().isEmpty())
        return {};
    const QString path = Dir() + QLatin1Char('/') + name + QStringLiteral(".sqlite");
    return QFileInfo(path).isFile() ? path : QString();
}

std::vector<TWindow> EventWindows(const QString &path)
{
    TRecordTable ads;
    TTrainingevent events;
    events.SetDataBase(TDbSession(path));
    events.SetDataSet(ads);
    std::vector<TWindow> windows;
    for (ads.First(); !ads.Eof(); ads.Next()) {
        windows.push_back({dt::ToUnixSeconds(ads.FieldByName(QStringLiteral("utcDateBegin")).AsDateTime()),
                           dt::ToUnixSeconds(ads.FieldByName(QStringLiteral("utcDateEnded")).AsDateTime())});
    }
    return windows;
}

namespace {

// One read-only connection per file, opened on first use and kept, as the
// window and the exporter keep theirs.
sqlite3 *Connection(const QString &path)
{
    static std::map<QString, sqlite3 *> connections;
    // operator[] enters a null handle for a new path, and the reference lets sqlite3_open_v2 store
    // the opened handle straight in the map.
    sqlite3 *&db = connections[path];
    if (db == nullptr &&
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, so it has to be closed.
        // Setting the entry to null makes the next call try again instead of using a closed
        // handle.
        sqlite3_close(db);
        db = nullptr;
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    return db;
}

// The window's query of `table` ("fbData", "gpstrack") with the columns
// its loader reads.
QString WindowSql(const QString &table, const TWindow &window)
{
    const QString columns = table.compare(QLatin1String("fbData"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("timestamp, correctedHr")
                                : QStringLiteral("timestamp, longnitude, latitude, altitude, groundspeed, distance, direction");
    const QString whole = TTimeWindow{window.utc_von, window.utc_bis}.Sql(table);
    // Swaps the leading "SELECT *" (8 characters) for the column list and keeps the rest, so the
    // generated SQL must begin with exactly that text.
    return QStringLiteral("SELECT ") + columns + whole.mid(QStringLiteral("SELECT *").size());
}

} // namespace

qint64 BareCells(const QString &path, const QString &sql)
{
    sqlite3 *db = Connection(path);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    qint64 rows = 0;
    qint64 sum = 0;
    double real = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        // Each cell as what it holds, as a reader takes it.
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_FLOAT)
                real += sqlite3_column_double(stmt, c);
            else
                sum += sqlite3_column_int64(stmt, c);
        }
    }
    sqlite3_finalize(stmt);
    // Ties both sums to the result, so that the values read count as used.
    return sum == 42 && real == 42 ? rows + 1 : rows;
}

qint64 BareQuery(const QString &path, const QString &table, const TWindow &window)
{
    return BareCells(path, WindowSql(table, window));
}

} // namespace benchcache
