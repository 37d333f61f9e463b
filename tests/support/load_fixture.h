#pragma once

// Seven events across March 2016 for the training load, their zone seconds
// and loads worked by hand. The profile is the zone fixture's (HRmax 190:
// zones bounded at 95, 114, 133, 152, 171). Samples every 10 s (E3 every
// 5 s), each standing for the time to the next, the last for 1 s.
//
//  tab  UTC start          samples                       zone seconds   load
//   1   02.03. 17:00:00    31 x 140, 30 x 160            z3 310, z4 291 (930 + 1164) / 60 = 34.9
//   2   02.03. 19:00:00    31 x 100                      z1 301          301 / 60  = 5.0167
//   3   10.03. 06:00:00    121 x 180 (5 s)               z5 601          3005 / 60 = 50.0833
//   4   26.03. 23:30:00    20 x 90, 20 x 152             z0 200, z4 191  764 / 60  = 12.7333
//   5   27.03. 00:55:00    40 x 120 (across 01:00 UTC,   z2 391          782 / 60  = 13.0333
//                          Berlin's change to summer time)
//   6   27.03. 22:30:00    10 x 130, a pause of 60 s     z2 9*10 + 10 + 9*10 + 1 = 191
//                          (counts 10), 10 x 130                         382 / 60  = 6.3667
//   7   31.03. 16:00:00    none                          -              0
//
// Local dates: in Berlin E4 starts on 27.03. 00:30 (CET) and E6 on 28.03.
// 00:30 (CEST); in UTC E4 falls on the 26th and E6 on the 27th. Days between
// have no events.

#include "tests/support/test_db.h"

#include <QDate>
#include <QString>
#include <cmath>
#include <vector>

namespace loadfixture {

struct TEvent
{
    qint64 Start;     // UTC milliseconds
    double Load;      // worked by hand
    QDate Berlin;     // local date of the start in Europe/Berlin
    QDate Utc;        // and in UTC
    const char *Text; // the load as list --load writes it
};

inline const std::vector<TEvent> &Events()
{
    static const std::vector<TEvent> events = {
        {1456938000000, 2094.0 / 60, QDate(2016, 3, 2), QDate(2016, 3, 2), "34.9"},
        {1456938000000 + 7200000, 301.0 / 60, QDate(2016, 3, 2), QDate(2016, 3, 2), "5.0"},
        {1457589600000, 3005.0 / 60, QDate(2016, 3, 10), QDate(2016, 3, 10), "50.1"},
        {1459035000000, 764.0 / 60, QDate(2016, 3, 27), QDate(2016, 3, 26), "12.7"},
        {1459040100000, 782.0 / 60, QDate(2016, 3, 27), QDate(2016, 3, 27), "13.0"},
        {1459117800000, 382.0 / 60, QDate(2016, 3, 28), QDate(2016, 3, 27), "6.4"},
        {1459440000000, 0, QDate(2016, 3, 31), QDate(2016, 3, 31), "0.0"},
    };
    return events;
}

// count samples at bpm, every step seconds from at (UTC ms).
inline QString Samples(qint64 at, int count, int step, int bpm)
{
    return QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < %2) "
                          "INSERT INTO fbData (timestamp, correctedHr, rawHr, quality) "
                          "SELECT %1 + i * %3, %4, %4, 3 FROM k;\n")
        .arg(at)
        .arg(count)
        .arg(qint64(step) * 1000)
        .arg(bpm);
}

inline QString Sql()
{
    const int year = QDate::currentDate().year();
    QString sql = testdb::Conf(QStringLiteral("yearOfBirth"), QString::number(year - 36)) +
                  testdb::Conf(QStringLiteral("gender"), QStringLiteral("0"));
    const std::vector<TEvent> &e = Events();
    const double durations[] = {610, 310, 605, 400, 400, 250, 1800};
    for (size_t i = 0; i < e.size(); ++i)
        sql += testdb::Event(e[i].Start, durations[i]);
    sql += Samples(e[0].Start, 31, 10, 140) + Samples(e[0].Start + 310000, 30, 10, 160);
    sql += Samples(e[1].Start, 31, 10, 100);
    sql += Samples(e[2].Start, 121, 5, 180);
    sql += Samples(e[3].Start, 20, 10, 90) + Samples(e[3].Start + 200000, 20, 10, 152);
    sql += Samples(e[4].Start, 40, 10, 120);
    sql += Samples(e[5].Start, 10, 10, 130) + Samples(e[5].Start + 150000, 10, 10, 130);
    return sql;
}

// A day's figures by the formulas, from the hand-worked loads.
struct TDay
{
    QDate Date;
    double Load = 0, Fitness = 0, Fatigue = 0, Form = 0;
    int Events = 0;
};

// Every day from the first event's day to `to`, the dates of the zone
// (Berlin or UTC).
inline std::vector<TDay> Expected(bool berlin, const QDate &to)
{
    const std::vector<TEvent> &e = Events();
    const QDate first = berlin ? e.front().Berlin : e.front().Utc;
    const double a = 1 - std::exp(-1.0 / 42), b = 1 - std::exp(-1.0 / 7);
    double fitness = 0, fatigue = 0;
    std::vector<TDay> days;
    for (QDate d = first; d <= to; d = d.addDays(1)) {
        TDay day;
        day.Date = d;
        for (const TEvent &event : e)
            if ((berlin ? event.Berlin : event.Utc) == d) {
                day.Load += event.Load;
                ++day.Events;
            }
        day.Form = fitness - fatigue;
        fitness += (day.Load - fitness) * a;
        fatigue += (day.Load - fatigue) * b;
        day.Fitness = fitness;
        day.Fatigue = fatigue;
        days.push_back(day);
    }
    return days;
}

} // namespace loadfixture
