#pragma once

#include <QString>
#include <algorithm>
#include <stdexcept>

// A text from the database as a message shows it: a control character
// (C0, DEL, C1) as "\x1b" and the like, so that no escape sequence, bell,
// carriage return or backspace reaches a terminal or a box.
inline QString EscapedControls(const QString &text)
{
    const auto control = [](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); };
    if (std::none_of(text.begin(), text.end(), control))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (control(c))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// A value from the database as a message quotes it: at most its first 200
// characters, then "…", control characters escaped. A cell may hold
// megabytes, which no message box lays out in reasonable time.
inline QString QuotedValue(const QString &value)
{
    constexpr qsizetype Limit = 200;
    if (value.size() <= Limit)
        return EscapedControls(value);
    qsizetype cut = Limit;
    if (value.at(cut - 1).isHighSurrogate())
        --cut;
    return EscapedControls(value.left(cut)) + QChar(0x2026);
}

// The messages of a value that is no number or no date: the value quoted.
namespace cl_Lib {
inline QString IntegerError(const QString &text)
{
    return QStringLiteral("'%1' ist kein gültiger Integerwert").arg(QuotedValue(text));
}
inline QString FloatError(const QString &text)
{
    return QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(QuotedValue(text));
}
inline QString DateTimeError(const QString &text)
{
    return QStringLiteral("'%1' ist keine gültige Datums- und Uhrzeitangabe").arg(QuotedValue(text));
}
} // namespace cl_Lib

// The one exception type of the program. It carries the German message that
// the error box shows; every failure that leaves a handler is one of these.
class EHartlynError : public std::runtime_error
{
public:
    explicit EHartlynError(const QString &message)
        : std::runtime_error(message.toStdString()), FMessage(message)
    {
    }

    const QString &Message() const { return FMessage; }

private:
    QString FMessage;
};
