/*
 * Keeps the wait cursor and an application-wide event filter for the object's lifetime, turning
 * Escape in one window into a callback.
 */
#include "ui/hourglass.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

THourglass::THourglass(QWidget &window, std::function<void()> onEscape)
    : FWindow(window), FOnEscape(std::move(onEscape))
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    qApp->installEventFilter(this);
}

THourglass::~THourglass()
{
    qApp->removeEventFilter(this);
    // Override cursors stack, so this pops just the one pushed by the constructor.
    QApplication::restoreOverrideCursor();
}

bool THourglass::eventFilter(QObject *watched, QEvent *event)
{
    // Escape in this window only: the other windows keep their Escape.
    const auto *widget = qobject_cast<const QWidget *>(watched);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        widget != nullptr && widget->window() == &FWindow) {
        FOnEscape();
        // Consumes the key, so the focused widget doesn't act on it too.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
