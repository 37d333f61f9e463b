#pragma once

// Handlers that Qt's signal-slot code calls (clicks, queued calls, the map
// layer's callback) run through THandlerRunner::Run: an error they raise goes
// to the program's one error display and never unwinds through Qt. The
// application object names the display; until it does, the message goes to
// the log.

#include <QString>

class THandlerRunner
{
public:
    using TErrorDisplay = void (*)(const QString &message);
    static void SetErrorDisplay(TErrorDisplay display);

    // Inside a catch block: the text of the error being handled (the German
    // message of an EHartlynError).
    static QString CaughtMessage() noexcept;
    // Inside a catch block: hands the error being handled to the display.
    static void ShowCaught() noexcept;
    // Hands a message (an error that came from another thread) to the
    // display.
    static void Show(const QString &message) noexcept;

    template <class F>
    static void Run(F &&handler) noexcept
    {
        try {
            handler();
        } catch (...) {
            ShowCaught();
        }
    }
};
