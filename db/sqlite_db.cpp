#include "db/sqlite_db.h"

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

TSQLiteDatabase::TSQLiteDatabase(const QString &fileName)
{
    const int rc = sqlite3_open_v2(fileName.toUtf8().constData(), &FDb, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QStringLiteral("out of memory");
        sqlite3_close(FDb);
        FDb = nullptr;
        throw EHartlynError(message);
    }
    sqlite3_extended_result_codes(FDb, 1);
}

TSQLiteDatabase::~TSQLiteDatabase()
{
    sqlite3_close(FDb);
}

void TSQLiteDatabase::Fail()
{
    throw EHartlynError(QString::fromUtf8(sqlite3_errmsg(FDb)));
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
