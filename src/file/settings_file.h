#pragma once
// The settings file (.vsz) on bytes: Windows-1252, CR LF, one section per
// record, each followed by one empty line. No file system here; the caller
// reads and writes the bytes.

#include <string>
#include <string_view>

#include "core/settings_image.h"

namespace lumivox {

// The complete file for an image, exactly as the program saves it.
std::string writeSettingsFile(const SettingsImage& image);

struct SettingsFileError {
    std::string message;   // Windows-1252, e.g. "'abc' ist kein gültiger Integerwert"
    int line = 0;          // 1-based line of the fault; 0 when no line is concerned
    // Not one section header was recognised: the message is empty, the
    // caller names the file.
    bool notSettingsFile = false;
};

// What a load did, for "lumivox-cli check".
struct SettingsFileSummary {
    int lines = 0;
    int stored = 0;        // records, names, alarm reactions, parameters and masks stored
    int unaddressed = 0;   // stores skipped because day, motor, number or profile was out of range
    std::string lastSection;   // the last recognised header, e.g. "[Wind_Motor3_Profil1]"
    // The file ends with the section the program writes last, closing key
    // included; a cut-off copy loads but is not complete.
    bool complete = false;
    bool utf8 = false;     // read as UTF-8 and converted to Windows-1252
};

// Reads a file on top of image: every changed flag becomes 1 and the group
// masks 0, then each section stores into its record; what the file does not
// name keeps its value. The image is replaced only when the whole file was
// read and held at least one known section header; on a fault it stays
// exactly as it was and error tells where. A leading UTF-8 byte-order mark is
// skipped, and a file that is valid UTF-8 with bytes above 127 (saved by a
// UTF-8 editor) is read as UTF-8.
bool readSettingsFile(std::string_view bytes, SettingsImage& image, SettingsFileError* error = nullptr,
                      SettingsFileSummary* summary = nullptr);

// "<message> (Zeile <line>)", or the message alone for line 0.
std::string describe(const SettingsFileError& error);

}  // namespace lumivox
