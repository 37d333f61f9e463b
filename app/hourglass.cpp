/*
 * Shows a wait cursor and keeps the window responsive during a database read. Nested objects share
 * one depth count: the outermost resets ReadCancel, installs the input filter and registers the
 * poll, and its end undoes both. Each poll processes events through that filter, which turns
 * Escape into a cancel request.
 */
#include "app/hourglass.h"

#include "db/read_cancel.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>

namespace {

// Holds off the user's input while a read runs; Escape asks it to stop.
class TInputGate : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                ReadCancel::Request();
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        // Swallowed as well, so the window can't close in the middle of a read.
        case QEvent::Close:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::InputMethod:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

int Depth = 0;
TInputGate *Gate = nullptr;

// User input must be included, or Escape would never reach the gate.
void LookForEscape() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

} // namespace

THourglass::THourglass()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();
    // A nested object skips this, keeping a cancel already requested.
    if (Depth++ == 0) {
        ReadCancel::Reset();
        Gate = new TInputGate;
        qApp->installEventFilter(Gate);
        ReadCancel::SetPoll(&LookForEscape);
    }
}

THourglass::~THourglass()
{
    if (--Depth == 0) {
        // The poll goes first, so it can't process input without the gate.
        ReadCancel::SetPoll(nullptr);
        delete Gate;
        Gate = nullptr;
    }
    // THartlynApplication::ShowException may already have removed every override cursor.
    if (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
}
