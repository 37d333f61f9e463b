#pragma once

// Numbers as the window shows them: fixed point in the default locale's
// decimal separator, without digit grouping ("%.1f"). A figure that isn't
// finite (a sum that overflowed) is no value: the empty text, never "inf".

#include <QString>

QString FormatFixed1(double value);
