/*
 * Runs the owner's OnPaint within the paint event and keeps what it throws from leaving the
 * handler: the text is remembered and shown later from the event loop.
 */
#include "app/chart/paint_box.h"

#include "ui/handler_runner.h"

#include <QPainter>
#include <QTimer>

TPaintBox::TPaintBox(QWidget *parent) : QWidget(parent)
{
    // Qt no longer clears the background first, so OnPaint has to cover the whole box.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    if (!OnPaint)
        return;
    bool failed = false;
    QString message;
    {
        QPainter painter(this);
        try {
            OnPaint(painter);
        } catch (...) {
            failed = true;
            message = THandlerRunner::CaughtMessage();
        }
    }
    if (!failed) {
        FLastError.clear();
        return;
    }
    if (message == FLastError)
        return;
    FLastError = message;
    if (!FErrorPending) {
        // Shown from an event of its own: a modal box inside the paint
        // would paint again.
        FErrorPending = true;
        // With the box as context, the call is dropped if the box is destroyed first.
        QTimer::singleShot(0, this, [this, message] {
            FErrorPending = false;
            THandlerRunner::Show(message);
        });
    }
}
