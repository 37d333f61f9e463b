#include "db/window_query.h"

#include "db/cl_lib.h"
#include "db/read_cancel.h"
#include "db/sqlite_connection.h"

#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace {

constexpr qint64 Int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 Int64Min = std::numeric_limits<qint64>::min();

// Rowids per stretch: small enough that a window reads few rows beyond its
// own, large enough that the map of ten years stays a few megabytes and
// learning it costs little beyond reading the rows.
constexpr qint32 RowsPerStretch = 1024;

} // namespace

// Consecutive rows (by rowid) and the timestamps they hold. The bounds are
// widened to whole numbers outward, so a stretch that may hold a row of the
// window is never left out; a stretch holding a timestamp that isn't a
// number (a text or blob sorts above every number) is always read.
struct TStretch
{
    qint64 RowFirst = 0;
    qint64 RowLast = 0;
    qint64 Min = Int64Max;
    qint64 Max = Int64Min;
    qint32 Rows = 0;
    bool NotNumber = false;
};

struct TStretchMap
{
    qint64 DataVersion = -1;
    // Whether the stretches describe the table's window query exactly.
    bool Usable = false;
    // The name that reaches the rowid, one no column of the table takes.
    QString RowId;
    std::vector<TStretch> Stretches;
};

namespace {

// Runs a read of our own: a cancelled read stops the load; any other failure
// gives `otherwise`, leaving the table to the plain query, which reports it
// as it would.
template <class T, class F>
T OrElse(T otherwise, F &&read)
{
    try {
        return read();
    } catch (const EHartlynError &) {
        if (ReadCancel::Requested())
            throw;
        return otherwise;
    }
}

QString Quoted(const QString &name, QChar quote = QLatin1Char('"'))
{
    QString q = name;
    q.replace(quote, QString(2, quote));
    return quote + q + quote;
}

// The lines of SQLite's plan for a query; empty when it can't be prepared.
QStringList Plan(TSQLiteDatabase &db, const QString &sql)
{
    return OrElse(QStringList(), [&] {
        TSQLiteRows eqp(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QStringList lines;
        while (eqp.Step())
            lines << eqp.FieldAsString(3);
        return lines;
    });
}

// Whether an index of the table begins with its column "timestamp" (any
// index, a partial one too): SQLite may then answer the window's query
// through it, in the index's order, which the stretches don't describe.
bool TimestampIndexed(TSQLiteDatabase &db, const QString &table)
{
    TSQLiteRows list(db, QStringLiteral("PRAGMA index_list(") + Quoted(table) + QLatin1Char(')'));
    while (list.Step()) {
        TSQLiteRows info(db, QStringLiteral("PRAGMA index_info(") + Quoted(list.FieldAsString(1)) + QLatin1Char(')'));
        if (info.Step() && info.CellInteger(0) == 0 &&
            info.FieldAsString(2).compare(QLatin1String("timestamp"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether the counts of a window are a range of an index, from the schema:
// an index that holds every row (not partial) and begins with the column
// "timestamp" in the collation the counts compare in (BINARY) answers each
// by a search; any other would leave each count a pass over the table.
bool TimestampCountable(TSQLiteDatabase &db, const QString &table)
{
    TSQLiteRows list(db, QStringLiteral("PRAGMA index_list(") + Quoted(table) + QLatin1Char(')'));
    while (list.Step()) {
        // seq, name, unique, origin, partial
        if (list.CellInteger(4) != 0)
            continue;
        // The first key column: seqno, cid, name, desc, coll, key.
        TSQLiteRows info(db, QStringLiteral("PRAGMA index_xinfo(") + Quoted(list.FieldAsString(1)) + QLatin1Char(')'));
        if (info.Step() && info.CellInteger(0) == 0 && info.CellInteger(1) >= 0 && info.CellInteger(5) == 1 &&
            info.FieldAsString(2).compare(QLatin1String("timestamp"), Qt::CaseInsensitive) == 0 &&
            info.FieldAsString(4).compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

qint64 DataVersion(TSQLiteDatabase &db)
{
    TSQLiteRows pragma(db, QStringLiteral("PRAGMA data_version"));
    return pragma.Step() ? pragma.CellInteger(0) : -1;
}

// A declared type of text affinity (SQLite's rules): the query's numbers are
// then compared as texts, which the stretches don't describe.
bool TextAffinity(const QString &declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QStringLiteral("INT")))
        return false;
    return t.contains(QStringLiteral("CHAR")) || t.contains(QStringLiteral("CLOB")) || t.contains(QStringLiteral("TEXT"));
}

// Whether the table's window query can be described by stretches, and the
// name that reaches its rowid.
bool Describable(TSQLiteDatabase &db, const QString &table, QString &rowId)
{
    {
        // An ordinary table, not a view or virtual table of that name.
        TSQLiteRows master(db, QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = %1 COLLATE NOCASE")
                                   .arg(Quoted(table, QLatin1Char('\''))));
        if (!master.Step())
            return false;
        // A table without rowid keeps its rows in the order of its key.
        const QString create = master.FieldAsString(1).simplified();
        if (master.FieldAsString(0) != QLatin1String("table") ||
            create.startsWith(QStringLiteral("CREATE VIRTUAL"), Qt::CaseInsensitive) ||
            create.contains(QStringLiteral("WITHOUT ROWID"), Qt::CaseInsensitive))
            return false;
    }
    if (TimestampIndexed(db, table))
        return false;
    TSQLiteRows info(db, QStringLiteral("PRAGMA table_info(") + Quoted(table) + QLatin1Char(')'));
    QStringList columns;
    bool timestampFound = false;
    while (info.Step()) {
        const QString name = info.FieldAsString(1);
        columns << name;
        if (!timestampFound && name.compare(QLatin1String("timestamp"), Qt::CaseInsensitive) == 0) {
            timestampFound = true;
            if (TextAffinity(info.FieldAsString(2)))
                return false;
        }
    }
    if (!timestampFound)
        return false;
    for (const char *candidate : {"rowid", "_rowid_", "oid"}) {
        if (!columns.contains(QLatin1String(candidate), Qt::CaseInsensitive)) {
            rowId = QLatin1String(candidate);
            return true;
        }
    }
    return false;
}

// Widens a stretch's bounds by the timestamp in column 1 of a row.
void Widen(TStretch &stretch, const TSQLiteRows &row)
{
    qint64 integer = 0;
    double real = 0;
    switch (row.StoredCell(1, integer, real)) {
    case TCellKind::Integer:
        stretch.Min = std::min(stretch.Min, integer);
        stretch.Max = std::max(stretch.Max, integer);
        break;
    case TCellKind::Float: {
        const double low = std::floor(real), high = std::ceil(real);
        stretch.Min = std::min(stretch.Min, low <= -9.2e18 ? Int64Min : low >= 9.2e18 ? Int64Max : qint64(low));
        stretch.Max = std::max(stretch.Max, high >= 9.2e18 ? Int64Max : high <= -9.2e18 ? Int64Min : qint64(high));
        break;
    }
    case TCellKind::Null:
        // No comparison holds for NULL: never in a window.
        break;
    default:
        stretch.NotNumber = true;
        break;
    }
}

// One pass over the table, stretch by stretch, that lets SQLite compare the
// timestamps: a stretch's first row and the next stretch's first row (found
// by rowid) give its likely bounds, and the rows outside them (none where the
// rows come in time order) widen them. So the pass costs about what the
// plain query's scan does, not a step out of SQLite per row.
void Learn(TSQLiteDatabase &db, const QString &table, TStretchMap &map)
{
    TSQLiteRows next(db, QStringLiteral("SELECT %1, timestamp FROM %2 WHERE %1 >= ?1 ORDER BY %1 LIMIT 1")
                             .arg(map.RowId, table));
    TSQLiteRows last(db, QStringLiteral("SELECT %1, timestamp FROM %2 WHERE %1 >= ?1 ORDER BY %1 DESC LIMIT 1")
                             .arg(map.RowId, table));
    TSQLiteRows outside(db, QStringLiteral("SELECT %1, timestamp FROM %2 WHERE (%1 BETWEEN ?1 AND ?2) AND "
                                           "(timestamp < ?3 OR timestamp > ?4)")
                                .arg(map.RowId, table));
    // Steps a statement to its first row from a rowid on.
    const auto first = [](TSQLiteRows &rows, qint64 from) {
        rows.Restart({from});
        return rows.Step();
    };
    bool more = first(next, Int64Min);
    while (more) {
        TStretch current;
        current.RowFirst = next.CellInteger(0);
        Widen(current, next);
        // Rowids ahead of the stretch's end: the next stretch starts at the
        // first row there.
        const qint64 end = current.RowFirst > Int64Max - RowsPerStretch ? Int64Max
                                                                         : current.RowFirst + RowsPerStretch - 1;
        more = end != Int64Max && first(next, end + 1);
        if (more) {
            current.RowLast = next.CellInteger(0) - 1;
            Widen(current, next);
        } else {
            if (!first(last, current.RowFirst))
                throw EHartlynError(QString());
            current.RowLast = last.CellInteger(0);
            Widen(current, last);
        }
        // Its rows lie within RowsPerStretch rowids from its first; the
        // rowids from there to the next row are unused.
        current.Rows = current.RowLast >= end ? RowsPerStretch : qint32(current.RowLast - current.RowFirst + 1);
        // No bound from the two rows (no number there): every row is outside.
        const bool bounded = current.Min <= current.Max;
        outside.Restart({current.RowFirst, current.RowLast, bounded ? current.Min : Int64Max,
                         bounded ? current.Max : Int64Min});
        while (outside.Step())
            Widen(current, outside);
        map.Stretches.push_back(current);
    }
}

std::shared_ptr<TStretchMap> StretchMap(TSQLiteDatabase &db, const QString &table)
{
    const qint64 version = OrElse(qint64(-1), [&] { return DataVersion(db); });
    if (version < 0)
        return nullptr;
    std::shared_ptr<TStretchMap> &slot = db.Connection().StretchMaps[table];
    if (!slot || slot->DataVersion != version) {
        // Learnt anew after any change by another connection: rows may have
        // been added, deleted or changed anywhere, an index made or dropped.
        slot.reset();
        auto map = std::make_shared<TStretchMap>();
        map->DataVersion = version;
        map->Usable = OrElse(false, [&] {
            if (!Describable(db, table, map->RowId))
                return false;
            Learn(db, table, *map);
            return true;
        });
        if (!map->Usable)
            map->Stretches = {};
        slot = map;
    }
    return slot->Usable ? slot : nullptr;
}

} // namespace

namespace {

// The window's query with only `columns` selected, named as the whole row
// names them; empty when the row lacks one of them or SQLite would walk
// the rows otherwise (another index, another order of equal timestamps).
QString Projection(TSQLiteDatabase &db, const QString &sql, const QStringList &columns)
{
    if (columns.isEmpty())
        return {};
    const TSQLiteRows whole(db, sql);
    QStringList names;
    for (const QString &column : columns) {
        int found = -1;
        for (int c = 0; c < whole.ColumnCount() && found < 0; ++c)
            if (whole.ColumnName(c).compare(column, Qt::CaseInsensitive) == 0)
                found = c;
        if (found < 0)
            return {};
        names << Quoted(whole.ColumnName(found));
    }
    const QString star = QStringLiteral("SELECT * ");
    if (!sql.startsWith(star))
        return {};
    const QString projected = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + sql.mid(star.size() - 1);
    const QStringList plan = Plan(db, sql);
    if (plan.isEmpty() || Plan(db, projected) != plan)
        return {};
    return projected;
}

} // namespace

TWindowRows::TWindowRows(TSQLiteDatabase &db, const QString &tableName, const TTimeWindow &window,
                         const QStringList &columns)
    : FColumnNames(columns)
{
    const QString whole = window.Sql(tableName);
    TSQLiteConnection &connection = db.Connection();
    const QString projected = Projection(db, whole, columns);
    const QString sql = projected.isEmpty() ? whole : projected;
    // A bound beyond the 64-bit range of milliseconds is a real in the query.
    if (!connection.Immutable && window.BoundsFit()) {
        // The version read and the rows read come from one state of the
        // file.
        FOwnRead = std::make_unique<TOwnRead>(connection.Db);
        std::shared_ptr<TStretchMap> map;
        if (!sqlite3_get_autocommit(connection.Db) && connection.LearnStretches)
            map = StretchMap(db, tableName);
        const QString stretched = sql + QStringLiteral(" AND (%1 BETWEEN ?1 AND ?2)").arg(map ? map->RowId : QString());
        if (map) {
            const qint64 low = window.Low();
            const qint64 high = window.High();
            qint64 rows = 0;
            bool open = false;
            for (const TStretch &s : map->Stretches) {
                const bool in = s.NotNumber || (s.Max >= low && s.Min <= high);
                if (in) {
                    if (open)
                        FRanges.back().second = s.RowLast;
                    else
                        FRanges.emplace_back(s.RowFirst, s.RowLast);
                    rows += s.Rows;
                }
                open = in;
            }
            FRows = std::make_unique<TSQLiteRows>(db, stretched);
            FStretched = true;
            FRowsAtMost = rows;
        }
    }
    if (!FRows)
        FRows = std::make_unique<TSQLiteRows>(db, sql);
}

TWindowRows::~TWindowRows() = default;

void TWindowRows::FindColumns() const
{
    std::vector<int> found;
    found.reserve(size_t(FColumnNames.size()));
    for (const QString &name : FColumnNames)
        found.push_back(FRows->FieldIndex(name));
    FColumns = std::move(found);
}

bool TWindowRows::Step()
{
    if (!FStretched)
        return FRows->Step();
    for (;;) {
        if (FNextRange > 0 && FRows->Step())
            return true;
        if (FNextRange >= FRanges.size())
            return false;
        FRows->Restart({FRanges[FNextRange].first, FRanges[FNextRange].second});
        ++FNextRange;
    }
}

std::optional<std::vector<qint64>> CountWindowRows(TSQLiteDatabase &db, const QString &tableName,
                                                   const std::vector<TTimeWindow> &windows)
{
    for (const TTimeWindow &window : windows)
        if (!window.BoundsFit())
            return std::nullopt;
    // The schema and the counts from one state of the file.
    const TOwnRead read(db.Connection().Db);
    if (!TimestampCountable(db, tableName))
        return std::nullopt;
    // The highest timestamp, which the index gives at once, a whole
    // number: no text or blob (they sort above every number, and the
    // walk reads them as the readers do) and nothing above 64 bits.
    {
        TSQLiteRows highest(db, QStringLiteral("SELECT max(timestamp) FROM ") + tableName);
        const bool whole = highest.Step() && (highest.CellKind(0) == TCellKind::Integer ||
                                              highest.CellKind(0) == TCellKind::Null);
        if (!whole)
            return std::nullopt;
    }
    // "timestamp > 0" for an open begin; for an open end the highest
    // 64-bit number, above every timestamp.
    const QString count = QStringLiteral("SELECT count(*) FROM ") + tableName;
    // Compared in BINARY, the index's collation, whatever the column's own
    // (numbers compare alike in every collation).
    const QString fromSql =
        count + QStringLiteral(" WHERE (timestamp COLLATE BINARY >= ?1) AND (timestamp COLLATE BINARY <= ?2)");
    const QString openSql =
        count + QStringLiteral(" WHERE (timestamp COLLATE BINARY > ?1) AND (timestamp COLLATE BINARY <= ?2)");
    TSQLiteRows from(db, fromSql);
    TSQLiteRows open(db, openSql);
    std::vector<qint64> counts;
    counts.reserve(windows.size());
    for (const TTimeWindow &window : windows) {
        TSQLiteRows &rows = window.utc_von > 0 ? from : open;
        rows.Restart({window.utc_von > 0 ? window.Low() : 0, window.High()});
        if (!rows.Step())
            return std::nullopt;
        counts.push_back(rows.CellInteger(0));
    }
    return counts;
}
