/*
 * Turns typed text into a date, trying the relative words before the day.month.year pattern, and
 * finds an event for a date by one scan over start times in any order.
 */
#include "db/go_to_date.h"

#include <QRegularExpression>

std::optional<QDate> ParseGoToDate(const QString &text, const QDate &today)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("heute"))
        return today;
    if (t == QLatin1String("gestern"))
        return today.addDays(-1);
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{2}|[0-9]{4})$"));
    const QRegularExpressionMatch match = form.match(t);
    if (!match.hasMatch())
        return std::nullopt;
    int year = match.captured(3).toInt();
    // The digit count decides, not the value: "16" becomes 2016, "0016" stays year 16.
    if (match.captured(3).size() == 2)
        year += 2000;
    // The pattern lets 31.2.2016 through; only the calendar check rejects it.
    const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

int FirstEventOnOrAfter(const std::vector<TDateTime> &starts, const QDate &date)
{
    // By the local date the captions show.
    int found = -1;
    for (size_t i = 0; i < starts.size(); ++i) {
        // Strict comparison keeps the earlier index on a tie.
        if (dt::ToQDateTime(starts[i]).date() >= date && (found < 0 || starts[i] < starts[size_t(found)]))
            found = int(i);
    }
    return found;
}
