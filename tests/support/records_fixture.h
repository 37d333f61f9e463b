#pragma once

// Four events whose records are worked out by hand (UTC, German captions in
// Europe/Berlin):
//
//  tab  event                          heart rate                             GPS
//   1   A 2016-06-12 08:00, 3700 s     every 2 s at 120, but 1 s at 160 from  -
//                                      +600 to +1799 (20 min), last at +3600
//   2   B 2016-06-13 08:00, 10 min     every 1 s at 170, +0 to +599           -
//   3   C 2016-06-14 08:00, 10 min     every 5 s at 100 from +5               every 10 s from +0 to +600: 25 m,
//                                                                             50 m for rows 31 to 40
//   4   D 2016-06-15 08:00, 5 min      every 1 s at 170, +0 to +299           -
//
// A: hr1 hr5 hr10 hr20 160 at 0:10:00; hr60 over [0, 3600): (2400 s at 120 +
// 1200 s at 160) / 3600 = 133.3, truncated 133, at 0:00:00. B: hr1, hr5 170
// at 0:00:00; no window of 10 minutes ends at or before its last sample.
// C: hr1 hr5 100 at 0:00:00; 1750 m in all, so only km1: any 30 rows holding
// the fast ten make exactly 1000 m, the first such stretch from row 10
// (+100 s, 0:01:35 after the first heart-rate sample) to row 40: 0:05:00.
// D ties B's hr1: the record stays B's.

#include "tests/support/test_db.h"

#include <QString>

namespace recordsfixture {

constexpr qint64 A = 1465718400000; // 2016-06-12 08:00:00 UTC
constexpr qint64 Day = 86400000;

inline QString Sql()
{
    const qint64 B = A + Day, C = A + 2 * Day, D = A + 3 * Day;
    QString sql = testdb::Conf(QStringLiteral("yearOfBirth"), QStringLiteral("1980")) +
                  testdb::Conf(QStringLiteral("gender"), QStringLiteral("0"));
    sql += testdb::Event(A, 3700) + testdb::Event(B, 600) + testdb::Event(C, 600) + testdb::Event(D, 300);
    for (int s = 0; s <= 3600;) {
        const bool block = s >= 600 && s < 1800;
        sql += testdb::Hr(A + s * 1000, block ? 160 : 120);
        s += block ? 1 : 2;
    }
    for (int s = 0; s < 600; ++s)
        sql += testdb::Hr(B + s * 1000, 170);
    for (int s = 5; s <= 600; s += 5)
        sql += testdb::Hr(C + s * 1000, 100);
    for (int row = 0; row <= 60; ++row)
        sql += testdb::Gps(C + row * 10000, 11.0 + row * 0.0003, 48.0, 500, 3.0,
                           row == 0 ? 0.0 : row >= 31 && row <= 40 ? 50.0 : 25.0);
    for (int s = 0; s < 300; ++s)
        sql += testdb::Hr(D + s * 1000, 170);
    return sql;
}

// What `bests` prints for all events (Europe/Berlin).
inline QString AllTimeLines()
{
    return QStringLiteral("hr1\t170\t2\t13.06.2016 10:00:00\t0:00:00\n"
                          "hr5\t170\t2\t13.06.2016 10:00:00\t0:00:00\n"
                          "hr10\t160\t1\t12.06.2016 10:00:00\t0:10:00\n"
                          "hr20\t160\t1\t12.06.2016 10:00:00\t0:10:00\n"
                          "hr60\t133\t1\t12.06.2016 10:00:00\t0:00:00\n"
                          "km1\t0:05:00\t3\t14.06.2016 10:00:00\t0:01:35\n");
}

} // namespace recordsfixture
