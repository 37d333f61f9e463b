#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace testenv {

void PrepareProcess()
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    // Nothing a test does may depend on the user's own settings.
    unsetenv("HARTLYN_DB");
    unsetenv("HARTLYN_GOOGLE_MAPS_KEY");
    // The built-in database path lies in the user's data folder: an empty
    // one of the test's own, for this process and the programs it starts.
    static QTemporaryDir dataHome;
    setenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()).constData(), 1);
    // Nor on the user's settings file: the tests' own, empty, folder.
    static QTemporaryDir configHome;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()).constData(), 1);
}

void PrepareLocale()
{
    QLocale::setDefault(German());
}

QString SharedDir() { return QDir::cleanPath(QStringLiteral(HARTLYN_SHARED_DIR)); }
QString SamplesDir() { return SharedDir() + QStringLiteral("/samples"); }
QString SamplePath(const QString &name) { return SamplesDir() + QLatin1Char('/') + name; }
bool HaveSamples() { return QDir(SamplesDir()).exists(); }

std::string TestNameFrom(const std::string &text)
{
    std::string name;
    for (const char c : text)
        name += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return name.empty() ? std::string("empty") : name;
}

QString SourceDir() { return QStringLiteral(HARTLYN_SOURCE_DIR); }
QString BuildDir() { return QStringLiteral(HARTLYN_BUILD_DIR); }

QString TempDir()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    dirs.push_back(std::make_unique<QTemporaryDir>());
    return dirs.back()->path();
}

} // namespace testenv
