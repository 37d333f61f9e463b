/*
 * Puts one event filter on a window and on those of its children that accept drops: drags with a
 * local file are taken, others go on to the widget. DroppedFile decides both while dragging and at
 * the drop. The path reaches the callback through a queued call.
 */
#include "app/file_drop.h"

#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

TFileDrop::TFileDrop(QWidget *window, std::function<void(const QString &)> onDrop)
    : QObject(window), FWindow(window), FOnDrop(std::move(onDrop))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // Edit boxes take drops of their own and would keep a file from the
    // window.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        // Checked once, so edit boxes must exist and accept drops before this object is
        // constructed.
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
}

QString TFileDrop::DroppedFile(const QEvent *event)
{
    // Only for DragEnter, DragMove and Drop events: the classes of the first two derive from
    // QDropEvent, so one cast serves them all.
    const auto *drop = static_cast<const QDropEvent *>(event);
    const QMimeData *data = drop->mimeData();
    if (data == nullptr || !data->hasUrls())
        return QString();
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return url.toLocalFile();
    }
    return QString();
}

bool TFileDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (!DroppedFile(event).isEmpty()) {
            auto *drag = static_cast<QDropEvent *>(event);
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        break;
    case QEvent::Drop: {
        const QString path = DroppedFile(event);
        if (path.isEmpty())
            break;
        auto *drop = static_cast<QDropEvent *>(event);
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Opened after the drop has returned to the program that dragged.
        QPointer<QWidget> window(FWindow);
        // Copied so that the queued call needs nothing of this object; the QPointer turns null if
        // the window is destroyed first.
        auto onDrop = FOnDrop;
        QMetaObject::invokeMethod(
            FWindow,
            [window, onDrop, path] {
                if (window && onDrop)
                    onDrop(path);
            },
            Qt::QueuedConnection);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
