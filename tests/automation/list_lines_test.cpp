/*
 * Checks the fixed-column text lines that the automation lists show for each record type, built
 * from default records changed one field at a time. Expected strings are put together from `sp`
 * blanks and a twelve-character name column, so each case shows where each column starts. Further
 * tests check `windListLine`, the `automaticField` lookup with its bounds, and that the
 * `recordLine` adapters keep every column when a motor's name is empty.
 */
#include <gtest/gtest.h>

#include "automation/field_access.h"
#include "automation/list_lines.h"

using namespace lumivox;

namespace {

// A run of n blanks, used to spell out the padding between columns.
std::string sp(int n) { return std::string(n, ' '); }
const std::string kMotor1 = "Motor 1" + sp(5);   // the name column of "Motor 1"

struct Case {
    const char* what;
    std::string line;
    std::string expected;
};

// Checks every case and labels each mismatch with `what`, so one bad case does not hide the
// others.
void expectLines(std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(c.line, c.expected) << c.what;
}

// `EinAus` 0 means on; default records are off and their lines end at "AUS".
template <typename R>
R on(R r)
{
    r.EinAus = 0;
    return r;
}

}  // namespace

TEST(AutomationLines, MotorNameColumnIsTwelveWideWhateverTheName)
{
    // The name is padded with blanks or cut to exactly twelve characters: "Wohnzimmer links" keeps
    // "Wohnzimmer l", and an empty name gives twelve blanks.
    EXPECT_EQ(motorNameColumn("Motor 1"), kMotor1);
    EXPECT_EQ(motorNameColumn("Wohnzimmer links"), "Wohnzimmer l");
    EXPECT_EQ(motorNameColumn("123456789012"), "123456789012");
    EXPECT_EQ(motorNameColumn(""), sp(12));
}

TEST(AutomationLines, Shading)
{
    // Temperature index n shows as n − 10, right-aligned in three characters: 0 gives "-10", 15
    // gives "  5", and 99 gives three blanks. The text after it keeps its place in every case.
    rec::Beschattung r = on(rec::Beschattung{});   // 22 °C, 10:00 - 20:00, 244, 10s
    auto with = [&](int temperature) {
        rec::Beschattung t = r;
        t.Temperatur = temperature;
        return shadingLine(t, "Motor 1");
    };
    const std::string tail = "\xB0" "C  10:00 - 20:00  244" + sp(6) + "10s";
    expectLines({
        {"defaults", shadingLine(r, "Motor 1"), kMotor1 + "  EIN  22" + tail},
        {"-10 takes one blank", with(0), kMotor1 + "  EIN -10" + tail},
        {"5 takes three blanks", with(15), kMotor1 + "  EIN   5" + tail},
        {"index outside the items gives an empty text", with(99), kMotor1 + "  EIN    " + tail},
        {"off ends at AUS", shadingLine(rec::Beschattung{}, "Motor 1"), kMotor1 + "  AUS"},
        {"empty name", shadingLine(rec::Beschattung{}, ""), sp(12) + "  AUS"},
    });
}

TEST(AutomationLines, Twilight)
{
    rec::Daemmerung r = on(rec::Daemmerung{});   // 08:00 / 19:00, 110, 40s
    rec::Daemmerung dauer = r;
    dauer.Dauer = 190;
    rec::Daemmerung strange = r;
    // `EinAus` 7 is neither on nor off, so the line stops after the two blanks following the name.
    strange.EinAus = 7;
    expectLines({
        {"morning: 4 blanks before the hour", morningTwilightLine(r, "Motor 1"),
         kMotor1 + "  EIN    08:00   110" + sp(6) + "40s"},
        {"evening: 3 blanks", eveningTwilightLine(r, "Motor 1"), kMotor1 + "  EIN   19:00   110" + sp(6) + "40s"},
        {"Dauer", morningTwilightLine(dauer, "Motor 1"), kMotor1 + "  EIN    08:00   110" + sp(6) + "Dauer"},
        {"off", eveningTwilightLine(rec::Daemmerung{}, "Motor 1"), kMotor1 + "  AUS"},
        {"on/off index outside its items shows neither", morningTwilightLine(strange, "Motor 1"), kMotor1 + "  "},
    });
}

TEST(AutomationLines, WindAndRain)
{
    const std::string motor2 = "Motor 2" + sp(5);
    expectLines({
        {"wind down", windLine(on(rec::Wind{}), 1, "Motor 2"), motor2 + "  EIN    30km/h    v"},
        {"wind up", windLine(on(rec::Wind{}), 0, "Motor 2"), motor2 + "  EIN    30km/h    ^"},
        {"wind off keeps its tail", windLine(rec::Wind{}, 1, "Motor 2"), motor2 + "  AUS    "},
        {"rain up", rainLine(on(rec::Regen{}), "Motor 2"), motor2 + "  EIN      ^"},
        {"rain off", rainLine(rec::Regen{}, "Motor 2"), motor2 + "  AUS      "},
    });

    SettingsImage image;
    image.Wind[1][2].EinAus = 0;
    image.Regen[1][2].Richtung = 1;
    // `windListLine` takes the direction from the rain record of the same profile and motor. An
    // out-of-range profile (2) or motor (8) gives an empty line instead of reading outside the
    // arrays.
    EXPECT_EQ(windListLine(image, 1, 2), "Motor 3" + sp(5) + "  EIN    30km/h    v");
    EXPECT_EQ(windListLine(image, 0, 2), "Motor 3" + sp(5) + "  AUS    ");
    EXPECT_EQ(windListLine(image, 2, 0), "");
    EXPECT_EQ(windListLine(image, 0, 8), "");
}

TEST(AutomationLines, Humidity)
{
    rec::FeuchtigkeitsSteuerung r = on(rec::FeuchtigkeitsSteuerung{});   // F>, 76%, 66%, 40s, 08:00 - 21:00
    auto with = [&](auto change) {
        rec::FeuchtigkeitsSteuerung t = r;
        change(t);
        return humidityLine(t, "Motor 1");
    };
    const std::string head = kMotor1 + "  EIN";
    // `Gr_KL` 1 swaps the two comparison signs and shows '-' for threshold 2. `Von` = `Bis` = 24
    // lies outside the hour items and shows " - " rather than "ganztägig". `Dauer` 190 prints
    // "Dauer" and also drops threshold 2's arrow, while 189 prints "999s".
    expectLines({
        {"defaults", humidityLine(r, "Motor 1"), head + "  08:00 - 21:00  F>76% ^    F<66% v    40s"},
        {"equal hours", with([](auto& t) { t.Bis = 8; }), head + "    ganzt\xE4gig    F>76% ^    F<66% v    40s"},
        {"F< has no move at threshold 2", with([](auto& t) { t.Gr_KL = 1; }),
         head + "  08:00 - 21:00  F<76% ^    F>66% -    40s"},
        {"equal hours outside the items are no whole day", with([](auto& t) { t.Von = t.Bis = 24; }),
         head + "   -   F>76% ^    F<66% v    40s"},
        {"continuous run", with([](auto& t) { t.Dauer = 190; }), head + "  08:00 - 21:00  F>76% ^    F<66% -  Dauer"},
        {"long run time", with([](auto& t) { t.Dauer = 189; }), head + "  08:00 - 21:00  F>76% ^    F<66% v   999s"},
        {"off", humidityLine(rec::FeuchtigkeitsSteuerung{}, "Motor 1"), kMotor1 + "  AUS"},
    });
}

TEST(AutomationLines, ReversingAndPushButton)
{
    const std::string motor4 = "Motor 4" + sp(5);
    // Up index 0 and down index 40 mark the ends of the range, shown as "0,0s" and "4,0s".
    rec::Reversierung extremes = on(rec::Reversierung{});
    extremes.Bei_Auf = 0;
    extremes.Bei_Ab = 40;
    auto push = [](int dauer) {
        rec::TastAutomatik t = on(rec::TastAutomatik{});
        t.Dauer = dauer;
        return pushButtonLine(t, "Motor 4");
    };
    // Push-button durations: 99 shows "100s", 100 shows "110s", and 189 shows "999s".
    expectLines({
        {"reversing", reversingLine(on(rec::Reversierung{}), "Motor 4"), motor4 + "  EIN      0,4s" + sp(10) + "0,6s"},
        {"reversing ends of range", reversingLine(extremes, "Motor 4"), motor4 + "  EIN      0,0s" + sp(10) + "4,0s"},
        {"reversing off", reversingLine(rec::Reversierung{}, "Motor 4"), motor4 + "  AUS      "},
        {"push-button 999s", push(189), motor4 + "  EIN      999s"},
        {"push-button 100s", push(99), motor4 + "  EIN      100s"},
        {"push-button 110s", push(100), motor4 + "  EIN      110s"},
        {"push-button off", pushButtonLine(rec::TastAutomatik{}, "Motor 4"), motor4 + "  AUS      "},
    });
}

TEST(AutomationLines, TemperatureAndHeating)
{
    const std::string head = kMotor1 + "  EIN";
    auto indoor = [](auto change) {
        rec::InnenTemperatursteuerung t = on(rec::InnenTemperatursteuerung{});
        change(t);
        return indoorLine(t, "Motor 1");
    };
    auto outdoor = [](auto change) {
        rec::AussenTemperatursteuerung t = on(rec::AussenTemperatursteuerung{});
        change(t);
        return outdoorLine(t, "Motor 1");
    };
    // Mode 1 shows the other operating mode. Temperature indices 0 and 255 show "4,0" and "29,5",
    // the two ends of the temperature items.
    rec::HeizungsSteuerung cooling = on(rec::HeizungsSteuerung{});
    cooling.Betriebsart = 1;
    cooling.TagTemperatur = 0;
    cooling.NachtTemperatur = 255;
    // `MaxStellzeit` 189 shows as "999s", `Richtung` 1 as 'v', and `SollTemperatur` 4 as " 5",
    // right-aligned in two characters.
    rec::ProportionaleTemperatursteuerung longRun = on(rec::ProportionaleTemperatursteuerung{});
    longRun.MaxStellzeit = 189;
    longRun.Richtung = 1;
    longRun.SollTemperatur = 4;
    expectLines({
        {"PT defaults", proportionalLine(on(rec::ProportionaleTemperatursteuerung{}), "Motor 1"),
         head + "  10:00 - 22:00  23\xB0" "C  ^  3\xB0" "C    40s    6"},
        {"PT short set temperature, down, long run", proportionalLine(longRun, "Motor 1"),
         head + "  10:00 - 22:00   5\xB0" "C  v  3\xB0" "C   999s    6"},
        {"PT equal hours show both", proportionalLine([] {
             rec::ProportionaleTemperatursteuerung t = on(rec::ProportionaleTemperatursteuerung{});
             t.Bis = t.Von;
             return t;
         }(), "Motor 1"),
         head + "  10:00 - 10:00  23\xB0" "C  ^  3\xB0" "C    40s    6"},
        {"PT off", proportionalLine(rec::ProportionaleTemperatursteuerung{}, "Motor 1"), kMotor1 + "  AUS"},
        {"IT defaults", indoor([](auto&) {}),
         head + "  08:00 - 21:00  T>22\xB0" "C ^   T<20\xB0" "C v   40s"},
        {"IT all day, T<, down, Dauer", indoor([](auto& t) {
             t.Bis = t.Von;
             t.Gr_KL = 1;
             t.Schwelle1 = 4;
             t.Richtung = 1;
             t.Schwelle2 = 9;
             t.Dauer = 190;
         }),
         head + "    ganzt\xE4gig    T<-5\xB0" "C v   T>0\xB0" "C ^ Dauer"},
        {"AT defaults", outdoor([](auto&) {}), head + "   T<2\xB0" "C v   T>5\xB0" "C ^  40s"},
        {"AT up, Dauer unpadded", outdoor([](auto& t) {
             t.Richtung = 0;
             t.Dauer = 190;
         }),
         head + "   T<2\xB0" "C ^   T>5\xB0" "C v  Dauer"},
        {"AT deaktiv ends the line", outdoor([](auto& t) {
             t.Schwelle1 = 0;
             t.Richtung = 2;
         }),
         head + "   T<-9\xB0" "C        deaktiv! "},
        {"heating switched on", heatingLine(on(rec::HeizungsSteuerung{}), "Motor 1"),
         head + "   Heizbetrieb     21,0\xB0" "C     18,0\xB0" "C"},
        {"cooling at both ends", heatingLine(cooling, "Motor 1"),
         head + "   K\xFChlbetrieb      4,0\xB0" "C     29,5\xB0" "C"},
        {"heating off", heatingLine(rec::HeizungsSteuerung{}, "Motor 1"), kMotor1 + "  AUS"},
    });
}

// A field is looked up by array stem and member name. `value` and `changedFlag` point into the
// given image, and a profile or motor outside the array gives null. `items` is null for direction
// fields. An unknown member or stem gives an empty result.
TEST(FieldAccess, FindsFieldsByStemAndKeyAndChecksBounds)
{
    SettingsImage image;
    auto direction = automaticField("Regen", "Richtung");
    ASSERT_TRUE(direction);
    EXPECT_EQ(direction->value(image, 1, 4), &image.Regen[1][4].Richtung);
    EXPECT_EQ(direction->changedFlag(image, 1, 4), &image.Regen[1][4].Geaendert);
    EXPECT_EQ(direction->value(image, 2, 0), nullptr);
    EXPECT_EQ(direction->value(image, 0, -1), nullptr);
    EXPECT_EQ(direction->items(), nullptr);   // arrows, drawn by the widgets

    auto evening = automaticField("DaemmerungAbend", "Von");
    ASSERT_TRUE(evening);
    EXPECT_EQ(evening->value(image, 0, 0), &image.DaemmerungAbend[0][0].Von);
    EXPECT_EQ(evening->items(), &items::eveningHours());

    EXPECT_FALSE(automaticField("Regen", "Geschwindigkeit"));
    EXPECT_FALSE(automaticField("Nebel", "EinAus"));
}

// An empty name must not shift what follows it one column to the left.
TEST(AutomationLines, AnEmptyNameKeepsEveryColumn)
{
    SettingsImage image;
    // Every record is switched on so each line has a tail after the name to compare.
    image.forEachAutomaticArray([](auto& array) {
        for (auto& profile : array)
            for (auto& record : profile)
                record.EinAus = 0;
    });
    // Each entry is a `ListLine` taking an image, a profile and a motor. `recordLine` adapts a
    // per-record builder to that form by picking the array member; wind uses `windListLine`
    // because it also needs the rain record.
    const struct {
        const char* list;
        ListLine line;
    } lists[] = {
        {"shading", recordLine<&SettingsImage::Beschattung, shadingLine>},
        {"morning", recordLine<&SettingsImage::DaemmerungMorgen, morningTwilightLine>},
        {"evening", recordLine<&SettingsImage::DaemmerungAbend, eveningTwilightLine>},
        {"wind", windListLine},
        {"rain", recordLine<&SettingsImage::Regen, rainLine>},
        {"humidity", recordLine<&SettingsImage::FeuchtigkeitsSteuerung, humidityLine>},
        {"reversing", recordLine<&SettingsImage::Reversierung, reversingLine>},
        {"push-button", recordLine<&SettingsImage::TastAutomatik, pushButtonLine>},
    };
    SettingsImage unnamed = image;
    unnamed.MotorNamen[0] = "";
    for (const auto& l : lists) {
        const std::string named = l.line(image, 0, 0);
        ASSERT_TRUE(named.starts_with(kMotor1)) << l.list;
        // The line for the unnamed motor must be twelve blanks followed by exactly the named line
        // from column 12 on.
        EXPECT_EQ(l.line(unnamed, 0, 0), sp(12) + named.substr(12)) << l.list;
    }
}
