#pragma once
// Logbook entries as the controller sends them ("sld", "slf"), and the two
// ways the program writes them: a fixed-pitch line of the list LB and a
// semicolon-separated line of the .vlf file. Texts are Windows-1252 bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/settings_image.h"
#include "protocol/framing.h"

namespace lumivox::logbook {

// The entry number of the frame that ends a read.
inline constexpr int32_t kEndEntry = 9999;
// Lines 0 ... 99 of the list hold entries; line 100 is the read's end line
// after a full block.
inline constexpr int kEntriesPerList = 100;
inline constexpr int kListLines = kEntriesPerList + 1;

struct Entry {
    int32_t number = 0;      // N0; kEndEntry for the end frame
    int32_t motor = 0;       // 1 ... 8
    int32_t direction = 0;   // 0 down, anything else up
    int32_t day = 0;
    int32_t month = 0;
    int32_t cause = 0;       // 0 ... 23
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t kind = 0;        // with cause 0: 0 fixed, 1 solar, 2 random

    bool isEnd() const { return number == kEndEntry; }
    bool operator==(const Entry&) const = default;
};

// The entry of a record frame's numbers, or nothing when its check number
// N9 is not N0 + ... + N8.
std::optional<Entry> entryFromNumbers(const PayloadNumbers& n);
// The numbers of an entry with its check number, as the controller sends them.
std::string payloadOf(const Entry& entry);

enum class Target { List, File };

// The text of a cause; a code without one reads "Unbekannte Ursache " + code.
std::string causeText(int32_t cause, int32_t kind, Target target);

using MotorNames = std::array<std::string, kMotors>;

// D = count - entry number + 1: the newest entry has the highest number.
long long displayNumber(int32_t logCount, int32_t entryNumber);

// The number a record of a read stands for: an entry's own, which becomes
// lastEntry; the end frame's, the one after lastEntry.
int32_t recordNumber(const Entry& entry, int32_t& lastEntry);

// Where the columns of a list line start, in characters: number, name,
// date, time, direction, cause. The header's titles stand above them.
inline constexpr std::array<int, 6> kListColumns = {0, 7, 20, 29, 38, 44};

// One line of LB for an entry shown with display number d.
std::string listLine(const Entry& entry, long long d, const MotorNames& names);

const std::string& fileHeader();
// One line of the file, without its line end.
std::string fileLine(const Entry& entry, long long d, const MotorNames& names);

// The line of LB an entry goes to: entry 1 and every hundredth after it
// start a new page of the list. Entry numbers below 1 have no line.
std::optional<int> listLineOf(int32_t entryNumber);
// The line of a read's end frame, behind the last entry the read listed: an
// end frame after a full block of 100 goes to line 100 and keeps them.
int endLineAfter(int32_t lastLogEntry);

}  // namespace lumivox::logbook
