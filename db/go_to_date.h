#pragma once

// "Gehe zu Datum": the date a user types ("17.1.2016", "17.01.16",
// "heute", "gestern") and the first event on or after it.

#include "db/datetime.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The date typed, relative words counted from today; none for any other
// text. A year of two digits is one of 2000 to 2099.
std::optional<QDate> ParseGoToDate(const QString &text, const QDate &today);

// The event (index into starts, local start times) that starts first on or
// after the date's midnight, the earlier index of equal starts; -1 when
// none does.
int FirstEventOnOrAfter(const std::vector<TDateTime> &starts, const QDate &date);
