#pragma once

// Where the activity database is looked for, in this order: a path given on
// the command line, the configured path (the built-in one, which the
// environment variable HARTLYN_DB replaces), "pulsedb.sqlite" beside the
// executable. The open dialog that comes last belongs to the main window.
// Nothing is ever written to these places.
// Qt Core only, so that the command-line exporter can search the same way.

#include <QString>
#include <QStringList>

inline const QString DatabaseFileName = QStringLiteral("pulsedb.sqlite");

// The built-in place of the database. On Windows the fixed path
// c:\projekte\ovk\tcx\data\pulsedb.sqlite; elsewhere the user's data
// folder: "$XDG_DATA_HOME/hartlyn/pulsedb.sqlite", with XDG_DATA_HOME unset
// (or not absolute) "~/.local/share/hartlyn/pulsedb.sqlite".
QString DefaultDatabasePath();

struct TDatabaseLocation
{
    // The first candidate that exists; when none does, the last candidate
    // (the file beside the executable). A path the user named (on the
    // command line or in HARTLYN_DB) that names no file ends the search:
    // Path is that path, Named is set and the caller says so.
    QString Path;
    bool Exists = false;
    bool Named = false;
};

// Why a path names no database file: "Datenbank nicht gefunden: <Pfad>", or
// "keine Datei: <Pfad>" when something else (a folder, a pipe) is there.
QString DatabaseNotFoundMessage(const QString &path);

// HARTLYN_DB when set and not empty, the built-in path otherwise.
QString ConfiguredDatabasePath();

// The first argument after the program name that is no option ("-..."); empty
// when there is none.
QString CommandLineDatabasePath(const QStringList &arguments);

// The candidates in search order; a command-line path only when one is given.
QStringList DatabaseCandidates(const QString &commandLinePath, const QString &executableDir);

// Whether HARTLYN_DB names the database (set and not empty).
bool DatabaseNamedByEnvironment();

// Walks the candidates; executableDir defaults to the running program's folder.
TDatabaseLocation FindDatabase(const QString &commandLinePath, const QString &executableDir = QString());
