/*
 * Keeps a caption beside an edit box. The label is a sibling, which Qt doesn't move along, so the
 * event handlers let QLineEdit act first and then have PlaceLabel lay the label out anew. The
 * label can die before the edit, hence the guarded pointer.
 */
#include "app/labeled_edit.h"

#include <QEvent>

TLabeledEdit::TLabeledEdit(QWidget *parent) : QLineEdit(parent), FLabel(new QLabel(parent))
{
    FLabel->setObjectName(QStringLiteral("EditLabel"));
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setBuddy(this);
    PlaceLabel();
}

TLabeledEdit::~TLabeledEdit()
{
    if (FLabel && FLabel->parent() != nullptr)
        FLabel->deleteLater();
}

QString TLabeledEdit::LabelText() const { return FLabel ? FLabel->text() : QString(); }

void TLabeledEdit::SetLabelText(const QString &text)
{
    if (!FLabel)
        return;
    FLabel->setText(text);
    PlaceLabel();
}

void TLabeledEdit::PlaceLabel()
{
    if (!FLabel)
        return;
    // setParent hides the label; the setVisible at the end shows it again.
    if (FLabel->parentWidget() != parentWidget())
        FLabel->setParent(parentWidget());
    FLabel->setFont(font());
    FLabel->adjustSize();
    const QSize size = FLabel->sizeHint();
    // An edit at x 100, 21 high, with a label of 40 x 13 puts the label at x 57, 4 below the
    // edit's top.
    FLabel->setGeometry(x() - LabelSpacing - size.width(), y() + (height() - size.height()) / 2, size.width(),
                        size.height());
    FLabel->setVisible(!isHidden());
}

void TLabeledEdit::moveEvent(QMoveEvent *event)
{
    QLineEdit::moveEvent(event);
    PlaceLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    PlaceLabel();
}

void TLabeledEdit::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    PlaceLabel();
}

void TLabeledEdit::hideEvent(QHideEvent *event)
{
    QLineEdit::hideEvent(event);
    // Hide events also come when only an ancestor is hidden; isHidden is then false and the label
    // keeps its own state.
    if (FLabel && isHidden())
        FLabel->hide();
}

void TLabeledEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange)
        PlaceLabel();
    if (event->type() == QEvent::EnabledChange && FLabel)
        FLabel->setEnabled(isEnabled());
}

void TLabeledEdit::ShowText(const QString &text)
{
    if (text == this->text() && cursorPosition() == text.size() && !hasSelectedText() && !isModified() &&
        !isUndoAvailable() && !isRedoAvailable())
        return;
    setText(text);
}
