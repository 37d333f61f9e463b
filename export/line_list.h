#pragma once

// The lines of an export file, assembled in memory and written in one go:
// every line ends with CR LF (the last one too), UTF-8 without byte-order
// mark. A regular file (or a new one) is written through a temporary file
// that replaces it only when everything has been written and synced, so a
// failed write leaves no half-written file and keeps the file it was to
// replace. A pipe, a terminal or another character device is written in
// place and never replaced; "-" is standard output.

#include "export/line_sink.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <cstring>
#include <memory>
#include <string_view>

// The file name that stands for standard output (the command line's "-").
inline const QString StandardOutputName = QStringLiteral("-");

class TLineList : public TLineSink
{
public:
    void Add(std::string_view line) override
    {
        Append(line);
        FBytes.append("\r\n", 2);
        ++FCount;
    }
    void AddLines(std::string_view lines, int count) override
    {
        Append(lines);
        FCount += count;
    }
    // Room for about this many bytes, to spare re-allocations on long files.
    void Reserve(qsizetype bytes) override { FBytes.reserve(bytes); }

    // One line made of the given pieces: ASCII literals, or QStrings (written
    // as UTF-8).
    template <class... P>
    void Add(const P &...pieces)
    {
        (Append(pieces), ...);
        FBytes.append("\r\n", 2);
        ++FCount;
    }

    int Count() const { return FCount; }
    // All lines, each followed by CR LF, as UTF-8 and as text.
    const QByteArray &Bytes() const { return FBytes; }
    QString Text() const { return QString::fromUtf8(FBytes); }

    // Writes the lines to fileName, replacing a file of that name; raises
    // EHartlynError "Datei kann nicht geschrieben werden: <Pfad> (<Grund>)"
    // on failure.
    void SaveToFile(const QString &fileName) const;

private:
    // The files are ASCII but for names the user chose; the literals go in
    // as they are, texts through UTF-8.
    void Append(const char *ascii) { FBytes.append(ascii); }
    void Append(const QString &s) { FBytes.append(s.toUtf8()); }
    void Append(std::string_view text) { FBytes.append(text.data(), qsizetype(text.size())); }

    QByteArray FBytes;
    int FCount = 0;
};

// The lines of an export file written as they come, under the rules above,
// so that memory doesn't grow with the file: a regular file (or a new one)
// is written through QSaveFile, which takes its name in Commit; a link is
// followed to its target (one that doesn't exist yet is created); a pipe, a
// terminal or another character device, and "-", are written in place. The
// file is opened by the constructor, so a name that can't be written fails
// before any work; an existing file without write permission is refused
// ("Datei ist schreibgeschützt: <Pfad>"). Without Commit (an error on the
// way) the temporary file is removed and the file it was to replace stays as
// it was; what went into a pipe stays sent. Ctrl+C (the read-cancel flag)
// stops the write as an error does, also in Commit before the file takes
// its name ("Schreiben abgebrochen: <Pfad>"). Raises EHartlynError "Datei
// kann nicht geschrieben werden: <Pfad> (<Grund>)" on failure.
class TLineFile : public TLineSink
{
public:
    void Add(std::string_view line) override
    {
        Append(line);
        Append(std::string_view("\r\n", 2));
        ++FCount;
    }
    void AddLines(std::string_view lines, int count) override
    {
        Append(lines);
        FCount += count;
    }
    explicit TLineFile(const QString &fileName);
    ~TLineFile();
    TLineFile(const TLineFile &) = delete;
    TLineFile &operator=(const TLineFile &) = delete;

    // One line made of the given pieces, as TLineList::Add.
    template <class... P>
    void Add(const P &...pieces)
    {
        (Append(pieces), ...);
        Append(std::string_view("\r\n", 2));
        ++FCount;
    }
    // Bytes as they are, no line end added.
    void Write(std::string_view bytes);

    int Count() const { return FCount; }

    // Writes what is left, syncs a temporary file and gives it the file's
    // name. Nothing can be added afterwards.
    void Commit();

private:
    void Append(const char *ascii) { Append(std::string_view(ascii)); }
    void Append(const QString &s)
    {
        const QByteArray utf8 = s.toUtf8();
        Append(std::string_view(utf8.constData(), size_t(utf8.size())));
    }
    void Append(std::string_view text)
    {
        if (FUsed + qsizetype(text.size()) > FBufferLimit) {
            Write(text);
            return;
        }
        std::memcpy(FBuffer.get() + FUsed, text.data(), text.size());
        FUsed += qsizetype(text.size());
    }
    void Flush();
    // Ends the write when Ctrl+C (the read-cancel flag) asked for it.
    void StopWhenCancelled();
    [[noreturn]] void Fail(int error);

    static constexpr qsizetype FBufferLimit = qsizetype(1) << 18;
    QString FFileName;
    // A regular file, or the plain file of a pipe or device; neither for
    // standard output.
    std::unique_ptr<QSaveFile> FSave;
    std::unique_ptr<QFile> FPlain;
    int FFd = -1;
    bool FDone = false;
    std::unique_ptr<char[]> FBuffer;
    qsizetype FUsed = 0;
    int FCount = 0;
};

// Raises EHartlynError "Datei kann nicht geschrieben werden: <Pfad> (...)"
// when fileName is the database dataBase or one of the files SQLite keeps
// beside it (-wal, -shm, -journal), also through links or as standard
// output: an export never overwrites what it reads.
void RefuseDatabaseTarget(const QString &fileName, const QString &dataBase);

// Writes bytes, or a text as UTF-8, to fileName in one go (through a
// temporary file, as above); raises EHartlynError on failure. For texts made
// elsewhere, such as the map page.
void SaveBytesFile(const QString &fileName, const QByteArray &bytes);
