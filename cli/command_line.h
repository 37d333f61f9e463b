#pragma once

// The arguments of hartlyn-export, checked: which command, its operands and
// options. Wrong arguments raise TUsageError (exit code 2).

#include "export/sport.h"
#include "export/table_output.h"
#include "export/training_summary.h"

#include <QDate>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QtGlobal>
#include <optional>

struct TUsageError
{
    QString Message;
};

struct TCommandLine
{
    enum class TCommand
    {
        Help,
        List,
        Tcx,
        Gpx,
        Html,
        All,
        Version,
        Zones,
        Fit,
        Summary,
        Settings,
        Load,
        Bests
    };

    TCommand Command = TCommand::Help;
    QString DataBase;  // --db, empty when not given
    QString Event;     // N as typed (tcx, gpx, html, fit, zones, bests; empty: bests of all)
    QString Target;    // FILE or DIR
    int UseGps = -1;   // tcx, fit: 1 --gps, 0 --no-gps, -1 as the format has it
    bool HeartRate = false; // gpx --hr
    bool Zones = false;     // list --zones
    bool Load = false;      // list --load
    TPeriodKind By = TPeriodKind::Week; // summary --by: week, month or year
    bool Tcx = true, Gpx = true, Html = true, Fit = false; // all --formats
    TTableFormat Format = TTableFormat::Tsv; // list, summary, zones --format
    // zones --from, --to: seconds since the event's first heart-rate sample.
    std::optional<qint64> From, To;
    // load --from, --to: the first and last day printed; invalid when not
    // given.
    QDate FromDay, ToDay;
    // --hrmax, --hrrest, --zone-bounds, --sport as given (checked): the
    // option's name without dashes and its text, laid over the settings
    // file.
    QList<QPair<QString, QString>> SettingOptions;

    // Raises TUsageError for wrong arguments.
    static TCommandLine Parse(const QStringList &arguments);
    // The whole --help text.
    static QString HelpText();
    // The short form shown after a wrong argument.
    static QString UsageText();
};
