#pragma once

// The environment every test runs in: German locale, zone Europe/Berlin,
// offscreen platform, and guards to switch locale or zone source for a test.

#include "db/timezone.h"

#include <QLocale>
#include <QString>
#include <memory>

namespace testenv {

// Sets TZ, the Qt platform and the sandbox switch before Qt starts.
void PrepareProcess();
// After the application object exists: default locale German.
void PrepareLocale();

QString SharedDir();  // ../shared
QString SourceDir();
QString BuildDir();
// A fresh temporary folder, removed when the process ends.
QString TempDir();

class LocaleGuard
{
public:
    explicit LocaleGuard(const QLocale &locale) : FSaved(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(FSaved); }

private:
    QLocale FSaved;
};

class ZoneGuard
{
public:
    explicit ZoneGuard(std::shared_ptr<const TTimeZoneSource> source) { SetTimeZoneSource(std::move(source)); }
    ~ZoneGuard() { SetTimeZoneSource(nullptr); }
};

inline QLocale German() { return QLocale(QLocale::German, QLocale::Germany); }
inline QLocale English() { return QLocale(QLocale::English, QLocale::UnitedStates); }

} // namespace testenv
