/*
 * Finds the database file by trying the configured path and then the program's folder, reading the
 * environment anew at each call.
 */
#include "cli/database_search.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace dbsearch {

QString ConfiguredPath()
{
    const QString fromEnvironment = qEnvironmentVariable(EnvironmentVariable);
    return fromEnvironment.isEmpty() ? QString::fromLatin1(BuiltInPath) : fromEnvironment;
}

QStringList Candidates(const QString &programDir)
{
    return {ConfiguredPath(), QDir(programDir).filePath(QStringLiteral("pulsedb.sqlite"))};
}

QString FindDatabase(const QString &programDir)
{
    for (const QString &path : Candidates(programDir)) {
        // A folder of that name doesn't count, and the search goes on.
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

} // namespace dbsearch
