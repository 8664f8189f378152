/*
 * Converts stored selector indices to settings-file values and back, and compares whole settings
 * images. Arithmetic that can leave the 32-bit range is done in 64 bits and then saturated.
 * sameSettings, flagDifferencesFrom and addFlagsOf walk the switching-time grid directly and the
 * automatic record arrays through forEachAutomaticKind, acting on each record's Geaendert flag.
 */
#include "core/record_tables.h"

#include <type_traits>

#include <algorithm>
#include <limits>

namespace lumivox {

int32_t saturated(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::string switchingDurationToFile(int32_t index)
{
    // Indices 0..99 give 1..100 seconds. Indices 100..129 give 110..400 in steps of 10; for
    // example, 125 gives "360".
    if (index < 100)
        return std::to_string(index + 1);
    if (index <= 129)
        return std::to_string((index - 100) * 10 + 110);
    return "44";
}

int32_t switchingDurationFromFile(int32_t seconds)
{
    int64_t d = seconds;
    // This is the inverse of switchingDurationToFile: 360 gives (260 / 10 + 100) - 1 = 125, and
    // 100 gives 99.
    if (d > 100)
        d = (d - 100) / 10 + 100;
    return saturated(d - 1);
}

std::string hourToFile(int32_t uhrzeit)
{
    // Uhrzeit 0 means no time; otherwise value - 1 is minutes since midnight, so 61 gives hour 1.
    // The value is widened so that subtracting 1 cannot overflow.
    return uhrzeit == 0 ? "--" : std::to_string((int64_t{uhrzeit} - 1) / 60);
}

std::string minuteToFile(int32_t uhrzeit)
{
    return uhrzeit == 0 ? "--" : std::to_string((int64_t{uhrzeit} - 1) % 60);
}

std::string toFileValue(Conversion conversion, int32_t index)
{
    switch (conversion.codec) {
    // The reader takes 32-bit numbers only; a value past them would make the
    // whole file unreadable.
    case Codec::Offset: return std::to_string(saturated(int64_t{index} + conversion.offset));
    case Codec::WindSpeed: return std::to_string(saturated((int64_t{index} + 1) * 5));
    case Codec::SwitchingDuration: return switchingDurationToFile(index);
    // Word codecs test only for index 0 (and 1 for three-way ones); every other index takes the
    // last word.
    case Codec::OnOff: return index == 0 ? "Ein" : "Aus";
    case Codec::UpDown: return index == 0 ? "Auf" : "Ab";
    case Codec::UpDownOff: return index == 0 ? "Auf" : index == 1 ? "Ab" : "Deaktiv";
    case Codec::GreaterSmaller: return index == 0 ? "Gr" : "Kl";
    case Codec::DayNight: return index == 0 ? "Tag" : "Nacht";
    case Codec::HeatCool: return index == 0 ? "Heizen" : "Kuehlen";
    case Codec::Function: return index == 0 ? "Normal" : index == 1 ? "Astro" : "Zufall";
    }
    return {};
}

int64_t numberOfIndex(Conversion conversion, int32_t index)
{
    switch (conversion.codec) {
    case Codec::Offset: return int64_t{index} + conversion.offset;
    case Codec::WindSpeed: return (int64_t{index} + 1) * 5;
    default: return index;
    }
}

int32_t indexFromFileNumber(Conversion conversion, int32_t number)
{
    switch (conversion.codec) {
    case Codec::Offset: return saturated(int64_t{number} - conversion.offset);
    // Integer division truncates a file value that is not a multiple of 5: 25 and 27 both give
    // index 4.
    case Codec::WindSpeed: return number / 5 - 1;
    case Codec::SwitchingDuration: return switchingDurationFromFile(number);
    default: return number;
    }
}

namespace {

// The record's value, its flag aside.
template <typename Record>
bool sameValue(Record a, const Record& b)
{
    // a is a copy, so aligning its flag with b's makes == compare every other field.
    a.Geaendert = b.Geaendert;
    return a == b;
}

SettingsImage valuesOnly(SettingsImage image)
{
    // The editing profile and every flag are zeroed on a copy, so == then compares settings only
    // and the callers' images stay untouched.
    image.BearbeitetesProfil = 0;
    for (auto& day : image.Schaltzeit)
        for (auto& motor : day)
            for (auto& entry : motor)
                entry.Geaendert = 0;
    image.forEachAutomaticArray([](auto& array) {
        for (auto& profile : array)
            for (auto& record : profile)
                record.Geaendert = 0;
    });
    return image;
}

}  // namespace

bool sameSettings(const SettingsImage& a, const SettingsImage& b)
{
    return valuesOnly(a) == valuesOnly(b);
}

void flagDifferencesFrom(SettingsImage& image, const SettingsImage& known)
{
    for (int d = 0; d < kDays; ++d)
        for (int m = 0; m < kMotors; ++m)
            for (int n = 0; n < kNumbers; ++n) {
                rec::Schaltzeit& entry = image.Schaltzeit[d][m][n];
                entry.Geaendert = sameValue(entry, known.Schaltzeit[d][m][n]) ? 0 : 1;
            }
    forEachAutomaticKind([&](const auto& kind) {
        using Record = typename std::decay_t<decltype(kind)>::RecordType;
        constexpr bool heating = std::is_same_v<Record, rec::HeizungsSteuerung>;
        for (int p = 0; p < kProfiles; ++p)
            for (int m = 0; m < kMotors; ++m) {
                auto& record = (image.*kind.records)[p][m];
                // Heating records are flagged whether or not they differ.
                record.Geaendert = heating || !sameValue(record, (known.*kind.records)[p][m]) ? 1 : 0;
            }
    });
}

void addFlagsOf(SettingsImage& image, const SettingsImage& also)
{
    for (int d = 0; d < kDays; ++d)
        for (int m = 0; m < kMotors; ++m)
            for (int n = 0; n < kNumbers; ++n)
                image.Schaltzeit[d][m][n].Geaendert |= also.Schaltzeit[d][m][n].Geaendert;
    forEachAutomaticKind([&](const auto& kind) {
        for (int p = 0; p < kProfiles; ++p)
            for (int m = 0; m < kMotors; ++m)
                (image.*kind.records)[p][m].Geaendert |= (also.*kind.records)[p][m].Geaendert;
    });
}

}  // namespace lumivox
