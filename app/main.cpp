// The program block: the application with its error box, the font, the
// screen locale, Qt's German texts, the theme, and the main window.

#include "app/app_setup.h"
#include "app/hartlyn_application.h"
#include "app/mainform.h"
#include "app/reader_options.h"
#include "windows/gmaps/web_gl.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QScreen>
#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

void SayAndLeave(const QString &message)
{
    const QByteArray line = (message + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

bool Set(const char *name) { return !qEnvironmentVariableIsEmpty(name); }

// Without a display Qt ends the program with an abort. Said in one German
// line instead: before the application exists when nothing names a display,
// and from Qt's own fatal message when the display named can't be reached.
void RequireDisplay(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "-platform")
            return;
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM"))
        SayAndLeave(QStringLiteral("hartlyn-reader: Kein Bildschirm gefunden (weder DISPLAY noch WAYLAND_DISPLAY "
                                   "ist gesetzt); ohne Fenster listet hartlyn-export list die Ereignisse."));
}

// Qt's messages while the application connects to the display, held back:
// passed on when it succeeds, replaced by one line when it fails.
QtMessageHandler PreviousHandler = nullptr;
std::vector<std::pair<QtMsgType, QString>> HeldBack;
QMessageLogContext NoContext;

void WhileConnecting(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        const QString display = qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty()
                                    ? QStringLiteral("DISPLAY=") + qEnvironmentVariable("DISPLAY")
                                    : QStringLiteral("WAYLAND_DISPLAY=") + qEnvironmentVariable("WAYLAND_DISPLAY");
        SayAndLeave(QStringLiteral("hartlyn-reader: Der Bildschirm kann nicht geöffnet werden (%1).").arg(display));
    }
    Q_UNUSED(context);
    HeldBack.emplace_back(type, message);
}

} // namespace

int main(int argc, char **argv)
{
    if (const int answered = AnswerInfoOptions(argc, argv); answered >= 0)
        return answered;
    RequireDisplay(argc, argv);
    // A save into a pipe whose reader went away is a write error, not the
    // end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    QuietWebEngineLogging();
    // The Google map window embeds a web engine, which needs its GL context
    // sharing set up before the application object exists.
    gmaps::DeferWebEngineGl();
    PreviousHandler = qInstallMessageHandler(&WhileConnecting);
    THartlynApplication app(argc, argv);
    qInstallMessageHandler(PreviousHandler);
    for (const auto &[type, message] : HeldBack)
        qt_message_output(type, NoContext, message);
    HeldBack.clear();

    PrepareApplication(app);
    TMainForm form;
    if (const QScreen *screen = form.screen())
        form.FitIntoScreen(screen->availableGeometry());
    form.show();
    return app.exec();
}
