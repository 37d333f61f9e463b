#pragma once

// Files dropped on a window: a drag that carries a local file is accepted
// anywhere on the window, also over its edit boxes (which take text drags
// as before), and the first file is handed on once the drop has finished.

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

class TFileDrop : public QObject
{
    Q_OBJECT
public:
    // onDrop gets the file's path from the event loop, after the drop.
    TFileDrop(QWidget *window, std::function<void(const QString &)> onDrop);

    // The first local file a drag carries; empty when it carries none.
    static QString DroppedFile(const QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *FWindow;
    std::function<void(const QString &)> FOnDrop;
};
