// The identity ("smo") and firmware ("sfi") replies read into the features of
// the connected controller. Input: identity, a line feed, firmware payload.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/settings_image.h"
#include "fuzz_check.h"
#include "protocol/features.h"

using namespace lumivox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view identity = input.substr(0, split);
    const std::string_view firmwareText = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    const std::optional<int> firmware = firmwareFromPayload(firmwareText);
    FUZZ_CHECK(!firmware || (*firmware >= 0 && *firmware <= 9999));

    const DetectedFeatures detected = detectFeatures(identity, firmware.value_or(0));
    FUZZ_CHECK((detected.check == IdentityCheck::Unsupported) == (identity.size() >= 13 && identity[12] == '9'));
    if (detected.check != IdentityCheck::Ok)
        return 0;
    // Counts index the settings image: they must fit it.
    const DeviceFeatures& f = detected.features;
    FUZZ_CHECK(identity.size() >= 13);
    FUZZ_CHECK(f.Identity == identity);
    FUZZ_CHECK(f.MotorCount >= 0 && f.MotorCount <= kMotors);
    FUZZ_CHECK(f.TimesPerDay >= 0 && f.TimesPerDay <= kNumbers);
    FUZZ_CHECK(!f.GroupControl || f.Firmware > 5500);
    FUZZ_CHECK(!f.Heating() || f.Conservatory);
    return 0;
}
