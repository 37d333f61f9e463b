/*
 * Writes Qt values to a stream as readable text for GoogleTest messages. Strings, byte arrays and
 * lists all end up in Quoted, which does the escaping; the variant printer puts the type name
 * around the value and hands strings and bytes to the same printers.
 */
#include "tests/support/qt_print.h"

#include <cstdio>

namespace {

void Quoted(const QByteArray &utf8, bool escapeHigh, std::ostream *os)
{
    *os << '"';
    for (const char c : utf8) {
        // Where char is signed, byte 0xC3 would be negative and pass the test for values below
        // 0x20, so every non-ASCII byte would be escaped.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': *os << "\\\""; break;
        case '\\': *os << "\\\\"; break;
        case '\n': *os << "\\n"; break;
        case '\r': *os << "\\r"; break;
        case '\t': *os << "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7f || (escapeHigh && u >= 0x80)) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(u));
                *os << hex;
            } else {
                *os << c;
            }
        }
    }
    *os << '"';
}

} // namespace

void PrintTo(const QString &text, std::ostream *os) { Quoted(text.toUtf8(), false, os); }

void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    // Invalid UTF-8 does not survive the way there and back.
    const bool utf8 = QString::fromUtf8(bytes).toUtf8() == bytes;
    Quoted(bytes, !utf8, os);
}

void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *os << (i ? ", " : " ");
        PrintTo(list.at(i), os);
    }
    *os << (list.isEmpty() ? "}" : " }");
}

void PrintTo(const QVariant &value, std::ostream *os)
{
    if (!value.isValid()) {
        *os << "invalid";
        return;
    }
    *os << value.typeName() << '(';
    // Strings and byte arrays come before the general conversion, which would take them too but
    // print them without quotes and escapes.
    if (value.typeId() == QMetaType::QString)
        PrintTo(value.toString(), os);
    else if (value.typeId() == QMetaType::QByteArray)
        PrintTo(value.toByteArray(), os);
    else if (value.canConvert<QString>())
        *os << value.toString().toStdString();
    else
        *os << "...";
    *os << ')';
}
