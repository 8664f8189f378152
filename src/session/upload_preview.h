#pragma once
// What the next upload will send, in the editors' words: the upload's own
// plan (the same flags, the same codec table), block by block, each record
// described by motor, profile, day and values. Sends nothing.

#include <string>
#include <vector>

#include "core/settings_image.h"
#include "protocol/features.h"
#include "protocol/settings_wire.h"

namespace lumivox {

struct PreviewRecord {
    wire::RecordKey key;
    std::string text;       // UTF-8
    std::string wire;       // the exact bytes the upload writes for it
    bool closing = false;   // the block's closing record, sent whether flagged or not
    bool changed = false;   // flagged as changed: sent for its own sake
};

struct PreviewBlock {
    std::string title;      // UTF-8: uploadBlockTitle()
    bool alwaysSent = false;   // names, alarm, groups and parameters carry no flags
    std::size_t characters = 0;
    std::vector<PreviewRecord> records;
};

struct UploadPreview {
    std::vector<PreviewBlock> blocks;
    std::size_t records = 0;
    std::size_t characters = 0;
    double seconds = 0;     // the characters alone at 9600 baud, ten bits each
    // Set by a caller that knows the controller holds these very settings.
    bool unchanged = false;
};

UploadPreview previewUpload(const SettingsImage& image, const DeviceFeatures& features);

// A block of the upload by what it carries, in the words of its mask:
// "Schaltzeiten Montag", "Beschattung", "Offset Außentemperatur".
std::string uploadBlockTitle(const wire::UploadBlock& block);

// The preview as the dialog and "lumivox-cli upload --dry-run" show it.
std::string describe(const UploadPreview& preview);

}  // namespace lumivox
