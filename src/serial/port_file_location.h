#pragma once
// Where "Lumivox.ini" lives for this user.

#include <QString>
#include <filesystem>

namespace lumivox {

// "Lumivox.ini", where this user may write it: the working directory, as the
// program always kept it; on Windows the user's local application data, since
// the program's own folder is under Program Files.
std::filesystem::path portFilePath();
// A folder that holds the file instead, when set (tests use their own).
QString& portFileFolder();

}  // namespace lumivox
