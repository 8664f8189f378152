/*
 * Checks thresholdLines, which turns a SettingsImage's automatic settings for one profile into
 * ThresholdLine entries. It uses a MaskMotor callback to learn which motor the editor of each
 * prefix shows. A table switches on one automatic per entry and lists the lines it must give:
 * axis, value, direction, label and the motor text built from the motor's stored name. The tests
 * also check that the prefix list matches the table in order, and that another profile, another
 * motor, or values beyond their item lists give no line.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sensors/thresholds.h"

namespace lumivox::sensors {
namespace {

// Profile index used by every case; profile 0 stays off and serves as the negative check.
constexpr int kProfile = 1;
// Motor index 3, shown as "Motor 4" in the expected motor text, so motors are numbered from one
// there.
constexpr int kMotor = 3;

// One automatic switched on in (profile 1, motor 4) with a value, and the
// lines it must give.
struct Case {
    const char* prefix;
    // Writes one automatic's settings into the image. EinAus = 0 is how each case switches the
    // automatic on, and the other fields hold stored values that differ from the line values they
    // give (Helligkeit 19 gives 20).
    std::function<void(SettingsImage&)> set;
    // Expected lines in the order thresholdLines returns them. above tells whether crossing means
    // rising over the value.
    std::vector<std::tuple<Axis, double, bool, std::string>> lines;   // axis, value, above, label
};

const std::vector<Case>& cases()
{
    // Built once on first call. Its prefix order is also the expected order of thresholdPrefixes.
    static const std::vector<Case> table = {
        {"BA", [](SettingsImage& s) { s.Beschattung[kProfile][kMotor] = {.EinAus = 0, .Temperatur = 35, .Helligkeit = 80}; },
         {{Axis::Brightness, 180, true, "Beschattung 180"}, {Axis::Temperature, 25, true, "Beschattung ab 25 °C"}}},
        {"DM", [](SettingsImage& s) { s.DaemmerungMorgen[kProfile][kMotor] = {.EinAus = 0, .Helligkeit = 19}; },
         {{Axis::Brightness, 20, true, "Dämmerung morgens 20"}}},
        {"DA", [](SettingsImage& s) { s.DaemmerungAbend[kProfile][kMotor] = {.EinAus = 0, .Helligkeit = 14}; },
         {{Axis::Brightness, 15, false, "Dämmerung abends 15"}}},
        {"EW", [](SettingsImage& s) { s.Wind[kProfile][kMotor] = {.EinAus = 0, .Geschwindigkeit = 6}; },
         {{Axis::Wind, 35, true, "Wind 35 km/h"}}},
        {"PT", [](SettingsImage& s) { s.ProportionaleTemperatursteuerung[kProfile][kMotor] = {.EinAus = 0, .SollTemperatur = 23}; },
         {{Axis::Temperature, 24, true, "Proportional Soll 24 °C"}}},
        {"IT", [](SettingsImage& s) { s.InnenTemperatursteuerung[kProfile][kMotor] = {.EinAus = 0, .Gr_KL = 1, .Schwelle1 = 19, .Schwelle2 = 24}; },
         {{Axis::Temperature, 10, false, "Innen Schwelle 1 10 °C"}, {Axis::Temperature, 15, true, "Innen Schwelle 2 15 °C"}}},
        {"AT", [](SettingsImage& s) { s.AussenTemperatursteuerung[kProfile][kMotor] = {.EinAus = 0, .Schwelle1 = 9, .Schwelle2 = 30}; },
         {{Axis::Temperature, 0, false, "Außen Schwelle 1 0 °C"}, {Axis::Temperature, 21, true, "Außen Schwelle 2 21 °C"}}},
        {"Heiz", [](SettingsImage& s) { s.HeizungsSteuerung[kProfile][kMotor] = {.EinAus = 0, .TagTemperatur = 175, .NachtTemperatur = 140}; },
         {{Axis::Temperature, 21.5, false, "Heizung Tag 21,5 °C"}, {Axis::Temperature, 18, false, "Heizung Nacht 18 °C"}}},
        {"RelF", [](SettingsImage& s) { s.FeuchtigkeitsSteuerung[kProfile][kMotor] = {.EinAus = 0, .Gr_KL = 0, .Schwelle1 = 74, .Schwelle2 = 59}; },
         {{Axis::Humidity, 75, true, "Feuchte Schwelle 1 75 %"}, {Axis::Humidity, 60, false, "Feuchte Schwelle 2 60 %"}}},
    };
    return table;
}

// A fresh image has every automatic off.
SettingsImage imageWithNames()
{
    SettingsImage image;
    // The name is stored as single-byte Windows-1252 text; the expected motor text holds it
    // re-encoded as UTF-8 and quoted.
    image.MotorNamen[kMotor] = "K\xfc" "che";   // Windows-1252
    return image;
}

TEST(Thresholds, EachAutomaticGivesItsLinesFromTheEditorsMotorAndProfile)
{
    for (const Case& c : cases()) {
        SettingsImage image = imageWithNames();
        c.set(image);
        // Only this case's editor shows kMotor; every other editor reports motor 0, which is off
        // in the fresh image, so exactly this case's lines are expected.
        const MaskMotor motorOf = [&](std::string_view prefix) { return prefix == c.prefix ? kMotor : 0; };
        const std::vector<ThresholdLine> lines = thresholdLines(image, kProfile, motorOf);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.prefix;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& [axis, value, above, label] = c.lines[i];
            EXPECT_EQ(lines[i].prefix, c.prefix);
            EXPECT_EQ(lines[i].axis, axis) << label;
            EXPECT_DOUBLE_EQ(lines[i].value, value) << label;
            EXPECT_EQ(lines[i].above, above) << label;
            EXPECT_EQ(lines[i].label, label);
            EXPECT_EQ(lines[i].motor, "Motor 4 \"K\xc3\xbc" "che\"");
        }
        // The other profile, and another motor in this editor, have it off.
        EXPECT_TRUE(thresholdLines(image, 0, motorOf).empty()) << c.prefix;
        // With every editor at motor 0, the settings at kMotor are never looked at and nothing is
        // produced.
        EXPECT_TRUE(thresholdLines(image, kProfile, [](std::string_view) { return 0; }).empty()) << c.prefix;
    }
}

TEST(Thresholds, EveryEditorWithAThresholdIsInTheTable)
{
    std::vector<std::string_view> covered;
    for (const Case& c : cases())
        covered.push_back(c.prefix);
    EXPECT_EQ(thresholdPrefixes(), covered);
}

TEST(Thresholds, IndexesFromOutsideTheItemListsGiveNoLine)
{
    SettingsImage image = imageWithNames();
    // Each value lies outside its item list, or EinAus is neither on nor off, so none of these
    // automatics yields a line even though the motor matches.
    image.Beschattung[kProfile][kMotor] = {.EinAus = 0, .Temperatur = 46, .Helligkeit = 156};
    image.Wind[kProfile][kMotor] = {.EinAus = 0, .Geschwindigkeit = -1};
    image.InnenTemperatursteuerung[kProfile][kMotor] = {.EinAus = 0, .Gr_KL = 2};
    image.HeizungsSteuerung[kProfile][kMotor] = {.EinAus = 0, .Betriebsart = 7};
    image.DaemmerungMorgen[kProfile][kMotor] = {.EinAus = 2, .Helligkeit = 10};   // neither EIN nor AUS
    EXPECT_TRUE(thresholdLines(image, kProfile, [](std::string_view) { return kMotor; }).empty());
    // Profile 5 and motor 8 lie outside the image's ranges and produce an empty result as well.
    EXPECT_TRUE(thresholdLines(image, 5, [](std::string_view) { return kMotor; }).empty());
    EXPECT_TRUE(thresholdLines(image, kProfile, [](std::string_view) { return 8; }).empty());
}

}  // namespace
}  // namespace lumivox::sensors
