#include "db/sqlite_db.h"

#include "db/sqlite_connection.h"
#include "db/sqlite_reason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <chrono>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

enum DeclKind
{
    DeclInteger = 0,
    DeclFloat = 1,
    DeclText = 2,
    DeclNone = -1
};

// The declared type decides how a cell reads; the names are compared exactly.
int DeclKindOf(const char *decl)
{
    if (!decl || !*decl)
        return DeclNone;
    if (!std::strcmp(decl, "INTEGER") || !std::strcmp(decl, "BOOLEAN"))
        return DeclInteger;
    if (!std::strcmp(decl, "NUMERIC") || !std::strcmp(decl, "FLOAT") || !std::strcmp(decl, "DOUBLE") ||
        !std::strcmp(decl, "REAL"))
        return DeclFloat;
    return DeclText;
}

// A real number in the locale's general form, without digit grouping.
QString LocaleFloatText(double v)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'g', 15);
}

// The kind an undeclared column takes from its first value.
int KindOfFirstValue(int type)
{
    return type == SQLITE_INTEGER ? DeclInteger : type == SQLITE_FLOAT ? DeclFloat : DeclText;
}

// One cell as the layer reads it, by the declared kind of its column. A
// text cell's Value is unused unless RealText: a real beyond the 64-bit range
// (or infinite) in an integer column, kept as its text, which no integer
// conversion accepts; Value then holds the double.
struct TReadCell
{
    TCellKind Kind = TCellKind::Null;
    qint64 Value = 0;
    bool RealText = false;
};

// The cell through its value object: one call into the statement, the rest
// plain reads (the connection belongs to one thread).
TReadCell ReadCell(sqlite3_stmt *stmt, int c, int declKind)
{
    TReadCell cell;
    sqlite3_value *value = sqlite3_column_value(stmt, c);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return cell;
    if (declKind == DeclInteger && type == SQLITE_FLOAT) {
        const double real = sqlite3_value_double(value);
        if (std::fabs(real) < 9.2e18) {
            // A real in an integer column reads as its whole part.
            cell.Kind = TCellKind::Integer;
            cell.Value = qint64(real);
        } else {
            cell.Kind = TCellKind::Text;
            cell.Value = std::bit_cast<qint64>(real);
            cell.RealText = true;
        }
    } else if (declKind == DeclInteger) {
        // Integers, and texts as SQLite reads them as a number: the leading
        // whole number, 0 when there is none.
        cell.Kind = TCellKind::Integer;
        cell.Value = sqlite3_value_int64(value);
    } else if (declKind == DeclFloat) {
        cell.Kind = TCellKind::Float;
        cell.Value = std::bit_cast<qint64>(sqlite3_value_double(value));
    } else {
        cell.Kind = TCellKind::Text;
    }
    return cell;
}

QString CellText(sqlite3_stmt *stmt, int c, const TReadCell &cell)
{
    if (cell.RealText)
        return QString::number(std::bit_cast<double>(cell.Value), 'g', 17);
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c));
}

} // namespace

// --- TSQLiteDatabase ----------------------------------------------------

TSQLiteConnection::~TSQLiteConnection() { sqlite3_close(Db); }

namespace {

// How long a reader waits for a writer's lock before it gives up, by the
// clock: on a loaded machine a sleep lasts longer than asked.
constexpr auto BusyWait = std::chrono::milliseconds(5000);
constexpr int BusySleepMs = 10;
// Virtual-machine steps between two looks at the cancel flag.
constexpr int ProgressSteps = 10000;

int OnProgress(void *) { return ReadCancel::Requested() ? 1 : 0; }

// The start of the wait under way; SQLite counts the calls of one wait from 0.
thread_local std::chrono::steady_clock::time_point BusySince;

int OnBusy(void *, int count)
{
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        BusySince = now;
    if (ReadCancel::Requested() || now - BusySince >= BusyWait)
        return 0;
    sqlite3_sleep(BusySleepMs);
    return 1;
}

// A rollback journal beside the file that a writer left when it died in the
// middle of a change: only a program that may write the file can finish the
// change, and until then nothing can be read. The file stays as it is.
QString HotJournalCause(sqlite3 *db)
{
    if (db == nullptr || sqlite3_extended_errcode(db) != SQLITE_READONLY_ROLLBACK)
        return QString();
    const char *file = sqlite3_db_filename(db, "main");
    const QString journal = QFileInfo(QFile::decodeName(file ? file : "")).fileName() + QStringLiteral("-journal");
    return QStringLiteral("die Datenbank enthält eine unvollendete Änderung eines anderen Programms (%1 daneben); "
                          "einmal in der App der Pulsuhr geöffnet, wird sie abgeschlossen. Es wurde nichts geändert")
        .arg(EscapedControls(journal));
}

// The cause of a failure as the message names it (SqliteReason); SQLite's
// text may quote names from the file.
QString Cause(sqlite3 *db)
{
    if (const QString hot = HotJournalCause(db); !hot.isEmpty())
        return hot;
    const QString text = db ? EscapedControls(QString::fromUtf8(sqlite3_errmsg(db))) : QStringLiteral("out of memory");
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    return SqliteReason(code, text);
}

[[noreturn]] void Raise(sqlite3 *db)
{
    if (ReadCancel::Requested())
        throw EHartlynError(ReadCancel::Message());
    throw EHartlynError(Cause(db));
}

// A URI that opens the file for reading only; immutable reads the file as it
// lies, without locks, shared memory or WAL file.
QByteArray ReadOnlyUri(const QString &fileName, bool immutable)
{
    const QByteArray path = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    QByteArray uri = "file:" + path.toPercentEncoding("/") + "?mode=ro";
    if (immutable)
        uri += "&immutable=1";
    return uri;
}

std::shared_ptr<TSQLiteConnection> OpenOnce(const QString &fileName, bool immutable)
{
    static std::atomic<quint64> serials{0};
    auto connection = std::make_shared<TSQLiteConnection>();
    connection->Serial = ++serials;
    const int rc = sqlite3_open_v2(ReadOnlyUri(fileName, immutable).constData(), &connection->Db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        Raise(connection->Db);
    sqlite3_extended_result_codes(connection->Db, 1);
    sqlite3_busy_handler(connection->Db, &OnBusy, nullptr);
    sqlite3_progress_handler(connection->Db, ProgressSteps, &OnProgress, nullptr);
    connection->Immutable = immutable;
    return connection;
}

// Whether the file's header marks a database in WAL mode (read and write
// versions 2).
bool IsWalDatabase(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3") && header[18] == 2 && header[19] == 2;
}

// Reads the schema once, so that a file that can't be read as it is opened
// now shows at once.
int Probe(sqlite3 *db) { return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr); }

std::shared_ptr<TSQLiteConnection> OpenReadOnly(const QString &fileName)
{
    auto connection = OpenOnce(fileName, false);
    const int rc = Probe(connection->Db);
    if (rc == SQLITE_OK)
        return connection;
    // A database in WAL mode needs its shared-memory file beside it; where
    // that can't be made (a read-only folder or medium), the file is read as
    // it lies: what a writer left in a WAL file there is not seen.
    const int primary = rc & 0xFF;
    if (!ReadCancel::Requested() && IsWalDatabase(fileName) &&
        (primary == SQLITE_CANTOPEN || (primary == SQLITE_READONLY && rc != SQLITE_READONLY_ROLLBACK))) {
        auto immutable = OpenOnce(fileName, true);
        if (Probe(immutable->Db) == SQLITE_OK)
            return immutable;
    }
    Raise(connection->Db);
}

} // namespace

TFileStamp FileStampOf(const QString &fileName)
{
    TFileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0) {
        stamp.Device = qint64(st.st_dev);
        stamp.Inode = qint64(st.st_ino);
        stamp.Size = qint64(st.st_size);
        stamp.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
#else
    const QFileInfo info(fileName);
    stamp.Inode = info.birthTime().toMSecsSinceEpoch();
    stamp.Size = info.size();
    stamp.ModifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return stamp;
}

struct TDbSession::TState
{
    QString FileName;
    // Guards replacing the connection against Interrupt from another thread.
    std::mutex ConnectionLock;
    std::shared_ptr<TSQLiteConnection> Connection;
    TFileStamp Stamp;
    int SnapshotDepth = 0;
    bool SnapshotBegun = false;
    bool OneWindowEach = false;
};

TDbSession::TDbSession(const QString &fileName) : FState(std::make_shared<TState>())
{
    FState->FileName = fileName;
}

void TDbSession::Interrupt() const
{
    if (!FState)
        return;
    const std::lock_guard<std::mutex> lock(FState->ConnectionLock);
    if (FState->Connection && FState->Connection->Db != nullptr)
        sqlite3_interrupt(FState->Connection->Db);
}

void TDbSession::ReadOneWindowEach()
{
    if (!FState)
        return;
    FState->OneWindowEach = true;
    if (FState->Connection)
        FState->Connection->LearnStretches = false;
}

const QString &TDbSession::FileName() const
{
    static const QString none;
    return FState ? FState->FileName : none;
}

TSQLiteDatabase::TSQLiteDatabase(const TDbSession &session)
{
    if (!session.FState)
        throw EHartlynError(QStringLiteral("Keine Datenbank geöffnet"));
    TDbSession::TState &state = *session.FState;
    if (state.SnapshotBegun && state.Connection) {
        FConnection = state.Connection;
        return;
    }
    const TFileStamp now = FileStampOf(state.FileName);
    if (state.Connection && (now == TFileStamp() || !(now == state.Stamp))) {
        const std::lock_guard<std::mutex> lock(state.ConnectionLock);
        state.Connection.reset();
    }
    if (!state.Connection) {
        std::shared_ptr<TSQLiteConnection> opened = OpenReadOnly(state.FileName);
        opened->LearnStretches = !state.OneWindowEach;
        const std::lock_guard<std::mutex> lock(state.ConnectionLock);
        state.Connection = std::move(opened);
        state.Stamp = now;
    } else if (state.Connection.use_count() == 1 && !sqlite3_get_autocommit(state.Connection->Db)) {
        // An idle connection holds no transaction: one that a failed read
        // left open is ended, so that this read sees the file as it is now.
        sqlite3_exec(state.Connection->Db, "ROLLBACK", nullptr, nullptr, nullptr);
        state.Connection->InTransaction = false;
    }
    FConnection = state.Connection;
    if (state.SnapshotDepth > 0) {
        // Deferred: the read transaction begins with the first statement
        // and then holds for every statement until the snapshot ends.
        if (sqlite3_exec(FConnection->Db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            Raise(FConnection->Db);
        FConnection->InTransaction = true;
        state.SnapshotBegun = true;
    }
}

TSQLiteDatabase::TSQLiteDatabase(const QString &fileName) : TSQLiteDatabase(TDbSession(fileName)) {}

TSQLiteDatabase::~TSQLiteDatabase() = default;

// --- TReadSnapshot ------------------------------------------------------

TReadSnapshot::TReadSnapshot(const TDbSession &session) : FSession(session)
{
    if (FSession.FState)
        ++FSession.FState->SnapshotDepth;
}

TReadSnapshot::~TReadSnapshot()
{
    if (!FSession.FState)
        return;
    TDbSession::TState &state = *FSession.FState;
    if (--state.SnapshotDepth > 0)
        return;
    if (state.SnapshotBegun && state.Connection) {
        if (state.Connection->InTransaction)
            EndRead(state.Connection->Db);
        state.Connection->InTransaction = false;
    }
    state.SnapshotBegun = false;
}

void EndRead(sqlite3 *db)
{
    if (!sqlite3_get_autocommit(db) && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

TOwnRead::TOwnRead(sqlite3 *db)
    : FDb(db), FOwn(sqlite3_get_autocommit(db) && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK)
{
}

TOwnRead::~TOwnRead()
{
    if (FOwn)
        EndRead(FDb);
}

TDatabaseStamp DatabaseStamp(const TDbSession &session)
{
    TDatabaseStamp stamp;
    TSQLiteDatabase db(session);
    const TSQLiteConnection &connection = db.Connection();
    // A file read as it lies can't tell when it changes.
    if (connection.Immutable)
        return stamp;
    TSQLiteRows rows(db, QStringLiteral("PRAGMA data_version"));
    if (!rows.Step())
        return stamp;
    stamp.Connection = connection.Serial;
    stamp.DataVersion = rows.CellInteger(0);
    return stamp;
}

QString DatabaseReadError(const QString &fileName, const QString &cause)
{
    return QStringLiteral("Datenbank kann nicht gelesen werden: %1 (%2)").arg(QDir::toNativeSeparators(fileName), cause);
}

// --- one state of the file ------------------------------------------------

bool FileLooksWhole(const QString &fileName)
{
    QFile file(fileName);
    // A file that can't be read: its open says why.
    if (!file.open(QIODevice::ReadOnly))
        return file.exists();
    const QByteArray header = file.read(100);
    // An empty file is a copy that has only just begun.
    if (!header.startsWith(QByteArrayLiteral("SQLite format 3")))
        return !header.isEmpty();
    if (header.size() < 100)
        return false;
    const auto byte = [&](int i) { return quint32(quint8(header[i])); };
    const auto big32 = [&](int i) { return byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3); };
    const quint32 sizeField = byte(16) << 8 | byte(17);
    const qint64 pageSize = sizeField == 1 ? 65536 : qint64(sizeField);
    // The page count holds only where the header's version-valid-for number
    // matches its change counter (SQLite's rule); else the file's size is
    // the database's.
    if (big32(92) != big32(24))
        return true;
    return file.size() >= qint64(big32(28)) * pageSize;
}

QString ReplacedWhileReadingMessage(const QString &fileName)
{
    return QStringLiteral("Datenbank wurde während des Lesens ersetzt: %1").arg(QDir::toNativeSeparators(fileName));
}

TOneStateRead::TOneStateRead(const TDbSession &session) : FSession(session) { FSnapshot.emplace(FSession); }

void TOneStateRead::Begin()
{
    if (FBegun || !FSnapshot || !FSession.FState)
        return;
    // The file as it is before the open: an open that fails while the file
    // changes (a copy written in its place) is a replacement, too.
    FStamp = FileStampOf(FSession.FileName());
    FBegun = true;
    // Opens the connection (again, where the file changed since it was
    // opened) and begins the snapshot's transaction.
    ReadingDatabase(FSession.FileName(), [&] { TSQLiteDatabase db(FSession); });
    // Changed between the look and the open: the connection may read
    // another file than the stamp describes.
    if (!(FSession.FState->Stamp == FStamp))
        FStamp = TFileStamp();
}

bool TOneStateRead::Moved() const
{
    return FBegun && (!FStamp.Exists() || !(FileStampOf(FSession.FileName()) == FStamp));
}

bool TOneStateRead::ReplacedAfterFailure() const
{
    if (Moved())
        return true;
    if (!FBegun || FileLooksWhole(FSession.FileName()))
        return false;
    // An empty or cut file reads as missing tables or damaged, which it may
    // be; one being written grows within a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    return Moved();
}

void TOneStateRead::Check() const
{
    // A file shorter than its header says that didn't change meanwhile
    // reads as damaged where a read fails; where none did, what is missing
    // may have been read as empty.
    if (Moved() || (FBegun && !FileLooksWhole(FSession.FileName())))
        throw EHartlynError(ReplacedWhileReadingMessage(FSession.FileName()));
}

void TOneStateRead::End()
{
    if (!FSnapshot)
        return;
    Check();
    FSnapshot.reset();
}

namespace {

// A read-only statement of the connection; raises the connection's error.
sqlite3_stmt *Prepare(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        Raise(db);
    }
    if (!sqlite3_stmt_readonly(stmt)) {
        sqlite3_finalize(stmt);
        throw EHartlynError(QStringLiteral("Nur lesende Abfragen sind erlaubt"));
    }
    return stmt;
}

// The next row; false past the last one.
bool Step(sqlite3_stmt *stmt)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Raise(sqlite3_db_handle(stmt));
}

} // namespace

// A prepared statement, finalized with its owner.
struct TSQLiteRows::TStatement
{
    sqlite3_stmt *Stmt;
    explicit TStatement(sqlite3_stmt *stmt) : Stmt(stmt) {}
    ~TStatement() { sqlite3_finalize(Stmt); }
    TStatement(const TStatement &) = delete;
    TStatement &operator=(const TStatement &) = delete;
};

// --- TSQLiteRows --------------------------------------------------------

TSQLiteRows::TSQLiteRows(TSQLiteDatabase &db, const QString &sql)
    : FConnection(db.FConnection), FStmt(std::make_unique<TStatement>(Prepare(db.Connection().Db, sql)))
{
    sqlite3_stmt *stmt = FStmt->Stmt;
    const int columns = sqlite3_column_count(stmt);
    FDeclKinds.resize(size_t(columns));
    FCells.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        FNames << QString::fromUtf8(sqlite3_column_name(stmt, c));
        FDeclKinds[size_t(c)] = DeclKindOf(sqlite3_column_decltype(stmt, c));
    }
}

TSQLiteRows::~TSQLiteRows() = default;

bool TSQLiteRows::Step()
{
    if (FDone)
        return false;
    FOnRow = false;
    FOnRow = ::Step(FStmt->Stmt);
    if (!FOnRow) {
        FDone = true;
        return false;
    }
    if (++FRow == 0) {
        for (size_t c = 0; c < FDeclKinds.size(); ++c)
            if (FDeclKinds[c] == DeclNone)
                FDeclKinds[c] = KindOfFirstValue(sqlite3_column_type(FStmt->Stmt, int(c)));
    }
    return true;
}

void TSQLiteRows::Restart(std::initializer_list<qint64> parameters)
{
    sqlite3_stmt *stmt = FStmt->Stmt;
    sqlite3_reset(stmt);
    FOnRow = false;
    FDone = false;
    int index = 0;
    for (const qint64 value : parameters)
        if (sqlite3_bind_int64(stmt, ++index, value) != SQLITE_OK)
            Raise(sqlite3_db_handle(stmt));
}

int TSQLiteRows::FieldIndex(const QString &name) const
{
    for (int i = 0; i < FNames.size(); ++i)
        if (FNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw EHartlynError(QStringLiteral("Spalte '%1' fehlt im Abfrageergebnis").arg(name));
}

const TSQLiteRows::TCell &TSQLiteRows::Cell(int column) const
{
    if (!FOnRow)
        throw EHartlynError(QStringLiteral("Lesen hinter der letzten Zeile der Abfrage"));
    TCell &cell = FCells[size_t(column)];
    if (cell.Row != FRow) {
        const TReadCell read = ReadCell(FStmt->Stmt, column, FDeclKinds[size_t(column)]);
        cell.Row = FRow;
        cell.Kind = read.Kind;
        cell.Value = read.Value;
        cell.RealText = read.RealText;
    }
    return cell;
}

double TSQLiteRows::CellFloat(int column) const { return std::bit_cast<double>(Cell(column).Value); }

bool TSQLiteRows::FloatCell(int column, double &value) const
{
    if (!FOnRow || FDeclKinds[size_t(column)] != DeclFloat)
        return false;
    sqlite3_value *cell = sqlite3_column_value(FStmt->Stmt, column);
    if (sqlite3_value_type(cell) == SQLITE_NULL)
        return false;
    // ReadCell takes any other value of such a column as this double too.
    value = sqlite3_value_double(cell);
    return true;
}

bool TSQLiteRows::FiniteFloatCells(const int *columns, int count, double *values) const
{
    for (int i = 0; i < count; ++i) {
        if (!FloatCell(columns[i], values[i]) || !std::isfinite(values[i]))
            return false;
    }
    return true;
}

bool TSQLiteRows::IntegerCell(int column, qint64 &value) const
{
    if (!FOnRow || FDeclKinds[size_t(column)] != DeclInteger)
        return false;
    sqlite3_value *cell = sqlite3_column_value(FStmt->Stmt, column);
    if (sqlite3_value_type(cell) != SQLITE_INTEGER)
        return false;
    value = sqlite3_value_int64(cell);
    return true;
}

bool TSQLiteRows::DeclaredInteger(int column) const
{
    const char *decl = sqlite3_column_decltype(FStmt->Stmt, column);
    return decl != nullptr && std::strcmp(decl, "INTEGER") == 0;
}

bool TSQLiteRows::StoredAboveZero(int column) const
{
    qint64 integer = 0;
    double real = 0;
    switch (StoredCell(column, integer, real)) {
    case TCellKind::Null:
        return false;
    case TCellKind::Integer:
        return integer > 0;
    case TCellKind::Float:
        return real > 0;
    default:
        return true;
    }
}

TCellKind TSQLiteRows::StoredCell(int column, qint64 &integer, double &real) const
{
    if (!FOnRow)
        throw EHartlynError(QStringLiteral("Lesen hinter der letzten Zeile der Abfrage"));
    sqlite3_value *cell = sqlite3_column_value(FStmt->Stmt, column);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_NULL:
        return TCellKind::Null;
    case SQLITE_INTEGER:
        integer = sqlite3_value_int64(cell);
        return TCellKind::Integer;
    case SQLITE_FLOAT:
        real = sqlite3_value_double(cell);
        return TCellKind::Float;
    default:
        return TCellKind::Text;
    }
}

QString TSQLiteRows::FieldAsString(int column) const
{
    const TCell &cell = Cell(column);
    switch (cell.Kind) {
    case TCellKind::Null:
        return QString();
    case TCellKind::Integer:
        return QString::number(cell.Value);
    case TCellKind::Float:
        return LocaleFloatText(std::bit_cast<double>(cell.Value));
    case TCellKind::Text:
        return CellText(FStmt->Stmt, column, {cell.Kind, cell.Value, cell.RealText});
    }
    return QString();
}
