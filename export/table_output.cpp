/*
 * Turns rows of typed cells into TSV, CSV or JSON text. The writer's constructor puts down what
 * precedes the rows, Add appends one row to the buffer FText with CellText rendering each cell,
 * and EndText supplies what closes the table. TakeText can drain the buffer midway, while the row
 * count FRows lives on, because it decides the JSON commas and the closing text. Parsed goes the
 * other way and recovers a typed cell from printed text.
 */
#include "export/table_output.h"

#include "db/datetime.h"

#include <QRegularExpression>
#include <cmath>
#include <utility>

bool TableFormatFromName(const QString &name, TTableFormat &format)
{
    if (name == QLatin1String("tsv"))
        format = TTableFormat::Tsv;
    else if (name == QLatin1String("csv"))
        format = TTableFormat::Csv;
    else if (name == QLatin1String("json"))
        format = TTableFormat::Json;
    else
        return false;
    return true;
}

namespace {

// A JSON string: quotes, backslashes and control characters escaped.
QString JsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// A CSV field, quoted when it holds a comma, a quote or a line break.
QString CsvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair goes on: a"b becomes "a""b".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

TTableCell TTableCell::Parsed(const QString &field)
{
    // At most 18 digits, so the whole number fits a qint64; longer ones stay text. The group
    // catches only the decimals, and its absence marks an integer.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,18}(?:\\.([0-9]{1,9}))?$"));
    static const QRegularExpression clock(QStringLiteral("^([0-9]{1,9}):([0-5][0-9]):([0-5][0-9])$"));
    if (const QRegularExpressionMatch m = number.match(field); m.hasMatch()) {
        if (!m.hasCaptured(1))
            return Of(field.toLongLong());
        // The decimals are counted from the text, so "12.50" keeps two and prints as 12.50 again.
        return Of(field.toDouble(), int(m.capturedLength(1)));
    }
    // "1:02:03" gives 3600 + 120 + 3 = 3723 seconds. The cell keeps no clock text of its own.
    if (const QRegularExpressionMatch m = clock.match(field); m.hasMatch())
        return Seconds(m.captured(1).toLongLong() * 3600 + m.captured(2).toLongLong() * 60 + m.captured(3).toLongLong());
    return Of(field);
}

QString TTableWriter::CellText(TTableFormat format, const TTableCell &cell)
{
    using K = TTableCell::TKind;
    const bool json = format == TTableFormat::Json;
    switch (cell.Kind) {
    case K::Text:
        return json ? JsonString(cell.Text) : cell.Text;
    case K::Integer:
        return QString::number(cell.Integer);
    case K::Real:
        // JSON has no number for infinity or NaN.
        if (json && !std::isfinite(cell.Real))
            return QStringLiteral("null");
        return QString::number(cell.Real, 'f', cell.Decimals);
    case K::Duration:
        if (json)
            return QString::number(cell.Integer);
        // A clock text given with the cell wins over the one computed from the seconds.
        return cell.Text.isEmpty() ? dt::ClockDuration(cell.Integer) : cell.Text;
    case K::Time:
        return format == TTableFormat::Tsv ? cell.Text : json ? JsonString(cell.Iso) : cell.Iso;
    }
    return {};
}

TTableWriter::TTableWriter(TTableFormat format, QStringList keys) : FFormat(format), FKeys(std::move(keys))
{
    if (FFormat == TTableFormat::Csv) {
        QStringList header;
        for (const QString &key : FKeys)
            header << CsvField(key);
        FText = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    } else if (FFormat == TTableFormat::Json) {
        // No line break here: each row brings its own in front, so an empty table closes as [] on
        // one line.
        FText = QStringLiteral("[");
    }
}

void TTableWriter::Add(const TTableRow &row)
{
    Q_ASSERT(row.size() <= size_t(FKeys.size()));
    switch (FFormat) {
    case TTableFormat::Tsv: {
        QStringList cells;
        for (const TTableCell &cell : row)
            cells << CellText(FFormat, cell);
        FText += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
        break;
    }
    case TTableFormat::Csv: {
        QStringList cells;
        // CellText comes first, since the quoting depends on the finished text.
        for (const TTableCell &cell : row)
            cells << CsvField(CellText(FFormat, cell));
        FText += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        break;
    }
    case TTableFormat::Json: {
        // One object a line.
        FText += FRows == 0 ? QStringLiteral("\n{") : QStringLiteral(",\n{");
        for (size_t i = 0; i < row.size(); ++i)
            FText += (i == 0 ? QString() : QStringLiteral(", ")) + JsonString(FKeys.value(qsizetype(i))) +
                     QStringLiteral(": ") + CellText(FFormat, row[i]);
        FText += QLatin1Char('}');
        break;
    }
    }
    // Counted for every format and never reset, so after TakeText the next JSON row still starts
    // with a comma.
    ++FRows;
}

QString TTableWriter::Text() const { return FText + EndText(); }

// Leaves the buffer empty, so a later Text() holds only what was added since, plus the end.
QString TTableWriter::TakeText() { return std::exchange(FText, QString()); }

QString TTableWriter::EndText() const
{
    if (FFormat == TTableFormat::Json)
        return FRows == 0 ? QStringLiteral("]\n") : QStringLiteral("\n]\n");
    return {};
}
