#pragma once

// The hint in the empty chart while no database is open: a line that says
// how to open one and a button that does it. It keeps itself centred in the
// chart.

#include <QWidget>
#include <functional>

class QPushButton;

class TEmptyHint : public QWidget
{
    Q_OBJECT
public:
    // A hidden child of chart; onOpen runs when the button is clicked.
    TEmptyHint(QWidget *chart, std::function<void()> onOpen);

    QPushButton *OpenButton() const { return FOpen; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Centre();

    QPushButton *FOpen = nullptr;
};
