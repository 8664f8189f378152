#pragma once
// One table per record kind: its fields in order, each with its item list and
// its file conversion. The settings file, the wire and the list lines read
// these tables instead of repeating the conversions.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/item_lists.h"
#include "core/settings_image.h"

namespace lumivox {

// How a stored index becomes a file value, and back.
enum class Codec {
    Offset,             // number = index + offset
    WindSpeed,          // number = (index + 1) * 5
    SwitchingDuration,  // seconds, with the CB_Dauer tail (see switchingDurationToFile)
    OnOff,              // "Ein" / "Aus"
    UpDown,             // "Auf" / "Ab"
    UpDownOff,          // "Auf" / "Ab" / "Deaktiv"
    GreaterSmaller,     // "Gr" / "Kl"
    DayNight,           // "Tag" / "Nacht"
    HeatCool,           // "Heizen" / "Kuehlen"
    Function,           // "Normal" / "Astro" / "Zufall"
};

struct Conversion {
    Codec codec = Codec::Offset;
    int offset = 0;
};

// How a stored index travels on the wire.
enum class WireCodec {
    Offset,      // wire = index + offset
    TwoWay,      // wire 1 <-> index 0, anything else <-> 1 (on/off, inverted choices)
    HeatMode,    // wire 1 = heating (0); received 0 is cooling (1), anything else heating
    UpDownOff,   // wire 1 <-> 0, 0 <-> 1, 2 stays (deactivated)
    WindSpeed,   // wire = (index + 1) * 5; back: wire / 5 - 1
};

struct WireConversion {
    WireCodec codec = WireCodec::Offset;
    int offset = 0;
};

// File numbers are untrusted: a conversion that leaves the 32-bit range
// sticks at its end instead of overflowing.
int32_t saturated(int64_t value);

// The number a stored index stands for under a numeric conversion (the
// index itself under a word conversion).
int64_t numberOfIndex(Conversion conversion, int32_t index);
// The file text of a stored index.
std::string toFileValue(Conversion conversion, int32_t index);
// The stored index of a numeric file value (the inverse of toFileValue for
// the numeric codecs; the word codecs return the number unchanged).
int32_t indexFromFileNumber(Conversion conversion, int32_t number);

std::string switchingDurationToFile(int32_t index);   // 99 -> "100", 125 -> "360", >129 -> "44"
int32_t switchingDurationFromFile(int32_t seconds);   // the inverse used by the reader
std::string hourToFile(int32_t uhrzeit);              // "--" for no time
std::string minuteToFile(int32_t uhrzeit);

// One field of a record kind: the row that the settings file, the wire and
// the thresholds read. Its place in the table is its place in the file
// section and in the frame (after profile and motor).
template <typename Record>
struct FieldSpec {
    const char* key;                // file key and field name
    int32_t Record::*member;
    Conversion conversion;          // in the settings file
    const ItemList& (*items)();     // the selector's items: the field's bounds
    WireConversion wire = {};       // on the line
};

// The number a field's index stands for (its file number: a temperature in
// degrees, a brightness, a speed in km/h), scaled; nothing when the index
// is outside the field's items.
template <typename Record, std::size_t N>
std::optional<double> fieldNumber(const FieldSpec<Record> (&fields)[N], int32_t Record::*member, int32_t index,
                                  double scale = 1)
{
    for (const FieldSpec<Record>& f : fields) {
        if (f.member != member)
            continue;
        if (f.items && (index < 0 || static_cast<std::size_t>(index) >= f.items().size()))
            return std::nullopt;
        return scale * static_cast<double>(numberOfIndex(f.conversion, index));
    }
    return std::nullopt;
}

template <typename Record>
struct RecordKind {
    using RecordType = Record;
    const char* stem;               // file section stem, e.g. "Beschattung"
    PerProfileMotor<Record> SettingsImage::*records;
    std::span<const FieldSpec<Record>> fields;
    // The line beginning that stores a file section into the record; nullptr:
    // the key of the last field (heating closes on "NachtTemp" alone).
    const char* closingKey = nullptr;
};

namespace tables {

using C = Codec;
using W = WireCodec;
using namespace rec;

inline constexpr FieldSpec<Schaltzeit> kSchaltzeitFields[] = {
    {"Richtung", &Schaltzeit::Richtung, {C::UpDown}, nullptr},
    {"Uhrzeit", &Schaltzeit::Uhrzeit, {C::Offset}, &items::switchingTimes},
    {"Dauer", &Schaltzeit::Dauer, {C::SwitchingDuration}, &items::switchingDurations},
    {"Gruppe", &Schaltzeit::Gruppe, {C::Offset}, nullptr},
    {"Funktion", &Schaltzeit::Funktion, {C::Function}, &items::switchingFunctions},
};

inline constexpr FieldSpec<Beschattung> kBeschattungFields[] = {
    {"EinAus", &Beschattung::EinAus, {C::OnOff}, &items::onOff, {W::TwoWay}},
    {"Temperatur", &Beschattung::Temperatur, {C::Offset, -10}, &items::shadingTemperatures, {W::Offset, 90}},
    {"Von", &Beschattung::Von, {C::Offset, 5}, &items::shadingHours, {W::Offset, 5}},
    {"Bis", &Beschattung::Bis, {C::Offset, 5}, &items::shadingHours, {W::Offset, 5}},
    {"Helligkeit", &Beschattung::Helligkeit, {C::Offset, 100}, &items::shadingBrightness, {W::Offset, 100}},
    {"Dauer", &Beschattung::Dauer, {C::Offset, 1}, &items::durations, {W::Offset, 1}},
};

inline constexpr FieldSpec<Daemmerung> kDaemmerungMorgenFields[] = {
    {"EinAus", &Daemmerung::EinAus, {C::OnOff}, &items::onOff, {W::TwoWay}},
    {"Von", &Daemmerung::Von, {C::Offset, 3}, &items::morningHours, {W::Offset, 3}},
    {"Helligkeit", &Daemmerung::Helligkeit, {C::Offset, 1}, &items::twilightBrightness, {W::Offset, 1}},
    {"Dauer", &Daemmerung::Dauer, {C::Offset, 1}, &items::durationsWithDauer, {W::Offset, 1}},
};

inline constexpr FieldSpec<Daemmerung> kDaemmerungAbendFields[] = {
    {"EinAus", &Daemmerung::EinAus, {C::OnOff}, &items::onOff, {W::TwoWay}},
    {"Von", &Daemmerung::Von, {C::Offset, 14}, &items::eveningHours, {W::Offset, 14}},
    {"Helligkeit", &Daemmerung::Helligkeit, {C::Offset, 1}, &items::twilightBrightness, {W::Offset, 1}},
    {"Dauer", &Daemmerung::Dauer, {C::Offset, 1}, &items::durationsWithDauer, {W::Offset, 1}},
};

inline constexpr FieldSpec<Wind> kWindFields[] = {
    {"EinAus", &Wind::EinAus, {C::OnOff}, &items::onOff, {W::TwoWay}},
    {"Geschwindigkeit", &Wind::Geschwindigkeit, {C::WindSpeed}, &items::windSpeeds, {W::WindSpeed}},
};

inline constexpr FieldSpec<Regen> kRegenFields[] = {
    {"EinAus", &Regen::EinAus, {C::OnOff}, &items::onOff, {W::TwoWay}},
    {"Richtung", &Regen::Richtung, {C::UpDown}, nullptr, {W::TwoWay}},
};

inline constexpr FieldSpec<Reversierung> kReversierungFields[] = {
    {"EinAus", &Reversierung::EinAus, {C::OnOff}, &items::onOff, {W::TwoWay}},
    {"Bei_Auf", &Reversierung::Bei_Auf, {C::Offset}, &items::reversingTimes, {}},
    {"Bei_Ab", &Reversierung::Bei_Ab, {C::Offset}, &items::reversingTimes, {}},
};

inline constexpr FieldSpec<TastAutomatik> kTastAutomatikFields[] = {
    {"EinAus", &TastAutomatik::EinAus, {C::OnOff}, &items::onOff, {W::TwoWay}},
    {"Dauer", &TastAutomatik::Dauer, {C::Offset}, &items::durations, {W::Offset, 1}},
};

using PT = ProportionaleTemperatursteuerung;
inline constexpr FieldSpec<PT> kProportionalFields[] = {
    {"EinAus", &PT::EinAus, {C::OnOff}, &items::onOff, {W::TwoWay}},
    {"Von", &PT::Von, {C::Offset}, &items::hours, {}},
    {"Bis", &PT::Bis, {C::Offset}, &items::hours, {}},
    {"SollTemperatur", &PT::SollTemperatur, {C::Offset, 1}, &items::setTemperatures, {W::Offset, 101}},
    {"Richtung", &PT::Richtung, {C::UpDown}, nullptr, {W::TwoWay}},
    {"Regelbereich", &PT::Regelbereich, {C::Offset, 1}, &items::controlRanges, {W::Offset, 1}},
    {"MaxStellzeit", &PT::MaxStellzeit, {C::Offset, 1}, &items::durations, {W::Offset, 1}},
    {"Schritte", &PT::Schritte, {C::Offset, 2}, &items::steps, {W::Offset, 2}},
};

using IT = InnenTemperatursteuerung;
inline constexpr FieldSpec<IT> kInnenFields[] = {
    {"EinAus", &IT::EinAus, {C::OnOff}, &items::onOff, {W::TwoWay}},
    {"Gr_KL", &IT::Gr_KL, {C::GreaterSmaller}, &items::temperatureComparisons, {W::TwoWay}},
    {"Schwelle1", &IT::Schwelle1, {C::Offset, -9}, &items::thresholdTemperatures, {W::Offset, 91}},
    {"Richtung", &IT::Richtung, {C::UpDown}, nullptr, {W::TwoWay}},
    {"Schwelle2", &IT::Schwelle2, {C::Offset, -9}, &items::thresholdTemperatures, {W::Offset, 91}},
    {"Dauer", &IT::Dauer, {C::Offset, 1}, &items::durationsWithDauer, {W::Offset, 1}},
    {"Von", &IT::Von, {C::Offset}, &items::hours, {}},
    {"Bis", &IT::Bis, {C::Offset}, &items::hours, {}},
};

using HS = HeizungsSteuerung;
inline constexpr FieldSpec<HS> kHeizungFields[] = {
    {"EinAus", &HS::EinAus, {C::OnOff}, &items::onOff, {W::TwoWay}},
    {"TagNacht", &HS::TagNacht, {C::DayNight}, &items::dayNight, {W::TwoWay}},
    {"Betriebsart", &HS::Betriebsart, {C::HeatCool}, &items::heatCool, {W::HeatMode}},
    {"TagTemperatur", &HS::TagTemperatur, {C::Offset, 40}, &items::heatingTemperatures, {}},
    {"NachtTemperatur", &HS::NachtTemperatur, {C::Offset, 40}, &items::heatingTemperatures, {}},
};

using FS = FeuchtigkeitsSteuerung;
inline constexpr FieldSpec<FS> kFeuchteFields[] = {
    {"EinAus", &FS::EinAus, {C::OnOff}, &items::onOff, {W::TwoWay}},
    {"Gr_KL", &FS::Gr_KL, {C::GreaterSmaller}, &items::humidityComparisons, {W::TwoWay}},
    {"Schwelle1", &FS::Schwelle1, {C::Offset, 1}, &items::humidities, {W::Offset, 1}},
    {"Schwelle2", &FS::Schwelle2, {C::Offset, 1}, &items::humidities, {W::Offset, 1}},
    {"Dauer", &FS::Dauer, {C::Offset, 1}, &items::durationsWithDauer, {W::Offset, 1}},
    {"Von", &FS::Von, {C::Offset}, &items::hours, {}},
    {"Bis", &FS::Bis, {C::Offset}, &items::hours, {}},
};

using AT = AussenTemperatursteuerung;
inline constexpr FieldSpec<AT> kAussenFields[] = {
    {"EinAus", &AT::EinAus, {C::OnOff}, &items::onOff, {W::TwoWay}},
    {"Schwelle1", &AT::Schwelle1, {C::Offset, -9}, &items::thresholdTemperatures, {W::Offset, 91}},
    {"Richtung", &AT::Richtung, {C::UpDownOff}, nullptr, {W::UpDownOff}},
    {"Schwelle2", &AT::Schwelle2, {C::Offset, -9}, &items::thresholdTemperatures, {W::Offset, 91}},
    {"Dauer", &AT::Dauer, {C::Offset, 1}, &items::durationsWithDauer, {W::Offset, 1}},
};

// Parameter keys are not field names, so the table carries both.
struct ParameterField {
    const char* key;
    int32_t rec::Parameter::*member;
    int offset;
    const ItemList& (*items)();
};

inline constexpr ParameterField kParameterFields[] = {
    {"Zufalls-Zeitspanne", &Parameter::ZufallsZeitspanne, 2, &items::randomSpans},
    {"Beschattungs-Hysterese", &Parameter::BeschattungsHysterese, 2, &items::shadingHystereses},
    {"Offset_AT", &Parameter::OffsetAussentemperatur, -5, &items::sensorOffsets},
    {"Offset_IT", &Parameter::OffsetInnentemperatur, -5, &items::sensorOffsets},
    {"Aktives_Profil", &Parameter::AktivesProfil, 1, &items::profiles},
    {"Heizungs-Hysterese", &Parameter::Heiz_Hysterese, 1, &items::heatingHystereses},
};

}  // namespace tables

// Calls fn(RecordKind<R>) for the twelve automatics in the order of the
// settings file's sections (push-button last, after the single records).
template <typename Fn>
void forEachAutomaticKind(Fn&& fn)
{
    using namespace tables;
    using namespace rec;
    fn(RecordKind<Beschattung>{"Beschattung", &SettingsImage::Beschattung, kBeschattungFields});
    fn(RecordKind<Daemmerung>{"DaemmerungMorgen", &SettingsImage::DaemmerungMorgen, kDaemmerungMorgenFields});
    fn(RecordKind<Daemmerung>{"DaemmerungAbend", &SettingsImage::DaemmerungAbend, kDaemmerungAbendFields});
    fn(RecordKind<Wind>{"Wind", &SettingsImage::Wind, kWindFields});
    fn(RecordKind<Regen>{"Regen", &SettingsImage::Regen, kRegenFields});
    fn(RecordKind<Reversierung>{"Reversierung", &SettingsImage::Reversierung, kReversierungFields});
    fn(RecordKind<PT>{"ProportionaleTemperatursteuerung", &SettingsImage::ProportionaleTemperatursteuerung, kProportionalFields});
    fn(RecordKind<IT>{"InnenTemperatursteuerung", &SettingsImage::InnenTemperatursteuerung, kInnenFields});
    fn(RecordKind<HS>{"HeizungsSteuerung", &SettingsImage::HeizungsSteuerung, kHeizungFields, "NachtTemp"});
    fn(RecordKind<FS>{"FeuchtigkeitsSteuerung", &SettingsImage::FeuchtigkeitsSteuerung, kFeuchteFields});
    fn(RecordKind<AT>{"AussenTemperatursteuerung", &SettingsImage::AussenTemperatursteuerung, kAussenFields});
    fn(RecordKind<TastAutomatik>{"TastAutomatik", &SettingsImage::TastAutomatik, kTastAutomatikFields});
}

// The values of two images are the same: the changed flags and the editing
// profile are no settings.
bool sameSettings(const SettingsImage& a, const SettingsImage& b);

// What the next upload must send when the controller is known to hold
// `known`: every record whose value differs is flagged, every other one
// not; heating stays flagged, as after any transfer.
void flagDifferencesFrom(SettingsImage& image, const SettingsImage& known);

// Flags in image every record that is flagged in `also` as well.
void addFlagsOf(SettingsImage& image, const SettingsImage& also);

}  // namespace lumivox
