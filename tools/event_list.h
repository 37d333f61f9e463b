#pragma once

// The events of an activity database as the main window would list them:
// tab caption, duration text, distance, and the number of heart-rate and
// GPS samples in each event's time window. Read through the program's own
// readers, so it shows what the program shows.

#include <QString>
#include <QStringList>
#include <vector>

namespace eventlist {

struct TEventListEntry
{
    QString Caption;  // "13.06.2016 09:05:09"; the date alone at midnight
    QString Duration; // "00:48:00"
    double Distance = 0; // metres
    int HrSamples = 0;
    int GpsSamples = 0;
};

// Raises EHartlynError when the file is missing or can't be read.
std::vector<TEventListEntry> ListEvents(const QString &dbPath);

// The profile line the main window shows above its tabs.
QString ProfileLine(const QString &dbPath);

// One line per event, numbered from 1, in the default locale:
// " 5  13.06.2016 09:05:09  00:48:00   7843,8 m   2880 Pulswerte   2880 GPS-Werte"
QStringList FormatEvents(const std::vector<TEventListEntry> &events);

} // namespace eventlist
