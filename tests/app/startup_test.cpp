// The program's start: locale, dialog texts, theme, and the error box that
// catches what leaves an event handler.

#include "app/app_setup.h"
#include "app/file_filter.h"
#include "app/hartlyn_application.h"
#include "db/errors.h"
#include "tests/app/app_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QLocale>
#include "app/reader_options.h"
#include <QLoggingCategory>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// An object whose event handler raises the error it is given.
class TThrower : public QObject
{
public:
    // Must be set before a QEvent::User arrives: calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> Raise;
    int Handled = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            // Counted before Raise runs, so a handler that throws is counted as well.
            ++Handled;
            Raise();
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

TEST(Startup, ScreenLocaleIsTheSystemsOrGermanForC)
{
    EXPECT_EQ(ScreenLocale(QLocale::c()).name(), QStringLiteral("de_DE"));
    // QLocale turns "POSIX" into its C locale, so this name takes the same German fallback as the
    // line before.
    EXPECT_EQ(ScreenLocale(QLocale(QStringLiteral("POSIX"))).name(), QStringLiteral("de_DE"));
    EXPECT_EQ(ScreenLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)).name(), QStringLiteral("en_GB"));
    EXPECT_EQ(ScreenLocale(QLocale(QLocale::French, QLocale::France)).name(), QStringLiteral("fr_FR"));
}

TEST(Startup, QtDialogTextsAreGerman)
{
    // Without a loaded translation, translate() hands back the source text "Cancel", so this fails
    // if the German Qt texts are not installed.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

TEST(Startup, FiltersTurnIntoQtForm)
{
    // The input alternates description and pattern, split at "|". A description that already names
    // its pattern is kept as it is.
    EXPECT_EQ(FilterToQt("Datenbank (*.sqlite)|*.sqlite|Alle Dateien (*.*)|*.*"),
              QStringList({"Datenbank (*.sqlite)", "Alle Dateien (*.*)"}));
    // Here the description lacks the pattern, so it is appended in brackets, with the semicolon
    // turned into a space.
    EXPECT_EQ(FilterToQt("Bilder|*.png;*.jpg"), QStringList({"Bilder (*.png *.jpg)"}));
}

TEST(Startup, ThemeIsAppliedAndAMissingOneIsReported)
{
    EXPECT_TRUE(qApp->styleSheet().contains("QTabBar::tab"));
    // Kept to show that a failed load leaves the theme in use untouched.
    const QString before = qApp->styleSheet();
    apptest::ErrorLog().clear();
    EXPECT_FALSE(ApplyTheme(*qApp, ":/style/missing.qss"));
    ASSERT_EQ(apptest::ErrorLog().size(), 1);
    EXPECT_EQ(apptest::ErrorLog().first(), QStringLiteral("Der Stil \"Smokey Quartz Kamri\" konnte nicht geladen werden."));
    EXPECT_EQ(qApp->styleSheet(), before);
    apptest::ErrorLog().clear();
}

TEST(ErrorBox, AnErrorLeavingAHandlerIsShownAndTheProgramGoesOn)
{
    TThrower target;
    apptest::ErrorLog().clear();

    // The handler throws with the wait cursor still set; the check after sendEvent expects the
    // error path to have removed it.
    target.Raise = [] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        throw EHartlynError(QStringLiteral("'abc' ist kein gültiger Integerwert"));
    };
    QEvent first(QEvent::User);
    QCoreApplication::sendEvent(&target, &first);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    target.Raise = [] { throw std::runtime_error("Speicher voll"); };
    // A posted event belongs to the queue, which deletes it, so it must come from the heap; the
    // sent ones may live on the stack.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();

    // Raises nothing: it shows that events still reach the object after two errors.
    target.Raise = [] {};
    QEvent third(QEvent::User);
    QCoreApplication::sendEvent(&target, &third);

    EXPECT_EQ(target.Handled, 3);
    EXPECT_EQ(apptest::ErrorLog(), QStringList({"'abc' ist kein gültiger Integerwert", "Speicher voll"}));
    apptest::ErrorLog().clear();
}

// The web engine's and the map page's informational lines stay off the
// terminal; their warnings still show.
TEST(Startup, WebEngineInformationIsQuiet)
{
    // Rules from this variable take precedence over those set in code, so the outcome would depend
    // on the environment.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        GTEST_SKIP() << "QT_LOGGING_RULES decides";
    QuietWebEngineLogging();
    for (const char *name : {"js", "qt.webenginecontext", "qt.webengine.compositor"}) {
        const QLoggingCategory category(name);
        EXPECT_FALSE(category.isInfoEnabled()) << name;
        EXPECT_FALSE(category.isDebugEnabled()) << name;
        EXPECT_TRUE(category.isWarningEnabled()) << name;
    }
    // Filter rules hold for the whole process; cleared so that later tests do not inherit them.
    QLoggingCategory::setFilterRules(QString());
}
