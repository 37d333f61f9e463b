/*
 * Keeps records as one vector per field and moves a single current row over them. CreateDataSet
 * lays the columns out from FieldDefs, so a field's index there is also its column's. An append
 * pushes one value into the vector that fits each column's type and leaves the cursor on the new
 * row, so a walk from the start needs First beforehand. The cursor methods change FRow and the two
 * end flags, then call AfterScroll; TField holds just a table and a column and reads whatever row
 * is current.
 */
#include "db/record_table.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString ClosedError() { return QStringLiteral("Operation bei geschlossener Datenmenge nicht möglich"); }

} // namespace

// --- TField ---------------------------------------------------------------

TDateTime TField::AsDateTime() const
{
    if (FTable->FCount == 0)
        return 0;
    const auto &col = FTable->FColumns[size_t(FColumn)];
    if (col.Type == TFieldType::String)
        return dt::StrToDateTime(col.Strings[size_t(FTable->FRow)]);
    // An Integer field is widened to double here, since FloatAt picks the vector by type.
    return FTable->FloatAt(FColumn, FTable->FRow);
}

double TField::AsFloat() const
{
    if (FTable->FCount == 0)
        return 0;
    const auto &col = FTable->FColumns[size_t(FColumn)];
    if (col.Type == TFieldType::String) {
        bool ok = false;
        const QString &s = col.Strings[size_t(FTable->FRow)];
        // Text is read by the default locale: under a German one "5,42" gives 5.42.
        const double v = QLocale().toDouble(s, &ok);
        if (!ok)
            throw EHartlynError(cl_Lib::FloatError(s));
        return v;
    }
    return FTable->FloatAt(FColumn, FTable->FRow);
}

qint32 TField::AsInteger() const
{
    const auto &col = FTable->FColumns[size_t(FColumn)];
    if (FTable->FCount == 0)
        return 0;
    switch (col.Type) {
    case TFieldType::Integer:
        return col.Integers[size_t(FTable->FRow)];
    case TFieldType::DateTime:
    case TFieldType::Float: {
        // Halves round away from zero, 2.5 to 3 and -2.5 to -3, whereas IntegerAt truncates.
        const double v = std::round(col.Floats[size_t(FTable->FRow)]);
        // Written as a negated range test so that NaN, which fails both comparisons, raises the
        // error too instead of reaching the cast.
        if (!(v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()))
            throw EHartlynError(cl_Lib::IntegerError(QStringLiteral("%1").arg(v)));
        return qint32(v);
    }
    case TFieldType::String: {
        bool ok = false;
        const QString &s = col.Strings[size_t(FTable->FRow)];
        const qint32 v = s.trimmed().toInt(&ok);
        if (!ok)
            throw EHartlynError(cl_Lib::IntegerError(s));
        return v;
    }
    }
    return 0;
}

QString TField::AsString() const
{
    if (FTable->FCount == 0)
        return QString();
    return FTable->StringAt(FColumn, FTable->FRow);
}

// --- TRecordTable -----------------------------------------------------------

void TRecordTable::CreateDataSet()
{
    // A table filled again with fields of the same types (the samples of
    // the next event) takes the memory its columns had: no reallocation, no
    // fresh pages while the rows are appended.
    if (!FColumns.empty())
        KeepColumns();
    FColumns.reserve(size_t(FieldDefs.Count()));
    for (int i = 0; i < FieldDefs.Count(); ++i) {
        // Memory is reused by position and type: after DateTime, Integer a table of DateTime,
        // Float takes over the first column and gets a new second one. The size limit comes from
        // the new definition.
        if (size_t(i) < FSpare.size() && FSpare[size_t(i)].Type == FieldDefs[i].DataType) {
            FColumns.push_back(std::move(FSpare[size_t(i)]));
            FColumns.back().Size = FieldDefs[i].Size;
        } else {
            FColumns.push_back(Column{FieldDefs[i].DataType, FieldDefs[i].Size, {}, {}, {}});
        }
    }
    FSpare.clear();
    FActive = true;
    FCount = 0;
    FRow = 0;
    FEof = true;
    FBof = true;
}

// Empties the columns into FSpare for the next CreateDataSet. clear() keeps a vector's capacity;
// swapping with a temporary releases it, which happens above 4,194,304 entries, 32 MiB of doubles.
void TRecordTable::KeepColumns()
{
    // Beyond a few million rows (the whole database read at once) the
    // memory goes back.
    constexpr size_t KeepRows = size_t(1) << 22;
    for (Column &col : FColumns) {
        col.Floats.clear();
        col.Integers.clear();
        col.Strings.clear();
        if (col.Floats.capacity() > KeepRows)
            std::vector<double>().swap(col.Floats);
        if (col.Integers.capacity() > KeepRows)
            std::vector<qint32>().swap(col.Integers);
        if (col.Strings.capacity() > KeepRows)
            std::vector<QString>().swap(col.Strings);
    }
    FSpare = std::move(FColumns);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    FColumns.clear();
}

// FieldDefs stays as it is, so CreateDataSet can open the table again with the same fields.
void TRecordTable::Close()
{
    KeepColumns();
    FActive = false;
    FCount = 0;
    FRow = 0;
    FEof = true;
    FBof = true;
}

void TRecordTable::Define(std::initializer_list<TFieldDef> fields)
{
    // Closing comes first, while the old columns are still there to be kept for reuse.
    Close();
    FieldDefs.Clear();
    for (const TFieldDef &field : fields)
        FieldDefs.Add(field.Name, field.DataType, field.Size);
    CreateDataSet();
}

void TRecordTable::ReserveExpected(qint64 rows)
{
    // Rows reserved ahead at most.
    constexpr qint64 MaxReserve = 1 << 20;
    // The minimum is taken in 64 bits before narrowing: 3,000,000,000 expected rows reserve
    // 1,048,576 and never overflow int.
    if (rows >= 0)
        Reserve(int(std::min(rows, MaxReserve)));
}

void TRecordTable::Reserve(int rows)
{
    // Room is made just in the vector the column's type uses; its other two stay empty.
    for (auto &col : FColumns) {
        if (col.Type == TFieldType::Integer)
            col.Integers.reserve(size_t(rows));
        else if (col.Type == TFieldType::String)
            col.Strings.reserve(size_t(rows));
        else
            col.Floats.reserve(size_t(rows));
    }
}

void TRecordTable::RequireActive() const
{
    if (!FActive)
        throw EHartlynError(ClosedError());
}

void TRecordTable::AppendMismatch(int valueCount) const
{
    // BeginAppend comes here for a closed table as well as for a wrong number of values; the
    // closed table is reported first.
    RequireActive();
    throw EHartlynError(
        QStringLiteral("Anzahl der Werte (%1) passt nicht zu den Feldern (%2)").arg(valueCount).arg(FColumns.size()));
}

void TRecordTable::SetAppendedOther(int column, double value)
{
    Column &col = FColumns[size_t(column)];
    switch (col.Type) {
    case TFieldType::DateTime:
    case TFieldType::Float:
        col.Floats.push_back(value);
        return;
    case TFieldType::Integer:
        // Checked before the cast, because converting a double outside the range, or NaN, is
        // undefined. A fraction is cut off: 2.9 is stored as 2.
        if (!(value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()))
            throw EHartlynError(cl_Lib::IntegerError(QStringLiteral("%1").arg(value)));
        col.Integers.push_back(qint32(value));
        return;
    case TFieldType::String:
        break;
    }
    throw EHartlynError(QStringLiteral("Der Wert passt nicht in das Feld '%1'").arg(FieldDefs[column].Name));
}

void TRecordTable::SetAppendedOther(int column, qint64 value)
{
    Column &col = FColumns[size_t(column)];
    if (col.Type == TFieldType::Integer) {
        if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
            throw EHartlynError(cl_Lib::IntegerError(QStringLiteral("%1").arg(value)));
        col.Integers.push_back(qint32(value));
        return;
    }
    // A whole number for a float or date-time field is stored as double, exact up to 2^53; for a
    // string field this call ends in the type error.
    SetAppended(column, double(value));
}

void TRecordTable::SetAppended(int column, const QString &value)
{
    Column &col = FColumns[size_t(column)];
    if (col.Type != TFieldType::String)
        throw EHartlynError(QStringLiteral("Der Wert passt nicht in das Feld '%1'").arg(FieldDefs[column].Name));
    // Size 0 means no limit. Length counts UTF-16 units, so a character outside the basic plane
    // takes two.
    if (col.Size > 0 && value.size() > col.Size)
        throw EHartlynError(
            QStringLiteral("Der Text '%1' ist zu lang für das Feld '%2'").arg(QuotedValue(value), FieldDefs[column].Name));
    col.Strings.push_back(value);
}

void TRecordTable::Scrolled()
{
    if (AfterScroll)
        AfterScroll(*this);
}

void TRecordTable::First()
{
    RequireActive();
    FRow = 0;
    FBof = true;
    // On an empty table both flags are set, so a loop until Eof doesn't run at all.
    FEof = FCount == 0;
    Scrolled();
}

void TRecordTable::Next()
{
    RequireActive();
    if (FEof)
        return;
    FBof = false;
    // Stepping past the end keeps the last row current and sets Eof. With three rows, Next from
    // row 0 gives 1, 2, then row 2 again with Eof; AfterScroll fires that time too.
    if (FRow + 1 < FCount)
        ++FRow;
    else
        FEof = true;
    Scrolled();
}

void TRecordTable::Prior()
{
    RequireActive();
    if (FBof)
        return;
    FEof = false;
    if (FRow > 0)
        --FRow;
    else
        FBof = true;
    Scrolled();
}

void TRecordTable::Last()
{
    RequireActive();
    FRow = FCount > 0 ? FCount - 1 : 0;
    // Eof is set at once, unlike on reaching the last row by Next, so a walk backwards from here
    // tests something other than Eof.
    FEof = true;
    FBof = FCount == 0;
    Scrolled();
}

int TRecordTable::FieldIndex(const QString &name) const
{
    // Callers mostly spell the name as the table does: that match first,
    // without folding case.
    for (int i = 0; i < int(FColumns.size()); ++i)
        if (FieldDefs[i].Name == name)
            return i;
    // Reached when no spelling matches exactly, so an exact match wins even over an earlier field
    // that differs in case.
    for (int i = 0; i < int(FColumns.size()); ++i)
        if (FieldDefs[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TField TRecordTable::FieldByName(const QString &name) const
{
    RequireActive();
    const int i = FieldIndex(name);
    if (i < 0)
        throw EHartlynError(QStringLiteral("Feld '%1' nicht gefunden").arg(name));
    // The field follows the cursor, so one lookup before a loop serves every row.
    return TField(this, i);
}


bool TRecordTable::MoveTo(int row)
{
    RequireActive();
    if (row < 0 || row >= FCount)
        return false;
    FRow = row;
    FEof = false;
    FBof = false;
    Scrolled();
    return true;
}

bool TRecordTable::Locate(const QString &fieldName, const QString &value)
{
    const TField field = FieldByName(fieldName);
    for (int row = 0; row < FCount; ++row) {
        // Compares the text StringAt shows, case included, so a float must be spelled as the
        // default locale writes it. Without a match the cursor stays put.
        if (StringAt(field.Index(), row) == value) {
            FRow = row;
            FEof = false;
            FBof = false;
            Scrolled();
            return true;
        }
    }
    return false;
}

const std::vector<double> &TRecordTable::FloatColumn(int column) const
{
    // Empty for Integer and String fields, whose values lie in other vectors. An append may move
    // the data, so pointers into it don't outlast one.
    return FColumns[size_t(column)].Floats;
}

const std::vector<qint32> &TRecordTable::IntegerColumn(int column) const
{
    return FColumns[size_t(column)].Integers;
}

QString TRecordTable::StringAt(int column, int row) const
{
    const Column &col = FColumns[size_t(column)];
    switch (col.Type) {
    case TFieldType::String:
        return col.Strings[size_t(row)];
    case TFieldType::DateTime:
        return dt::FormatDateTime(col.Floats[size_t(row)]);
    case TFieldType::Integer:
        return QString::number(col.Integers[size_t(row)]);
    case TFieldType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, with the
        // locale's decimal sign.
        return QLocale().toString(col.Floats[size_t(row)], 'g', 15);
    }
    return QString();
}
