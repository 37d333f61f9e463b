#pragma once

// A small event for the time in each pulse zone, worked by hand. The profile
// gives HRmax 190 (no weight, gender 0, age 36: 226 - 36), so the zones are
// bounded at 95, 114, 133, 152 and 171. The event starts on 30.10.2016 at
// 00:59:40 UTC, 20 seconds before Berlin leaves summer time: its local
// times run backwards in the middle, its UTC times don't.
//
//   second  bpm  zone  stands for
//        0   94     0   1   next at 1
//        1   95     1   2   next at 3
//        3  113     1   0   next in the same second (3.999)
//        3  114     2   5   next at 8 (8.5)
//        8  133     3  10   next at 30: a pause of 22 s counts 10
//       30  152     4  10   next at 40: exactly 10
//       40  171     5   1
//       41  190     5  10   next at 52: 11 s counts 10
//       52  132     2   1   the last sample
//
// The sample at 52 s lies in the table before the one at 41 s, so table
// order is not time order. Seconds per zone 0 to 5: 1, 2, 6, 10, 10, 11;
// total 40; shares 2.5, 5.0, 15.0, 25.0, 25.0, 27.5 per cent.

#include "tests/support/test_db.h"

#include <QDate>
#include <QString>
#include <array>

namespace zonefixture {

constexpr qint64 Begin = 1477789180000; // 30.10.2016 00:59:40 UTC

inline QString Sql()
{
    const int year = QDate::currentDate().year();
    QString sql = testdb::Conf(QStringLiteral("yearOfBirth"), QString::number(year - 36)) +
                  testdb::Conf(QStringLiteral("gender"), QStringLiteral("0")) + testdb::Event(Begin, 60);
    const std::pair<qint64, int> samples[] = {{0, 94},     {1000, 95},   {3000, 113},  {3999, 114}, {8500, 133},
                                              {30000, 152}, {40000, 171}, {52000, 132}, {41000, 190}};
    for (const auto &[offset, hr] : samples)
        sql += testdb::Hr(Begin + offset, hr);
    return sql;
}

constexpr std::array<qint64, 6> Seconds{1, 2, 6, 10, 10, 11};
constexpr std::array<qint64, 6> ShareTenths{25, 50, 150, 250, 250, 275};

} // namespace zonefixture
