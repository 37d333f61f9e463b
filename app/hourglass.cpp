#include "app/hourglass.h"

#include <QApplication>
#include <QCursor>

THourglass::THourglass()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();
}

THourglass::~THourglass()
{
    if (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
}
