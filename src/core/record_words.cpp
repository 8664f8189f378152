/*
 * Turns settings records into German UTF-8 text: motor, profile, weekday and kind names, field
 * captions, and stored indexes shown the way their selectors show them. Lookups use three constant
 * tables. A caption specific to a kind is tried before the generic one, and the raw key or stem is
 * used when nothing matches. Names and item texts arrive as Windows-1252 bytes and go through utf8
 * before they are joined with the UTF-8 literals here. An index with no matching item falls back
 * to its file value plus a marker.
 */
#include "core/record_words.h"

#include "core/cp1252.h"

namespace lumivox::words {

namespace {

// Up and down arrows, used by the direction codecs, switching times and alarm reactions.
constexpr const char* kUp = "\u2191";
constexpr const char* kDown = "\u2193";

struct KindWords {
    const char* stem;
    const char* title;   // UTF-8
};

// Maps a file stem to its shown title; kindTitle searches these entries in order and returns the
// stem itself when none matches.
constexpr KindWords kKinds[] = {
    {"Beschattung", "Beschattung"},
    {"DaemmerungMorgen", "Dämmerung morgens"},
    {"DaemmerungAbend", "Dämmerung abends"},
    {"Wind", "Wind"},
    {"Regen", "Regen"},
    {"Reversierung", "Reversierung"},
    {"ProportionaleTemperatursteuerung", "Proportionale Temperatursteuerung"},
    {"InnenTemperatursteuerung", "Innentemperatur"},
    {"HeizungsSteuerung", "Heizung"},
    {"FeuchtigkeitsSteuerung", "Luftfeuchtigkeit"},
    {"AussenTemperatursteuerung", "Außentemperatur"},
    {"TastAutomatik", "Tast-Automatik"},
};

// A field's label, and the unit its mask puts beside an item text that has none.
struct FieldWords {
    const char* key;
    const char* label;   // UTF-8
    // Empty by default. value() appends the unit only after a non-empty item text that is already
    // converted, so the unit is added after utf8 and not passed through it again.
    const char* unit = "";
};

constexpr FieldWords kFields[] = {
    {"EinAus", "Ein/Aus"},
    {"Richtung", "Richtung"},
    {"Uhrzeit", "Schaltzeit"},
    {"Dauer", "Laufzeit"},
    {"Gruppe", "Gruppe"},
    {"Funktion", "Funktion"},
    {"Temperatur", "Temperatur", "°C"},
    {"Von", "von"},
    {"Bis", "bis"},
    // A value of the sensor, not lux, whatever the caption says.
    {"Helligkeit", "Grenz-Lux-Wert"},
    {"Geschwindigkeit", "Windgeschwindigkeit", " km/h"},
    {"Bei_Auf", "Rücklauf nach einer Aufwärtsbewegung", "s"},
    {"Bei_Ab", "Rücklauf nach einer Abwärtsbewegung", "s"},
    {"SollTemperatur", "Soll-Temperatur"},
    {"Regelbereich", "Regelbereich"},
    {"MaxStellzeit", "Max. Stellzeit"},
    {"Schritte", "Anzahl Schritte"},
    {"Gr_KL", "Auslösung"},
    {"Schwelle1", "Schwelle 1"},
    {"Schwelle2", "Schwelle 2"},
    {"TagNacht", "Tag / Nacht"},
    {"Betriebsart", "Betriebsart"},
    {"TagTemperatur", "Tag-Temperatur"},
    {"NachtTemperatur", "Nacht-Temperatur"},
    // The parameters, by their file keys.
    {"Offset_AT", "Offset Außentemperatur"},
    {"Offset_IT", "Offset Innentemperatur"},
    {"Aktives_Profil", "Aktives Profil"},
    {"Heizungs-Hysterese", "Schalt-Hysterese Heizung"},
};

// Where an editor's caption for a field differs from the word above.
struct KindFieldWords {
    const char* stem;
    const char* key;
    const char* label;   // UTF-8
};

// Looked up by the pair of stem and key before kFields. A pair with no entry here, such as "Von"
// for Beschattung, falls back to the generic label "von".
constexpr KindFieldWords kKindFields[] = {
    {"Schaltzeit", "Dauer", "Schaltdauer"},
    {"Beschattung", "Dauer", "Aktivierungszeit"},
    {"DaemmerungMorgen", "Von", "aktiviert ab"},
    {"DaemmerungMorgen", "Dauer", "Aktivierungszeit"},
    {"DaemmerungAbend", "Von", "aktiviert ab"},
    {"DaemmerungAbend", "Dauer", "Aktivierungszeit"},
    {"TastAutomatik", "Dauer", "Aktivierungszeit"},
    {"ProportionaleTemperatursteuerung", "Richtung", "Aktivierungsrichtung"},
    {"InnenTemperatursteuerung", "Schwelle1", "Temperatur-Schwelle 1"},
    {"InnenTemperatursteuerung", "Schwelle2", "Temperatur-Schwelle 2"},
    {"InnenTemperatursteuerung", "Dauer", "Stellzeit"},
    {"AussenTemperatursteuerung", "Schwelle1", "Temperatur-Schwelle 1"},
    {"AussenTemperatursteuerung", "Schwelle2", "Temperatur-Schwelle 2"},
    {"AussenTemperatursteuerung", "Dauer", "Stellzeit"},
    {"FeuchtigkeitsSteuerung", "Schwelle1", "Feuchte-Schwelle 1"},
    {"FeuchtigkeitsSteuerung", "Schwelle2", "Feuchte-Schwelle 2"},
    {"FeuchtigkeitsSteuerung", "Dauer", "Stellzeit"},
};

// Linear search where the first equal key wins; nullptr means the key has neither a label nor a
// unit.
const FieldWords* fieldWords(std::string_view key)
{
    for (const FieldWords& f : kFields)
        if (key == f.key)
            return &f;
    return nullptr;
}

// Encodes a code point in one, two or three bytes depending on its range. For example, ä (0xE4) is
// below 0x800, so it becomes 0xC0|3 = 0xC3 followed by 0x80|0x24 = 0xA4.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string utf8(std::string_view windows1252)
{
    std::string out;
    out.reserve(windows1252.size());
    for (char byte : windows1252) {
        const char32_t c = cp1252::toUnicode(static_cast<uint8_t>(byte));
        // Any non-empty result of cp1252::visibleControl replaces the character; only an empty
        // result lets the code point itself be encoded.
        if (const std::string shown = cp1252::visibleControl(c); !shown.empty())
            out += shown;
        else
            appendUtf8(out, c);
    }
    return out;
}

std::string motor(const SettingsImage& image, int m)
{
    // An out-of-range motor gives an empty string instead of indexing MotorNamen.
    if (!validMotor(m))
        return {};
    // The controller pads names to twelve characters; the blanks say nothing.
    std::string_view name = image.MotorNamen[m];
    // For an all-blank name, find_last_not_of returns npos and npos + 1 wraps to 0, so the name
    // becomes empty rather than blanks.
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    // Motors are shown 1-based: m = 2 with the name "Bad" gives Motor 3 "Bad".
    return "Motor " + std::to_string(m + 1) + " \"" + utf8(name) + "\"";
}

std::string profile(int p)
{
    return utf8(items::itemOrEmpty(items::profiles(), p));
}

std::string kindTitle(std::string_view stem)
{
    for (const KindWords& k : kKinds)
        if (stem == k.stem)
            return k.title;
    // An unknown stem is shown as it stands, untranslated.
    return std::string(stem);
}

std::string automaticPlace(std::string_view stem, const SettingsImage& image, int p, int m)
{
    return kindTitle(stem) + ", " + profile(p) + ", " + motor(image, m);
}

std::string switchingPlace(const SettingsImage& image, int day, int m, int number)
{
    return "Schaltzeiten " + switchingSlot(image, day, m, number);
}

std::string switchingSlot(const SettingsImage& image, int day, int m, int number)
{
    // The slot number is shown 1-based, so number 0 reads "Nr. 1".
    return items::itemOrEmpty(items::weekdays(), day) + ", " + motor(image, m) + ", Nr. " + std::to_string(number + 1);
}

std::string fieldLabel(std::string_view key)
{
    const FieldWords* f = fieldWords(key);
    return f ? f->label : std::string(key);
}

std::string fieldLabel(std::string_view stem, std::string_view key)
{
    for (const KindFieldWords& k : kKindFields)
        if (stem == k.stem && key == k.key)
            return k.label;
    // Falls back to the label that does not depend on the kind, and from there to the bare key.
    return fieldLabel(key);
}

std::string value(std::string_view key, Conversion conversion, const ItemList& (*items)(), int32_t index)
{
    // Codecs with fixed words bypass the item list. Index 0 gives the first word and any other
    // index the second; UpDownOff gives "deaktiviert" for every index from 2 up.
    switch (conversion.codec) {
    case Codec::UpDown: return index == 0 ? kUp : kDown;
    case Codec::UpDownOff: return index == 0 ? kUp : index == 1 ? kDown : "deaktiviert";
    case Codec::DayNight: return index == 0 ? "Tag" : "Nacht";
    case Codec::HeatCool: return index == 0 ? "Heizbetrieb" : "Kühlbetrieb";
    case Codec::GreaterSmaller:
        if (!items)   // the indoor mask compares temperatures
            return index == 0 ? "T>" : "T<";
        // When an item list is passed, GreaterSmaller is shown from its items like any other
        // field.
        break;
    default: break;
    }
    // The day group is checked before the item list, so its words come from dayGroup whatever list
    // is passed.
    if (key == "Gruppe")
        return dayGroup(index);
    if (items) {
        const std::string& text = items::itemOrEmpty(items(), index);
        if (!text.empty()) {
            const FieldWords* f = fieldWords(key);
            // Only an item text gets a unit: under "Temperatur" an item text "25" reads "25°C",
            // while the fallback below carries no unit.
            return utf8(text) + (f ? f->unit : "");
        }
    }
    // Reached when there is no list, or when the index has no text in it.
    return toFileValue(conversion, index) + " (nicht in der Liste)";
}

std::string switchingTime(const rec::Schaltzeit& entry)
{
    // Uhrzeit 0 means no time, so it is caught before the list lookup.
    if (entry.Uhrzeit == 0)
        return "keine Zeit";
    const std::string& time = items::itemOrEmpty(items::switchingTimes(), entry.Uhrzeit);
    if (time.empty())
        return "Zeit " + std::to_string(entry.Uhrzeit) + " (nicht in der Liste)";
    return time + " " + (entry.Richtung == 0 ? kUp : kDown);
}

std::string dayGroup(int32_t gruppe)
{
    switch (gruppe) {
    // Only 1, 2, 5 and 7 have words; any other number is shown with the unlisted marker.
    case 1: return "-";
    case 2: return "Sa - So";
    case 5: return "Mo - Fr";
    case 7: return "Mo - So";
    default: return std::to_string(gruppe) + " (nicht in der Liste)";
    }
}

std::string alarmReaction(int32_t reaction)
{
    switch (reaction) {
    case 0: return kUp;
    case 1: return "Stopp";
    case 2: return kDown;
    default: return std::to_string(reaction) + " (nicht in der Liste)";
    }
}

std::string groupMembers(int32_t mask)
{
    // Only values 0 to 255 fit the eight motor bits; anything else is shown as a number and
    // flagged.
    if (mask < 0 || mask > 0xFF)
        return std::to_string(mask) + " (keine Motormaske)";
    std::string list;
    for (int m = 0; m < kMotors; ++m) {
        // Bit m stands for motor m + 1, so mask 0x85 sets bits 0, 2 and 7 and gives "Motor 1, 3,
        // 8".
        if (!(mask & (1 << m)))
            continue;
        list += list.empty() ? "Motor " : ", ";
        list += std::to_string(m + 1);
    }
    return list.empty() ? "keine" : list;
}

}  // namespace lumivox::words
