#pragma once
// The one place where Windows-1252 bytes of the domain become QStrings.

#include <QString>
#include <string>

namespace lumivox {

QString fromWindows1252(const std::string& bytes);
// Characters Windows-1252 cannot hold become "?".
std::string toWindows1252(const QString& text);

// Text from the line or a file for a terminal or a one-line label: control
// characters become visible symbols (ESC "\u241B", NUL "\u2400", the C1
// range as "<80>"), so they can neither drive a terminal nor cut a message.
// Line breaks are controls too; the caller adds its own.
QString withVisibleControls(const QString& text);

}  // namespace lumivox
