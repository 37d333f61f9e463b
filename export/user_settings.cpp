/*
 * Reads, checks and writes the user's settings, and works out which heart-rate zones apply. The
 * table in Keys ties each setting to its place in the file, its option name and the functions that
 * check and save it; Read, Write, TakeOption and OptionNames all walk that table. A check answers
 * with the reason for a refusal, and an empty string means the value was accepted. Rules for a
 * single value are applied when it is taken, whereas those that compare it with the maximum wait
 * for ZonesInForce, when file and options have both been heard.
 */
#include "export/user_settings.h"

#include "db/errors.h"
#include "db/time_in_zone.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>
#include <vector>

QString SettingSourceName(TSettingSource source)
{
    switch (source) {
    case TSettingSource::File:
        return QStringLiteral("Datei");
    case TSettingSource::Option:
        return QStringLiteral("Option");
    case TSettingSource::Profile:
        break;
    }
    return QStringLiteral("Profil");
}

namespace HeartRules {
namespace {

// Writes value only when the text passes; both limits are allowed. Text that is empty or too large
// for a qint32 fails in toInt and is reported as no whole number.
QString CheckWhole(const QString &text, qint32 low, qint32 high, qint32 &value)
{
    bool ok = false;
    const qint32 number = text.trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("„%1“ ist keine ganze Zahl").arg(QuotedValue(text.trimmed()));
    if (number < low || number > high)
        return QStringLiteral("%1 liegt nicht zwischen %2 und %3").arg(number).arg(low).arg(high);
    value = number;
    return {};
}

} // namespace

QString CheckHrMax(const QString &text, qint32 &value) { return CheckWhole(text, HrMaxLow, HrMaxHigh, value); }

QString CheckHrRest(const QString &text, qint32 &value) { return CheckWhole(text, HrRestLow, HrRestHigh, value); }

// Takes five rising numbers such as "100,120,140,160,180", with blanks around each allowed.
// "100,120,120,160,180" is refused at the third bound, because equal neighbours don't rise.
QString CheckZoneBounds(const QString &text, TZoneBounds &value)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != qsizetype(value.size()))
        return QStringLiteral("„%1“ sind nicht fünf ganze Zahlen, durch Kommas getrennt").arg(QuotedValue(text));
    // Filled apart from value, so that a refusal halfway through leaves the caller's bounds
    // unchanged.
    TZoneBounds bounds{};
    for (size_t i = 0; i < bounds.size(); ++i) {
        bool ok = false;
        bounds[i] = parts[qsizetype(i)].trimmed().toInt(&ok);
        if (!ok)
            return QStringLiteral("„%1“ ist keine ganze Zahl").arg(QuotedValue(parts[qsizetype(i)].trimmed()));
        if (bounds[i] <= 0)
            return QStringLiteral("die Grenze %1 liegt nicht über 0").arg(bounds[i]);
        if (i > 0 && bounds[i] <= bounds[i - 1])
            return QStringLiteral("die Grenzen steigen nicht (%1 nach %2)").arg(bounds[i]).arg(bounds[i - 1]);
    }
    value = bounds;
    return {};
}

QString CheckHrRestBelow(qint32 hrRest, qint32 hrMax)
{
    if (hrRest < hrMax)
        return {};
    return QStringLiteral("der Ruhepuls %1 liegt nicht unter HRmax %2").arg(hrRest).arg(hrMax);
}

// Comparing the last bound is enough, since CheckZoneBounds accepts only rising ones and the last
// is then the highest. With bounds up to 180 the maximum must be at least 181.
QString CheckBoundsBelow(const TZoneBounds &bounds, qint32 hrMax)
{
    if (bounds.back() < hrMax)
        return {};
    return QStringLiteral("die Grenze %1 liegt nicht unter HRmax %2").arg(bounds.back()).arg(hrMax);
}

// Gives the form CheckZoneBounds reads, so saved bounds can be taken again.
QString BoundsText(const TZoneBounds &bounds)
{
    QStringList parts;
    for (const qint32 bound : bounds)
        parts << QString::number(bound);
    return parts.join(QLatin1Char(','));
}

} // namespace HeartRules

namespace {

// One key of the file. Take checks the text by the key's own rules and
// stores it (the reason when refused); Save gives the file's text, none
// when the key isn't set.
struct TKey
{
    QLatin1StringView Group;
    QLatin1StringView Name;
    // The name on the command line, without the two dashes.
    QLatin1StringView Option;
    QString (*Take)(TUserSettings &settings, const QString &text, TSettingSource source);
    std::optional<QString> (*Save)(const TUserSettings &settings);
};

// Member picks the field of the heart settings and Check its rule, so each whole-number setting
// gets a plain function whose address fits into TKey. A refused text leaves the earlier value and
// its source in place.
template <auto Member, auto Check>
QString TakeWhole(TUserSettings &settings, const QString &text, TSettingSource source)
{
    qint32 value = 0;
    const QString reason = Check(text, value);
    if (reason.isEmpty())
        (settings.Heart.*Member).Set(value, source);
    return reason;
}

// An unset value gives nullopt instead of a number, which makes Write remove the key.
template <auto Member>
std::optional<QString> SaveWhole(const TUserSettings &settings)
{
    const TSetting<qint32> &setting = settings.Heart.*Member;
    if (!setting.IsSet())
        return std::nullopt;
    return QString::number(*setting.Value);
}

// Built on the first call and shared from then on. The order of the entries is the order of the
// warnings in Read and of the names in OptionNames. A new setting needs an entry here to be read,
// saved and accepted as an option.
const std::vector<TKey> &Keys()
{
    static const std::vector<TKey> keys = {
        {QLatin1StringView("herz"), QLatin1StringView("hrMax"), QLatin1StringView("hrmax"),
         &TakeWhole<&THeartSettings::HrMax, &HeartRules::CheckHrMax>, &SaveWhole<&THeartSettings::HrMax>},
        {QLatin1StringView("herz"), QLatin1StringView("hrRest"), QLatin1StringView("hrrest"),
         &TakeWhole<&THeartSettings::HrRest, &HeartRules::CheckHrRest>, &SaveWhole<&THeartSettings::HrRest>},
        {QLatin1StringView("herz"), QLatin1StringView("zoneBounds"), QLatin1StringView("zone-bounds"),
         [](TUserSettings &settings, const QString &text, TSettingSource source) {
             TZoneBounds bounds{};
             const QString reason = HeartRules::CheckZoneBounds(text, bounds);
             if (reason.isEmpty())
                 settings.Heart.ZoneBounds.Set(bounds, source);
             return reason;
         },
         [](const TUserSettings &settings) -> std::optional<QString> {
             if (!settings.Heart.ZoneBounds.IsSet())
                 return std::nullopt;
             return HeartRules::BoundsText(*settings.Heart.ZoneBounds.Value);
         }},
        {QLatin1StringView("export"), QLatin1StringView("sport"), QLatin1StringView("sport"),
         [](TUserSettings &settings, const QString &text, TSettingSource source) -> QString {
             // An empty value is none set, as a missing key.
             const QString name = text.trimmed();
             // Returns without a reason and without setting anything: the text counts as accepted,
             // and a sport taken earlier stays.
             if (name.isEmpty())
                 return {};
             TSport sport = TSport::Other;
             if (!SportFromName(name.toLower(), sport))
                 return QStringLiteral("„%1“ ist keine Sportart (möglich sind %2)").arg(QuotedValue(name), SportNames());
             settings.Export.Sport.Set(sport, source);
             return {};
         },
         [](const TUserSettings &settings) -> std::optional<QString> {
             if (!settings.Export.Sport.IsSet())
                 return std::nullopt;
             return SportName(*settings.Export.Sport.Value);
         }},
    };
    return keys;
}

QString FileWarning(const QString &key, const QString &fileName, const QString &reason)
{
    return QStringLiteral("Einstellung %1 in %2 ignoriert: %3.").arg(key, QDir::toNativeSeparators(fileName), reason);
}

QString OptionLine(const QString &option, const QString &reason)
{
    return QStringLiteral("Ungültiger Wert für --%1: %2.").arg(option, reason);
}

// The text of a value as QSettings gives it: an unquoted value with commas
// comes as a list.
QString ValueText(const QVariant &value)
{
    // toString on a list of several entries would give an empty text, and the zone bounds would be
    // refused. Joining restores the commas that QSettings split at.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

QString TUserSettings::DefaultFileName()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules want a relative path in this variable ignored, so it is treated like an unset
    // one.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/hartlyn/hartlyn.conf"));
}

// Problems with the file end up as warnings in the result, not as exceptions. A missing file is
// the normal case of no settings and gives no warning; one that can't be read or parsed gives a
// single warning and no values.
TUserSettings TUserSettings::Read(const QString &fileName)
{
    TUserSettings settings;
    settings.FileName = fileName;
    const QFileInfo info(fileName);
    if (!info.exists())
        return settings;
    if (!info.isFile() || !info.isReadable()) {
        settings.Warn({}, QStringLiteral("Einstellungsdatei %1 nicht lesbar, ignoriert.")
                              .arg(QDir::toNativeSeparators(fileName)));
        return settings;
    }
    const QSettings file(fileName, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        settings.Warn({}, QStringLiteral("Einstellungsdatei %1 fehlerhaft, ignoriert.")
                              .arg(QDir::toNativeSeparators(fileName)));
        return settings;
    }
    for (const TKey &key : Keys()) {
        const QString path = key.Group + QLatin1Char('/') + key.Name;
        if (!file.contains(path))
            continue;
        // A refused value costs only its own key: the reason becomes a warning under the key's
        // group and the loop goes on with the next.
        const QString reason = key.Take(settings, ValueText(file.value(path)), TSettingSource::File);
        if (!reason.isEmpty())
            settings.Warn(key.Group, FileWarning(key.Name, fileName, reason));
    }
    return settings;
}

// The two lists grow together, so that entry i of FWarningGroups names the group of warning i. A
// warning about the file as a whole has an empty group and thus doesn't show up under "herz" or
// "export".
void TUserSettings::Warn(QLatin1StringView group, const QString &line)
{
    Warnings << line;
    FWarningGroups << QString(group);
}

QStringList TUserSettings::GroupWarnings(QLatin1StringView group) const
{
    // Warnings may have been cleared since (the dialog's values are its own).
    QStringList lines;
    // Checks both sizes, because Warnings can be shorter than the list of groups once it has been
    // cleared.
    for (qsizetype i = 0; i < Warnings.size() && i < FWarningGroups.size(); ++i)
        if (FWarningGroups[i] == group)
            lines << Warnings[i];
    return lines;
}

// Brings the file in line with the settings held here and throws EHartlynError when the folder or
// the file can't be written. Save looks at whether a value is set, not at its source, so values
// taken from options are written as well.
void TUserSettings::Write() const
{
    const QString folder = QFileInfo(FileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw EHartlynError(QStringLiteral("Einstellungen nicht gespeichert: Ordner %1 kann nicht angelegt werden.")
                                .arg(QDir::toNativeSeparators(folder)));
    {
        QSettings file(FileName, QSettings::IniFormat);
        for (const TKey &key : Keys()) {
            const QString path = key.Group + QLatin1Char('/') + key.Name;
            const std::optional<QString> text = key.Save(*this);
            // An unset value has to be removed from the file, or the old one would be back at the
            // next Read. Keys outside the table aren't touched.
            if (text)
                file.setValue(path, *text);
            else
                file.remove(path);
        }
        // Writes now instead of at destruction; otherwise the status below couldn't tell of a
        // failed write.
        file.sync();
        if (file.status() == QSettings::NoError)
            return;
    }
    throw EHartlynError(
        QStringLiteral("Einstellungen nicht gespeichert: %1 (kein Zugriff)").arg(QDir::toNativeSeparators(FileName)));
}

// Returns an empty text when the value was taken, else the line to show the user. Called on the
// result of Read, a good option replaces the file's value, and a refused one leaves it standing.
QString TUserSettings::TakeOption(const QString &option, const QString &text)
{
    for (const TKey &key : Keys()) {
        if (key.Option != option)
            continue;
        const QString reason = key.Take(*this, text, TSettingSource::Option);
        return reason.isEmpty() ? reason : OptionLine(option, reason);
    }
    return QStringLiteral("Unbekannte Option: --%1").arg(option);
}

QStringList TUserSettings::OptionNames()
{
    QStringList names;
    for (const TKey &key : Keys())
        names << QString(key.Option);
    return names;
}

// Each line holds key, value and source with tabs between them. A resting rate that isn't set
// keeps its line, with an empty value, so there are three lines in every case.
QStringList TZonesInForce::Lines() const
{
    const auto line = [](const QString &key, const QString &value, TSettingSource source) {
        return key + QLatin1Char('\t') + value + QLatin1Char('\t') + SettingSourceName(source);
    };
    return {line(QStringLiteral("hrMax"), QString::number(HrMax.Value.value_or(0)), HrMax.Source),
            line(QStringLiteral("hrRest"), HrRest.IsSet() ? QString::number(*HrRest.Value) : QString(), HrRest.Source),
            line(QStringLiteral("zoneBounds"), HeartRules::BoundsText(ZoneBounds.Value.value_or(TZoneBounds{})),
                 ZoneBounds.Source)};
}

// The maximum is settled first, since the resting rate and the bounds are measured against it.
// Whatever passes goes into zones, and the result tells which values apply, where they came from
// and what was refused.
TZonesInForce ZonesInForce(TfbData &zones, const TUserSettings &settings)
{
    TZonesInForce force;
    force.Warnings = settings.Warnings;
    const THeartSettings &heart = settings.Heart;
    // The maximum: the user's, else the profile's.
    if (heart.HrMax.IsSet())
        force.HrMax = heart.HrMax;
    else
        force.HrMax.Set(zones.HrMax(), TSettingSource::Profile);
    // Holds a value on either path above: the user's maximum or the profile's.
    const qint32 hrMax = *force.HrMax.Value;

    // A value that doesn't fit the maximum: the option that gave it is
    // wrong, a value of the file is ignored.
    const auto refuse = [&](const auto &setting, const QString &key, const QString &option,
                            const QString &reason) {
        // Only the first wrong option is kept as the error, while file values add a warning each.
        // With a maximum of 180, bounds ending in 180 from the file are ignored with a warning;
        // the same bounds from the option set OptionError.
        if (setting.Source == TSettingSource::Option && force.OptionError.isEmpty())
            force.OptionError = OptionLine(option, reason);
        else if (setting.Source == TSettingSource::File)
            force.Warnings << FileWarning(key, settings.FileName, reason);
    };
    if (heart.HrRest.IsSet()) {
        const QString reason = HeartRules::CheckHrRestBelow(*heart.HrRest.Value, hrMax);
        if (reason.isEmpty())
            force.HrRest = heart.HrRest;
        else
            refuse(heart.HrRest, QStringLiteral("hrRest"), QStringLiteral("hrrest"), reason);
    }
    // Stays empty when no bounds were given or they were refused; SetOwnZones then gets the
    // maximum alone.
    std::optional<TZoneBounds> bounds;
    if (heart.ZoneBounds.IsSet()) {
        const QString reason = HeartRules::CheckBoundsBelow(*heart.ZoneBounds.Value, hrMax);
        if (reason.isEmpty())
            bounds = heart.ZoneBounds.Value;
        else
            refuse(heart.ZoneBounds, QStringLiteral("zoneBounds"), QStringLiteral("zone-bounds"), reason);
    }

    // Without anything of the user's the zones stay the profile's object
    // untouched.
    if (force.OwnMaximum() || bounds)
        zones.SetOwnZones(hrMax, bounds);
    // Read back from zones after any change, so the bounds reported are the ones it works with,
    // whether given or not. Zones 1 to 5 fill places 0 to 4 with their lower limits; zone 0 has no
    // place in the list.
    TZoneBounds inForce{};
    for (int zone = 1; zone < PulsZoneCount; ++zone)
        inForce[size_t(zone - 1)] = zones.GetPulsZoneRange(zone).min;
    // Without accepted bounds of the user's, the source is that of the maximum: a maximum from an
    // option marks the bounds as "Option" too.
    force.ZoneBounds.Set(inForce, bounds ? heart.ZoneBounds.Source : force.HrMax.Source);
    return force;
}
