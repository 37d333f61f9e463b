/*
 * Turns a double into text with one decimal: 1234.56 gives 1234.6 under an English locale.
 */
#include "app/chart/screen_format.h"

#include <QLocale>
#include <cmath>

QString FormatFixed1(double value)
{
    if (!std::isfinite(value))
        return QString();
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 1);
}
