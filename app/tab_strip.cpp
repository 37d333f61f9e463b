#include "app/tab_strip.h"

#include <QEvent>

TTabStrip::TTabStrip(QWidget *parent) : QTabBar(parent)
{
    setDocumentMode(true);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
}

void TTabStrip::AppendTab(const QString &text)
{
    // The last tab becomes a middle one: measure it again.
    Forget(count() - 1);
    FSizes.push_back(QSize());
    FKeepSizes = true;
    addTab(text);
    FKeepSizes = false;
}

void TTabStrip::RemoveAllTabs()
{
    while (count() > 0) {
        FSizes.resize(size_t(count() - 1));
        Forget(count() - 2);
        FKeepSizes = true;
        removeTab(count() - 1);
        FKeepSizes = false;
    }
    FSizes.clear();
}

QSize TTabStrip::tabSizeHint(int index) const
{
    if (FSizes.size() != size_t(count()) || index < 0 || index >= count())
        return QTabBar::tabSizeHint(index);
    QSize &size = FSizes[size_t(index)];
    if (!size.isValid())
        size = QTabBar::tabSizeHint(index);
    return size;
}

void TTabStrip::Forget(int index)
{
    if (index >= 0 && size_t(index) < FSizes.size())
        FSizes[size_t(index)] = QSize();
}

void TTabStrip::tabInserted(int index)
{
    if (!FKeepSizes)
        FSizes.assign(size_t(count()), QSize());
    QTabBar::tabInserted(index);
}

void TTabStrip::tabRemoved(int index)
{
    if (!FKeepSizes)
        FSizes.assign(size_t(count()), QSize());
    QTabBar::tabRemoved(index);
}

void TTabStrip::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FSizes.assign(FSizes.size(), QSize());
    QTabBar::changeEvent(event);
}
