#include "db/sqlite_reason.h"

#include <sqlite3.h>

namespace {

// "no such table: config" -> "config"; empty when the message doesn't
// start with the prefix.
QString After(const QString &message, QLatin1StringView prefix)
{
    return message.startsWith(prefix) ? message.mid(prefix.size()) : QString();
}

} // namespace

QString SqliteReason(int code, const QString &sqliteMessage)
{
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("keine SQLite-Datenbank");
    case SQLITE_CORRUPT:
        return QStringLiteral("Datei ist beschädigt");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("gesperrt, ein anderes Programm schreibt gerade");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("kein Zugriff");
    case SQLITE_NOMEM:
        return QStringLiteral("nicht genug Speicher");
    case SQLITE_ERROR: {
        // The tables and columns the program reads are fixed: a file of
        // another program lacks them.
        if (const QString table = After(sqliteMessage, QLatin1StringView("no such table: ")); !table.isEmpty())
            return QStringLiteral("Tabelle fehlt: %1").arg(table);
        if (const QString column = After(sqliteMessage, QLatin1StringView("no such column: ")); !column.isEmpty())
            return QStringLiteral("Spalte fehlt: %1").arg(column);
        break;
    }
    default:
        break;
    }
    return sqliteMessage;
}
