#pragma once

// Numbers as the window shows them: fixed point in the default locale's
// decimal separator, without digit grouping ("%.1f").

#include <QString>

QString FormatFixed1(double value);
