#pragma once

// GoogleTest shows Qt's strings as text in its messages, not as byte dumps of
// their characters. tests/CMakeLists.txt puts this header in front of every
// test source, so one printer serves the whole suite (two printers of the same
// type in one program would break the one-definition rule).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

// "text" with quotes, control characters escaped.
void PrintTo(const QString &text, std::ostream *os);
// As text when it is UTF-8, else bytes from 0x80 up escaped as \xNN.
void PrintTo(const QByteArray &bytes, std::ostream *os);
// { "a", "b" }
void PrintTo(const QStringList &list, std::ostream *os);
// The value as text with its type: QString("abc"), qlonglong(12), invalid.
void PrintTo(const QVariant &value, std::ostream *os);
