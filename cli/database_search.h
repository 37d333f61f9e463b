#pragma once

// Where the activity database is looked for, without asking the user: the
// configured path first, then "pulsedb.sqlite" in the program's folder.
// Qt Core only, so that the window and the command-line exporter share it.

#include <QString>
#include <QStringList>

namespace dbsearch {

// The built-in path of the database.
inline constexpr char BuiltInPath[] = "c:\\projekte\\ovk\\tcx\\data\\pulsedb.sqlite";
// The environment variable whose value, when set and not empty, takes the
// place of the built-in path.
inline constexpr char EnvironmentVariable[] = "HARTLYN_DB";

// The configured path: HARTLYN_DB when set, else the built-in path.
QString ConfiguredPath();

// The places searched, in order: the configured path, then
// <programDir>/pulsedb.sqlite.
QStringList Candidates(const QString &programDir);

// The first candidate where a file exists; empty when there is none.
QString FindDatabase(const QString &programDir);

} // namespace dbsearch
