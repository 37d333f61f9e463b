#pragma once

// The rows of a sample table within an event's time window: exactly the rows,
// in the order, that the window's query delivers,
//   SELECT * FROM <table> WHERE (timestamp >= <von>000) AND (timestamp <= <bis>000)
// (an open bound as TTimeWindow::Sql leaves it out).
//
// Without an index on "timestamp" SQLite answers that query by reading the
// whole table, rows in rowid order. For such a table one pass over (rowid,
// timestamp) learns which stretches of rowids hold which timestamps; the
// query then reads only the stretches that can hold rows of the window, with
// "AND (rowid BETWEEN ?1 AND ?2)" added, one stretch after the other in
// rowid order: the same rows in the same order. What the pass learnt stays
// with the connection while no other connection changes the file (PRAGMA
// data_version), so the window and hartlyn-export pay for it once per file
// and table, not once per event. Any table the stretches can't describe
// exactly (an index that begins with "timestamp", as PRAGMA index_list and
// index_info tell; no rowid, a view, timestamps kept as text) is read by the
// plain query, as is every table of a session that reads one window of each
// (TDbSession::ReadOneWindowEach): learning the stretches reads the whole
// table, as the plain query does, and pays off over many windows only.
//
// The readers name the columns they use: only those are read, looked up by
// the names of the whole row, so that a missing column fails at the first
// row as it always did.

#include "db/sqlite_db.h"
#include "db/time_window.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TOwnRead;

class TWindowRows
{
public:
    // With `columns`, only those are read (by the names the whole row
    // gives them, in this order), as long as the result holds them all and
    // SQLite answers both queries by the same plan; otherwise every column.
    TWindowRows(TSQLiteDatabase &db, const QString &tableName, const TTimeWindow &window,
                const QStringList &columns = {});
    ~TWindowRows();
    TWindowRows(const TWindowRows &) = delete;
    TWindowRows &operator=(const TWindowRows &) = delete;

    // The next row; false past the last one.
    bool Step();
    // The current row's cells.
    const TSQLiteRows &Row() const { return *FRows; }
    // The position in the row of the i-th of the columns asked for; raises
    // the row's error for a column the result doesn't hold.
    int Column(int i) const
    {
        if (FColumns.empty())
            FindColumns();
        return FColumns[size_t(i)];
    }

    // At least the number of rows to come when the stretches are known, else -1.
    qint64 RowsAtMost() const { return FRowsAtMost; }
    // Whether the query reads stretches of rows rather than the whole table.
    bool ReadsStretches() const { return FStretched; }

private:
    void FindColumns() const;

    // Ends after the rows' statement.
    std::unique_ptr<TOwnRead> FOwnRead;
    std::unique_ptr<TSQLiteRows> FRows;
    QStringList FColumnNames;
    mutable std::vector<int> FColumns;
    std::vector<std::pair<qint64, qint64>> FRanges;
    size_t FNextRange = 0;
    bool FStretched = false;
    qint64 FRowsAtMost = -1;
};

// The number of rows the window query above delivers for each window, in the
// order given, counted by SQLite through an index that begins with
// "timestamp" (a range of the index a window, no row handed out). Empty
// when the table has no such index, its highest timestamp isn't a whole
// number (a text or a blob sorts above every number), or a bound lies
// beyond 64 bits: the caller then walks the table.
std::optional<std::vector<qint64>> CountWindowRows(TSQLiteDatabase &db, const QString &tableName,
                                                   const std::vector<TTimeWindow> &windows);
