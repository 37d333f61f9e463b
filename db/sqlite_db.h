#pragma once

// A thin read-only layer over SQLite: a database opened read-only and the
// whole result of one query held in memory, cells read as text by column.

#include "db/errors.h"
#include "db/read_cancel.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

enum class TCellKind : std::uint8_t
{
    Null,
    Integer,
    Float,
    Text
};

struct TSQLiteConnection;
class TSQLiteRows;

// The database a window or a hartlyn-export run has open: its file name and,
// from the first read on, one connection to it. Whoever opens the file owns
// the session; the readers receive it, and copies share the one connection.
// Before each read the session makes sure the file behind the name is still
// the one the connection opened (the same file, size and modification
// time); a file copied over it, also in place, is read by a new connection.
// A session is used by one thread at a time.
class TDbSession
{
public:
    TDbSession() = default;
    explicit TDbSession(const QString &fileName);

    const QString &FileName() const;

    // Any thread: stops the statement the session's connection runs now
    // (sqlite3_interrupt); a statement started later runs as usual.
    void Interrupt() const;

    // For a run that reads one time window of each sample table (one event
    // exported from the command line): a window query of a table without an
    // index on its timestamps then reads the table as it is instead of
    // first learning its stretches of rows, which pays off over many
    // windows only (TWindowRows).
    void ReadOneWindowEach();

private:
    friend class TSQLiteDatabase;
    friend class TReadSnapshot;
    friend class TOneStateRead;
    struct TState;
    std::shared_ptr<TState> FState;
};

class TSQLiteDatabase
{
public:
    // The session's connection, opened read-only when it has none yet or the
    // file has changed; the file is never created or written. A database in
    // WAL mode that can't get its shared-memory file (a read-only folder or
    // medium) is read as it lies on disk. While a TReadSnapshot of the
    // session lives, its read transaction is used.
    explicit TSQLiteDatabase(const TDbSession &session);
    // A session of its own, for one read of a file.
    explicit TSQLiteDatabase(const QString &fileName);
    ~TSQLiteDatabase();
    TSQLiteDatabase(const TSQLiteDatabase &) = delete;
    TSQLiteDatabase &operator=(const TSQLiteDatabase &) = delete;

    // The connection behind this object, the session's.
    TSQLiteConnection &Connection() const { return *FConnection; }

private:
    friend class TSQLiteRows;
    std::shared_ptr<TSQLiteConnection> FConnection;
};

// The rows of one query stepped one at a time, the one way the library reads
// a result. A cell reads by the declared type of its column: empty text for
// NULL, an integer in an INTEGER or BOOLEAN column (a real there as its whole
// part), a double in a REAL, FLOAT, DOUBLE or NUMERIC column, text in any
// other; a column without a declared type takes the kind of its value in the
// first row. Only the cells asked for are read; a walk over a whole sample
// table keeps nothing per row. The rows keep their connection open.
class TSQLiteRows
{
public:
    TSQLiteRows(TSQLiteDatabase &db, const QString &sql);
    ~TSQLiteRows();
    TSQLiteRows(const TSQLiteRows &) = delete;
    TSQLiteRows &operator=(const TSQLiteRows &) = delete;

    // The next row; false past the last one.
    bool Step();
    // Runs the query again from its start with the integer parameters ?1,
    // ?2, ...; the kinds learnt from the first row stay.
    void Restart(std::initializer_list<qint64> parameters);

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
    // The cell as SQLite stores it, whatever its column declares: Integer
    // with its value in integer, Float with its value in real, Text for a
    // text or a blob, or Null.
    TCellKind StoredCell(int column, qint64 &integer, double &real) const;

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
    std::shared_ptr<TSQLiteConnection> FConnection;
    std::unique_ptr<TStatement> FStmt;
    QStringList FNames;
    std::vector<int> FDeclKinds;
    mutable std::vector<TCell> FCells;
    qint64 FRow = -1;
    bool FOnRow = false;
    bool FDone = false;
};

// One read transaction over everything read through a session while it
// lives: the readers it covers see the same state of the file, also while
// another program writes to it. The transaction begins with the first
// reader, so a missing file or a failure shows where it did without a
// snapshot. Hold it only while reading; in rollback-journal mode it keeps
// writers waiting.
class TReadSnapshot
{
public:
    explicit TReadSnapshot(const TDbSession &session);
    ~TReadSnapshot();
    TReadSnapshot(const TReadSnapshot &) = delete;
    TReadSnapshot &operator=(const TReadSnapshot &) = delete;

private:
    TDbSession FSession;
};

// Whether a database changed between two looks through a session: the
// connection the session has for the file and the data version it sees
// there. A file put in the path's place or copied over it (the session then
// opens a new connection), or another program's commit, gives another stamp;
// the stamps of two connections never compare equal, which at worst reads
// again what hasn't changed. A stamp of a file read as it lies is never
// valid.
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
TDatabaseStamp DatabaseStamp(const TDbSession &session);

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

// Which file a path names now, and in what state: a file put in its place (a
// new copy, a file renamed over it) is another file, and so is the same file
// written over in place (a new size or modification time). All -1 for a
// path that names no file.
struct TFileStamp
{
    qint64 Device = -1;
    qint64 Inode = -1;
    qint64 Size = -1;
    qint64 ModifiedNs = -1;
    bool operator==(const TFileStamp &) const = default;
    bool Exists() const { return Size != -1; }
    bool SameFile(const TFileStamp &o) const { return Device == o.Device && Inode == o.Inode; }
};
TFileStamp FileStampOf(const QString &fileName);

// Whether an SQLite file is not shorter than its header says. A copy still
// being written is; SQLite reads the pages it lacks as empty ones, without
// an error. A file without an SQLite header, or one that can't be read,
// passes (opening it says what it is); a missing or empty one doesn't.
bool FileLooksWhole(const QString &fileName);

// "Datenbank wurde während des Lesens ersetzt: <Pfad>"
QString ReplacedWhileReadingMessage(const QString &fileName);

// A run that reads one state of its database from its first read to its
// last: one read snapshot over all of them, and after each read a look
// whether the file is still the one whose state is read (the same file,
// size and modification time, not shorter than its header says). Where it
// isn't, or where a read failed while the file changed (a copy written over
// it in place reads as "malformed"; a read that fails on a file that stayed
// as it was keeps its own message), the read raises
// ReplacedWhileReadingMessage: what was read may come from two files. A
// change the look can't tell from a replacement (a writer's checkpoint in
// WAL mode) counts as one. Every read of a hartlyn-export run goes through
// one.
class TOneStateRead
{
public:
    explicit TOneStateRead(const TDbSession &session);
    TOneStateRead(const TOneStateRead &) = delete;
    TOneStateRead &operator=(const TOneStateRead &) = delete;

    // Runs a step that reads through the session, its errors as
    // ReadingDatabase reports them, then looks at the file.
    template <class F>
    auto Read(F &&step)
    {
        try {
            Begin();
            auto result = ReadingDatabase(FSession.FileName(), std::forward<F>(step));
            Check();
            return result;
        } catch (const EHartlynError &) {
            if (!ReadCancel::Requested() && ReplacedAfterFailure())
                throw EHartlynError(ReplacedWhileReadingMessage(FSession.FileName()));
            throw;
        }
    }
    // Raises ReplacedWhileReadingMessage when the file is no longer the one
    // read.
    void Check() const;
    // Ends the snapshot after a last look: the reads are done, and a writer
    // need not wait for what follows (a file written to a slow pipe).
    void End();

private:
    void Begin();
    // Whether the path names another file, or the file another state, than
    // the one the snapshot began on.
    bool Moved() const;
    // After a failed read: moved, or not whole and changing a moment later
    // (a copy that has only just begun).
    bool ReplacedAfterFailure() const;

    TDbSession FSession;
    std::optional<TReadSnapshot> FSnapshot;
    bool FBegun = false;
    TFileStamp FStamp;
};
