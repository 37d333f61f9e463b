#include "app/chart/paint_box.h"

#include "db/errors.h"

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
    QString message;
    {
        QPainter painter(this);
        try {
            OnPaint(painter);
        } catch (const EHartlynError &e) {
            error = std::current_exception();
            message = e.Message();
        } catch (const std::exception &e) {
            error = std::current_exception();
            message = QString::fromUtf8(e.what());
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (!error) {
        FLastError.clear();
        return;
    }
    if (message == FLastError && !message.isEmpty())
        return;
    FLastError = message;
    if (!FErrorPending) {
        // Rethrown from an event of its own, where the application shows it.
        FErrorPending = true;
        QPointer<TPaintBox> self(this);
        QTimer::singleShot(0, this, [self, error]() {
            if (self)
                self->FErrorPending = false;
            std::rethrow_exception(error);
        });
    }
}
