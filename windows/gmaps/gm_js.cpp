#include "windows/gmaps/gm_js.h"

#include <QLocale>
#include <cmath>

namespace gmaps::js {

QString Number(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // QString::number never uses the user's locale; the shortest form that
    // reads back as the same double.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString String(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        default:
            // Control characters, the two line separators JavaScript once
            // refused in literals, and "<" so no "</script>" can close a
            // surrounding element.
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029
                || c == QLatin1Char('<')) {
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                out += c;
            }
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString Bool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString Ref(qint64 id) { return QStringLiteral("H.o[%1]").arg(id); }

} // namespace gmaps::js
