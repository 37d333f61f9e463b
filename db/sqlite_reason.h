#pragma once

// Why SQLite failed, in the words the program's messages use.

#include <QString>

// The reason for an SQLite result code (primary or extended) and SQLite's
// own message: the common causes in German ("keine SQLite-Datenbank",
// "Tabelle fehlt: config", "Datei ist beschädigt", "gesperrt, …",
// "kein Zugriff"), SQLite's text for the rare rest.
QString SqliteReason(int code, const QString &sqliteMessage);
