#pragma once

// File-dialog filters written as pairs "description|pattern|..." (patterns
// separated by ";") turned into Qt's form "description (pattern);;...".

#include <QString>
#include <QStringList>

QStringList FilterToQt(const QString &filter);
