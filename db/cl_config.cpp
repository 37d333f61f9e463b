/*
 * Reads the settings table into lines name=value and answers look-ups by searching them.
 * SetDataBase loads the lines; the getters for age, gender and weight load them again when the
 * list is empty, while Value and IntValue only search what is there. Numbers are parsed at each
 * call, with a fallback for text that does not parse.
 */
#include "db/cl_config.h"

#include "db/cl_lib.h"
#include "db/sqlite_db.h"

#include <QDate>
#include <QFileInfo>

TConfig::TConfig() : FTableName(QStringLiteral("config")) {}

void TConfig::SetDataBase(const TDbSession &Value)
{
    FDataBase = Value;
    FillData();
}

void TConfig::FillData()
{
    FData.clear();
    // Without an existing file the list stays empty, and the getters answer with their fallbacks.
    if (DataBaseName().isEmpty() || !QFileInfo(DataBaseName()).isFile())
        return;

    TSQLiteDatabase db(FDataBase);
    // Only the first characters of a name or value: no setting is longer, and
    // a cell of megabytes would make every read of the profile slow and big.
    const QString sql = QStringLiteral("SELECT substr(confName, 1, %1) AS confName, substr(confVal, 1, %1) AS confVal "
                                       "FROM %2")
                            .arg(ProfileValueChars)
                            .arg(FTableName);
    TSQLiteRows rows(db, sql);
    QStringList lines;
    int cName = -1, cValue = -1;
    while (rows.Step()) {
        // The column positions hold for the whole result, so they are looked up once, at the first
        // row.
        if (cName < 0) {
            cName = rows.FieldIndex(QStringLiteral("confName"));
            cValue = rows.FieldIndex(QStringLiteral("confVal"));
        }
        // Each setting stays one line, whatever its value holds.
        lines << rows.FieldAsString(cName) + QLatin1Char('=') + rows.FieldAsString(cValue);
    }
    FData = lines;
}

QString TConfig::Value(const QString &name) const
{
    for (const QString &line : FData) {
        // The first equals sign parts name from value, so in "a=b=c" the value of a is "b=c".
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

qint32 TConfig::IntValue(const QString &name, qint32 fallback) const
{
    qint32 value = 0;
    return cl_Lib::TryStrToInt(Value(name), value) ? value : fallback;
}

qint64 TConfig::GetAge()
{
    if (FData.isEmpty())
        FillData();
    // Any 32-bit year of birth gives an age without overflow.
    const qint32 year = QDate::currentDate().year();
    // Without a usable year the fallback is this year, which makes the age 0; 1980 seen in 2025
    // gives 45.
    return qint64(year) - qint64(IntValue(QStringLiteral("yearOfBirth"), year));
}

qint32 TConfig::GetGender()
{
    if (FData.isEmpty())
        FillData();
    return IntValue(QStringLiteral("gender"), 0);
}

qint32 TConfig::GetWeight()
{
    if (FData.isEmpty())
        FillData();
    return IntValue(QStringLiteral("weight"), 0);
}

QString TConfig::GetCaptionText()
{
    const QString gender = IntValue(QStringLiteral("gender"), 0) != 0 ? QStringLiteral("Weiblich")
                                                                       : QStringLiteral("Männlich");
    const qint64 age = GetAge();
    return QStringLiteral("%1 (%2), Größe: %3%4, Gewicht: %5%6")
        .arg(gender)
        .arg(age)
        .arg(Value(QStringLiteral("height")), Value(QStringLiteral("heightUnit")), Value(QStringLiteral("weight")),
             Value(QStringLiteral("weightUnit")));
}
