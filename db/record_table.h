#pragma once

// An in-memory table of typed fields with a current row. The window keeps
// three of them: the training events, the heart-rate samples and the GPS
// samples. Values live in one vector per field, so a million rows cost no
// allocation per row.

#include "db/datetime.h"
#include "db/errors.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

enum class TFieldType
{
    DateTime,
    Integer,
    Float,
    String
};

struct TFieldDef
{
    QString Name;
    TFieldType DataType;
    int Size = 0;
};

class TFieldDefs
{
public:
    void Clear() { FItems.clear(); }
    void Add(const QString &name, TFieldType type, int size = 0) { FItems.push_back({name, type, size}); }
    int Count() const { return int(FItems.size()); }
    const TFieldDef &operator[](int i) const { return FItems[size_t(i)]; }

private:
    std::vector<TFieldDef> FItems;
};

class TRecordTable;

// One field of the current row.
class TField
{
public:
    TField(const TRecordTable *table, int column) : FTable(table), FColumn(column) {}

    TDateTime AsDateTime() const;
    double AsFloat() const;
    qint32 AsInteger() const;
    QString AsString() const;
    int Index() const { return FColumn; }

private:
    const TRecordTable *FTable;
    int FColumn;
};

class TRecordTable
{
public:
    TFieldDefs FieldDefs;
    // Free for the owner (the event table uses 1 while it is being filled).
    int Tag = 0;
    // Called after the current row changed through First, Next, Prior,
    // Last or Locate.
    std::function<void(TRecordTable &)> AfterScroll;

    // Opens the table empty with the fields of FieldDefs.
    void CreateDataSet();
    // Closes the table, makes fields its FieldDefs and opens it empty.
    void Define(std::initializer_list<TFieldDef> fields);
    void Close();
    bool Active() const { return FActive; }
    int RecordCount() const { return FCount; }
    void Reserve(int rows);
    // Room for the rows a load expects (none when it can't tell, below 0),
    // up to a cap: a table grows on beyond it.
    void ReserveExpected(qint64 rows);

    // One value per field, in field order: numbers for date-time, integer and
    // float fields, a QString for a string field.
    template <class... V>
    void AppendRecord(const V &...values)
    {
        BeginAppend(int(sizeof...(V)));
        int column = 0;
        (SetAppended(column++, values), ...);
        EndAppend();
    }

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return FEof; }
    // The current row, counted from 0 (-1 on an empty table).
    int RecNo() const { return FCount == 0 ? -1 : FRow; }

    TField FieldByName(const QString &name) const;
    // -1 when the table has no such field.
    int FieldIndex(const QString &name) const;

    // The row at a position (counted from 0) becomes current and AfterScroll
    // fires; nothing changes for a position outside the table.
    bool MoveTo(int row);

    // The first row whose field shows the text becomes current (AfterScroll
    // fires); date-time fields are compared as date and time texts.
    bool Locate(const QString &fieldName, const QString &value);

    // Whole columns, for walks that need no cursor.
    const std::vector<double> &FloatColumn(int column) const;
    const std::vector<qint32> &IntegerColumn(int column) const;

    // A cell of any row.
    double FloatAt(int column, int row) const
    {
        const Column &col = FColumns[size_t(column)];
        return col.Type == TFieldType::Integer ? double(col.Integers[size_t(row)]) : col.Floats[size_t(row)];
    }
    qint32 IntegerAt(int column, int row) const
    {
        const Column &col = FColumns[size_t(column)];
        return col.Type == TFieldType::Integer ? col.Integers[size_t(row)] : qint32(col.Floats[size_t(row)]);
    }
    QString StringAt(int column, int row) const;

private:
    friend class TField;

    struct Column
    {
        TFieldType Type;
        int Size;
        std::vector<double> Floats;
        std::vector<qint32> Integers;
        std::vector<QString> Strings;
    };

    void RequireActive() const;
    void BeginAppend(int valueCount)
    {
        if (!FActive || valueCount != int(FColumns.size()))
            AppendMismatch(valueCount);
    }
    [[noreturn]] void AppendMismatch(int valueCount) const;
    void EndAppend()
    {
        ++FCount;
        FRow = FCount - 1;
        FEof = false;
        FBof = false;
    }
    // The usual cases inline: a number into a float or date-time field, a
    // whole number into an integer field.
    void SetAppended(int column, double value)
    {
        Column &col = FColumns[size_t(column)];
        if (col.Type == TFieldType::DateTime || col.Type == TFieldType::Float)
            col.Floats.push_back(value);
        else
            SetAppendedOther(column, value);
    }
    void SetAppended(int column, qint64 value)
    {
        Column &col = FColumns[size_t(column)];
        if (col.Type == TFieldType::Integer && value >= INT32_MIN && value <= INT32_MAX)
            col.Integers.push_back(qint32(value));
        else
            SetAppendedOther(column, value);
    }
    void SetAppendedOther(int column, double value);
    void SetAppendedOther(int column, qint64 value);
    void SetAppended(int column, const QString &value);
    template <class T>
    void SetAppended(int column, const T &value)
    {
        if constexpr (std::is_floating_point_v<T>)
            SetAppended(column, double(value));
        else if constexpr (std::is_integral_v<T>)
            SetAppended(column, qint64(value));
        else
            SetAppended(column, QString(value));
    }
    void Scrolled();
    void KeepColumns();

    std::vector<Column> FColumns;
    // The emptied columns of the last fill, whose memory the next one takes.
    std::vector<Column> FSpare;
    bool FActive = false;
    int FCount = 0;
    int FRow = 0;
    bool FEof = true;
    bool FBof = true;
};
