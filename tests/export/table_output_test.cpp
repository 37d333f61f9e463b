// The table writer of hartlyn-export's --format: cells that need quoting or
// escaping, the kinds in each form, the fields a command prints taken back
// as typed cells.

#include "export/table_output.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Adds the rows in order and returns the whole text, so the expectations cover headers, separators
// and line ends as well as cells.
QString Table(TTableFormat format, const QStringList &keys, const std::vector<TTableRow> &rows)
{
    TTableWriter writer(format, keys);
    for (const TTableRow &row : rows)
        writer.Add(row);
    return writer.Text();
}

} // namespace

TEST(TableOutput, QuotingEscapingAndKinds)
{
    const QStringList keys{QStringLiteral("name"), QStringLiteral("start"), QStringLiteral("duration"),
                           QStringLiteral("distance"), QStringLiteral("n")};
    // The second row has four cells for five keys: TSV and CSV end that line early, and JSON
    // leaves out "n". 553000 s is 153 h (550800 s) plus 2200 s, so 153:36:40; hours don't wrap at
    // a day.
    const std::vector<TTableRow> rows = {
        {TTableCell::Of(QStringLiteral("Erholung, \"leicht\"")), TTableCell::Time(QStringLiteral("13.06.2016 09:05:09"), QStringLiteral("2016-06-13T09:05:09+02:00")),
         TTableCell::Seconds(553000), TTableCell::Of(1234.96, 1), TTableCell::Of(qint64(-3))},
        {TTableCell::Of(QStringLiteral("zwei\nZeilen\t\\ \x01")), TTableCell::Time(QStringLiteral("x"), QStringLiteral("y")),
         TTableCell::Seconds(59), TTableCell::Of(std::numeric_limits<double>::quiet_NaN(), 1)},
    };
    // TSV has no header and passes quotes, tabs and line breaks through unchanged. It takes the
    // first of a time cell's two texts, where CSV and JSON take the second.
    EXPECT_EQ(Table(TTableFormat::Tsv, keys, rows).toStdString(),
              "Erholung, \"leicht\"\t13.06.2016 09:05:09\t153:36:40\t1235.0\t-3\n"
              "zwei\nZeilen\t\\ \x01\tx\t00:00:59\tnan\n");
    // A comma, a quote or a line break puts the cell in quotes, with inner quotes doubled; lines
    // end in CRLF, but the break inside a cell stays a bare LF.
    EXPECT_EQ(Table(TTableFormat::Csv, keys, rows).toStdString(),
              "name,start,duration,distance,n\r\n"
              "\"Erholung, \"\"leicht\"\"\",2016-06-13T09:05:09+02:00,153:36:40,1235.0,-3\r\n"
              "\"zwei\nZeilen\t\\ \x01\",y,00:00:59,nan\r\n");
    // Durations become plain seconds, and NaN, which JSON has no number for, becomes null. 1234.96
    // keeps its one decimal as 1235.0.
    EXPECT_EQ(Table(TTableFormat::Json, keys, rows).toStdString(),
              "[\n"
              "{\"name\": \"Erholung, \\\"leicht\\\"\", \"start\": \"2016-06-13T09:05:09+02:00\", \"duration\": 553000, "
              "\"distance\": 1235.0, \"n\": -3},\n"
              "{\"name\": \"zwei\\nZeilen\\t\\\\ \\u0001\", \"start\": \"y\", \"duration\": 59, \"distance\": null}\n"
              "]\n");
    // A duration with its own clock text (bests' H:MM:SS, before the start).
    const TTableCell early = TTableCell::Seconds(-95, QStringLiteral("-0:01:35"));
    EXPECT_EQ(TTableWriter::CellText(TTableFormat::Tsv, early), QStringLiteral("-0:01:35"));
    EXPECT_EQ(TTableWriter::CellText(TTableFormat::Csv, early), QStringLiteral("-0:01:35"));
    // JSON ignores the cell's own clock text and gives the signed seconds: -(60 + 35) = -95.
    EXPECT_EQ(TTableWriter::CellText(TTableFormat::Json, early), QStringLiteral("-95"));
    // With no rows JSON is still a valid empty array, while TSV is an empty string.
    EXPECT_EQ(Table(TTableFormat::Json, keys, {}), QStringLiteral("[]\n"));
    EXPECT_EQ(Table(TTableFormat::Tsv, keys, {}), QString());
}

// Each field is parsed from its printed form, and both the kind and the JSON text are checked. A
// clock text becomes seconds, 01:02:03 being 3600 + 120 + 3 = 3723. Whatever doesn't fit a number
// or a clock stays text: dates, weeks, exponents such as 1e5, the empty field, and 0:60:00, whose
// minutes exceed 59.
TEST(TableOutput, PrintedFieldsTakenBackAsTypedCells)
{
    using K = TTableCell::TKind;
    const struct
    {
        const char *field;
        K kind;
        const char *json;
    } cases[] = {
        {"42", K::Integer, "42"},         {"-7", K::Integer, "-7"},       {"1235.0", K::Real, "1235.0"},
        {"0.125", K::Real, "0.125"},      {"01:02:03", K::Duration, "3723"}, {"153:31:00", K::Duration, "552660"},
        {"2016-W23", K::Text, "\"2016-W23\""}, {"2016-06-13", K::Text, "\"2016-06-13\""}, {"1e5", K::Text, "\"1e5\""},
        {"", K::Text, "\"\""},            {"0:60:00", K::Text, "\"0:60:00\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        const TTableCell cell = TTableCell::Parsed(QString::fromLatin1(c.field));
        EXPECT_EQ(cell.Kind, c.kind);
        EXPECT_EQ(TTableWriter::CellText(TTableFormat::Json, cell).toStdString(), c.json);
        // TSV gives the field back as it was.
        if (c.kind != K::Duration)
            EXPECT_EQ(TTableWriter::CellText(TTableFormat::Tsv, cell).toStdString(), c.field);
    }
}
