#pragma once

// The lines of an export file, assembled in memory and written in one go:
// every line ends with CR LF (the last one too), UTF-8 without byte-order
// mark. A regular file (or a new one) is written through a temporary file
// that replaces it only when everything has been written and synced, so a
// failed write leaves no half-written file and keeps the file it was to
// replace. A pipe, a terminal or another character device is written in
// place and never replaced; "-" is standard output.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// The file name that stands for standard output (the command line's "-").
inline const QString StandardOutputName = QStringLiteral("-");

class TLineList
{
public:
    // Room for about this many bytes, to spare re-allocations on long files.
    void Reserve(qsizetype bytes) { FBytes.reserve(bytes); }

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

    QByteArray FBytes;
    int FCount = 0;
};

// Writes bytes, or a text as UTF-8, to fileName in one go (through a
// temporary file, as above); raises EHartlynError on failure. For texts made
// elsewhere, such as the map page.
void SaveBytesFile(const QString &fileName, const QByteArray &bytes);
void SaveTextFile(const QString &fileName, const QString &text);
