#pragma once

// Where an export writer puts its lines: one call per line, without its line
// end. The line list collects them for a file written in one go; another
// sink may pass them on as they come.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <string>
#include <string_view>

class TLineSink
{
public:
    virtual ~TLineSink() = default;
    // One line: ASCII, or UTF-8 where a text the user chose goes in.
    virtual void Add(std::string_view line) = 0;
    // `count` whole lines at once, each already ended by CR LF.
    virtual void AddLines(std::string_view lines, int count) = 0;
    // Bytes as they are, for a binary file: no line end, no line counted.
    virtual void AddBytes(std::string_view bytes) { AddLines(bytes, 0); }
    // About how many bytes the lines will take; a hint, nothing more.
    virtual void Reserve(qsizetype bytes) { Q_UNUSED(bytes); }
};

// Builds lines from pieces (ASCII literals, or QStrings written as UTF-8)
// in one buffer and hands them to the sink some ten thousand at a time;
// Flush hands over the rest and must end the writing.
class TLineBuilder
{
public:
    explicit TLineBuilder(TLineSink &sink) : FSink(sink) { FLines.reserve(FlushBytes + 4096); }

    void Reserve(qsizetype bytes) { FSink.Reserve(bytes); }

    template <class... P>
    void Add(const P &...pieces)
    {
        (Append(pieces), ...);
        FLines.append("\r\n", 2);
        ++FCount;
        if (FLines.size() >= FlushBytes)
            Flush();
    }

    void Flush()
    {
        if (FCount > 0)
            FSink.AddLines(FLines, FCount);
        FLines.clear();
        FCount = 0;
    }

private:
    static constexpr size_t FlushBytes = size_t(1) << 16;

    void Append(const char *ascii) { FLines.append(ascii); }
    void Append(const QString &s)
    {
        const QByteArray utf8 = s.toUtf8();
        FLines.append(utf8.constData(), size_t(utf8.size()));
    }
    void Append(std::string_view text) { FLines.append(text); }

    TLineSink &FSink;
    std::string FLines;
    int FCount = 0;
};
