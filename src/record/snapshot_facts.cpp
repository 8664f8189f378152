/*
 * Writes and reads the facts file of one snapshot: formatFacts emits a header line and then one
 * German "Key=value" line per fact, and parseFacts reverses that. Both sides build their keys and
 * kind words with the same helpers, motorKey and kindWord, so what is written is exactly what is
 * matched on reading. parseFacts rejects a text whose required facts (id, time, kind, settings
 * file name) are missing or malformed. For the optional facts it falls back to defaults, so a
 * damaged optional line never costs the whole snapshot.
 */
#include "record/snapshot_facts.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace lumivox::record {

namespace {

// parseFacts requires the text to begin with this line; formatFacts writes it first.
constexpr std::string_view kHeader = "# Lumivox: Eintrag im Verlauf";

// A value is one line: a motor name from the controller may hold anything.
std::string oneLine(const std::string& value)
{
    // Each control byte, CR and LF included, becomes a blank, so a value can neither end its line
    // early nor add a key of its own.
    std::string out = value;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return out;
}

std::string motorKey(std::size_t m)
{
    // Numbered from 1: index 0 becomes "Motor1".
    return "Motor" + std::to_string(m + 1);
}

// "2026-12-13 11:56:02"
bool validTime(std::string_view t)
{
    // Each 'd' must be one ASCII digit and every other character must match exactly; the ranges of
    // the digits (month 13, hour 25) are not checked.
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (t.size() != kShape.size())
        return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (kShape[i] == 'd' ? (t[i] < '0' || t[i] > '9') : t[i] != kShape[i])
            return false;
    return true;
}

// The settings file lies beside its facts: a name with a folder in it
// would let a doctored facts file export or delete another file.
bool plainVszName(std::string_view name)
{
    const bool controls = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    // More than four bytes, so ".vsz" alone fails; no slash, backslash or colon, which rules out
    // folders and drive letters.
    return name.size() > 4 && name.ends_with(".vsz") && name.find_first_of("/\\:") == std::string_view::npos &&
           !controls;
}

}  // namespace

std::string_view kindWord(SnapshotKind kind)
{
    return kind == SnapshotKind::Read ? "gelesen" : "gesendet";
}

bool validId(std::string_view id)
{
    // Exactly kIdLength characters, each from kIdAlphabet; an upper-case letter fails.
    return id.size() == kIdLength && id.find_first_not_of(kIdAlphabet) == std::string_view::npos;
}

std::string formatFacts(const SnapshotFacts& f)
{
    std::string out(kHeader);
    out += '\n';
    const auto line = [&out](std::string_view key, const std::string& value) {
        out.append(key).append("=").append(oneLine(value)).append("\n");
    };
    line("Kennung", f.id);
    line("Zeit", f.time);
    line("Art", std::string(kindWord(f.kind)));
    line("Vollstaendig", f.complete ? "ja" : "nein");
    line("Steuerung", f.identity);
    line("Firmware", f.firmware);
    line("Anschluss", f.port);
    line("Anlage", f.site);
    // A value of -1 is written as an empty value, which parseFacts turns back into -1.
    line("Geaendert", f.changed < 0 ? std::string() : std::to_string(f.changed));
    line("Datei", f.file);
    for (std::size_t m = 0; m < f.names.size(); ++m)
        line(motorKey(m), f.names[m]);
    line("Zeitstempel", std::to_string(f.stamp));
    return out;
}

std::optional<SnapshotFacts> parseFacts(std::string_view text, std::string* error)
{
    // Stores the reason only when the caller passed an error string, and always yields nullopt.
    const auto fail = [error](std::string why) -> std::optional<SnapshotFacts> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    // The size check comes first, so an oversized text is rejected before any line is split.
    if (text.size() > kMaxFactsBytes)
        return fail("zu groß für eine Angaben-Datei");
    if (!text.starts_with(kHeader))
        return fail("keine Angaben-Datei von Lumivox");
    std::map<std::string, std::string, std::less<>> values;
    while (!text.empty()) {
        // The last line may lack a newline: npos makes substr take the rest, and text becomes
        // empty, ending the loop.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Accepts CRLF line ends as well as LF.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        // Comments and lines without '=' are skipped; the value is everything after the first '=',
        // so a value may itself contain '='.
        if (line.starts_with('#') || eq == std::string_view::npos)
            continue;
        // emplace keeps the first value of a repeated key; any later duplicate is ignored.
        values.emplace(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
    }
    const auto value = [&values](std::string_view key) {
        const auto it = values.find(key);
        // A missing key reads as empty, which the checks below then treat as absent.
        return it == values.end() ? std::string() : it->second;
    };
    SnapshotFacts f;
    f.id = value("Kennung");
    if (!validId(f.id))
        return fail("die Kennung fehlt oder ist ungültig");
    f.time = value("Zeit");
    if (!validTime(f.time))
        return fail("die Zeit fehlt oder ist ungültig");
    const std::string kind = value("Art");
    if (kind == kindWord(SnapshotKind::Read))
        f.kind = SnapshotKind::Read;
    else if (kind == kindWord(SnapshotKind::Sent))
        f.kind = SnapshotKind::Sent;
    else
        return fail("die Art (gelesen oder gesendet) fehlt");
    f.file = value("Datei");
    if (!plainVszName(f.file))
        return fail("der Name der Einstellungsdatei fehlt oder ist ungültig");
    // Anything but "nein", a missing value included, counts as complete.
    f.complete = value("Vollstaendig") != "nein";
    f.identity = value("Steuerung");
    f.firmware = value("Firmware");
    f.port = value("Anschluss");
    f.site = value("Anlage");
    const std::string changed = value("Geaendert");
    int n = -1;
    if (!changed.empty()) {
        // Only a whole non-negative decimal number is taken; "12x", "-3" or a number out of int
        // range fall back to -1, as an empty value does.
        const auto [end, ec] = std::from_chars(changed.data(), changed.data() + changed.size(), n);
        if (ec != std::errc() || end != changed.data() + changed.size() || n < 0)
            n = -1;
    }
    f.changed = n;
    const std::string stamp = value("Zeitstempel");
    long long ms = 0;
    const auto [stampEnd, stampError] = std::from_chars(stamp.data(), stamp.data() + stamp.size(), ms);
    // The stamp is parsed the same way, but only a positive value is kept; anything else gives 0
    // for unknown.
    f.stamp = stampError == std::errc() && stampEnd == stamp.data() + stamp.size() && ms > 0 ? ms : 0;
    for (std::size_t m = 0; m < f.names.size(); ++m)
        f.names[m] = value(motorKey(m));
    return f;
}

}  // namespace lumivox::record
