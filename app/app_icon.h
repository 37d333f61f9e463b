#pragma once

// The program's icon, a heart with a pulse line on the theme's dark ground:
// the same shapes as desktop/hartlyn-reader.svg, drawn at any size for the
// installed PNG icons and for the window.

#include <QIcon>
#include <QImage>
#include <QString>

// The name of the icon and of the desktop entry (hartlyn-reader.desktop).
inline const QString AppId = QStringLiteral("hartlyn-reader");

// The icon drawn into a square image of size x size pixels.
QImage PaintAppIcon(int size);

// The icon at the usual sizes, for the windows.
QIcon AppIcon();
