/*
 * Paints through the OnPaint callback and carries an exception it throws out of the paint event to
 * a zero timer; FErrorPending holds back further errors until that timer fires.
 */
#include "app/paint_box.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <exception>

TPaintBox::TPaintBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    if (!OnPaint)
        return;
    std::exception_ptr error;
    {
        QPainter painter(this);
        try {
            OnPaint(painter);
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (error && !FErrorPending) {
        // Rethrown from an event of its own, where the application shows it.
        FErrorPending = true;
        QPointer<TPaintBox> self(this);
        QTimer::singleShot(0, this, [self, error]() {
            // Cleared first, because the rethrow leaves the lambda at once.
            if (self)
                self->FErrorPending = false;
            std::rethrow_exception(error);
        });
    }
}
