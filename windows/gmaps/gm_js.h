#pragma once

// Literals for the JavaScript the map layer sends to the page: numbers in
// the form JavaScript reads whatever the user's locale, strings escaped.

#include <QString>

namespace gmaps::js {

// A number literal; NaN and the infinities as their JavaScript names.
QString Number(double value);
// A string literal in double quotes, JSON-escaped (also U+2028/U+2029).
QString String(const QString &text);
// "true" / "false".
QString Bool(bool value);
// The page's registry entry of an object id: "H.o[12]".
QString Ref(qint64 id);

} // namespace gmaps::js
