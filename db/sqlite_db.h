#pragma once

// A thin read-only layer over SQLite: a database opened read-only and the
// whole result of one query held in memory, cells read as text by column.

#include "db/errors.h"
#include "db/read_cancel.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <vector>

enum class TCellKind : std::uint8_t
{
    Null,
    Integer,
    Float,
    Text
};

class TSQLiteTable
{
public:
    bool Eof() const { return FRow >= FCount; }
    void Next();
    int Count() const { return FCount; }

    // Position of a column, names compared without regard to case; raises an
    // error when the result has no such column.
    int FieldIndex(const QString &name) const;
    // Text of a column of the current row: empty for NULL, decimal digits for
    // an integer column, the locale's number form for a real column.
    QString FieldAsString(int column) const;

    // The stored cell of the current row, for conversions that need no text.
    TCellKind CellKind(int column) const;
    qint64 CellInteger(int column) const;
    double CellFloat(int column) const;

private:
    friend class TSQLiteDatabase;
    struct Column
    {
        int DeclKind = -1; // 0 integer, 1 float, 2 text, -1 undeclared
        std::vector<TCellKind> Kinds;
        std::vector<qint64> Values; // integers; doubles bit-copied; text index
    };
    void RequireRow() const;

    QStringList FNames;
    std::vector<Column> FColumns;
    std::vector<QString> FTexts;
    int FCount = 0;
    int FRow = 0;
};

struct TSQLiteConnection;
class TSQLiteRows;

class TSQLiteDatabase
{
public:
    // Opens the file read-only; it is never created or written. A database in
    // WAL mode that can't get its shared-memory file (a read-only folder or
    // medium) is read as it lies on disk. While a TReadSnapshot of the same
    // name lives, its connection and read transaction are used instead.
    explicit TSQLiteDatabase(const QString &fileName);
    ~TSQLiteDatabase();
    TSQLiteDatabase(const TSQLiteDatabase &) = delete;
    TSQLiteDatabase &operator=(const TSQLiteDatabase &) = delete;

    // All rows of the query, in the order SQLite delivers them.
    std::unique_ptr<TSQLiteTable> GetTable(const QString &sql);

    // The connection behind this object, shared with a TReadSnapshot and
    // kept open between reads of the same file on this thread.
    TSQLiteConnection &Connection() const { return *FConnection; }

private:
    std::shared_ptr<TSQLiteConnection> FConnection;
};

// The rows of one query stepped one at a time, cells read as TSQLiteTable
// reads them (a column without a declared type takes the kind of its value
// in the first row the object delivers). Only the cells asked for are read;
// a walk over a whole sample table keeps nothing per row.
class TSQLiteRows
{
public:
    TSQLiteRows(TSQLiteDatabase &db, const QString &sql);
    ~TSQLiteRows();
    TSQLiteRows(const TSQLiteRows &) = delete;
    TSQLiteRows &operator=(const TSQLiteRows &) = delete;

    // The next row; false past the last one.
    bool Step();
    // Runs the query again from its start with the integer parameters ?1
    // and ?2; the kinds learnt from the first row stay.
    void Restart(qint64 first, qint64 second);

    int ColumnCount() const { return int(FNames.size()); }
    QString ColumnName(int column) const { return FNames[column]; }
    int FieldIndex(const QString &name) const;

    TCellKind CellKind(int column) const { return Cell(column).Kind; }
    qint64 CellInteger(int column) const { return Cell(column).Value; }
    // The usual cells straight from the row, for loaders of millions of
    // them: a number in a column declared REAL (or the like) as a double, an
    // integer in an INTEGER column as a 64-bit integer. False for any other
    // cell, which the reads above then take as they always did.
    bool FloatCell(int column, double &value) const;
    bool IntegerCell(int column, qint64 &value) const;
    // FloatCell for several columns at once, every value a finite number;
    // false when one isn't.
    bool FiniteFloatCells(const int *columns, int count, double *values) const;
    double CellFloat(int column) const;
    QString FieldAsString(int column) const;
    // Whether the query's column is declared "INTEGER" (SQLite's integer
    // affinity).
    bool DeclaredInteger(int column) const;
    // "cell > 0" for the current row's cell as SQLite decides it in a
    // column of integer affinity: false for NULL, a number compared as
    // stored, true for a text or blob (which sort above every number).
    bool StoredAboveZero(int column) const;

private:
    struct TCell
    {
        qint64 Row = -1;
        TCellKind Kind = TCellKind::Null;
        qint64 Value = 0;
        bool RealText = false;
    };
    const TCell &Cell(int column) const;

    struct TStatement;
    std::unique_ptr<TStatement> FStmt;
    QStringList FNames;
    std::vector<int> FDeclKinds;
    mutable std::vector<TCell> FCells;
    qint64 FRow = -1;
    bool FOnRow = false;
    bool FDone = false;
};

// One read transaction over everything read from a database while it lives:
// the readers it covers see the same state of the file, also while another
// program writes to it. The connection is opened by the first reader, so a
// missing file or a failure shows where it did without a snapshot. Hold it
// only while reading; in rollback-journal mode it keeps writers waiting.
class TReadSnapshot
{
public:
    explicit TReadSnapshot(const QString &fileName);
    ~TReadSnapshot();
    TReadSnapshot(const TReadSnapshot &) = delete;
    TReadSnapshot &operator=(const TReadSnapshot &) = delete;

private:
    QString FFileName;
};

// Closes the connections this thread keeps open between reads (and with
// them what the window queries learnt about their files).
void ForgetKeptConnections();

// Whether a database changed between two looks from the same thread: the
// connection this thread keeps for the file and the data version it sees
// there. A file put in the path's place, or another program's commit, gives
// another stamp; so does a connection opened anew (the stamps of two
// connections never compare equal), which at worst reads again what hasn't
// changed. A stamp of a file read as it lies is never valid.
struct TDatabaseStamp
{
    quint64 Connection = 0;
    qint64 DataVersion = -1;
    bool IsValid() const { return Connection != 0; }
    bool operator==(const TDatabaseStamp &o) const
    {
        return IsValid() && Connection == o.Connection && DataVersion == o.DataVersion;
    }
};
TDatabaseStamp DatabaseStamp(const QString &fileName);

// "Datenbank kann nicht gelesen werden: <Pfad> (<Grund>)"
QString DatabaseReadError(const QString &fileName, const QString &cause);

// Runs a step that reads the database fileName. An error it raises comes
// back naming the file (DatabaseReadError); a cancelled read as
// ReadCancel::Message(). The window and hartlyn-export both report reads so.
template <class F>
decltype(auto) ReadingDatabase(const QString &fileName, F &&step)
{
    try {
        return step();
    } catch (const EHartlynError &e) {
        if (ReadCancel::Requested())
            throw EHartlynError(ReadCancel::Message());
        throw EHartlynError(DatabaseReadError(fileName, e.Message()));
    }
}
