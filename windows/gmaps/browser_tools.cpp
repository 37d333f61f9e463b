/*
 * Converts colours by swapping red and blue: web text puts red first, while TColor keeps it in the
 * lowest byte.
 */
#include "windows/gmaps/browser_tools.h"

#include "db/errors.h"

namespace gmaps {

TColor WebColorStrToColor(const QString &text)
{
    QString hex = text.trimmed();
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    // Checked digit by digit because toUInt in base 16 would also take a sign or a "0x" prefix.
    bool ok = hex.size() == 6;
    for (const QChar c : hex)
        ok = ok && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                    || (c >= QLatin1Char('A') && c <= QLatin1Char('F')));
    const uint rgb = ok ? hex.toUInt(nullptr, 16) : 0;
    if (!ok)
        throw EHartlynError(QStringLiteral("'%1' ist kein gültiger Farbwert").arg(text));
    const uint r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return TColor(r | (g << 8) | (b << 16));
}

QString ColorToWebColorStr(TColor color)
{
    const uint r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    // Padding to six digits keeps leading zeros: $00FF0000 becomes "#0000FF". Bits above the
    // lowest 24 are dropped.
    return QStringLiteral("#%1").arg((r << 16) | (g << 8) | b, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace gmaps
