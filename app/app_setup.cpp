/*
 * Gives the application its font, Qt's translated texts and its dark look. PrepareApplication runs
 * the steps in a fixed order and ignores their results, so a missing font, translation or style
 * sheet doesn't stop the start. The steps keep no state of their own: what they achieve is left in
 * the QApplication.
 */
#include "app/app_setup.h"

#include "ui/handler_runner.h"
#include "ui/look.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>

// Registers the resources explicitly, which Qt needs when they are linked in from a static
// library. The macro declares a function, so it has to stay outside any namespace.
static void InitThemeResource() { Q_INIT_RESOURCE(hartlyn); }

void SetupFont(QApplication &app)
{
    static const char *const files[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};
    // A font that isn't installed is skipped. The files are added before the font is set, so that
    // the family can be found by then.
    for (const char *file : files) {
        if (QFileInfo::exists(QString::fromLatin1(file)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
    app.setFont(TahomaPixels(11));
}

bool LoadQtTranslations(QApplication &app)
{
    // Installing doesn't take ownership, so the application is the parent and keeps the translator
    // alive; one that loaded nothing is deleted at once.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

static QPalette ThemePalette()
{
    const QColor window(0x3a, 0x39, 0x3e);
    const QColor base(0x2a, 0x29, 0x2d);
    const QColor text(0xe6, 0xe4, 0xe8);
    const QColor button(0x4a, 0x48, 0x4f);
    const QColor disabledText(0x85, 0x83, 0x8a);
    const QColor highlight(0x7b, 0x6a, 0x86);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window.darker(110));
    palette.setColor(QPalette::ToolTipBase, QColor(0x4f, 0x4d, 0x55));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(0xff, 0xff, 0xff));
    palette.setColor(QPalette::Light, button.lighter(140));
    palette.setColor(QPalette::Midlight, button.lighter(115));
    palette.setColor(QPalette::Mid, button.darker(125));
    palette.setColor(QPalette::Dark, button.darker(170));
    palette.setColor(QPalette::Shadow, QColor(0x12, 0x12, 0x14));
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
    palette.setColor(QPalette::Link, QColor(0xb9, 0xa7, 0xd6));
    // The calls without a group set the colour for all groups, so the disabled colours must come
    // after them or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Button, window);
    return palette;
}

bool ApplyTheme(QApplication &app, const QString &resource)
{
    InitThemeResource();
    QFile file(resource);
    QString styleSheet;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        styleSheet = QString::fromUtf8(file.readAll());
    // An unreadable file and an empty one end alike, before style or palette is touched, so a
    // failure leaves no half-applied theme.
    if (styleSheet.isEmpty()) {
        THandlerRunner::Show(
            QStringLiteral("Der Stil \"%1\" konnte nicht geladen werden.").arg(ThemeName));
        return false;
    }
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setPalette(ThemePalette());
    app.setStyleSheet(styleSheet);
    return true;
}

void PrepareApplication(QApplication &app)
{
    SetupFont(app);
    // Must come before the translations: they are chosen by QLocale(), the default locale at the
    // moment of loading.
    SetupLocale();
    LoadQtTranslations(app);
    ApplyTheme(app);
}
