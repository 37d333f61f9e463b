#pragma once

// The application object. Every event passes through notify, the one place
// where an error that leaves an event handler is caught: it is shown in the
// error box with its German text, the cursor is set back, and the program
// goes on.

#include "ui/handler_runner.h"

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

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

    // Passes an error caught outside notify to the error box.
    static void ShowException(const QString &message);
    // Inside a catch block: hands the error being handled to the error box.
    static void ShowCaughtException() noexcept;

    // Runs a handler that Qt's signal-slot code calls: its error goes to the
    // error box and never unwinds through Qt.
    template <class F>
    static void RunHandler(F &&handler) noexcept
    {
        THandlerRunner::Run(std::forward<F>(handler));
    }
};
