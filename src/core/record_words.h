#pragma once
// Records described in the words of their editors, for reports a person
// reads (a comparison of two files, what an upload will send): the motor by
// number and name, the profile, the day, and every value as the item text its
// selector shows. Unlike the rest of the domain these texts are UTF-8, since
// they carry arrows Windows-1252 has no room for; names and item texts are
// converted here, with control characters made visible.

#include <string>
#include <string_view>

#include "core/record_tables.h"

namespace lumivox::words {

// Windows-1252 bytes as UTF-8, control characters shown as every command
// shows them (cp1252::visibleControl), so a name cannot move a terminal's
// cursor.
std::string utf8(std::string_view windows1252);

// "Motor 3 \"Bad\"".
std::string motor(const SettingsImage& image, int motor);
// "Standard", "Alternativ".
std::string profile(int profile);
// The title of an automatic by its file stem: "Beschattung", "Dämmerung morgens", ...
std::string kindTitle(std::string_view stem);
// "Beschattung, Standard, Motor 3 \"Bad\"".
std::string automaticPlace(std::string_view stem, const SettingsImage& image, int profile, int motor);
// "Schaltzeiten Mo, Motor 1 \"Wohnen\", Nr. 2", and without the kind.
std::string switchingPlace(const SettingsImage& image, int day, int motor, int number);
std::string switchingSlot(const SettingsImage& image, int day, int motor, int number);

// The editor's name of a field, or of a parameter by its file key:
// "Temperatur", "Grenz-Lux-Wert", "Offset Außentemperatur", ...
std::string fieldLabel(std::string_view key);
// The same as the mask of one kind (its file stem, or "Schaltzeit") names
// it: "Aktivierungszeit" for the shading's run time, "Stellzeit" for the
// indoor temperature's.
std::string fieldLabel(std::string_view stem, std::string_view key);
// A stored index as its selector shows it, with the unit the mask's label
// carries: "25°C", "10:00", "40s", "↑", "Heizbetrieb". An index outside the
// item list shows its file value and says so.
std::string value(std::string_view key, Conversion conversion, const ItemList& (*items)(), int32_t index);

template <typename Record>
std::string value(const FieldSpec<Record>& field, int32_t index)
{
    return value(field.key, field.conversion, field.items, index);
}

// The time and direction of a switching time as its list cell shows them:
// "07:00 ↑", or "keine Zeit".
std::string switchingTime(const rec::Schaltzeit& entry);
// The day group: "-", "Mo - Fr", "Sa - So", "Mo - So".
std::string dayGroup(int32_t gruppe);
// An alarm reaction: "↑", "Stopp", "↓".
std::string alarmReaction(int32_t reaction);
// The motors of a group mask: "Motor 1, 3, 8", or "keine".
std::string groupMembers(int32_t mask);

}  // namespace lumivox::words
