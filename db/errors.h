#pragma once

#include <QString>
#include <stdexcept>

// A value from the database as a message quotes it: at most its first 200
// characters, then "…". A cell may hold megabytes, which no message box lays
// out in reasonable time.
inline QString QuotedValue(const QString &value)
{
    constexpr qsizetype Limit = 200;
    if (value.size() <= Limit)
        return value;
    qsizetype cut = Limit;
    if (value.at(cut - 1).isHighSurrogate())
        --cut;
    return value.left(cut) + QChar(0x2026);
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
