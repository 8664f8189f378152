// A facts file of the service record and a site's name, from disk or typed:
// whatever the bytes, a facts file that is read names a settings file in its
// own folder and survives writing and reading again; a site's folder name is
// one every file system takes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "record/site_names.h"
#include "record/snapshot_facts.h"

using namespace lumivox::record;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto facts = parseFacts(bytes, &error)) {
        FUZZ_CHECK(validId(facts->id));
        FUZZ_CHECK(facts->file.find_first_of("/\\:") == std::string::npos);
        FUZZ_CHECK(facts->file.ends_with(".vsz"));
        const auto again = parseFacts(formatFacts(*facts), &error);
        FUZZ_CHECK(again && again->id == facts->id && again->file == facts->file && again->time == facts->time);
    } else {
        FUZZ_CHECK(!error.empty());
    }

    const std::string folder = folderNameForSite(std::string(bytes));
    FUZZ_CHECK(!folder.empty() && folder != "." && folder != ".." && folder.size() <= 81);
    FUZZ_CHECK(folder.find_first_of("/\\:*?\"<>|") == std::string::npos);
    FUZZ_CHECK(folder.back() != ' ' && folder.back() != '.');
    for (const char c : folder)
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    return 0;
}
