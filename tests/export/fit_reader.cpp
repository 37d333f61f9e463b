/*
 * Decodes a whole FIT file held in memory into messages that tests can query by number. The
 * header, the sizes and both checksums are checked before the records are walked. A definition
 * record sets the layout for a local type, and later data records of that type are cut into raw
 * values by it. Trouble while reading goes into the file's Error and does not fail the test by
 * itself, so a caller has to look there first. Signs and invalid markers are worked out when a
 * value is asked for.
 */
#include "tests/export/fit_reader.h"

#include <gtest/gtest.h>

namespace fitread {

namespace {

// The CRC of the FIT protocol, computed a nibble at a time as its
// description gives it.
quint16 Crc(const char *data, qsizetype size)
{
    static const quint16 table[16] = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
                                      0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400};
    quint16 crc = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const quint8 byte = quint8(data[i]);
        // The low half of the byte goes in first, then the high half; the other order gives a
        // different sum.
        quint16 tmp = table[crc & 0xF];
        crc = (crc >> 4) & 0x0FFF;
        crc = crc ^ tmp ^ table[byte & 0xF];
        tmp = table[crc & 0xF];
        crc = (crc >> 4) & 0x0FFF;
        crc = crc ^ tmp ^ table[(byte >> 4) & 0xF];
    }
    return crc;
}

// Builds the value from its most significant byte down: the bytes 34 12 give 0x1234 in little
// endian and 0x3412 in big endian. Beyond 8 bytes the first ones taken are shifted out.
quint64 Number(const char *p, int size, bool bigEndian)
{
    quint64 v = 0;
    for (int i = 0; i < size; ++i) {
        const quint64 byte = quint8(p[bigEndian ? i : size - 1 - i]);
        v = (v << 8) | byte;
    }
    return v;
}

struct TDefinition
{
    quint16 Global = 0;
    bool BigEndian = false;
    struct TField
    {
        int Num, Size, BaseType;
    };
    // In file order, which is the layout of the data: data records carry no field numbers of their
    // own.
    std::vector<TField> Fields;
};

} // namespace

// Narrowing to the field's width brings back the sign: Raw 0xFFFF is -1 for base type 0x83 but
// stays 65535 for 0x84.
qint64 TValue::Signed() const
{
    switch (BaseType) {
    case 0x01:
        return qint8(Raw);
    case 0x83:
        return qint16(Raw);
    case 0x85:
        return qint32(Raw);
    default:
        return qint64(Raw);
    }
}

// Each base type has a value that means "not set", for signed types the highest positive one.
// Types not listed count as unset when 0.
bool TValue::Invalid() const
{
    switch (BaseType) {
    case 0x00:
    case 0x02:
        return Raw == 0xFF;
    case 0x01:
        return Raw == 0x7F;
    case 0x83:
        return Raw == 0x7FFF;
    case 0x84:
        return Raw == 0xFFFF;
    case 0x85:
        return Raw == 0x7FFFFFFF;
    case 0x86:
        return Raw == 0xFFFFFFFF;
    default:
        return Raw == 0;
    }
}

// False both for a field that is absent and for one that holds its invalid marker.
bool TMessage::Has(int field) const
{
    const auto found = Fields.find(field);
    return found != Fields.end() && !found->second.Invalid();
}

// Does not look at Invalid: an unset field of type 0x02 comes back as 255, so ask Has first where
// that matters.
qint64 TMessage::operator[](int field) const
{
    const auto found = Fields.find(field);
    if (found == Fields.end()) {
        ADD_FAILURE() << "message " << Global << " has no field " << field;
        return 0;
    }
    return found->second.Signed();
}

// The pointers lead into Messages and hold only as long as this TFile lives and its list is
// unchanged.
std::vector<const TMessage *> TFile::All(quint16 global) const
{
    std::vector<const TMessage *> found;
    for (const TMessage &m : Messages)
        if (m.Global == global)
            found.push_back(&m);
    return found;
}

TFile Read(const QByteArray &bytes)
{
    TFile file;
    const char *d = bytes.constData();
    if (bytes.size() < 14) {
        file.Error = QStringLiteral("shorter than a header");
        return file;
    }
    file.HeaderSize = quint8(d[0]);
    file.Protocol = quint8(d[1]);
    file.Profile = quint16(Number(d + 2, 2, false));
    file.DataSize = quint32(Number(d + 4, 4, false));
    // The order matters: the size must be known to match before the file CRC is read at 14 +
    // DataSize. With 100 bytes of data the file has 14 + 100 + 2 = 116 bytes.
    if (QByteArray(d + 8, 4) != ".FIT")
        file.Error = QStringLiteral("no .FIT");
    else if (file.HeaderSize != 14 || Number(d + 12, 2, false) != Crc(d, 12))
        file.Error = QStringLiteral("header CRC");
    else if (bytes.size() != qsizetype(14) + file.DataSize + 2)
        file.Error = QStringLiteral("size %1, header says %2").arg(bytes.size()).arg(14 + file.DataSize + 2);
    else if (Number(d + 14 + file.DataSize, 2, false) != Crc(d, 14 + file.DataSize))
        file.Error = QStringLiteral("file CRC");
    if (!file.Error.isEmpty())
        return file;

    std::map<int, TDefinition> local;
    qsizetype at = 14;
    // The two bytes of the file CRC lie behind this and are not part of the records.
    const qsizetype end = 14 + file.DataSize;
    while (at < end) {
        const quint8 header = quint8(d[at++]);
        if (header & 0x80) {
            file.Error = QStringLiteral("compressed header at %1").arg(at - 1);
            return file;
        }
        const int type = header & 0x0F;
        if (header & 0x40) {
            if (at + 5 > end)
                break;
            TDefinition def;
            // The byte order comes first, since the global number after it is already written in
            // it.
            def.BigEndian = d[at + 1] != 0;
            def.Global = quint16(Number(d + at + 2, 2, def.BigEndian));
            const int count = quint8(d[at + 4]);
            at += 5;
            if (at + 3 * count > end)
                break;
            std::vector<int> numbers;
            for (int i = 0; i < count; ++i, at += 3) {
                def.Fields.push_back({quint8(d[at]), quint8(d[at + 1]), quint8(d[at + 2])});
                numbers.push_back(quint8(d[at]));
            }
            if (header & 0x20) {
                file.Error = QStringLiteral("developer fields");
                return file;
            }
            // Kept by global number for the tests, while local is kept by local type for decoding.
            // A later definition replaces the earlier one in both.
            file.Definitions[def.Global] = numbers;
            local[type] = def;
            continue;
        }
        const auto found = local.find(type);
        if (found == local.end()) {
            file.Error = QStringLiteral("data message %1 without definition at %2").arg(type).arg(at - 1);
            return file;
        }
        TMessage m;
        m.Global = found->second.Global;
        for (const TDefinition::TField &f : found->second.Fields) {
            // Checked before Number reads the bytes; messages completed earlier stay in the
            // result.
            if (at + f.Size > end) {
                file.Error = QStringLiteral("message runs past the data");
                return file;
            }
            m.Fields[f.Num] = {Number(d + at, f.Size, found->second.BigEndian), quint8(f.Size), quint8(f.BaseType)};
            at += f.Size;
        }
        file.Messages.push_back(m);
    }
    if (at != end)
        file.Error = QStringLiteral("messages end at %1, data at %2").arg(at).arg(end);
    return file;
}

} // namespace fitread
