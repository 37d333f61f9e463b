#include "export/file_name.h"

QString ProposedFileName(const QString &caption)
{
    QString name = QStringLiteral("Activity ") + caption;
    name.replace(QLatin1Char('.'), QLatin1Char('-'));
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    // Dates of other locales carry slashes, which would name folders.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return name;
}
