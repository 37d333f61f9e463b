#pragma once

// The look the windows share: colours given as $00BBGGRR, and the Tahoma
// font sized in pixels.

#include "db/cl_fbData.h"

#include <QColor>
#include <QFont>
#include <QString>

inline QColor ToQColor(TColor color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

inline QFont TahomaPixels(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}
