#pragma once

// A plain drawing surface whose painting is done by its owner: paintEvent
// hands a painter on the box to OnPaint. An error raised while painting
// goes to the error display after the paint has finished, never from
// inside it; the same error again is not shown again until a paint has
// succeeded (the box's closing would otherwise bring it back for ever).

#include <QString>
#include <QWidget>
#include <functional>

class QPainter;

class TPaintBox : public QWidget
{
    Q_OBJECT
public:
    explicit TPaintBox(QWidget *parent = nullptr);

    std::function<void(QPainter &)> OnPaint;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool FErrorPending = false;
    QString FLastError;
};
