#pragma once

// The user's profile from the table "config": one line name=value per
// setting, and the values derived from it.

#include "db/sqlite_db.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The characters of a setting's name or value read at most.
constexpr int ProfileValueChars = 256;

class TConfig
{
public:
    TConfig();
    virtual ~TConfig() = default;

    const QStringList &Data() const { return FData; }
    const QString &TableName() const { return FTableName; }
    const QString &DataBaseName() const { return FDataBase.FileName(); }
    // Stores the path and reads the table.
    void SetDataBase(const TDbSession &Value);

    void FillData();
    // Years from the year of birth to this year, in 64 bits.
    qint64 GetAge();
    qint32 GetGender();
    qint32 GetWeight();
    // "Männlich (45), Größe: 180cm, Gewicht: 75kg"
    QString GetCaptionText();

    // The value of a setting (first line, name without regard to case); empty
    // when missing.
    QString Value(const QString &name) const;

private:
    qint32 IntValue(const QString &name, qint32 fallback) const;

    QString FTableName;
    TDbSession FDataBase;
    QStringList FData;
};
