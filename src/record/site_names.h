#pragma once
// A site ("Anlage") is named in the installer's words; its folder needs a
// name that every file system takes.

#include <array>
#include <string>
#include <vector>

#include "core/settings_image.h"

namespace lumivox::record {

// A folder name for a site name (UTF-8): the characters Windows refuses
// become "_", a trailing dot or blank goes, a reserved device name (CON,
// NUL, COM1 ...) gets "_" appended, and a long name is cut at a character's
// end. Never empty, never "." or "..".
std::string folderNameForSite(const std::string& siteName);

// A site name as the user typed it, made one line: control characters
// become blanks, blanks at either end go. Empty when nothing is left.
std::string cleanSiteName(const std::string& typed);

// The motor names of a controller, UTF-8, as the facts keep them.
using MotorNames = std::array<std::string, kMotors>;

// True when every name is empty or the controller's own "Motor N": such
// names tell one controller from another not at all.
bool defaultMotorNames(const MotorNames& names);

// Which known site a controller belongs to. Only its type and its motor
// names tell: it has no serial number.
struct SiteCandidate {
    std::string identity;   // of the site's latest complete snapshot
    MotorNames names;
};

struct SiteMatch {
    enum class Kind {
        None,   // no site holds this type with these names
        Sure,   // one site, on names that are not the defaults
        Ask,    // several, or on default names: the user decides
    };
    Kind kind = Kind::None;
    // The candidate to offer first, -1 for none: the equal one with the
    // lowest index (callers list the latest visit first), else the one of
    // the same type with the most equal names.
    int likeliest = -1;
};

SiteMatch matchSite(const std::string& identity, const MotorNames& names,
                    const std::vector<SiteCandidate>& candidates);

}  // namespace lumivox::record
