#pragma once

// The state of one open SQLite connection, shared by the database objects,
// the read snapshots and the window queries that use it. Internal to db/.

#include <QString>
#include <QtGlobal>
#include <map>
#include <memory>

struct sqlite3;
struct TStretchMap;

struct TSQLiteConnection
{
    sqlite3 *Db = nullptr;
    bool InTransaction = false;
    // Opened as the file lies on disk (no locks, no WAL): it can't tell
    // when another program changes the file.
    bool Immutable = false;
    // Tells the connections of a program run apart (1, 2, ...).
    quint64 Serial = 0;
    // What the window queries learnt about each sample table (by name),
    // valid while no other connection has changed the file.
    std::map<QString, std::shared_ptr<TStretchMap>> StretchMaps;
    // Whether a window query of a table without an index on its timestamps
    // first learns the table's stretches of rows (TDbSession::ReadOneWindowEach).
    bool LearnStretches = true;

    ~TSQLiteConnection();
};

// Ends a read transaction: COMMIT, or ROLLBACK where that fails.
void EndRead(sqlite3 *db);

// A read transaction of its own where none is open yet, ended with the
// object: what is read while it lives comes from one state of the file.
class TOwnRead
{
public:
    explicit TOwnRead(sqlite3 *db);
    ~TOwnRead();
    TOwnRead(const TOwnRead &) = delete;
    TOwnRead &operator=(const TOwnRead &) = delete;

private:
    sqlite3 *FDb;
    bool FOwn;
};
