#pragma once

// The export formats, one row each: what the window's buttons and
// hartlyn-export's commands offer. A new format is one writer and one row.

#include "db/cl_lib.h"
#include "export/export_event.h"

#include <QString>
#include <QAnyStringView>
#include <array>

// The samples an event must have for a format.
enum class TSamples
{
    HeartRate,
    Gps,
};

struct TExportFormat
{
    // The command's name, which is also the file's suffix.
    const char *Name;
    // The save dialog's filter, in the "text|pattern|text|pattern" form.
    const char *Filter;
    TSamples Needs;
    TExportWriter Write;
    // What is not written when the samples are missing ("keine TCX-Datei").
    const char *NotWritten;
    // Whether the GPS positions go into the heart-rate trackpoints by default
    // (FIT), or as the check box "TCX Export mit GPS Info" says (TCX); for a
    // format without trackpoints it doesn't matter.
    bool PositionsByDefault = false;
};

const std::array<TExportFormat, 4> &ExportFormats();
// The format of the given name; nullptr for none.
const TExportFormat *FindExportFormat(QAnyStringView name);

// The samples an event has, as loaded.
struct TSampleCounts
{
    int HeartRate = 0;
    int Gps = 0;
};

// The window's enabling rule: a format needs at least one sample of its kind.
bool CanExport(const TExportFormat &format, TSampleCounts counts);
// "keine Herzfrequenzwerte", "keine GPS-Werte".
QString MissingSamplesText(TSamples samples);

// "Ereignis 3 (13.06.2016 09:05:09)": the event's number from 1 in the
// order of the tabs, and its tab's caption.
QString EventLabel(int event, const QString &caption);

// A figure of a file, as cl_Lib::FloatText writes it. One that is not
// finite can't be written: raises EHartlynError "<Ereignis>: <Feld> kann
// nicht geschrieben werden ('inf' ist kein gültiger Gleitkommawert)",
// naming the event and the file's field.
cl_Lib::TFloatText FileFigure(const TExportEvent &event, const char *field, double value);

// Whether the trackpoints carry the GPS positions: choice 1 yes, 0 no, -1 as
// the format has it by default (the check box for TCX, checkBox).
bool WithPositions(const TExportFormat &format, int choice, bool checkBox);

// What the window's status line and `hartlyn-export all` say of a file
// written: "Gespeichert: PATH".
QString SavedText(const QString &fileName);

// Writes the event's lines in the format to fileName (see TLineFile).
void SaveExport(const TExportFormat &format, const TExportEvent &event, const QString &fileName);

// The whole number the TCX lap takes from a summary box ("1235,0 m",
// "523,4 Kcal"): the digits before the decimal separator (_varStr2Int).
qint32 TcxLapFigure(const QString &boxText);
// The same from the figure itself: the box shows one decimal, so the
// rounding to one decimal counts (1234.96 shows as 1235.0 and exports as
// 1235).
qint32 TcxLapFigure(double value);
