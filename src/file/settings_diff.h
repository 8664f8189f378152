#pragma once
// Every difference between two settings images, described in the editors'
// words and grouped by record kind: names, switching times, the automatics,
// alarm, parameters, groups. The changed
// flags are not settings: images that differ only there are equal.

#include <functional>
#include <string>
#include <vector>

#include "core/settings_image.h"

namespace lumivox {

struct SettingsDifference {
    std::string group;   // the record kind: "Motor-Namen", "Schaltzeiten", "Beschattung", ...
    std::string text;    // UTF-8, e.g. "Motor 4: Name \"Küche\" → \"Essen\""
    std::string place;   // the record the text begins with, e.g. "Motor 4"
    std::string label;   // the field's caption, e.g. "Name"; empty where the place says it all
    std::string before;  // the value in the first image, in the editors' words
    std::string after;   // and in the second
    // Copies this field from `from` into `into` and flags its record for the
    // next upload (a record is sent whole).
    std::function<void(SettingsImage& into, const SettingsImage& from)> take;
};

// How many records differ: a record with several changed fields counts once.
int changedRecords(const std::vector<SettingsDifference>& differences);

// Places are named with the motor names of `before`.
std::vector<SettingsDifference> compareSettings(const SettingsImage& before, const SettingsImage& after);

}  // namespace lumivox
