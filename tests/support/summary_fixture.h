#pragma once

// Seven events for the training summary, its lines worked by hand for
// Europe/Berlin and Asia/Tokyo (German locale: durations "HH:mm:ss"). The
// profile is the zone fixture's (HRmax 190: zones bounded at 95, 114, 133,
// 152, 171). Tab order (rowid) is not time order:
//
//  tab  event                      UTC start            s  samples (bpm)            zones
//   1   Z zone fixture             2016-10-30 00:59:40   60  9, out of table order   1 2 6 10 10 11
//   2   N new year                 2017-01-01 10:00:00  600  +0 100, +5 140, +30 180  z1 5, z3 10, z5 1
//   3   O2 overlaps O1             2016-06-12 21:05:00  600  21:06 170, 21:12 100    z4 10, z1 1
//   4   O1                         2016-06-12 21:00:00  600  21:04 150, 21:06 170    z3 10, z4 1
//   5   M across local midnight    2016-12-31 22:30:00 3600  22:59:55 120, 23:00:03 130  z2 9
//   6   S across the spring change 2016-03-27 00:59:50 3600  00:59:58 96, 01:00:02 160  z1 4, z4 1
//   7   E without samples          2017-01-02 08:00:00 1800  -
//
// Berlin: O1/O2 start Sunday 12 June 23:00 (2016-W23), M on 31 December
// 23:30 (2016-12, ISO week 2016-W52, which N on 1 January 2017 shares). Tokyo
// (+9): O1/O2 on Monday 13 June (2016-W24), M on 1 January 2017 07:30.

#include "tests/support/test_db.h"
#include "tests/support/zone_fixture.h"

#include <QString>

namespace summaryfixture {

inline QString Sql()
{
    // Times in UTC milliseconds.
    constexpr qint64 N = 1483264800000;  // 2017-01-01 10:00:00
    constexpr qint64 O1 = 1465765200000; // 2016-06-12 21:00:00
    constexpr qint64 O2 = O1 + 300000;
    constexpr qint64 M = 1483223400000;  // 2016-12-31 22:30:00
    constexpr qint64 S = 1459040390000;  // 2016-03-27 00:59:50
    constexpr qint64 E = 1483344000000;  // 2017-01-02 08:00:00
    QString sql = zonefixture::Sql(); // event Z, tab 1
    sql += testdb::Event(N, 600, 50, 500) + testdb::Event(O2, 600, 200, 2000) + testdb::Event(O1, 600, 100, 1000) +
           testdb::Event(M, 3600, 300, 3000) + testdb::Event(S, 3600, 400, 4000) + testdb::Event(E, 1800, 200, 3000);
    sql += testdb::Hr(N, 100) + testdb::Hr(N + 5000, 140) + testdb::Hr(N + 30000, 180);
    sql += testdb::Hr(O1 + 240000, 150) + testdb::Hr(O1 + 360000, 170) + testdb::Hr(O1 + 720000, 100);
    sql += testdb::Hr(M + 1795000, 120) + testdb::Hr(M + 1803000, 130);
    sql += testdb::Hr(S + 8000, 96) + testdb::Hr(S + 12000, 160);
    return sql;
}

// The lines of `summary --by week|month|year` (kind "week", ...) in the
// zone tz ("Europe/Berlin" or "Asia/Tokyo").
inline QString Lines(const QString &tz, const QString &kind)
{
    const bool tokyo = tz == QLatin1String("Asia/Tokyo");
    const QString s = QStringLiteral("\t1\t01:00:00\t4000.0\t400.0\t2\t128\t160\t0\t4\t0\t0\t1\t0\n");
    const QString o = QStringLiteral("\t2\t00:20:00\t3000.0\t300.0\t4\t147\t170\t0\t1\t0\t10\t11\t0\n");
    const QString z = QStringLiteral("\t1\t00:01:00\t5000.0\t500.0\t9\t132\t190\t1\t2\t6\t10\t10\t11\n");
    const QString mn = QStringLiteral("\t2\t01:10:00\t3500.0\t350.0\t5\t134\t180\t0\t5\t9\t10\t0\t1\n");
    const QString e = QStringLiteral("\t1\t00:30:00\t3000.0\t200.0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n");
    const QString m = QStringLiteral("\t1\t01:00:00\t3000.0\t300.0\t2\t125\t130\t0\t0\t9\t0\t0\t0\n");
    const QString ne = QStringLiteral("\t2\t00:40:00\t3500.0\t250.0\t3\t140\t180\t0\t5\t0\t10\t0\t1\n");
    const QString mne = QStringLiteral("\t3\t01:40:00\t6500.0\t550.0\t5\t134\t180\t0\t5\t9\t10\t0\t1\n");
    if (kind == QLatin1String("week"))
        return QStringLiteral("2016-W12") + s + (tokyo ? QStringLiteral("2016-W24") : QStringLiteral("2016-W23")) + o +
               QStringLiteral("2016-W43") + z + QStringLiteral("2016-W52") + mn + QStringLiteral("2017-W01") + e;
    if (kind == QLatin1String("month"))
        return QStringLiteral("2016-03") + s + QStringLiteral("2016-06") + o + QStringLiteral("2016-10") + z +
               (tokyo ? QStringLiteral("2017-01") + mne
                      : QStringLiteral("2016-12") + m + QStringLiteral("2017-01") + ne);
    if (tokyo)
        return QStringLiteral("2016\t4\t01:21:00\t12000.0\t1200.0\t15\t136\t190\t1\t7\t6\t20\t22\t11\n") +
               QStringLiteral("2017") + mne;
    return QStringLiteral("2016\t5\t02:21:00\t15000.0\t1500.0\t17\t134\t190\t1\t7\t15\t20\t22\t11\n") +
           QStringLiteral("2017") + ne;
}

// The first event of each Berlin week, counted from 0 in tab order.
constexpr int FirstEventOfBerlinWeek[] = {5, 3, 0, 4, 6};

} // namespace summaryfixture
