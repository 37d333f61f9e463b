#pragma once

// Reading a test database with plain SQLite, past the program's own layer.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace sqlq {

// All rows of a query, each a list of values (integer, double, text, or an
// invalid QVariant for NULL).
inline std::vector<QVariantList> Rows(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(message + ": " + sql.toStdString());
    }
    std::vector<QVariantList> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                row << QVariant(qint64(sqlite3_column_int64(stmt, c)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_NULL:
                row << QVariant();
                break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))));
            }
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

inline QVariant Value(const QString &path, const QString &sql)
{
    const auto rows = Rows(path, sql);
    return rows.empty() || rows.front().isEmpty() ? QVariant() : rows.front().front();
}

inline qint64 Int(const QString &path, const QString &sql) { return Value(path, sql).toLongLong(); }
inline double Real(const QString &path, const QString &sql) { return Value(path, sql).toDouble(); }

// The rows of a sample table within an event's window, as the readers take
// them: from the begin in whole seconds to begin + trainingTime.
inline QString InEvent(const QString &alias = QStringLiteral("e"))
{
    return QStringLiteral("timestamp >= (%1.timestamp / 1000) * 1000 AND timestamp <= (%1.timestamp / 1000 + "
                          "%1.trainingTime) * 1000")
        .arg(alias);
}

} // namespace sqlq
