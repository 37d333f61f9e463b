#include "export/line_list.h"

#include "db/errors.h"

#include <QDir>
#include <QSaveFile>

void TLineList::SaveToFile(const QString &fileName) const { SaveTextFile(fileName, FText); }

void SaveTextFile(const QString &fileName, const QString &text)
{
    const auto fail = [&fileName] {
        return EHartlynError(
            QStringLiteral("Datei kann nicht geschrieben werden: %1").arg(QDir::toNativeSeparators(fileName)));
    };
    if (fileName.isEmpty())
        throw fail();
    const QByteArray bytes = text.toUtf8();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw fail();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw fail();
    }
    if (!file.commit())
        throw fail();
}
