#pragma once
// The one rule for a decimal number, shared by the serial line and the
// settings file: one optional sign, then digits, within 32 bits.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumivox {

// "+5", "-5", "007" -> the value; "", "-", "+-5", "5x", " 5" and anything
// outside the 32-bit range -> nothing.
std::optional<int32_t> parseInteger(std::string_view text);


// A number as parseInteger reads it, blanks around it allowed.
std::optional<int32_t> parseDecimal(std::string_view text);

}  // namespace lumivox
