#pragma once

// A thin read-only layer over SQLite: a database opened read-only and the
// whole result of one query held in memory, cells read as text by column.

#include "db/errors.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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
    int Row() const { return FRow; }
    int ColumnCount() const { return int(FNames.size()); }
    QString ColumnName(int column) const { return FNames[size_t(column)]; }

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

class TSQLiteDatabase
{
public:
    // Opens the file read-only; it is never created or written.
    explicit TSQLiteDatabase(const QString &fileName);
    ~TSQLiteDatabase();
    TSQLiteDatabase(const TSQLiteDatabase &) = delete;
    TSQLiteDatabase &operator=(const TSQLiteDatabase &) = delete;

    // All rows of the query, in the order SQLite delivers them.
    std::unique_ptr<TSQLiteTable> GetTable(const QString &sql);

    // Steps through the rows of a query without keeping them; for walks over
    // whole sample tables. The callback gets the statement on each row.
    template <class F>
    void ForEachRow(const QString &sql, F &&onRow)
    {
        sqlite3_stmt *stmt = Prepare(sql);
        try {
            while (Step(stmt))
                onRow(stmt);
        } catch (...) {
            Finalize(stmt);
            throw;
        }
        Finalize(stmt);
    }

private:
    sqlite3_stmt *Prepare(const QString &sql);
    bool Step(sqlite3_stmt *stmt);
    void Finalize(sqlite3_stmt *stmt);
    [[noreturn]] void Fail();

    sqlite3 *FDb = nullptr;
};
