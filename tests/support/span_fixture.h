#pragma once

// A small event for the figures of a part of it, worked by hand. The
// profile gives HRmax 190 (zones bounded at 95, 114, 133, 152, 171). The
// event starts a minute before its first heart-rate sample, on 13.06.2016
// at 07:00:00 Berlin time (05:00:00 UTC) + the seconds below:
//
//   second  bpm zone   altitude  distance
//        0  100    1        500         0
//        1  120    2        510       100
//        2  140    3        505       400
//        3  160    4          0       300   (altitude 0: no value)
//        -- a gap of 26 s --
//       30  180    5        520       334
//       31  150    3        515       200
//       32  130    2        530        50
//       33  110    1          0         0
//
// The heart rate at 31 s lies in the table before the one at 30 s.
//
// From 0:00:02 to 0:00:31 (across the gap): 140, 160, 180, 150: average
// 157 (157.5 truncated), highest 180; 1234 m; the altitudes 505, 0, 520,
// 515 climb 15 m and drop 5 m. In zone: 2 s stands for 1 s (zone 3), 3 s
// for 10 s (27 s to the next, a pause), 30 s for 1 s (zone 5), 31 s, the
// last of the span, for 1 s (zone 3): 0, 0, 0, 2, 10, 1; shares of 13 s
// 0, 0, 0, 15.4, 76.9, 7.7 per cent.
//
// The whole event: average 136 (1090 / 8), highest 180; 1384 m; ascent 40
// m, descent 10 m (as the track's boxes).

#include "tests/support/test_db.h"

#include <QDate>
#include <QString>
#include <array>

namespace spanfixture {

constexpr qint64 First = 1465794000000; // 13.06.2016 05:00:00 UTC

inline QString Sql()
{
    const int year = QDate::currentDate().year();
    QString sql = testdb::Conf(QStringLiteral("yearOfBirth"), QString::number(year - 36)) +
                  testdb::Conf(QStringLiteral("gender"), QStringLiteral("0")) + testdb::Event(First - 60000, 200);
    const std::pair<int, int> hr[] = {{0, 100}, {1, 120}, {2, 140}, {3, 160}, {31, 150}, {30, 180}, {32, 130}, {33, 110}};
    for (const auto &[second, bpm] : hr)
        sql += testdb::Hr(First + second * 1000LL, bpm);
    struct TGps
    {
        int Second;
        double Altitude;
        double Distance;
    };
    const TGps gps[] = {{0, 500, 0},    {1, 510, 100},  {2, 505, 400}, {3, 0, 300},
                        {30, 520, 334}, {31, 515, 200}, {32, 530, 50}, {33, 0, 0}};
    for (const TGps &g : gps)
        sql += testdb::Gps(First + g.Second * 1000LL, 9.5 + g.Second * 0.001, 48.1, g.Altitude, 2.5, g.Distance);
    return sql;
}

} // namespace spanfixture
