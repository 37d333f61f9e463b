/*
 * Turns the exception being handled into text and passes it to one replaceable display function,
 * initially the log.
 */
#include "ui/handler_runner.h"

#include "db/errors.h"

#include <QtGlobal>
#include <exception>

namespace {

void LogError(const QString &message) { qWarning("%s", qUtf8Printable(message)); }

THandlerRunner::TErrorDisplay &Display()
{
    static THandlerRunner::TErrorDisplay display = &LogError;
    return display;
}

} // namespace

// Null restores the log, so Show never calls a null pointer.
void THandlerRunner::SetErrorDisplay(TErrorDisplay display) { Display() = display ? display : &LogError; }

QString THandlerRunner::CaughtMessage() noexcept
{
    try {
        // Rethrows the current exception to sort it by type; outside a catch block this would end
        // the program.
        throw;
    } catch (const EHartlynError &error) {
        return error.Message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

void THandlerRunner::ShowCaught() noexcept { Show(CaughtMessage()); }

void THandlerRunner::Show(const QString &message) noexcept { Display()(message); }
