/*
 * Tests the cp1252 helpers in four ways: single characters converted both ways, a round trip over
 * all 256 bytes, rejection of characters the page lacks, and conversion of UTF-8 text into page
 * bytes. fromUnicode returns an optional that is empty for a character with no byte. fromUtf8
 * turns such characters into a question mark, but yields nothing at all for input that is not
 * well-formed UTF-8.
 */
#include <gtest/gtest.h>

#include "core/cp1252.h"

using namespace lumivox;

TEST(Cp1252, HighControlRangeAndUmlauts)
{
    struct Case { uint8_t byte; char32_t unicode; };
    // The bytes include the high control range, where the page differs from Latin-1, along with
    // Latin letters and one ASCII byte. Each must convert both ways.
    const Case cases[] = {
        {0x80, U'€'}, {0x82, U'‚'}, {0x84, U'„'}, {0x85, U'…'}, {0x8A, U'Š'}, {0x8C, U'Œ'},
        {0x93, U'“'}, {0x94, U'”'}, {0x96, U'–'}, {0x97, U'—'}, {0x99, U'™'}, {0x9F, U'Ÿ'},
        {0xB0, U'°'}, {0xB1, U'±'}, {0xC4, U'Ä'}, {0xD6, U'Ö'}, {0xDC, U'Ü'}, {0xDF, U'ß'},
        {0xE4, U'ä'}, {0xF6, U'ö'}, {0xFC, U'ü'}, {0x41, U'A'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252::toUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(cp1252::fromUnicode(c.unicode), c.byte) << int(c.byte);
    }
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip)
{
    // Every byte must come back unchanged, so no two bytes may share a code point.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(cp1252::fromUnicode(cp1252::toUnicode(static_cast<uint8_t>(b))), b);
}

TEST(Cp1252, CharactersOutsideThePageHaveNoByte)
{
    EXPECT_FALSE(cp1252::fromUnicode(U'↑').has_value());
    EXPECT_FALSE(cp1252::fromUnicode(U'Ā').has_value());
}

TEST(Cp1252, FromUtf8)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::optional<std::string> page;
    };
    // Each character the page lacks, a four-byte one included, becomes a single '?'. Any malformed
    // input rejects the whole string: a cut sequence, an overlong form, a surrogate, a value above
    // U+10FFFF, a stray continuation byte, or raw page bytes.
    const Case cases[] = {
        {"ascii", "Motor 1", "Motor 1"},
        {"umlaut", "K\xC3\xBC" "che", "K\xFC" "che"},
        {"euro and dash", "\xE2\x82\xAC \xE2\x80\x93", "\x80 \x96"},
        {"outside the page", "\xE2\x86\x91 \xF0\x9F\x98\x80", "? ?"},
        {"windows-1252 umlaut", "K\xFC" "che", std::nullopt},
        {"cut sequence", "K\xC3", std::nullopt},
        {"overlong slash", "\xC0\xAF", std::nullopt},
        {"surrogate", "\xED\xA0\x80", std::nullopt},
        {"beyond unicode", "\xF4\x90\x80\x80", std::nullopt},
        {"lone continuation", "\x80", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp1252::fromUtf8(c.utf8), c.page) << c.name;
}
