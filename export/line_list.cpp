#include "export/line_list.h"

#include "db/errors.h"
#include "db/read_cancel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

QString NativeName(const QString &fileName)
{
    return fileName == StandardOutputName ? QStringLiteral("Standardausgabe") : QDir::toNativeSeparators(fileName);
}

[[noreturn]] void Fail(const QString &fileName, const QString &reason)
{
    throw EHartlynError(
        QStringLiteral("Datei kann nicht geschrieben werden: %1 (%2)").arg(NativeName(fileName), reason));
}

[[noreturn]] void FailErrno(const QString &fileName, int error) { Fail(fileName, Reason(error)); }

// The error of a write stopped by Ctrl+C (the read-cancel flag).
[[noreturn]] void FailCancelled(const QString &fileName)
{
    throw EHartlynError(QStringLiteral("Schreiben abgebrochen: %1").arg(NativeName(fileName)));
}

// The errno a write ends with when a stop was asked for while it waited.
constexpr int Cancelled = ECANCELED;

// Writes all bytes; errno of the failing call, or 0. A wait for a pipe's
// reader that Ctrl+C interrupts ends with Cancelled.
int WriteAll(int fd, const char *data, qsizetype left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR) {
                if (ReadCancel::Requested())
                    return Cancelled;
                continue;
            }
            return errno;
        }
        data += n;
        left -= n;
    }
    return 0;
}

// A link is followed as the kernel's protected_symlinks allows: in a
// folder that is sticky and writable for everyone (/tmp) only when it
// belongs to the user or to the folder's owner. Another user may have put
// it there under the name of the next export, pointing at a file of ours.
void RefuseForeignLinkAt(const QString &link, const QString &shownName)
{
    struct stat st;
    if (::lstat(QFile::encodeName(link).constData(), &st) != 0 || !S_ISLNK(st.st_mode) || st.st_uid == ::geteuid())
        return;
    struct stat folder;
    if (::stat(QFile::encodeName(QFileInfo(link).absolutePath()).constData(), &folder) != 0 ||
        (folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || folder.st_uid == st.st_uid)
        return;
    throw EHartlynError(QStringLiteral("Ziel ist eine fremde Verknüpfung: %1").arg(NativeName(shownName)));
}

// The file a name writes to: a link is followed to its target, also one
// that doesn't exist yet (which is then created); a loop of links stays as
// it is and fails when opened. Another user's link is refused (above).
QString WrittenFile(const QString &fileName)
{
    QString path = QFileInfo(fileName).absoluteFilePath();
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        RefuseForeignLinkAt(path, hop == 0 ? fileName : path);
        path = info.symLinkTarget();
    }
    return path;
}

} // namespace

void TLineSink::Pass()
{
    Take(FLines);
    FLines.clear();
}

TLineFile::TLineFile(const QString &fileName) : FFileName(fileName)
{
    if (fileName.isEmpty())
        ::Fail(fileName, QStringLiteral("kein Dateiname"));
    if (fileName == StandardOutputName) {
        FFd = STDOUT_FILENO;
        return;
    }

    // Whatever the name is, the links to it are followed as the kernel
    // would (also when it doesn't protect them).
    const QString written = WrittenFile(fileName);

    // A pipe, a terminal or another device is written where it is, as it
    // is: no temporary file, no replacing, no sync.
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st;
    if (::stat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            FailErrno(fileName, EISDIR);
        if (S_ISBLK(st.st_mode))
            ::Fail(fileName, QStringLiteral("ist ein Blockgerät"));
        // A pipe without a reader waits here; Ctrl+C ends the wait.
        int fd;
        while ((fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC)) < 0 && errno == EINTR) {
            if (ReadCancel::Requested())
                FailCancelled(fileName);
        }
        if (fd < 0)
            FailErrno(fileName, errno);
        FPlain = std::make_unique<QFile>();
        if (!FPlain->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            ::Fail(fileName, FPlain->errorString());
        }
        FFd = fd;
        return;
    }

    // A regular file is replaced in one step (QSaveFile): the bytes go into a
    // temporary file beside it, which is synced once and takes the name,
    // with the permissions of the file it replaces. A link writes the file
    // it points to and stays a link.
    // A file without write permission is left alone, as cp and editors
    // do, though the folder would let it be replaced (and root may write it).
    if (::stat(path.constData(), &st) == 0 && (st.st_mode & 0222) == 0)
        throw EHartlynError(QStringLiteral("Datei ist schreibgeschützt: %1").arg(NativeName(fileName)));
    FSave = std::make_unique<QSaveFile>(written);
    errno = 0;
    if (!FSave->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail(errno != 0 ? errno : EACCES);
    FFd = FSave->handle();
}

void TLineFile::Fail(int error)
{
    // The temporary file goes at once (QSaveFile removes it when it goes
    // uncommitted), not only when the object does.
    Close();
    if (error == Cancelled)
        FailCancelled(FFileName);
    FailErrno(FFileName, error);
}

void TLineFile::Take(std::string_view bytes)
{
    if (FDone)
        ::Fail(FFileName, QStringLiteral("bereits geschlossen"));
    if (ReadCancel::Requested())
        Fail(Cancelled);
    if (const int error = WriteAll(FFd, bytes.data(), qsizetype(bytes.size())))
        Fail(error);
}

void TLineFile::Commit()
{
    // Ctrl+C while the file was written ends here: the file it was to
    // replace stays.
    Pass();
    errno = 0;
    if (FSave && !FSave->commit())
        Fail(errno != 0 ? errno : EIO);
    Close();
}

void TLineFile::Close()
{
    FSave.reset();
    FPlain.reset();
    FFd = -1;
    FDone = true;
}

void RefuseForeignLink(const QString &fileName)
{
    if (!fileName.isEmpty() && fileName != StandardOutputName)
        WrittenFile(fileName);
}

void SaveBytesFile(const QString &fileName, const QByteArray &bytes)
{
    TLineFile file(fileName);
    file.AddBytes(std::string_view(bytes.constData(), size_t(bytes.size())));
    file.Commit();
}

void RefuseDatabaseTarget(const QString &fileName, const QString &dataBase)
{
    if (dataBase.isEmpty() || fileName.isEmpty())
        return;
    struct stat target;
    const bool exists = fileName == StandardOutputName
                            ? ::fstat(STDOUT_FILENO, &target) == 0
                            : ::stat(QFile::encodeName(fileName).constData(), &target) == 0;
    // A file not there yet by the name it would get: the database's folder
    // reached through links, and the name SQLite gives its side files.
    QString newName;
    if (!exists && fileName != StandardOutputName) {
        const QFileInfo info(fileName);
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (folder.isEmpty())
            return;
        newName = folder + QLatin1Char('/') + info.fileName();
    }
    const QString file = QFileInfo(dataBase).canonicalFilePath();
    if (file.isEmpty())
        return;
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString name = file + QLatin1StringView(suffix);
        struct stat st;
        const bool same = exists ? ::stat(QFile::encodeName(name).constData(), &st) == 0 &&
                                       st.st_dev == target.st_dev && st.st_ino == target.st_ino
                                 : newName == name;
        if (same)
            Fail(fileName, *suffix == 0 ? QStringLiteral("das ist die geöffnete Datenbank")
                                        : QStringLiteral("das ist eine Datei der geöffneten Datenbank"));
    }
}
