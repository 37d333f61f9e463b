#pragma once

// An edit box with its caption on a label to its left. The label is a
// sibling of the edit, so the edit keeps the place it is given; the label
// follows it 3 pixels to the left, centred on the edit's height.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

class TLabeledEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString labelText READ LabelText WRITE SetLabelText)
public:
    explicit TLabeledEdit(QWidget *parent = nullptr);
    ~TLabeledEdit() override;

    QString LabelText() const;
    void SetLabelText(const QString &text);
    QLabel *EditLabel() const { return FLabel; }
    // setText, except that a box already showing the text as setText would
    // leave it (cursor at the end, nothing selected, nothing to undo) isn't
    // touched, so that it isn't painted again.
    void ShowText(const QString &text);

    static constexpr int LabelSpacing = 3;

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void PlaceLabel();

    QPointer<QLabel> FLabel;
};
