/*
 * Turns the automatic functions of a settings image into horizontal threshold lines for the chart.
 * kRows holds one row per threshold. Each row's find reads one record of a profile and motor and
 * yields the value and whether the function acts above it, or nothing when the record is off or
 * has an unknown mode. thresholdLines walks the rows in table order, asks maskMotor which motor
 * each prefix belongs to, and labels each line with name, value with a decimal comma, and unit.
 * thresholdPrefixes lists the distinct prefixes in row order.
 */
#include "sensors/thresholds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/record_tables.h"
#include "core/record_words.h"

namespace lumivox::sensors {

namespace {

// above is true when the function triggers above value and false when it triggers below it.
struct Found {
    double value;
    bool above;
};

// One row per threshold: the editor, what the value is called, which curve
// it belongs to, and how the record gives it (nothing while off or out of
// its item list). The value is the field's own number from the record
// tables, so its bounds and offset stand in one place.
struct Row {
    const char* prefix;
    const char* name;
    Axis axis;
    Channel channel;
    // p is the profile and m the motor; thresholdLines checks both before calling.
    std::optional<Found> (*find)(const SettingsImage& s, int p, int m);
    const char* unit;
};

// An EinAus of 0 counts as on; every other value counts as off.
bool on(int32_t einAus)
{
    return einAus == 0;
}

std::optional<Found> found(std::optional<double> v, bool above)
{
    if (!v)
        return std::nullopt;
    return Found{*v, above};
}

// "T>" / "F>" (0) trigger above threshold 1, "T<" / "F<" (1) below; threshold
// 2 acts the other way round.
std::optional<bool> aboveFirst(int32_t grKl)
{
    if (grKl != 0 && grKl != 1)
        return std::nullopt;
    return grKl == 0;
}

// The table order is the order of the returned lines. A prefix may appear on several rows: "BA"
// yields both a brightness line and a temperature line from the same record, both gated by its one
// EinAus.
const Row kRows[] = {
    {.prefix = "BA", .name = "Beschattung", .axis = Axis::Brightness, .channel = Channel::BrightnessNow,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.Beschattung[p][m];
         return on(r.EinAus) ? found(fieldNumber(tables::kBeschattungFields, &rec::Beschattung::Helligkeit, r.Helligkeit), true) : std::nullopt;
     }, .unit = ""},
    {.prefix = "DM", .name = "Dämmerung morgens", .axis = Axis::Brightness, .channel = Channel::BrightnessNow,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.DaemmerungMorgen[p][m];
         return on(r.EinAus) ? found(fieldNumber(tables::kDaemmerungMorgenFields, &rec::Daemmerung::Helligkeit, r.Helligkeit), true) : std::nullopt;
     }, .unit = ""},
    {.prefix = "DA", .name = "Dämmerung abends", .axis = Axis::Brightness, .channel = Channel::BrightnessNow,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.DaemmerungAbend[p][m];
         // Evening dusk acts below its brightness and morning dusk above it, so the two rows
         // differ only in the flag.
         return on(r.EinAus) ? found(fieldNumber(tables::kDaemmerungAbendFields, &rec::Daemmerung::Helligkeit, r.Helligkeit), false) : std::nullopt;
     }, .unit = ""},
    {.prefix = "EW", .name = "Wind", .axis = Axis::Wind, .channel = Channel::Wind,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.Wind[p][m];
         return on(r.EinAus) ? found(fieldNumber(tables::kWindFields, &rec::Wind::Geschwindigkeit, r.Geschwindigkeit), true) : std::nullopt;
     }, .unit = " km/h"},
    {.prefix = "BA", .name = "Beschattung ab", .axis = Axis::Temperature, .channel = Channel::Outdoor,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.Beschattung[p][m];
         return on(r.EinAus) ? found(fieldNumber(tables::kBeschattungFields, &rec::Beschattung::Temperatur, r.Temperatur), true) : std::nullopt;
     }, .unit = " °C"},
    {.prefix = "PT", .name = "Proportional Soll", .axis = Axis::Temperature, .channel = Channel::Indoor,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.ProportionaleTemperatursteuerung[p][m];
         return on(r.EinAus) ? found(fieldNumber(tables::kProportionalFields, &tables::PT::SollTemperatur, r.SollTemperatur), true) : std::nullopt;
     }, .unit = " °C"},
    {.prefix = "IT", .name = "Innen Schwelle 1", .axis = Axis::Temperature, .channel = Channel::Indoor,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.InnenTemperatursteuerung[p][m];
         const auto above = aboveFirst(r.Gr_KL);
         // Gr_KL 0 puts threshold 1 above and threshold 2 below, and 1 the reverse. Any other
         // Gr_KL drops both lines rather than guess a direction.
         return on(r.EinAus) && above ? found(fieldNumber(tables::kInnenFields, &tables::IT::Schwelle1, r.Schwelle1), *above) : std::nullopt;
     }, .unit = " °C"},
    {.prefix = "IT", .name = "Innen Schwelle 2", .axis = Axis::Temperature, .channel = Channel::Indoor,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.InnenTemperatursteuerung[p][m];
         const auto above = aboveFirst(r.Gr_KL);
         return on(r.EinAus) && above ? found(fieldNumber(tables::kInnenFields, &tables::IT::Schwelle2, r.Schwelle2), !*above) : std::nullopt;
     }, .unit = " °C"},
    {.prefix = "AT", .name = "Außen Schwelle 1", .axis = Axis::Temperature, .channel = Channel::Outdoor,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.AussenTemperatursteuerung[p][m];
         // The outdoor thresholds have fixed directions with no Gr_KL: threshold 1 acts below,
         // threshold 2 above.
         return on(r.EinAus) ? found(fieldNumber(tables::kAussenFields, &tables::AT::Schwelle1, r.Schwelle1), false) : std::nullopt;
     }, .unit = " °C"},
    {.prefix = "AT", .name = "Außen Schwelle 2", .axis = Axis::Temperature, .channel = Channel::Outdoor,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.AussenTemperatursteuerung[p][m];
         return on(r.EinAus) ? found(fieldNumber(tables::kAussenFields, &tables::AT::Schwelle2, r.Schwelle2), true) : std::nullopt;
     }, .unit = " °C"},
    // Heating (0) acts below its temperature, cooling (1) above it.
    {.prefix = "Heiz", .name = "Heizung Tag", .axis = Axis::Temperature, .channel = Channel::Indoor,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.HeizungsSteuerung[p][m];
         const bool mode = r.Betriebsart == 0 || r.Betriebsart == 1;
         // Betriebsart 0 (heating) acts below and 1 (cooling) above. Any other mode yields no
         // line.
         return on(r.EinAus) && mode ? found(fieldNumber(tables::kHeizungFields, &tables::HS::TagTemperatur, r.TagTemperatur, 0.1), r.Betriebsart == 1) : std::nullopt;
     }, .unit = " °C"},
    {.prefix = "Heiz", .name = "Heizung Nacht", .axis = Axis::Temperature, .channel = Channel::Indoor,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.HeizungsSteuerung[p][m];
         const bool mode = r.Betriebsart == 0 || r.Betriebsart == 1;
         return on(r.EinAus) && mode ? found(fieldNumber(tables::kHeizungFields, &tables::HS::NachtTemperatur, r.NachtTemperatur, 0.1), r.Betriebsart == 1)
                                     : std::nullopt;
     }, .unit = " °C"},
    {.prefix = "RelF", .name = "Feuchte Schwelle 1", .axis = Axis::Humidity, .channel = Channel::Humidity,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.FeuchtigkeitsSteuerung[p][m];
         const auto above = aboveFirst(r.Gr_KL);
         return on(r.EinAus) && above ? found(fieldNumber(tables::kFeuchteFields, &tables::FS::Schwelle1, r.Schwelle1), *above) : std::nullopt;
     }, .unit = " %"},
    {.prefix = "RelF", .name = "Feuchte Schwelle 2", .axis = Axis::Humidity, .channel = Channel::Humidity,
     .find = [](const SettingsImage& s, int p, int m) {
         const auto& r = s.FeuchtigkeitsSteuerung[p][m];
         const auto above = aboveFirst(r.Gr_KL);
         return on(r.EinAus) && above ? found(fieldNumber(tables::kFeuchteFields, &tables::FS::Schwelle2, r.Schwelle2), !*above) : std::nullopt;
     }, .unit = " %"},
};

std::string number(double v)
{
    char text[32];
    if (std::fabs(v - std::round(v)) < 1e-6)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(v)));
    else
        std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

}  // namespace

// An invalid profile gives no lines. Each row's motor comes from maskMotor by prefix. Without
// maskMotor every row is asked with -1 and is kept only if validMotor accepts it. A kept line is
// labelled like "Wind 40 km/h" and carries the motor's name and index.
std::vector<ThresholdLine> thresholdLines(const SettingsImage& image, int profile, const MaskMotor& maskMotor)
{
    std::vector<ThresholdLine> lines;
    if (!validProfile(profile))
        return lines;
    for (const Row& row : kRows) {
        const int motor = maskMotor ? maskMotor(row.prefix) : -1;
        if (!validMotor(motor))
            continue;
        const std::optional<Found> f = row.find(image, profile, motor);
        if (!f)
            continue;
        lines.push_back({.prefix = row.prefix, .axis = row.axis, .channel = row.channel, .value = f->value,
                         .above = f->above, .label = std::string(row.name) + " " + number(f->value) + row.unit,
                         .motor = words::motor(image, motor), .motorIndex = motor});
    }
    return lines;
}

std::vector<ThresholdLine> thresholdLines(const SettingsImage& image, int profile, int motor)
{
    // Every prefix maps to the same motor.
    return thresholdLines(image, profile, [motor](std::string_view) { return motor; });
}

// Duplicates are dropped while the first occurrence keeps its place, so the fourteen rows give
// nine prefixes: BA, DM, DA, EW, PT, IT, AT, Heiz, RelF.
std::vector<std::string_view> thresholdPrefixes()
{
    std::vector<std::string_view> prefixes;
    for (const Row& row : kRows)
        if (std::find(prefixes.begin(), prefixes.end(), row.prefix) == prefixes.end())
            prefixes.push_back(row.prefix);
    return prefixes;
}

}  // namespace lumivox::sensors
