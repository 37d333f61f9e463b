/*
 * Settles which database file to open by building an ordered list of paths and testing each on
 * disk. FindDatabase drives the search over the list from DatabaseCandidates, which asks
 * ConfiguredDatabasePath for the environment's path or the built-in one. Nothing is cached, so a
 * call sees the environment and disk as they are then.
 */
#include "db/db_search.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString DatabaseNotFoundMessage(const QString &path)
{
    // A folder, a pipe or a device by that name is there, but no database.
    const QString native = QDir::toNativeSeparators(path);
    if (QFileInfo::exists(path))
        return QStringLiteral("keine Datei: %1").arg(native);
    return QStringLiteral("Datenbank nicht gefunden: %1").arg(native);
}

QString DefaultDatabasePath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\projekte\\ovk\\tcx\\data\\pulsedb.sqlite");
#else
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask; using it would tie the result to
    // the working directory.
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/hartlyn/") + DatabaseFileName);
#endif
}

bool DatabaseNamedByEnvironment() { return !qEnvironmentVariable("HARTLYN_DB").isEmpty(); }

QString ConfiguredDatabasePath()
{
    const QString fromEnvironment = qEnvironmentVariable("HARTLYN_DB");
    return fromEnvironment.isEmpty() ? DefaultDatabasePath() : fromEnvironment;
}

QString CommandLineDatabasePath(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!argument.isEmpty() && !argument.startsWith(QLatin1Char('-')))
            return argument;
    }
    return {};
}

QStringList DatabaseCandidates(const QString &commandLinePath, const QString &executableDir)
{
    QStringList candidates;
    if (!commandLinePath.isEmpty())
        candidates << commandLinePath;
    candidates << ConfiguredDatabasePath();
    candidates << QDir(executableDir).filePath(DatabaseFileName);
    return candidates;
}

TDatabaseLocation FindDatabase(const QString &commandLinePath, const QString &executableDir)
{
    const QString folder = executableDir.isEmpty() ? QCoreApplication::applicationDirPath() : executableDir;
    const QStringList candidates = DatabaseCandidates(commandLinePath, folder);
    // The command-line path and HARTLYN_DB come first when given; the
    // built-in path and the file beside the program are looked for quietly.
    const qsizetype named = (commandLinePath.isEmpty() ? 0 : 1) + (DatabaseNamedByEnvironment() ? 1 : 0);
    // With a command-line path and HARTLYN_DB both given, named is 2, so indexes 0 and 1 are the
    // user's. This holds only while DatabaseCandidates puts those paths first.
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const QString &candidate = candidates[i];
        const bool byUser = i < named;
        if (QFileInfo(candidate).isFile())
            return {candidate, true, byUser};
        // Going on to the next candidate would open another database than the one the user named.
        if (byUser)
            return {candidate, false, true};
    }
    // DatabaseCandidates appends at least two paths, so last() has an element to return.
    return {candidates.last(), false, false};
}
