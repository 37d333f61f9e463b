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
    // About how many bytes the lines will take; a hint, nothing more.
    virtual void Reserve(qsizetype bytes) { Q_UNUSED(bytes); }
};

// Builds each line from pieces (ASCII literals, or QStrings written as
// UTF-8) in one buffer that lives as long as the builder and keeps its room
// from line to line, and hands it to the sink.
class TLineBuilder
{
public:
    explicit TLineBuilder(TLineSink &sink) : FSink(sink) {}

    void Reserve(qsizetype bytes) { FSink.Reserve(bytes); }

    template <class... P>
    void Add(const P &...pieces)
    {
        FLine.clear();
        (Append(pieces), ...);
        FSink.Add(FLine);
    }

private:
    void Append(const char *ascii) { FLine.append(ascii); }
    void Append(const QString &s)
    {
        const QByteArray utf8 = s.toUtf8();
        FLine.append(utf8.constData(), size_t(utf8.size()));
    }
    void Append(std::string_view text) { FLine.append(text); }

    TLineSink &FSink;
    std::string FLine;
};
