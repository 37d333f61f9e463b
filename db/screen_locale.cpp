/*
 * Passes the system's locale through, swapping C for German.
 */
#include "db/screen_locale.h"

QLocale ScreenLocale(const QLocale &system)
{
    if (system.language() == QLocale::C || system.name() == QLatin1String("C"))
        return QLocale(QLocale::German, QLocale::Germany);
    return system;
}

// Must run before text is formatted: default-constructed QLocale objects take this locale.
void SetupLocale() { QLocale::setDefault(ScreenLocale(QLocale::system())); }
