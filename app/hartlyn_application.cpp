#include "app/hartlyn_application.h"

#include "app/app_icon.h"
#include "db/errors.h"

#include <QMessageBox>
#include <exception>

std::function<void(const QString &)> THartlynApplication::ShowError = &THartlynApplication::DefaultErrorBox;

THartlynApplication::THartlynApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("HartlynReader"));
    setApplicationVersion(QStringLiteral(HARTLYN_VERSION));
    // The desktop entry and icon that installing puts in place, so that the
    // desktop shows the window with them.
    setDesktopFileName(AppId);
    setWindowIcon(AppIcon());
}

void THartlynApplication::DefaultErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), message, QMessageBox::Ok,
                    activeWindow());
    box.exec();
}

void THartlynApplication::ShowException(const QString &message)
{
    while (overrideCursor() != nullptr)
        restoreOverrideCursor();
    if (ShowError)
        ShowError(message);
}

bool THartlynApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EHartlynError &error) {
        ShowException(error.Message());
    } catch (const std::exception &error) {
        ShowException(QString::fromUtf8(error.what()));
    }
    return false;
}
