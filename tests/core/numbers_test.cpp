/*
 * Holds the decimal integer rule to one meaning across three readers: parseInteger, the line
 * protocol's parseDecimal and the settings file reader. Text is accepted when it is an optional
 * sign followed by decimal digits that fit int32_t. Doubled signs, a bare sign, empty text,
 * trailing characters, exponents, hex and overflow are refused by all three. Only the line parser
 * also allows blanks around the number.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/numbers.h"
#include "file/settings_file.h"
#include "protocol/framing.h"

namespace lumivox {
namespace {

// The same text must mean the same number on the line and in the file.
TEST(NumberRule, LineAndFileAgree)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"5", 5},
        {"+5", 5},
        {"-5", -5},
        {"007", 7},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"+-5", std::nullopt},
        {"-+5", std::nullopt},
        {"--5", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"5-", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseInteger(c.text), c.value) << "'" << c.text << "'";
        EXPECT_EQ(parseDecimal(c.text), c.value) << "line: '" << c.text << "'";

        SettingsImage image;
        // A one-key file wraps the text in the Parameter section, and the read must succeed
        // exactly when the text is a number.
        const bool read =
            readSettingsFile(std::string("[Parameter_]\r\nZufalls-Zeitspanne=") + c.text + "\r\n", image);
        EXPECT_EQ(read, c.value.has_value()) << "file: '" << c.text << "'";
        if (read && c.value) {
            // The stored value is the file value less 2, so 5 is kept as 3. INT32_MIN is expected
            // unchanged, because subtracting 2 from it would overflow.
            EXPECT_EQ(image.Parameter.ZufallsZeitspanne, *c.value == INT32_MIN ? INT32_MIN : *c.value - 2)
                << c.text;
        }
    }
}

TEST(NumberRule, TheLineAllowsBlanksAroundANumber)
{
    // Blanks may surround the number but may not sit between the sign and the digits. Blanks alone
    // are not a number.
    EXPECT_EQ(parseDecimal("  -12 "), -12);
    EXPECT_EQ(parseDecimal(" "), std::nullopt);
    EXPECT_EQ(parseDecimal("- 12"), std::nullopt);
}

}  // namespace
}  // namespace lumivox
