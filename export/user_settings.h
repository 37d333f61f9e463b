#pragma once

// The program's own settings file ($XDG_CONFIG_HOME/hartlyn/hartlyn.conf,
// INI), the rules of its values and the German lines of a value refused,
// and the pulse zones in force: the profile's unless the user set others.
// Read by the window and hartlyn-export alike; written only by the window's
// dialog. Nothing here ever goes into the activity database.
//
// A key is one row of the table Keys() in the source: its group and name,
// the option that overrides it, how its text is taken (checked by the key's
// own rules) and how it is written. Rules between keys (below HRmax) are
// checked where the values meet, in ZonesInForce.

#include "db/cl_fbData.h"
#include "export/sport.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// Where a value in force came from: "Profil" (none set: the profile's
// formula), "Datei" (the settings file) or "Option" (the command line).
enum class TSettingSource
{
    Profile,
    File,
    Option
};
QString SettingSourceName(TSettingSource source);

template <class T>
struct TSetting
{
    std::optional<T> Value;
    TSettingSource Source = TSettingSource::Profile;

    bool IsSet() const { return Value.has_value(); }
    void Set(const T &value, TSettingSource source)
    {
        Value = value;
        Source = source;
    }
    void Clear() { *this = TSetting(); }
};

// The group [herz]: the user's own heart.
struct THeartSettings
{
    TSetting<qint32> HrMax;           // hrMax, bpm
    TSetting<qint32> HrRest;          // hrRest, bpm; changes no zone
    TSetting<TZoneBounds> ZoneBounds; // zoneBounds, lower bounds of zones 1 to 5
};

namespace HeartRules {
constexpr qint32 HrMaxLow = 100, HrMaxHigh = 240;
constexpr qint32 HrRestLow = 30, HrRestHigh = 120;
// Each returns the German reason a value is refused, empty when it is fine.
QString CheckHrMax(const QString &text, qint32 &value);
QString CheckHrRest(const QString &text, qint32 &value);
QString CheckZoneBounds(const QString &text, TZoneBounds &value);
// The rules against the maximum in force.
QString CheckHrRestBelow(qint32 hrRest, qint32 hrMax);
QString CheckBoundsBelow(const TZoneBounds &bounds, qint32 hrMax);
// "88,106,124,141,159"
QString BoundsText(const TZoneBounds &bounds);
} // namespace HeartRules

// The group [export]: the files the export buttons write.
struct TExportSettings
{
    TSetting<TSport> Sport; // sport, the TCX and FIT files' (other when not set)
};

class TUserSettings
{
public:
    THeartSettings Heart;   // [herz]
    TExportSettings Export; // [export]

    // The file read (or to be written).
    QString FileName;
    // One German line per value of the file ignored, naming key and file.
    QStringList Warnings;
    // The lines of Warnings about the keys of one group ("herz", "export"):
    // a command says only what it passes over itself.
    QStringList GroupWarnings(QLatin1StringView group) const;

    // $XDG_CONFIG_HOME/hartlyn/hartlyn.conf; ~/.config when XDG_CONFIG_HOME
    // is unset, empty or not absolute.
    static QString DefaultFileName();
    // The file's values; a missing file is no settings, an unreadable one or
    // a value out of range is ignored with a line in Warnings. Never writes.
    static TUserSettings Read(const QString &fileName = DefaultFileName());

    // Writes the values set and removes the keys not set, keeping the file's
    // other groups; raises EHartlynError when the file can't be written.
    void Write() const;

    // A command-line option over the file's value: option is its name
    // without dashes ("hrmax"); the German line naming the option when the
    // text is refused, empty when it is taken.
    QString TakeOption(const QString &option, const QString &text);
    // The names of the options that override keys ("hrmax", "hrrest",
    // "zone-bounds", "sport"), in the order of the keys.
    static QStringList OptionNames();

private:
    // The group of each line of Warnings, empty for the file's own.
    QStringList FWarningGroups;
    void Warn(QLatin1StringView group, const QString &line);
};

// The zones in force for one database: its profile's, or the user's.
struct TZonesInForce
{
    TSetting<qint32> HrMax;           // always a value (0 without profile)
    TSetting<qint32> HrRest;          // no value when not set
    TSetting<TZoneBounds> ZoneBounds; // always a value: the lower bounds of zones 1 to 5
    // The settings' warnings and those of values that don't fit the maximum.
    QStringList Warnings;
    // An option's value that doesn't fit: the German line; a usage error.
    QString OptionError;

    // Whether the maximum is the user's, not the profile's.
    bool OwnMaximum() const { return HrMax.Source != TSettingSource::Profile; }
    // Whether the zones are the user's: a maximum or bounds of their own.
    bool OwnZones() const { return ZoneBounds.Source != TSettingSource::Profile; }
    // One "key\tvalue\tsource" line per key.
    QStringList Lines() const;
};

// Gives zones the zones in force and says what they are. Without settings
// zones stays as it is (the profile read as before, through its session);
// with a maximum set the profile isn't read; with bounds alone it is (for
// the maximum that closes zone 5). A value that doesn't fit the maximum is
// dropped: a warning when it came from the file, OptionError from an option.
// May raise EHartlynError from reading the profile.
TZonesInForce ZonesInForce(TfbData &zones, const TUserSettings &settings);
