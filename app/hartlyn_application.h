#pragma once

// The application object, and the error box: the one error display that
// THandlerRunner hands every handler's error to sets the cursor back and
// shows the German text; the program goes on. Handlers catch their own
// errors; notify catches, as a last resort, one that leaves an event
// handler all the same.

#include "ui/handler_runner.h"

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>

class QMessageBox;

class THartlynApplication : public QApplication
{
    Q_OBJECT
public:
    THartlynApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the error's text; a modal message box by default. Tests put their
    // own function here so that nothing waits for a click.
    static std::function<void(const QString &)> ShowError;
    static void DefaultErrorBox(const QString &message);
    // The box DefaultErrorBox shows, not yet shown.
    static std::unique_ptr<QMessageBox> NewErrorBox(const QString &message, QWidget *parent = nullptr);

    // The error display (THandlerRunner::Show): the cursor set back, then
    // ShowError.
    static void ShowException(const QString &message);
};
