/*
 * Reads an activity database through the program's own readers and turns its events into entries,
 * and those into aligned text lines. ListEvents walks the event rows and, for each one, counts the
 * heart-rate and GPS samples inside that event's time window. FormatEvents only formats such a
 * list and touches no database. ListEvents and ProfileLine check that the file exists before they
 * hand its path to a reader.
 */
#include "tools/event_list.h"

#include "db/cl_config.h"
#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_trainingevent.h"
#include "db/datetime.h"
#include "db/errors.h"
#include "db/record_table.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace eventlist {

namespace {

// A directory at that path fails too, since isFile() is true only for a file or a link to one.
void RequireFile(const QString &dbPath)
{
    if (!QFileInfo(dbPath).isFile())
        throw EHartlynError(QStringLiteral("Die Datenbank '%1' gibt es nicht").arg(QDir::toNativeSeparators(dbPath)));
}

} // namespace

std::vector<TEventListEntry> ListEvents(const QString &dbPath)
{
    RequireFile(dbPath);
    TRecordTable events;
    TTrainingevent reader;
    reader.SetDataBaseName(dbPath);
    reader.SetDataSet(events);
    events.EnableControls();

    std::vector<TEventListEntry> list;
    list.reserve(size_t(events.RecordCount()));
    TRecordTable hr;
    TRecordTable gps;
    for (events.First(); !events.Eof(); events.Next()) {
        TEventListEntry e;
        e.Caption = dt::FormatDateTime(events.FieldByName(QStringLiteral("datum")).AsDateTime());
        e.Duration = events.FieldByName(QStringLiteral("trainingTime")).AsString();
        e.Distance = events.FieldByName(QStringLiteral("distance")).AsFloat();
        // The event's window, as the main window computes it.
        const qint64 von = dt::ToUnixSeconds(events.FieldByName(QStringLiteral("utcDateBegin")).AsDateTime());
        const qint64 bis = dt::ToUnixSeconds(events.FieldByName(QStringLiteral("utcDateEnded")).AsDateTime());
        // Both readers get the same window in Unix seconds, so the two counts of an entry cover
        // the same span.
        TfbData fb;
        fb.SetDataBaseName(dbPath);
        fb.SetDataSet(hr, von, bis);
        e.HrSamples = fb.Data().anzahl;
        TGpsTrack track;
        track.SetDataBaseName(dbPath);
        track.SetDataSet(gps, von, bis);
        e.GpsSamples = track.Data().anzahl;
        list.push_back(e);
    }
    return list;
}

QString ProfileLine(const QString &dbPath)
{
    RequireFile(dbPath);
    TConfig config;
    config.SetDataBaseName(dbPath);
    return config.GetCaptionText();
}

QStringList FormatEvents(const std::vector<TEventListEntry> &events)
{
    // Distances as the summary shows them: "2345,6 m", no group separators.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Wide enough for the highest number: with 12 events the width is 2, so the 5 gets one leading
    // space.
    const int numberWidth = int(QString::number(events.size()).size());
    QStringList lines;
    int n = 0;
    for (const TEventListEntry &e : events) {
        // A negative width pads on the right. A caption with a time has 19 characters, so a date
        // alone still keeps the columns aligned.
        lines << QStringLiteral("%1  %2  %3  %4 m  %5 Pulswerte  %6 GPS-Werte")
                     .arg(++n, numberWidth)
                     .arg(e.Caption, -19)
                     .arg(e.Duration, 8)
                     .arg(locale.toString(e.Distance, 'f', 1), 9)
                     .arg(e.HrSamples, 6)
                     .arg(e.GpsSamples, 6);
    }
    return lines;
}

} // namespace eventlist
