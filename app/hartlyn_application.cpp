#include "app/hartlyn_application.h"

#include "db/errors.h"

#include <QMessageBox>
#include <exception>

std::function<void(const QString &)> THartlynApplication::ShowError = &THartlynApplication::DefaultErrorBox;

THartlynApplication::THartlynApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("HartlynReader"));
    setApplicationVersion(QStringLiteral("0.3"));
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
