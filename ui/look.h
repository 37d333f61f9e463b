#pragma once

// The look the windows share: colours given as $00BBGGRR, the Tahoma font
// sized in pixels, and windows that open within the screen.

#include "db/cl_fbData.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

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

// A window no larger than the available area of its screen (less a
// standard title bar and frame of 16 x 39) and placed within it; its
// smallest size gives way where the area is smaller. The designed size
// where it fits.
inline void FitIntoAvailableArea(QWidget &window)
{
    const QScreen *screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QSize room(qMax(area.width() - 16, 1), qMax(area.height() - 39, 1));
    if (window.minimumWidth() > room.width())
        window.setMinimumWidth(room.width());
    if (window.minimumHeight() > room.height())
        window.setMinimumHeight(room.height());
    const QSize fitted = window.size().boundedTo(room);
    if (fitted != window.size())
        window.resize(fitted);
    if (window.isVisible() || window.testAttribute(Qt::WA_Moved)) {
        const QRect frame = window.frameGeometry();
        const int x = qBound(area.left(), frame.left(), qMax(area.left(), area.right() + 1 - frame.width()));
        const int y = qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() + 1 - frame.height()));
        if (QPoint(x, y) != frame.topLeft())
            window.move(x, y);
    }
}
