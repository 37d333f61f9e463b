#pragma once

// The locale of every text the program shows or prints for people: the
// system's, German (the program's home) where the system has none (C or
// POSIX). The window and the command-line exporter both set it at start.

#include <QLocale>

QLocale ScreenLocale(const QLocale &system);
// Sets ScreenLocale(QLocale::system()) as the default locale.
void SetupLocale();
