#pragma once

// The lines of an export file, assembled in memory and written in one go:
// every line ends with CR LF (the last one too), UTF-8 without byte-order
// mark. Writing goes through a temporary file that replaces the target only
// when everything has been written, so a failed write leaves no half-written
// file and keeps the file it was to replace.

#include <QString>
#include <QStringView>
#include <QtGlobal>

class TLineList
{
public:
    // Room for about this many characters, to spare re-allocations on long
    // files.
    void Reserve(qsizetype characters) { FText.reserve(characters); }

    // One line made of the given pieces (QString, QStringView, QLatin1StringView,
    // QChar or an ASCII literal).
    template <class... P>
    void Add(const P &...pieces)
    {
        (Append(pieces), ...);
        FText.append(QLatin1StringView("\r\n"));
        ++FCount;
    }

    int Count() const { return FCount; }
    // All lines, each followed by CR LF.
    const QString &Text() const { return FText; }

    // Writes Text() to fileName, replacing a file of that name; raises
    // EHartlynError "Datei kann nicht geschrieben werden: ..." on failure.
    void SaveToFile(const QString &fileName) const;

private:
    void Append(const QString &s) { FText.append(s); }
    void Append(QStringView s) { FText.append(s); }
    void Append(QLatin1StringView s) { FText.append(s); }
    void Append(QChar c) { FText.append(c); }
    void Append(const char *ascii) { FText.append(QLatin1StringView(ascii)); }

    QString FText;
    int FCount = 0;
};

// Writes text as UTF-8 to fileName in one go (through a temporary file, as
// above); raises EHartlynError on failure. For texts made elsewhere, such as
// the map page.
void SaveTextFile(const QString &fileName, const QString &text);
