// The settings-file reader, with the round-trip property: when bytes load,
// writing the image, loading that and writing again gives the same bytes (but
// for names that read back as UTF-8, see below). A file that does not load
// leaves the image exactly as it was.
//
// A whole file is 65 KB, too slow to mutate a million times in minutes, so an
// input is either a short file or one section behind a real header:
//   byte 0 with the top bit set: the rest is the file;
//   otherwise bytes 0 and 1 pick one header of the saved file, and the rest
//   follows it as that section's lines.
// The round trip depends on the loaded image alone, so each image goes round
// once per run. Reading a whole file back is what costs, and a section the
// writer wrote as it writes the base image's reads back as the base image's:
// only the sections that differ are read back, into the base image.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "file/settings_file.h"
#include "fuzz_check.h"
#include "image_compare.h"

using namespace lumivox;

namespace {

// An image whose values differ from the defaults, so a store of a default
// value is a change the round trip has to carry.
const SettingsImage& baseImage()
{
    static const SettingsImage image = [] {
        SettingsImage i;
        i.MotorNamen[2] = "K\xfc" "che";
        i.Schaltzeit[3][4][5].Uhrzeit = 7 * 60 + 31;
        i.Beschattung[1][7].Helligkeit = 12;
        i.Parameter.AktivesProfil = 1;
        i.GruppenZentralsteuerung.Gruppe = {1, 2, 4, 8};
        i.BearbeitetesProfil = 1;
        return i;
    }();
    return image;
}

// A written file cut before each header line; the first header opens it.
std::vector<std::string_view> sections(std::string_view file)
{
    std::vector<std::string_view> list;
    std::size_t from = 0;
    for (std::size_t at = file.find("\r\n["); at != std::string_view::npos; at = file.find("\r\n[", at + 2)) {
        list.push_back(file.substr(from, at + 2 - from));
        from = at + 2;
    }
    list.push_back(file.substr(from));
    return list;
}

const std::vector<std::string>& headers()
{
    static const std::vector<std::string> list = [] {
        std::vector<std::string> found;
        const std::string file = writeSettingsFile(SettingsImage());
        for (std::string_view section : sections(file))
            found.emplace_back(section.substr(0, section.find("\r\n") + 2));
        return found;
    }();
    return list;
}

// The sections of written that differ from the base image's file, and the
// groups, which every read starts from nothing.
std::string changedSections(std::string_view written)
{
    static const std::string baseFile = writeSettingsFile(baseImage());
    static const std::vector<std::string_view> baseSections = sections(baseFile);
    const std::vector<std::string_view> now = sections(written);
    FUZZ_CHECK(now.size() == baseSections.size());
    std::string changed;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != baseSections[i] || now[i].starts_with("[Gruppen-"))
            changed.append(now[i]);
    return changed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::string bytes;
    if (data[0] & 0x80) {
        bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        const std::size_t pick = ((std::size_t(data[0]) << 8) | data[1]) % headers().size();
        bytes = headers()[pick];
        bytes.append(reinterpret_cast<const char*>(data + 2), size - 2);
    }

    SettingsImage image = baseImage();
    SettingsFileError error;
    SettingsFileSummary summary;
    if (!readSettingsFile(bytes, image, &error, &summary)) {
        FUZZ_CHECK(fuzz::sameImage(image, baseImage()));
        // A file without one known section is refused as a whole: the
        // caller names the file, no line is concerned.
        FUZZ_CHECK(error.notSettingsFile ? error.line == 0 : !error.message.empty() && error.line >= 1);
        return 0;
    }
    FUZZ_CHECK(summary.stored + summary.unaddressed <= summary.lines);
    FUZZ_CHECK(image.BearbeitetesProfil == baseImage().BearbeitetesProfil);

    static std::unordered_set<uint64_t> roundTripped;
    if (!roundTripped.insert(fuzz::imageHash(image)).second)
        return 0;
    if (roundTripped.size() > 1'000'000)
        roundTripped.clear();

    const std::string first = writeSettingsFile(image);
    SettingsImage reloaded = baseImage();
    SettingsFileSummary reread;
    FUZZ_CHECK(readSettingsFile(changedSections(first), reloaded, nullptr, &reread));
    if (reread.utf8) {
        // Names whose Windows-1252 bytes happen to form valid UTF-8 (the two
        // characters of bytes C3 BC are one u-umlaut in UTF-8) are read as a
        // UTF-8 editor's file: the bytes cannot tell the two apart. The rest
        // must write back as it was written.
        reloaded.MotorNamen = image.MotorNamen;
    }
    // The same values write the same bytes; only a difference needs a second write.
    if (!fuzz::sameImage(reloaded, image))
        FUZZ_CHECK(writeSettingsFile(reloaded) == first);
    return 0;
}
