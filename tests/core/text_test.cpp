#include <gtest/gtest.h>

#include "core/record_words.h"
#include "core/text.h"

using namespace lumivox;

TEST(Text, Windows1252ToQStringAndBack)
{
    const std::string bytes = "K\xFC" "che \x80 \x84" "Bad\x93 Stra\xDF" "e";
    const QString text = fromWindows1252(bytes);
    EXPECT_EQ(text, QStringLiteral("Küche € „Bad“ Straße"));
    EXPECT_EQ(toWindows1252(text), bytes);
}

TEST(Text, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(toWindows1252(QStringLiteral("a↑b")), "a?b");
}

TEST(Text, ControlCharactersBecomeVisible)
{
    const struct {
        std::string bytes;   // Windows-1252, as from the line or a file
        QString shown;
    } cases[] = {
        {"K\xFC" "che", QStringLiteral("Küche")},
        {"\x1B[2J\x1B]0;x\x07", QStringLiteral("␛[2J␛]0;x␇")},
        {std::string("a\0b", 3), QStringLiteral("a␀b")},
        {"a\r\nb\tc\x7F", QStringLiteral("a␍␊b␉c␡")},
        {"\x81\x8D\x9D", QStringLiteral("<81><8D><9D>")},
        {"\x80 \x9F", QStringLiteral("€ Ÿ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withVisibleControls(fromWindows1252(c.bytes)), c.shown) << c.bytes;
}

// Reports in words (a diff, an upload preview) and the messages of the
// window and the commands show a control character alike.
TEST(Text, ReportsShowControlsAsMessagesDo)
{
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(words::utf8(one), withVisibleControls(fromWindows1252(one)).toStdString()) << byte;
    }
}
