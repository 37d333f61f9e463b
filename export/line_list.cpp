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
int WriteAll(int fd, const char *data, qsizetype left)
{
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

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

TLineFile::TLineFile(const QString &fileName) : FFileName(fileName)
{
    if (fileName.isEmpty())
        ::Fail(fileName, QStringLiteral("kein Dateiname"));
    FBuffer = std::make_unique_for_overwrite<char[]>(size_t(FBufferLimit));
    if (fileName == StandardOutputName) {
        FFd = STDOUT_FILENO;
        return;
    }

    // A pipe, a terminal or another device is written where it is, as it
    // is: no temporary file, no replacing, no sync.
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st;
    if (::stat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            ::Fail(fileName, QStringLiteral("ist ein Ordner"));
        if (S_ISBLK(st.st_mode))
            ::Fail(fileName, QStringLiteral("ist ein Blockgerät"));
        FFd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (FFd < 0)
            FailErrno(fileName, errno);
        FOwnsFd = true;
        return;
    }

    // A regular file is replaced in one step: the bytes go into a temporary
    // file beside it, are synced once, and the temporary file takes the
    // name. A link to a file writes the file it points to and stays a link.
    QFileInfo info(fileName);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    FTargetPath = QFile::encodeName(target);
    struct stat existing;
    const bool exists = ::stat(FTargetPath.constData(), &existing) == 0;
    const mode_t mode = exists ? (existing.st_mode & 07777) : NewFileMode();

    QByteArray temporary = FTargetPath + ".XXXXXX";
    FFd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (FFd < 0)
        FailErrno(fileName, errno);
    FOwnsFd = true;
    FTemporaryPath = temporary;
    if (::fchmod(FFd, mode) != 0)
        Fail(errno);
}

TLineFile::~TLineFile()
{
    if (FOwnsFd && FFd >= 0)
        ::close(FFd);
    if (!FDone && !FTemporaryPath.isEmpty())
        ::unlink(FTemporaryPath.constData());
}

void TLineFile::Fail(int error)
{
    // The temporary file goes at once, not only when the object does.
    if (FOwnsFd && FFd >= 0)
        ::close(FFd);
    FFd = -1;
    if (!FTemporaryPath.isEmpty())
        ::unlink(FTemporaryPath.constData());
    FTemporaryPath.clear();
    FDone = true;
    FailErrno(FFileName, error);
}

void TLineFile::Flush()
{
    if (FDone)
        ::Fail(FFileName, QStringLiteral("bereits geschlossen"));
    if (const int error = WriteAll(FFd, FBuffer.get(), FUsed))
        Fail(error);
    FUsed = 0;
}

void TLineFile::Write(std::string_view bytes)
{
    if (FUsed + qsizetype(bytes.size()) <= FBufferLimit) {
        std::memcpy(FBuffer.get() + FUsed, bytes.data(), bytes.size());
        FUsed += qsizetype(bytes.size());
        return;
    }
    Flush();
    if (qsizetype(bytes.size()) <= FBufferLimit) {
        std::memcpy(FBuffer.get(), bytes.data(), bytes.size());
        FUsed = qsizetype(bytes.size());
    } else if (const int error = WriteAll(FFd, bytes.data(), qsizetype(bytes.size()))) {
        Fail(error);
    }
}

void TLineFile::Commit()
{
    Flush();
    if (!FTemporaryPath.isEmpty()) {
        if (::fdatasync(FFd) != 0)
            Fail(errno);
        const int fd = FFd;
        FFd = -1;
        if (::close(fd) != 0)
            Fail(errno);
        if (::rename(FTemporaryPath.constData(), FTargetPath.constData()) != 0)
            Fail(errno);
    } else if (FOwnsFd) {
        const int fd = FFd;
        FFd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            Fail(errno);
    }
    FDone = true;
}

void TLineList::SaveToFile(const QString &fileName) const { SaveBytesFile(fileName, FBytes); }

void SaveBytesFile(const QString &fileName, const QByteArray &bytes)
{
    TLineFile file(fileName);
    file.Write(std::string_view(bytes.constData(), size_t(bytes.size())));
    file.Commit();
}

