/*
 * Turns a site's name into a folder name and a one-line name, and decides which known site a
 * controller belongs to. folderNameForSite works in a fixed order: it replaces refused bytes, cuts
 * to the byte limit at a UTF-8 boundary, trims dots and blanks, and then handles reserved device
 * names. Because the cut comes before the trim, a dot left at the new end is still removed.
 * matchSite compares a controller's type and motor names with each candidate, and uses
 * defaultMotorNames to decide whether a single equal site is enough to be sure.
 */
#include "record/site_names.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace lumivox::record {

namespace {

// Windows would take a longer name, but the whole path must stay short.
constexpr std::size_t kMaxFolderBytes = 80;

// Refuses bytes below 0x20, DEL and the nine characters Windows forbids; bytes of 0x80 and above
// pass, so multi-byte UTF-8 characters stay whole.
bool refusedInFolderName(unsigned char c)
{
    return c < 0x20 || c == 0x7f || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

// Works on its own copy: it cuts at the first dot, drops trailing blanks and upper-cases ASCII, so
// "nul .txt" is checked as "NUL" and matches.
bool reservedDeviceName(std::string name)
{
    // "CON.txt" is the device as well.
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    static constexpr std::string_view kNames[] = {"CON", "PRN", "AUX", "NUL"};
    if (std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames))
        return true;
    // Covers COM0 through COM9 and LPT0 through LPT9; a longer tail such as COM10 is not treated
    // as reserved here.
    return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) && name[3] >= '0' && name[3] <= '9';
}

// Cuts at most max bytes, never inside a UTF-8 sequence.
std::string cutUtf8(const std::string& text, std::size_t max)
{
    if (text.size() <= max)
        return text;
    // Steps back from index max while that byte is a continuation byte (10xxxxxx), so the cut ends
    // just before a character's first byte. For example, with max 80 and a two-byte "ä" at bytes
    // 79 and 80, end stops at 79 and 79 bytes are kept.
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace

std::string folderNameForSite(const std::string& siteName)
{
    std::string out;
    out.reserve(siteName.size());
    for (const char c : siteName)
        out += refusedInFolderName(static_cast<unsigned char>(c)) ? '_' : c;
    // Cutting comes before trimming, so a dot or blank left at the new end is still removed.
    out = cutUtf8(out, kMaxFolderBytes);
    while (!out.empty() && (out.back() == '.' || out.back() == ' '))
        out.pop_back();
    while (!out.empty() && out.front() == ' ')
        out.erase(out.begin());
    // A name of only dots or blanks, such as "..", trims to nothing and becomes "_".
    if (out.empty())
        return "_";
    // The "_" is appended after trimming, so "CON" becomes "CON_" and no later step takes the "_"
    // away.
    if (reservedDeviceName(out))
        out += '_';
    return out;
}

std::string cleanSiteName(const std::string& typed)
{
    std::string out;
    for (const char c : typed) {
        const auto u = static_cast<unsigned char>(c);
        // Control characters are replaced rather than dropped, so words on two typed lines stay
        // apart; only the plain blank is trimmed below.
        out += u < 0x20 || u == 0x7f ? ' ' : c;
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

bool defaultMotorNames(const MotorNames& names)
{
    for (std::size_t m = 0; m < names.size(); ++m) {
        std::string name = names[m];
        // Trims blanks on both ends; an all-blank name is erased entirely, because npos + 1 wraps
        // to 0 in the second erase.
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        // Index m is compared with "Motor m+1", so the first name may read "Motor 1".
        if (!name.empty() && name != "Motor " + std::to_string(m + 1))
            return false;
    }
    return true;
}

SiteMatch matchSite(const std::string& identity, const MotorNames& names,
                    const std::vector<SiteCandidate>& candidates)
{
    SiteMatch match;
    // equal counts candidates whose names all match; bestScore tracks the best partial match of
    // the same type and counts only while no equal candidate has turned up.
    int equal = 0, bestScore = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const SiteCandidate& c = candidates[i];
        if (c.identity != identity)
            continue;
        int score = 0;
        for (std::size_t m = 0; m < names.size(); ++m)
            score += c.names[m] == names[m] ? 1 : 0;
        if (score == static_cast<int>(names.size())) {
            // Only the first equal candidate becomes likeliest; once one exists, partial matches
            // no longer replace it.
            if (equal++ == 0)
                match.likeliest = static_cast<int>(i);
        } else if (equal == 0 && score > bestScore) {
            bestScore = score;
            match.likeliest = static_cast<int>(i);
        }
    }
    // One equal site on names that are not the defaults is Sure, and several equal sites, or one
    // on default names, is Ask. A partial match of the same type alone leaves None with likeliest
    // set. For example, names that are all "Motor N" and match one site still give Ask.
    if (equal == 1 && !defaultMotorNames(names))
        match.kind = SiteMatch::Kind::Sure;
    else if (equal > 0)
        match.kind = SiteMatch::Kind::Ask;
    return match;
}

}  // namespace lumivox::record
