#pragma once

// The tables hartlyn-export prints (list, summary, zones, ...), in the form
// a script asks for: tab-separated lines as always, CSV (RFC 4180, with a
// header) or JSON (one array of objects). A command builds rows of typed
// cells; the cell's kind says how each form writes it.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

enum class TTableFormat
{
    Tsv,
    Csv,
    Json
};

// "tsv", "csv", "json"; false for any other text.
bool TableFormatFromName(const QString &name, TTableFormat &format);

struct TTableCell
{
    enum class TKind
    {
        Text,
        Integer,
        Real,
        // Seconds: "HH:MM:SS" (or the text given) in TSV and CSV, the
        // seconds in JSON.
        Duration,
        // A caption (the local date as people read it) in TSV, its ISO 8601
        // form in CSV and JSON.
        Time,
    };

    TKind Kind = TKind::Text;
    // Text; the caption of a time; a duration's own clock text; the ISO
    // form of a time in Iso.
    QString Text;
    QString Iso;
    qint64 Integer = 0;
    double Real = 0;
    int Decimals = 0;

    static TTableCell Of(const QString &text) { return {TKind::Text, text, {}, 0, 0, 0}; }
    static TTableCell Of(qint64 value) { return {TKind::Integer, {}, {}, value, 0, 0}; }
    // A real written with a point and the given decimals.
    static TTableCell Of(double value, int decimals) { return {TKind::Real, {}, {}, 0, value, decimals}; }
    static TTableCell Seconds(qint64 seconds) { return {TKind::Duration, {}, {}, seconds, 0, 0}; }
    // A duration whose TSV and CSV text isn't HH:MM:SS (bests' H:MM:SS, a
    // sign).
    static TTableCell Seconds(qint64 seconds, const QString &clock) { return {TKind::Duration, clock, {}, seconds, 0, 0}; }
    static TTableCell Time(const QString &caption, const QString &iso) { return {TKind::Time, caption, iso, 0, 0, 0}; }
    // A field as a command prints it in TSV: ASCII digits as a whole number,
    // digits with a point as a real of as many decimals, H:MM:SS as a
    // duration; any other text stays text.
    static TTableCell Parsed(const QString &field);
};

using TTableRow = std::vector<TTableCell>;

// A table in one of the forms, written row by row. The keys name the
// columns (English, snake_case): CSV's header, JSON's keys; TSV has no
// header. A row may hold fewer cells than there are keys (its last columns
// left out), never more.
class TTableWriter
{
public:
    TTableWriter(TTableFormat format, QStringList keys);

    void Add(const TTableRow &row);
    // The whole text, the header and the end of a JSON array included.
    QString Text() const;
    // For a long table written as it goes: the text so far, handed over
    // once; then, after the last row, the end (of a JSON array).
    QString TakeText();
    QString EndText() const;

    // One cell as a form writes it (a JSON value, a CSV field unquoted).
    static QString CellText(TTableFormat format, const TTableCell &cell);

private:
    TTableFormat FFormat;
    QStringList FKeys;
    QString FText;
    int FRows = 0;
};
