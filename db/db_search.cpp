#include "db/db_search.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ConfiguredDatabasePath()
{
    const QString fromEnvironment = qEnvironmentVariable("HARTLYN_DB");
    return fromEnvironment.isEmpty() ? DefaultDatabasePath : fromEnvironment;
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
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return {candidate, true};
    }
    return {candidates.last(), false};
}
