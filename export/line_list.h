#pragma once

// An export file written as its lines come, so that memory doesn't grow
// with the file: every line ends with CR LF (the last one too), UTF-8
// without byte-order mark. A regular file (or a new one) is written through
// QSaveFile, which takes its name in Commit, so a failed write leaves no
// half-written file and keeps the file it was to replace; a link is followed
// to its target (one that doesn't exist yet is created); a pipe, a terminal
// or another character device, and "-" (standard output), are written in
// place and never replaced. The file is opened by the constructor, so a name
// that can't be written fails before any work; an existing file without
// write permission is refused ("Datei ist schreibgeschützt: <Pfad>"), and so
// is another user's link in a folder that is sticky and writable for
// everyone, as the kernel's protected_symlinks refuses it ("Ziel ist eine
// fremde Verknüpfung: <Pfad>").
// Without Commit (an error on the way) the temporary file is removed; what
// went into a pipe stays sent. Ctrl+C (the read-cancel flag) stops the write
// as an error does, also in Commit before the file takes its name
// ("Schreiben abgebrochen: <Pfad>"). Raises EHartlynError "Datei kann nicht
// geschrieben werden: <Pfad> (<Grund>)" on failure.

#include "export/line_sink.h"

#include <QFile>
#include <QSaveFile>
#include <memory>

// The file name that stands for standard output (the command line's "-").
inline const QString StandardOutputName = QStringLiteral("-");

class TLineFile : public TLineSink
{
public:
    explicit TLineFile(const QString &fileName);

    // Writes what is left, syncs a temporary file and gives it the file's
    // name. Nothing can be added afterwards.
    void Commit();

private:
    void Take(std::string_view bytes) override;
    [[noreturn]] void Fail(int error);
    void Close();

    QString FFileName;
    // A regular file, or the plain file of a pipe or device; neither for
    // standard output.
    std::unique_ptr<QSaveFile> FSave;
    std::unique_ptr<QFile> FPlain;
    int FFd = -1;
    bool FDone = false;
};

// Raises EHartlynError "Datei kann nicht geschrieben werden: <Pfad> (...)"
// when fileName is the database dataBase or one of the files SQLite keeps
// beside it (-wal, -shm, -journal), also through links or as standard
// output: an export never overwrites what it reads.
void RefuseDatabaseTarget(const QString &fileName, const QString &dataBase);

// Raises EHartlynError "Ziel ist eine fremde Verknüpfung: <Pfad>" when
// TLineFile would refuse fileName for another user's link on its way.
void RefuseForeignLink(const QString &fileName);

// Writes bytes to fileName in one go, as TLineFile does; for texts made
// elsewhere, such as the map page.
void SaveBytesFile(const QString &fileName, const QByteArray &bytes);
