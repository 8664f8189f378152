#pragma once
// The facts of one snapshot, kept in a small text file beside its settings
// file: a list reads these, never the settings themselves. The text is
// UTF-8, one "Key=value" a line; it comes from disk and is checked whole.

#include <optional>
#include <string>
#include <string_view>

#include "record/site_names.h"

namespace lumivox::record {

enum class SnapshotKind { Read, Sent };

// "gelesen", "gesendet": in the facts and in the file name.
std::string_view kindWord(SnapshotKind kind);

struct SnapshotFacts {
    std::string id{};          // short, unique across every site, never changes
    std::string time{};        // "2026-12-13 11:56:02", local time
    SnapshotKind kind = SnapshotKind::Read;
    bool complete = true;    // every record read, or every block taken
    std::string identity{};    // the controller's type, as it names itself
    std::string firmware{};    // "5.506"
    std::string port{};        // the port or adapter it was reached on
    std::string site{};        // the site's name when the snapshot was kept
    int changed = -1;        // records differing from the site's snapshot before; -1: none before
    std::string file{};        // the settings file's name in the same folder
    MotorNames names{};
    // Milliseconds since 1970: orders snapshots of the same second. 0 when
    // unknown.
    long long stamp = 0;
};

// The text of the facts file.
std::string formatFacts(const SnapshotFacts& facts);

// Reads a facts file's text; nullopt with *error saying why (German) when
// a required fact is missing or malformed. Unknown keys are left alone: a
// later version may add some.
std::optional<SnapshotFacts> parseFacts(std::string_view text, std::string* error);

// The characters of an id: no 0/o, 1/l/i to mix up when typed.
inline constexpr std::string_view kIdAlphabet = "23456789abcdefghjkmnpqrstuvwxyz";
inline constexpr std::size_t kIdLength = 6;
bool validId(std::string_view id);

// Facts files are small; anything larger is not one.
inline constexpr std::size_t kMaxFactsBytes = 16 * 1024;

}  // namespace lumivox::record
