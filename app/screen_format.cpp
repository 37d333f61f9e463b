/*
 * Rounds to one decimal: 1234.56 gives 1234,6 in a German locale.
 */
#include "app/screen_format.h"

#include <QLocale>

QString FormatFixed1(double value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 1);
}
