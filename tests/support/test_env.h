#pragma once

// The environment every test runs in: German locale, zone Europe/Berlin,
// offscreen platform, and guards to switch locale or zone source for a test.

#include "db/timezone.h"

#include <QLocale>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>

namespace testenv {

// Sets TZ, the Qt platform and the sandbox switch before Qt starts.
void PrepareProcess();
// After the application object exists: default locale German.
void PrepareLocale();

QString SharedDir();  // ../shared
// The real recordings in ../shared/samples. They are not part of the project:
// a test that reads them starts with HARTLYN_SKIP_WITHOUT_SAMPLES().
QString SamplesDir();
QString SamplePath(const QString &name);
bool HaveSamples();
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

// Names for parameterised tests from their parameter, as GoogleTest wants
// them (letters, digits, '_'): "polarm400_run.tcx" gives polarm400_run_tcx.
// Text parameters (const char *, std::string, QString) as they are, others as
// GoogleTest prints them.
std::string TestNameFrom(const std::string &text);
struct ReadableName
{
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T> &info) const
    {
        if constexpr (std::is_convertible_v<T, std::string>)
            return TestNameFrom(std::string(info.param));
        else if constexpr (std::is_same_v<T, QString>)
            return TestNameFrom(info.param.toStdString());
        else
            return TestNameFrom(::testing::PrintToString(info.param));
    }
};

inline QLocale German() { return QLocale(QLocale::German, QLocale::Germany); }
inline QLocale English() { return QLocale(QLocale::English, QLocale::UnitedStates); }

} // namespace testenv

// The first statement of a test that reads ../shared/samples: skips it (ctest
// shows it as skipped) when the folder is not there, as in a plain clone.
#define HARTLYN_SKIP_WITHOUT_SAMPLES()                                                                         \
    do {                                                                                                       \
        if (!testenv::HaveSamples())                                                                           \
            GTEST_SKIP() << "needs the recordings in " << testenv::SamplesDir().toStdString() << " (not there)"; \
    } while (false)
