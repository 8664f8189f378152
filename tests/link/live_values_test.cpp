/*
 * Checks liveDisplay, which turns the controller's payload numbers into the live window's texts,
 * wind bar and panel strings. The second argument picks where the brightness text comes from and
 * the third decides whether the sun and wind panels are set. Each test builds its numbers with the
 * helper below and compares the resulting fields one by one.
 */
#include <gtest/gtest.h>

#include "protocol/live_values.h"

using namespace lumivox;

namespace {

// Builds a value-initialised PayloadNumbers and sets only the listed slots, so each case names
// just what it tests. A slot listed twice keeps its last value.
PayloadNumbers numbers(std::initializer_list<std::pair<int, int32_t>> set)
{
    PayloadNumbers n{};
    for (const auto& [slot, value] : set)
        n[slot] = value;
    return n;
}

}  // namespace

TEST(LiveDisplay, TemperaturesAndMissingSensors)
{
    // A 999 in slot 1 blanks every indoor field, even though slots 3 and 4 hold numbers: the
    // current value becomes a dash padded to five characters, and min and max become dashes padded
    // to three. The outdoor value joins slot 5 and slot 6 with a comma, so 21 and 5 read 21,5;
    // slots 7 and 8 are min and max.
    const LiveDisplay d = liveDisplay(numbers({{1, 999}, {3, 4}, {4, 5}, {5, 21}, {6, 5}, {7, -3}, {8, 24}}), true, true);
    EXPECT_EQ(d.indoorCurrent, "    -");
    EXPECT_EQ(d.indoorMin, "  -");
    EXPECT_EQ(d.indoorMax, "  -");
    EXPECT_FALSE(d.panelIndoor);   // panel 10 keeps its text
    EXPECT_EQ(d.outdoorCurrent, "21,5\xb0");
    EXPECT_EQ(d.outdoorMin, "-3\xb0");
    EXPECT_EQ(d.outdoorMax, "24\xb0");
    EXPECT_EQ(d.panelOutdoor, std::optional<std::string>("AT: 21,5\xb0"));

    // A negative whole part keeps its sign in front of the tenth: -3 and 5 read -3,5. A 999 in
    // slot 5 now blanks the outdoor side and leaves its panel unset.
    const LiveDisplay cold = liveDisplay(numbers({{1, -3}, {2, 5}, {5, 999}}), true, true);
    EXPECT_EQ(cold.indoorCurrent, "-3,5\xb0");
    EXPECT_EQ(cold.panelIndoor, std::optional<std::string>("IT: -3,5\xb0"));
    EXPECT_EQ(cold.outdoorCurrent, "    -");
    EXPECT_FALSE(cold.panelOutdoor);
}

TEST(LiveDisplay, WindRainAlarmHumidity)
{
    struct Case {
        PayloadNumbers n;
        bool barVisible;
        int barValue;
        const char *wind, *alarm, *rain, *humidity;
    };
    // The all-zero case gives the idle texts and a hidden bar. Wind 130 is shown in full while the
    // bar stops at 100. A -1 in slot 11 counts as an alarm just as 1 does, and humidity 0 shows as
    // a dash.
    const Case cases[] = {
        {numbers({}), false, 0, "0 km/h", "   Kein Alarm", " Kein Regen", " - "},
        {numbers({{9, 35}, {11, 1}, {12, 1}, {15, 55}}), true, 35, "35 km/h", "Alarm ausgel\xf6st", " Es regnet", "55 %"},
        {numbers({{9, 130}, {11, -1}}), true, 100, "130 km/h", "Alarm ausgel\xf6st", " Kein Regen", " - "},
    };
    // The wind text is streamed with each failure so that a failing row can be told apart.
    for (const Case& c : cases) {
        const LiveDisplay d = liveDisplay(c.n, true, true);
        EXPECT_EQ(d.windBarVisible, c.barVisible) << c.wind;
        EXPECT_EQ(d.windBarValue, c.barValue) << c.wind;
        EXPECT_EQ(d.wind, c.wind);
        EXPECT_EQ(d.alarm, c.alarm) << c.wind;
        EXPECT_EQ(d.rain, c.rain) << c.wind;
        EXPECT_EQ(d.humidity, c.humidity) << c.wind;
    }
}

TEST(LiveDisplay, BrightnessAndSensorPanels)
{
    // Slots 0 and 14 differ so the brightness source shows. Slot 13 feeds the wind panel and slot
    // 10 the maximum wind text.
    const PayloadNumbers n = numbers({{0, 40}, {13, 7}, {14, 33}, {10, 60}});
    EXPECT_EQ(liveDisplay(n, true, true).brightness, "33");
    EXPECT_EQ(liveDisplay(n, false, true).brightness, "40");
    const LiveDisplay withSensors = liveDisplay(n, true, true);
    // The sun panel shows slot 0 (40) even while the brightness text comes from slot 14 (33).
    EXPECT_EQ(withSensors.panelSun, std::optional<std::string>("Sonne: 40"));
    EXPECT_EQ(withSensors.panelWind, std::optional<std::string>("Wind: 7"));
    EXPECT_EQ(withSensors.maxWind, "60 km/h");
    // With the third argument false, neither sensor panel is set, whatever the numbers hold.
    const LiveDisplay plain = liveDisplay(n, true, false);
    EXPECT_FALSE(plain.panelSun);
    EXPECT_FALSE(plain.panelWind);
}
