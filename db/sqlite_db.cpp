#include "db/sqlite_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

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

qint64 BitsOf(double v)
{
    qint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

double DoubleOf(qint64 bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A real number in the locale's general form, without digit grouping.
QString LocaleFloatText(double v)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'g', 15);
}

} // namespace

// --- TSQLiteTable -------------------------------------------------------

void TSQLiteTable::Next()
{
    if (Eof())
        throw EHartlynError(QStringLiteral("Lesen hinter der letzten Zeile der Abfrage"));
    ++FRow;
}

void TSQLiteTable::RequireRow() const
{
    if (Eof())
        throw EHartlynError(QStringLiteral("Lesen hinter der letzten Zeile der Abfrage"));
}

int TSQLiteTable::FieldIndex(const QString &name) const
{
    for (int i = 0; i < FNames.size(); ++i)
        if (FNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw EHartlynError(QStringLiteral("Spalte '%1' fehlt im Abfrageergebnis").arg(name));
}

TCellKind TSQLiteTable::CellKind(int column) const
{
    RequireRow();
    return FColumns[size_t(column)].Kinds[size_t(FRow)];
}

qint64 TSQLiteTable::CellInteger(int column) const
{
    RequireRow();
    return FColumns[size_t(column)].Values[size_t(FRow)];
}

double TSQLiteTable::CellFloat(int column) const
{
    RequireRow();
    return DoubleOf(FColumns[size_t(column)].Values[size_t(FRow)]);
}

QString TSQLiteTable::FieldAsString(int column) const
{
    RequireRow();
    const Column &col = FColumns[size_t(column)];
    const qint64 v = col.Values[size_t(FRow)];
    switch (col.Kinds[size_t(FRow)]) {
    case TCellKind::Null:
        return QString();
    case TCellKind::Integer:
        return QString::number(v);
    case TCellKind::Float:
        return LocaleFloatText(DoubleOf(v));
    case TCellKind::Text:
        return FTexts[size_t(v)];
    }
    return QString();
}

// --- TSQLiteDatabase ----------------------------------------------------

struct TSQLiteConnection
{
    sqlite3 *Db = nullptr;
    bool InTransaction = false;
    ~TSQLiteConnection() { sqlite3_close(Db); }
};

namespace {

// How long a reader waits for a writer's lock before it gives up.
constexpr int BusyWaitMs = 5000;
constexpr int BusySleepMs = 10;
// Virtual-machine steps between two looks at the cancel flag.
constexpr int ProgressSteps = 10000;

int OnProgress(void *) { return ReadCancel::Check() ? 1 : 0; }

int OnBusy(void *, int count)
{
    if (ReadCancel::Check() || count * BusySleepMs >= BusyWaitMs)
        return 0;
    sqlite3_sleep(BusySleepMs);
    return 1;
}

// The cause of a failure as the message names it: SQLite's text, with a
// German word for the lock that a writer holds.
QString Cause(sqlite3 *db)
{
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    const int code = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return QStringLiteral("gesperrt, ein anderes Programm schreibt gerade: %1").arg(text);
    return text;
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
    auto connection = std::make_shared<TSQLiteConnection>();
    const int rc = sqlite3_open_v2(ReadOnlyUri(fileName, immutable).constData(), &connection->Db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK)
        Raise(connection->Db);
    sqlite3_extended_result_codes(connection->Db, 1);
    sqlite3_busy_handler(connection->Db, &OnBusy, nullptr);
    sqlite3_progress_handler(connection->Db, ProgressSteps, &OnProgress, nullptr);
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

// The snapshots alive, by database name; a connection once a reader opened it.
struct TSnapshotEntry
{
    QString FileName;
    int Depth = 0;
    std::shared_ptr<TSQLiteConnection> Connection;
};
thread_local std::vector<TSnapshotEntry> Snapshots;

TSnapshotEntry *FindSnapshot(const QString &fileName)
{
    for (TSnapshotEntry &entry : Snapshots)
        if (entry.FileName == fileName)
            return &entry;
    return nullptr;
}

} // namespace

TSQLiteDatabase::TSQLiteDatabase(const QString &fileName)
{
    TSnapshotEntry *snapshot = FindSnapshot(fileName);
    if (snapshot != nullptr && snapshot->Connection) {
        FConnection = snapshot->Connection;
    } else {
        FConnection = OpenReadOnly(fileName);
        if (snapshot != nullptr) {
            // Deferred: the read transaction begins with the first statement
            // and then holds for every statement until the snapshot ends.
            if (sqlite3_exec(FConnection->Db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
                Raise(FConnection->Db);
            FConnection->InTransaction = true;
            snapshot->Connection = FConnection;
        }
    }
    FDb = FConnection->Db;
}

TSQLiteDatabase::~TSQLiteDatabase() = default;

void TSQLiteDatabase::Fail() { Raise(FDb); }

// --- TReadSnapshot ------------------------------------------------------

TReadSnapshot::TReadSnapshot(const QString &fileName) : FFileName(fileName)
{
    if (TSnapshotEntry *entry = FindSnapshot(fileName))
        ++entry->Depth;
    else
        Snapshots.push_back({fileName, 1, nullptr});
}

TReadSnapshot::~TReadSnapshot()
{
    for (auto it = Snapshots.begin(); it != Snapshots.end(); ++it) {
        if (it->FileName != FFileName)
            continue;
        if (--it->Depth == 0) {
            if (it->Connection && it->Connection->InTransaction && !sqlite3_get_autocommit(it->Connection->Db))
                sqlite3_exec(it->Connection->Db, "COMMIT", nullptr, nullptr, nullptr);
            Snapshots.erase(it);
        }
        return;
    }
}

QString DatabaseReadError(const QString &fileName, const QString &cause)
{
    return QStringLiteral("Datenbank kann nicht gelesen werden: %1 (%2)").arg(QDir::toNativeSeparators(fileName), cause);
}

sqlite3_stmt *TSQLiteDatabase::Prepare(const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(FDb, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        Fail();
    }
    if (!sqlite3_stmt_readonly(stmt)) {
        sqlite3_finalize(stmt);
        throw EHartlynError(QStringLiteral("Nur lesende Abfragen sind erlaubt"));
    }
    return stmt;
}

bool TSQLiteDatabase::Step(sqlite3_stmt *stmt)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Fail();
}

void TSQLiteDatabase::Finalize(sqlite3_stmt *stmt)
{
    sqlite3_finalize(stmt);
}

std::unique_ptr<TSQLiteTable> TSQLiteDatabase::GetTable(const QString &sql)
{
    auto table = std::make_unique<TSQLiteTable>();
    sqlite3_stmt *stmt = Prepare(sql);
    const int columns = sqlite3_column_count(stmt);
    table->FColumns.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        table->FNames << QString::fromUtf8(sqlite3_column_name(stmt, c));
        table->FColumns[size_t(c)].DeclKind = DeclKindOf(sqlite3_column_decltype(stmt, c));
    }

    try {
        while (Step(stmt)) {
            for (int c = 0; c < columns; ++c) {
                TSQLiteTable::Column &col = table->FColumns[size_t(c)];
                const int type = sqlite3_column_type(stmt, c);
                if (col.DeclKind == DeclNone) {
                    // An undeclared column takes the kind of its first value.
                    col.DeclKind = type == SQLITE_INTEGER ? DeclInteger : type == SQLITE_FLOAT ? DeclFloat : DeclText;
                }
                TCellKind kind = TCellKind::Null;
                qint64 value = 0;
                if (type != SQLITE_NULL) {
                    if (col.DeclKind == DeclInteger && type == SQLITE_FLOAT) {
                        const double real = sqlite3_column_double(stmt, c);
                        if (std::fabs(real) < 9.2e18) {
                            // A real in an integer column reads as its whole part.
                            kind = TCellKind::Integer;
                            value = qint64(real);
                        } else {
                            // Beyond the 64-bit range (or infinite): kept as
                            // its text, which no integer conversion accepts.
                            kind = TCellKind::Text;
                            value = qint64(table->FTexts.size());
                            table->FTexts.push_back(QString::number(real, 'g', 17));
                        }
                    } else if (col.DeclKind == DeclInteger) {
                        // Integers, and texts as SQLite reads them as a number:
                        // the leading whole number, 0 when there is none.
                        kind = TCellKind::Integer;
                        value = sqlite3_column_int64(stmt, c);
                    } else if (col.DeclKind == DeclFloat) {
                        kind = TCellKind::Float;
                        value = BitsOf(sqlite3_column_double(stmt, c));
                    } else {
                        kind = TCellKind::Text;
                        value = qint64(table->FTexts.size());
                        table->FTexts.push_back(QString::fromUtf8(
                            reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c)));
                    }
                }
                col.Kinds.push_back(kind);
                col.Values.push_back(value);
            }
            ++table->FCount;
        }
    } catch (...) {
        Finalize(stmt);
        throw;
    }
    Finalize(stmt);
    return table;
}
