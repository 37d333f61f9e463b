#include "app/hartlyn_application.h"

#include "app/app_icon.h"

#include <QMessageBox>

std::function<void(const QString &)> THartlynApplication::ShowError = &THartlynApplication::DefaultErrorBox;

THartlynApplication::THartlynApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("HartlynReader"));
    setApplicationVersion(QStringLiteral(HARTLYN_VERSION));
    // The desktop entry and icon that installing puts in place, so that the
    // desktop shows the window with them.
    setDesktopFileName(AppId);
    setWindowIcon(AppIcon());
    // The handlers of the windows report to the error box, too.
    THandlerRunner::SetErrorDisplay(&THartlynApplication::ShowException);
}

std::unique_ptr<QMessageBox> THartlynApplication::NewErrorBox(const QString &message, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Fehler"), QString(),
                                             QMessageBox::Ok, parent);
    // Messages quote the database's text: shown as it is, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(message);
    return box;
}

void THartlynApplication::DefaultErrorBox(const QString &message)
{
    NewErrorBox(message, activeWindow())->exec();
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
    // The last resort: handlers catch their own errors.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        THandlerRunner::ShowCaught();
    }
    return false;
}
