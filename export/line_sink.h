#pragma once

// Where an export writer puts its lines: each Add makes one line of pieces
// (ASCII literals, or QStrings written as UTF-8) ended by CR LF. The lines
// gather in one buffer that goes to Take some hundred kilobytes at a time;
// whoever ends the writing passes on the rest (Pass).

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <string>
#include <string_view>

class TLineSink
{
public:
    TLineSink() { FLines.reserve(PassBytes + 4096); }
    virtual ~TLineSink() = default;
    TLineSink(const TLineSink &) = delete;
    TLineSink &operator=(const TLineSink &) = delete;

    template <class... P>
    void Add(const P &...pieces)
    {
        (Append(pieces), ...);
        FLines.append("\r\n", 2);
        if (FLines.size() >= PassBytes)
            Pass();
    }
    // Bytes as they are, for a binary file: no line end.
    void AddBytes(std::string_view bytes)
    {
        if (FLines.size() + bytes.size() < PassBytes) {
            FLines.append(bytes);
            return;
        }
        Pass();
        Take(bytes);
    }
    // About how many bytes the lines will take; a hint, nothing more.
    virtual void Reserve(qsizetype bytes) { Q_UNUSED(bytes); }

protected:
    // Bytes to go on, in the order they came.
    virtual void Take(std::string_view bytes) = 0;
    void Pass();

private:
    static constexpr size_t PassBytes = size_t(1) << 18;

    void Append(const char *ascii) { FLines.append(ascii); }
    void Append(const QString &s)
    {
        const QByteArray utf8 = s.toUtf8();
        FLines.append(utf8.constData(), size_t(utf8.size()));
    }
    void Append(std::string_view text) { FLines.append(text); }

    std::string FLines;
};
