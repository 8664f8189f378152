/*
 * Parses decimal text into a 32-bit integer by hand: parseInteger accepts one optional sign and
 * then digits only, and parseDecimal trims blanks first and then defers to it.
 */
#include "core/numbers.h"

#include <limits>

namespace lumivox {

std::optional<int32_t> parseInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // The magnitude may reach one past the largest value for the smallest one.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Stopping once the magnitude passes 2^31 keeps the 64-bit sum from overflowing, however
        // many digits follow. "-2147483648" reaches exactly kLimit and is accepted.
        if (magnitude > kLimit)
            return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    // The positive 2147483648 passes the digit loop and is rejected only here.
    if (value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<int32_t> parseDecimal(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return parseInteger(text);
}

}  // namespace lumivox
