#pragma once

// The hourglass cursor while the window waits for a read on a worker
// thread, from its making to its end; Escape in the window meanwhile asks
// the read to stop. The window stays usable all the while.

#include <QObject>
#include <functional>

class QWidget;

class THourglass : public QObject
{
public:
    THourglass(QWidget &window, std::function<void()> onEscape);
    ~THourglass() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &FWindow;
    std::function<void()> FOnEscape;
};
