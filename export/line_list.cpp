#include "export/line_list.h"

#include "db/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("keine Berechtigung");
    case ENOENT:
        return QStringLiteral("Ordner nicht gefunden");
    case ENOTDIR:
        return QStringLiteral("ein Teil des Pfads ist kein Ordner");
    case ENOSPC:
        return QStringLiteral("kein Platz mehr auf dem Datenträger");
    case EDQUOT:
        return QStringLiteral("Speicherkontingent erschöpft");
    case EROFS:
        return QStringLiteral("Datenträger ist schreibgeschützt");
    case EISDIR:
        return QStringLiteral("ist ein Ordner");
    case ENAMETOOLONG:
        return QStringLiteral("Name zu lang");
    case EFBIG:
        return QStringLiteral("Datei zu groß");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler");
    case EPIPE:
        return QStringLiteral("der Empfänger liest nicht mehr");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("Gerät nicht verfügbar");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

[[noreturn]] void Fail(const QString &fileName, const QString &reason)
{
    const QString name = fileName == StandardOutputName ? QStringLiteral("Standardausgabe")
                                                        : QDir::toNativeSeparators(fileName);
    throw EHartlynError(QStringLiteral("Datei kann nicht geschrieben werden: %1 (%2)").arg(name, reason));
}

[[noreturn]] void FailErrno(const QString &fileName, int error) { Fail(fileName, Reason(error)); }

// Writes all bytes; errno of the failing call, or 0.
int WriteAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= n;
    }
    return 0;
}

// A pipe, a terminal or another device is written where it is, as it is:
// no temporary file, no replacing, no sync.
void WriteInPlace(const QString &fileName, const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        FailErrno(fileName, errno);
    const int error = WriteAll(fd, bytes);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (error != 0)
        FailErrno(fileName, error);
    if (closed != 0 && closed != EINTR)
        FailErrno(fileName, closed);
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A regular file is replaced in one step: the bytes go into a temporary file
// beside it, are synced once, and the temporary file takes the name. A
// failure leaves the old file as it was.
void ReplaceFile(const QString &fileName, const QByteArray &bytes)
{
    // A link to a file writes the file it points to and stays a link.
    QFileInfo info(fileName);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray targetPath = QFile::encodeName(target);

    struct stat existing;
    const bool exists = ::stat(targetPath.constData(), &existing) == 0;
    const mode_t mode = exists ? (existing.st_mode & 07777) : NewFileMode();

    QByteArray temporary = targetPath + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        FailErrno(fileName, errno);
    const auto discard = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        FailErrno(fileName, error);
    };
    if (::fchmod(fd, mode) != 0)
        discard(errno);
    if (const int error = WriteAll(fd, bytes))
        discard(error);
    if (::fdatasync(fd) != 0)
        discard(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        FailErrno(fileName, error);
    }
    if (::rename(temporary.constData(), targetPath.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        FailErrno(fileName, error);
    }
}

} // namespace

void TLineList::SaveToFile(const QString &fileName) const { SaveBytesFile(fileName, FBytes); }

void SaveBytesFile(const QString &fileName, const QByteArray &bytes)
{
    if (fileName.isEmpty())
        Fail(fileName, QStringLiteral("kein Dateiname"));
    if (fileName == StandardOutputName) {
        if (const int error = WriteAll(STDOUT_FILENO, bytes))
            FailErrno(fileName, error);
        return;
    }

    const QByteArray path = QFile::encodeName(fileName);
    struct stat st;
    if (::stat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            Fail(fileName, QStringLiteral("ist ein Ordner"));
        if (S_ISBLK(st.st_mode))
            Fail(fileName, QStringLiteral("ist ein Blockgerät"));
        WriteInPlace(fileName, path, bytes);
        return;
    }
    ReplaceFile(fileName, bytes);
}

void SaveTextFile(const QString &fileName, const QString &text) { SaveBytesFile(fileName, text.toUtf8()); }
