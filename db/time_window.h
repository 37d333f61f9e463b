#pragma once

// An event's time window, the one rule of which samples belong to an event:
// whole seconds since 1970 (UTC) of its begin and end, a bound not above 0
// open. A sample belongs when its timestamp (milliseconds) is at least the
// begin's (above 0 without a begin) and at most the end's (when there is
// one). The readers' query, the stretches of rows they read and the counts
// of `list` all ask the window.

#include <QString>
#include <QtGlobal>
#include <limits>

struct TTimeWindow
{
    qint64 utc_von = 0;
    qint64 utc_bis = 0;

    // The lowest and highest timestamp (milliseconds) in the window.
    qint64 Low() const { return utc_von > 0 ? utc_von * 1000 : qint64(1); }
    qint64 High() const { return utc_bis > 0 ? utc_bis * 1000 : std::numeric_limits<qint64>::max(); }
    // Whether both bounds fit in milliseconds of 64 bits; the query then
    // compares integers only.
    bool BoundsFit() const
    {
        constexpr qint64 MaxSeconds = std::numeric_limits<qint64>::max() / 1000;
        return utc_von <= MaxSeconds && utc_bis <= MaxSeconds;
    }

    // The rows of a table in the window, as SQLite delivers them:
    //   SELECT * FROM <table> WHERE (timestamp >= <von>000) AND (timestamp <= <bis>000)
    // an open bound left out ("timestamp > 0" for an open begin).
    QString Sql(const QString &tableName) const;
};
