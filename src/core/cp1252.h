#pragma once
// Windows-1252, the code page of the controller and of the settings file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumivox::cp1252 {

// The Unicode code point of a byte; the five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same
// value, so every byte survives a round trip.
char32_t toUnicode(uint8_t byte);

// The byte of a code point, or nothing when Windows-1252 cannot hold it.
std::optional<uint8_t> fromUnicode(char32_t codePoint);

// Text saved by a UTF-8 editor, in Windows-1252: nothing when bytes is not
// valid UTF-8 (overlong forms and surrogates included); characters the page
// cannot hold become "?".
std::optional<std::string> fromUtf8(std::string_view bytes);

// How a control character is shown where a person reads text from the line
// or a file (a terminal, a one-line label, a report), in UTF-8: the Unicode
// control pictures for C0 and DEL ("\u241B" for ESC), "<8D>" for the C1
// range. Empty for every other code point, which shows as itself.
std::string visibleControl(char32_t codePoint);

}  // namespace lumivox::cp1252
