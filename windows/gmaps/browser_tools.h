#pragma once

// Colours between web notation and the program's $00BBGGRR values.

#include "db/cl_fbData.h"

#include <QString>

namespace gmaps {

// "#RRGGBB" (the "#" may be left out) to $00BBGGRR: "#FF0000" gives clRed.
// Raises EHartlynError for any other text.
TColor WebColorStrToColor(const QString &text);

// $00BBGGRR to "#RRGGBB" (upper-case hex digits).
QString ColorToWebColorStr(TColor color);

} // namespace gmaps
