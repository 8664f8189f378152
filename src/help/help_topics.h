#pragma once
// The help buttons of the window: which section of the help file each one
// shows, and where the help panel stands while it does.

#include <span>
#include <string_view>

namespace lumivox {

struct HelpTopic {
    const char* button;   // objectName of the "?" button
    const char* title;    // section title in the help file, UTF-8, exact case
    int left, top, width, height;   // the panel, in window client coordinates
};

std::span<const HelpTopic> helpTopics();

// The topic of a button; nullptr for a name that has none.
const HelpTopic* helpTopicFor(std::string_view button);

// Closes the help file; every section title stands before it.
inline constexpr std::string_view kHelpEndMarker = "[Ende Dokument]";

// The file's name, in the program's directory or the installed data directory.
inline constexpr std::string_view kHelpFileName = "Lumivox.hlp";

}  // namespace lumivox
