#pragma once

// The steps of the program's start that come before the main window: the
// font, the screen locale, Qt's German dialog texts and the look.

#include "db/screen_locale.h"

#include <QLocale>
#include <QString>

class QApplication;

// The theme "Smokey Quartz Kamri" as carried in the program's resources.
inline const QString ThemeResource = QStringLiteral(":/style/smokey_quartz_kamri.qss");
inline const QString ThemeName = QStringLiteral("Smokey Quartz Kamri");

// Makes Tahoma available (from the fonts of the wine package when installed)
// and sets it, 11 pixels high, as the application's font.
void SetupFont(QApplication &app);

// Loads Qt's own translations (dialog buttons and texts) for the default
// locale; false when there are none.
bool LoadQtTranslations(QApplication &app);

// Applies the dark theme: style sheet and palette. When the style sheet can't
// be read, the error box says so and the standard look stays.
bool ApplyTheme(QApplication &app, const QString &resource = ThemeResource);

// All of the above, in the order the program starts.
void PrepareApplication(QApplication &app);
