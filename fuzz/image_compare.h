#pragma once
// Settings images compared and hashed by their bytes. The records are plain
// int32_t fields without padding, so their bytes are their values, and this
// is cheap enough for every fuzz input.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "core/settings_image.h"

namespace lumivox::fuzz {

// Calls fn(std::string_view bytes) for every part of the image, in one order.
template <typename Fn>
void forEachPart(const SettingsImage& image, Fn&& fn)
{
    auto raw = [&fn](const auto& part) {
        static_assert(std::is_trivially_copyable_v<std::remove_cvref_t<decltype(part)>>);
        fn(std::string_view(reinterpret_cast<const char*>(&part), sizeof part));
    };
    raw(image.Schaltzeit);
    const_cast<SettingsImage&>(image).forEachAutomaticArray(raw);
    raw(image.AlarmPattern);
    raw(image.Parameter);
    raw(image.GruppenZentralsteuerung);
    raw(image.BearbeitetesProfil);
    for (const std::string& name : image.MotorNamen) {
        raw(name.size());
        fn(std::string_view(name));
    }
}

inline bool sameImage(const SettingsImage& a, const SettingsImage& b)
{
    std::string_view parts[64];   // 33 parts: 17 record blocks, 8 names with their sizes
    std::size_t n = 0;
    forEachPart(a, [&](std::string_view part) { parts[n++] = part; });
    bool same = true;
    n = 0;
    forEachPart(b, [&](std::string_view part) { same = same && parts[n++] == part; });
    return same;
}

inline uint64_t imageHash(const SettingsImage& image)
{
    uint64_t h = 1469598103934665603ull;   // FNV-1a
    forEachPart(image, [&h](std::string_view part) {
        for (unsigned char c : part)
            h = (h ^ c) * 1099511628211ull;
    });
    return h;
}

}  // namespace lumivox::fuzz
