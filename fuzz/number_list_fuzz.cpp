// The comma-terminated number list of a reply, checked against a plain
// digit-by-digit reading, and the live-value texts made from what it parsed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "protocol/framing.h"
#include "protocol/live_values.h"

using namespace lumivox;

namespace {

// Blanks around, one optional sign, decimal digits, within 32 bits.
std::optional<int32_t> referenceDecimal(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string original(reinterpret_cast<const char*>(data), size);
    std::string payload = original;
    const ParsedNumbers parsed = ParseNumberList(payload);

    // What was consumed is the front of the payload, cut behind a comma.
    FUZZ_CHECK(original.ends_with(payload));
    const std::string_view consumed = std::string_view(original).substr(0, original.size() - payload.size());
    FUZZ_CHECK(consumed.empty() || consumed.back() == ',');

    std::string_view rest = original;
    for (int k = 0; k < kPayloadNumberCount; ++k) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            FUZZ_CHECK(parsed.ok && parsed.numbers[k] == 0);
            continue;
        }
        const std::optional<int32_t> expected = referenceDecimal(rest.substr(0, comma));
        if (!expected) {
            FUZZ_CHECK(!parsed.ok && parsed.badText == rest.substr(0, comma));
            FUZZ_CHECK(payload == rest.substr(comma + 1));
            return 0;
        }
        FUZZ_CHECK(parsed.numbers[k] == *expected);
        rest.remove_prefix(comma + 1);
    }
    FUZZ_CHECK(parsed.ok && payload == rest);

    // Extreme numbers (INT32_MIN, 999 beside anything) must still make texts.
    for (bool mean : {false, true}) {
        const LiveDisplay shown = liveDisplay(parsed.numbers, mean, true);
        FUZZ_CHECK(shown.windBarValue >= 0 && shown.windBarValue <= 100);
    }
    return 0;
}
