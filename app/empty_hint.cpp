/*
 * Lays a hint with an open button over the middle of the chart, hands clicks to the given
 * callback, and centres itself again when it is shown or the chart is resized.
 */
#include "app/empty_hint.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TEmptyHint::TEmptyHint(QWidget *chart, std::function<void()> onOpen) : QWidget(chart)
{
    setObjectName(QStringLiteral("EmptyHint"));
    // A QWidget subclass paints a style sheet's background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 6, 6);
    layout->setSpacing(10);
    auto *text = new QLabel(QStringLiteral("Keine Datenbank geöffnet – Strg+O öffnet eine Datenbank."), this);
    text->setObjectName(QStringLiteral("EmptyHintText"));
    layout->addWidget(text);
    FOpen = new QPushButton(QStringLiteral("Öffnen…"), this);
    FOpen->setObjectName(QStringLiteral("EmptyHintOpen"));
    layout->addWidget(FOpen);
    // The callback must not be empty: calling an empty std::function throws.
    connect(FOpen, &QPushButton::clicked, this, [onOpen = std::move(onOpen)] { onOpen(); });
    hide();
    chart->installEventFilter(this);
    Centre();
}

void TEmptyHint::Centre()
{
    const QWidget *chart = parentWidget();
    const QSize size = sizeHint().boundedTo(chart->size());
    setGeometry(QRect(QPoint((chart->width() - size.width()) / 2, (chart->height() - size.height()) / 2), size));
}

void TEmptyHint::showEvent(QShowEvent *event)
{
    // The size hint can change with font or style while the hint is hidden, so it is measured
    // again.
    Centre();
    QWidget::showEvent(event);
}

bool TEmptyHint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        Centre();
    return QWidget::eventFilter(watched, event);
}
