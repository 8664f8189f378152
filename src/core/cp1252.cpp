/*
 * Converts between Windows-1252 bytes and Unicode code points. A 32-entry table covers bytes
 * 0x80..0x9F, and every other byte equals its code point. fromUtf8 decodes UTF-8 by hand and
 * re-encodes each character through fromUnicode. visibleControl turns control code points into
 * printable UTF-8.
 */
#include "core/cp1252.h"

#include <cstdio>

namespace lumivox::cp1252 {

namespace {

// 0x80..0x9F; the rest of the page equals Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t toUnicode(uint8_t byte)
{
    // The table is indexed by byte - 0x80, which is always 0..31 inside this branch.
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

std::optional<uint8_t> fromUnicode(char32_t codePoint)
{
    // ASCII and 0xA0..0xFF are their own bytes; code points 0x80..0x9F are left to the table,
    // because that byte range means other characters there.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<uint8_t>(codePoint);
    // A linear search gives the reverse mapping: a code point found at position i becomes byte
    // 0x80 + i.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == codePoint)
            return static_cast<uint8_t>(0x80 + i);
    return std::nullopt;
}

std::optional<std::string> fromUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        int length = 0;
        char32_t codePoint = 0;
        char32_t smallest = 0;
        // The lead byte's pattern fixes the sequence length, the payload bits it carries and the
        // smallest code point allowed at that length. A stray continuation byte or a lead from
        // 0xF8 up fails the whole text.
        if ((lead & 0xE0) == 0xC0) {
            length = 2, codePoint = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, codePoint = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, codePoint = lead & 0x07, smallest = 0x10000;
        } else {
            return std::nullopt;
        }
        if (bytes.size() - i < static_cast<size_t>(length))
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // Each continuation byte adds six bits. For example, C3 A9 gives (0x03 << 6) | 0x29 =
            // 0xE9, which fromUnicode stores as byte 0xE9.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Rejects overlong forms (below smallest), values past Unicode, and surrogates.
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return std::nullopt;
        out.push_back(static_cast<char>(fromUnicode(codePoint).value_or('?')));
        i += static_cast<size_t>(length);
    }
    return out;
}

std::string visibleControl(char32_t c)
{
    if (c < 0x20 || c == 0x7F) {
        // U+2400 + c, and U+2421 for DEL: three bytes of UTF-8 either way.
        const char32_t picture = c == 0x7F ? 0x2421 : 0x2400 + c;
        // Every picture lies in 0x2400..0x2421, so the three-byte form always fits. For example,
        // ESC 0x1B gives 0x241B, encoded as E2 90 9B.
        return {static_cast<char>(0xE0 | (picture >> 12)), static_cast<char>(0x80 | ((picture >> 6) & 0x3F)),
                static_cast<char>(0x80 | (picture & 0x3F))};
    }
    if (c >= 0x80 && c < 0xA0) {
        char text[8];
        // "<XX>" plus its terminator needs six bytes, so the buffer is large enough.
        std::snprintf(text, sizeof text, "<%02X>", static_cast<unsigned>(c));
        return text;
    }
    return {};
}

}  // namespace lumivox::cp1252
