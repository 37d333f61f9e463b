#pragma once

// Training over weeks, months and years: the events of a database added up
// by the period of their start, for the overview window and
// `hartlyn-export summary`.
//
// An event belongs to the ISO week, month or year of its start's local date
// (the captions' zone), however long it runs. Its figures are those `list`
// gives it: duration, distance and calories of the event table, the
// heart-rate samples `list` counts for it (a sample inside two overlapping
// events counts in both) and its time in zone by the rule of `zones N`. The
// heart-rate table is read in one pass over the table.

#include "db/sqlite_db.h"
#include "export/records.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <numeric>
#include <vector>

class TEventCatalog;

enum class TPeriodKind
{
    Week,
    Month,
    Year
};

// "week", "month", "year"; false for any other text.
bool PeriodKindFromName(const QString &name, TPeriodKind &kind);

// What an event holds and a period sums up.
struct TFigures
{
    qint64 Seconds = 0;
    double Distance = 0;
    double Calories = 0;
    qint64 Samples = 0;
    qint64 BpmSum = 0;
    // The highest heart rate; 0 without samples.
    qint32 MaxBpm = 0;
    std::array<qint64, 6> ZoneSeconds{};

    // Adds another's figures: sums, and the higher of the maxima that
    // have samples.
    void Add(const TFigures &other);
};

struct TPeriodFigures : TFigures
{
    // "2016-W23", "2016-06" or "2016".
    QString Period;
    // The period's first event by its start (the earlier tab of two equal
    // starts), counted from 0 in tab order.
    int FirstEvent = -1;
    qint64 Events = 0;

    // Sum of bpm / samples, truncated; 0 without samples.
    qint64 AverageBpm() const { return Samples > 0 ? BpmSum / Samples : 0; }
    qint64 ZoneTotal() const { return std::accumulate(ZoneSeconds.begin(), ZoneSeconds.end(), qint64(0)); }
    // The fourteen fields as `summary` writes them: period, events,
    // duration as `list` writes one (hours unbounded), distance and
    // calories with one decimal and a point, samples, average and highest
    // heart rate, seconds in zones 0 to 5.
    QStringList Fields() const;
};

class TfbData;

class TTrainingSummary
{
public:
    // Reads the heart-rate samples of the catalog's events (the catalog
    // read from the same state of the file, as in one TReadSnapshot).
    // progress hears now and then how far the read got (0 to 1). The time
    // in zone by zones (the zones in force); none: the profile's.
    // withRecords: the records too, from the same walk (and one over the
    // GPS table).
    TTrainingSummary(const TDbSession &dataBase, const TEventCatalog &events,
                     const std::function<void(double)> &progress = {}, const TfbData *zones = nullptr,
                     bool withRecords = false);

    // One entry per period that holds an event, in time order.
    std::vector<TPeriodFigures> Periods(TPeriodKind kind) const;
    // The records when asked for, else none.
    const TRecords &Records() const { return FRecords; }

    // The events in tab order (counted from 0): their figures, their start
    // (local date-time) and the local date of their start.
    int EventCount() const { return int(FEvents.size()); }
    const TFigures &EventFigures(int event) const { return FEvents[size_t(event)]; }
    double EventStart(int event) const { return FEvents[size_t(event)].Start; }
    QDate EventDate(int event) const { return FEvents[size_t(event)].Date; }

private:
    struct TEvent : TFigures
    {
        // Local start date as year, ISO week year and week, month.
        int Year = 0;
        int Month = 0;
        int WeekYear = 0;
        int Week = 0;
        double Start = 0;
        QDate Date;
    };
    // "2016-W23", "2016-06" or "2016": the period of the event's start.
    static QString PeriodName(TPeriodKind kind, const TEvent &e);
    std::vector<TEvent> FEvents;
    TRecords FRecords;
};
