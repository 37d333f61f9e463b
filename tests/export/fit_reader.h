#pragma once

// A small FIT reader for the tests, written from the protocol's description
// and independent of the writer: header, definition and data messages with
// normal headers, both byte orders, and the two CRCs.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <map>
#include <vector>

namespace fitread {

struct TValue
{
    quint64 Raw = 0;
    quint8 Size = 0;
    quint8 BaseType = 0;

    // The raw value as a signed number (sint base types) or as it is.
    qint64 Signed() const;
    // Whether the value is the base type's invalid value.
    bool Invalid() const;
};

struct TMessage
{
    quint16 Global = 0;
    std::map<int, TValue> Fields;

    bool Has(int field) const;
    // The field's value; fails the test when it is missing.
    qint64 operator[](int field) const;
};

struct TFile
{
    // Empty when the file is sound; else what is wrong with it.
    QString Error;
    quint8 HeaderSize = 0;
    quint8 Protocol = 0;
    quint16 Profile = 0;
    quint32 DataSize = 0;
    std::vector<TMessage> Messages;
    // Definitions seen, by global number: the field numbers in their order.
    std::map<quint16, std::vector<int>> Definitions;

    std::vector<const TMessage *> All(quint16 global) const;
};

TFile Read(const QByteArray &bytes);

} // namespace fitread
