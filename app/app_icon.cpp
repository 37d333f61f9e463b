/*
 * Paints the icon as vector shapes laid one over the other: ground, heart, then pulse line.
 * AppIcon runs the same painting for each pixel size it offers instead of shrinking one large
 * picture. The edges are therefore antialiased afresh at each size.
 */
#include "app/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QImage PaintAppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so what the rounded ground leaves uncovered must be
    // cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on 256 x 256 units, as in the SVG.
    painter.scale(size / 256.0, size / 256.0);

    QLinearGradient ground(0, 16, 0, 240);
    ground.setColorAt(0, QColor(0x5a, 0x58, 0x60));
    ground.setColorAt(1, QColor(0x2f, 0x2e, 0x33));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(16, 16, 224, 224), 40, 40);

    QPainterPath heart;
    heart.moveTo(128, 206);
    heart.cubicTo(60, 160, 36, 124, 36, 92);
    heart.cubicTo(36, 62, 58, 44, 84, 44);
    heart.cubicTo(104, 44, 120, 56, 128, 72);
    heart.cubicTo(136, 56, 152, 44, 172, 44);
    heart.cubicTo(198, 44, 220, 62, 220, 92);
    heart.cubicTo(220, 124, 196, 160, 128, 206);
    heart.closeSubpath();
    painter.setBrush(QColor(0xd8, 0x34, 0x4a));
    painter.drawPath(heart);

    const QPointF pulse[] = {{28, 128}, {84, 128}, {100, 96}, {120, 168}, {142, 72}, {160, 140}, {172, 128}, {228, 128}};
    // The pen width is in the scaled units too: at size 16 the line is 12 * 16 / 256 = 0.75 pixels
    // wide.
    QPen line(Qt::white, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(pulse, int(std::size(pulse)));
    return image;
}

QIcon AppIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(PaintAppIcon(size)));
    return icon;
}
