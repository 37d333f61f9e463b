#include "export/line_list.h"

#include "db/errors.h"

#include <QDir>
#include <QSaveFile>

void TLineList::SaveToFile(const QString &fileName) const { SaveBytesFile(fileName, FBytes); }

void SaveBytesFile(const QString &fileName, const QByteArray &bytes)
{
    const auto fail = [&fileName] {
        return EHartlynError(
            QStringLiteral("Datei kann nicht geschrieben werden: %1").arg(QDir::toNativeSeparators(fileName)));
    };
    if (fileName.isEmpty())
        throw fail();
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

void SaveTextFile(const QString &fileName, const QString &text) { SaveBytesFile(fileName, text.toUtf8()); }
