#pragma once

// The user profile written into the table "config", and the maximum heart
// rate the program derives from it (the formula of the heart-rate reader).

#include "tools/pulsedb_writer.h"

#include <QString>

struct TAthleteProfile
{
    int YearOfBirth = 1979;
    int Gender = 0; // 0 male, 1 female
    int Height = 182;
    QString HeightUnit = QStringLiteral("cm");
    int Weight = 76;
    QString WeightUnit = QStringLiteral("kg");
    // A setting whose value holds a blank.
    QString Note = QStringLiteral("am Morgen");

    int Age(int year) const { return year - YearOfBirth; }

    // HRmax as the program computes it for someone of this profile in `year`.
    int HrMax(int year) const
    {
        const int base = Gender == 1 ? 21400 : 21000;
        return (base - 50 * Age(year) - 11 * Weight) / 100;
    }

    void WriteTo(TPulseDbWriter &writer) const
    {
        writer.AddConfig(QStringLiteral("yearOfBirth"), QString::number(YearOfBirth));
        writer.AddConfig(QStringLiteral("gender"), QString::number(Gender));
        writer.AddConfig(QStringLiteral("height"), QString::number(Height));
        writer.AddConfig(QStringLiteral("heightUnit"), HeightUnit);
        writer.AddConfig(QStringLiteral("weight"), QString::number(Weight));
        writer.AddConfig(QStringLiteral("weightUnit"), WeightUnit);
        writer.AddConfig(QStringLiteral("restingHr"), QStringLiteral("54"));
        writer.AddConfig(QStringLiteral("note"), Note);
    }
};
