#pragma once

#include <QString>
#include <stdexcept>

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
