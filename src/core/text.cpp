/*
 * Converts between Windows-1252 byte strings and QStrings one character at a time through the
 * cp1252 tables, and makes control characters visible; the three functions share no state.
 */
#include "core/text.h"

#include "core/cp1252.h"

#include <QList>

namespace lumivox {

QString fromWindows1252(const std::string& bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char byte : bytes)
        text.append(QChar(static_cast<char16_t>(cp1252::toUnicode(byte))));
    return text;
}

std::string toWindows1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    // toUcs4 yields whole code points, so a surrogate pair is looked up once; a code point with no
    // Windows-1252 byte becomes '?'.
    for (char32_t codePoint : text.toUcs4())
        bytes.push_back(static_cast<char>(cp1252::fromUnicode(codePoint).value_or('?')));
    return bytes;
}

QString withVisibleControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const std::string shown = cp1252::visibleControl(c.unicode());
        if (shown.empty())
            out += c;
        else
            out += QString::fromStdString(shown);
    }
    return out;
}

}  // namespace lumivox
