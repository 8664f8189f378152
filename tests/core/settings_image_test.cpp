/*
 * Tests the settings image and the tables and item lists around it. It pins down the start-up
 * state, every record default through its stored index, shown item and file text, and the
 * parameter defaults. It also covers the conversions between list indices and file values, the
 * change-flag operations, and clearing and bounds-checked access of switching times. Last comes
 * the rule that turns group masks into the 32 check boxes and back. Automatic kinds are walked
 * generically through forEachAutomaticKind, whose callback receives a kind with a stem, a member
 * pointer to its records and a list of fields.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/item_lists.h"
#include "core/record_tables.h"
#include "core/settings_image.h"

using namespace lumivox;

TEST(SettingsImage, StartUpSwitchingTimesAreEmptyFortySecondSingleDayEntries)
{
    SettingsImage image;
    int count = 0;
    for (const auto& day : image.Schaltzeit)
        for (const auto& motor : day)
            for (const rec::Schaltzeit& e : motor) {
                ++count;
                EXPECT_EQ(e.Uhrzeit, 0);
                // Index 39 of the switching durations reads 40s.
                EXPECT_EQ(e.Dauer, 39);
                EXPECT_EQ(items::switchingDurations()[e.Dauer], "40s");
                EXPECT_EQ(e.Gruppe, 1);
                EXPECT_EQ(e.Funktion, 0);
                EXPECT_EQ(e.Richtung, 0);
                EXPECT_EQ(e.Geaendert, 1);
            }
    // 448 entries come from 7 days, 8 motors and 8 entries each.
    EXPECT_EQ(count, 448);
}

TEST(SettingsImage, StartUpAutomaticsAreOffAndFlagged)
{
    SettingsImage image;
    forEachAutomaticKind([&](auto kind) {
        for (const auto& profile : image.*kind.records)
            for (const auto& record : profile) {
                // Every automatic starts with EinAus 1, which the Defaults cases show as AUS, and
                // with its change flag set.
                EXPECT_EQ(record.EinAus, 1) << kind.stem;
                EXPECT_EQ(record.Geaendert, 1) << kind.stem;
            }
    });
    for (int m = 0; m < kMotors; ++m) {
        EXPECT_EQ(image.AlarmPattern[m], 1);
        EXPECT_EQ(image.MotorNamen[m], "Motor " + std::to_string(m + 1));
    }
    EXPECT_EQ(image.GruppenZentralsteuerung.Gruppe, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(image.BearbeitetesProfil, 0);
}

// Every default of the record tables: stored index, the item it selects, and
// the value the settings file writes for it.
struct DefaultCase {
    // The stem and key select one kind and one field by name.
    const char* stem;
    const char* field;
    int32_t stored;
    const char* item;   // nullptr where the field has no item list
    const char* fileValue;
};

// A failing case names itself instead of dumping its bytes.
void PrintTo(const DefaultCase& c, std::ostream* os)
{
    *os << c.stem << "." << c.field << " (stored " << c.stored << ", item "
        << (c.item ? ::testing::PrintToString(std::string(c.item)) : "-") << ", file " << c.fileValue << ")";
}

// Runs once per case below, each named by its stem and field.
class Defaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(Defaults, StoredItemAndFileValue)
{
    const DefaultCase& c = GetParam();
    SettingsImage image;
    // found stays false when no table holds the stem or key, which fails the case instead of
    // passing it silently.
    bool found = false;
    forEachAutomaticKind([&](auto kind) {
        if (std::string(kind.stem) != c.stem)
            return;
        for (const auto& field : kind.fields) {
            if (std::string(field.key) != c.field)
                continue;
            found = true;
            // Every profile and every motor must share the same default, not just the first
            // record.
            for (int p = 0; p < kProfiles; ++p)
                for (int m = 0; m < kMotors; ++m) {
                    int32_t stored = (image.*kind.records)[p][m].*field.member;
                    EXPECT_EQ(stored, c.stored);
                }
            int32_t stored = (image.*kind.records)[0][0].*field.member;
            if (c.item) {
                EXPECT_EQ(items::itemOrEmpty(field.items(), stored), c.item);
            }
            // toFileValue applies the field's own conversion, which is not always the index plus
            // one. Helligkeit 144 writes 244, and TastAutomatik Dauer 39 writes 39, where other
            // Dauer fields write 40.
            EXPECT_EQ(toFileValue(field.conversion, stored), c.fileValue);
        }
    });
    EXPECT_TRUE(found) << c.stem << "." << c.field;
}

// Beschattung Von stores 5, shows 10:00 and writes 10, while DaemmerungMorgen Von also stores 5
// but writes 8. So each field carries its own item list and conversion.
INSTANTIATE_TEST_SUITE_P(
    AllAutomatics, Defaults,
    ::testing::Values(
        DefaultCase{"Beschattung", "EinAus", 1, "AUS", "Aus"},
        DefaultCase{"Beschattung", "Temperatur", 32, "22", "22"},
        DefaultCase{"Beschattung", "Von", 5, "10:00", "10"},
        DefaultCase{"Beschattung", "Bis", 15, "20:00", "20"},
        DefaultCase{"Beschattung", "Helligkeit", 144, "244", "244"},
        DefaultCase{"Beschattung", "Dauer", 9, "10s", "10"},
        DefaultCase{"DaemmerungMorgen", "Von", 5, "08:00", "8"},
        DefaultCase{"DaemmerungMorgen", "Helligkeit", 109, "110", "110"},
        DefaultCase{"DaemmerungMorgen", "Dauer", 39, "40s", "40"},
        DefaultCase{"DaemmerungAbend", "Von", 5, "19:00", "19"},
        DefaultCase{"Wind", "Geschwindigkeit", 5, "30", "30"},
        DefaultCase{"Regen", "Richtung", 0, nullptr, "Auf"},
        DefaultCase{"Reversierung", "Bei_Auf", 4, "0,4", "4"},
        DefaultCase{"Reversierung", "Bei_Ab", 6, "0,6", "6"},
        DefaultCase{"TastAutomatik", "Dauer", 39, "40s", "39"},
        DefaultCase{"ProportionaleTemperatursteuerung", "Von", 10, "10:00", "10"},
        DefaultCase{"ProportionaleTemperatursteuerung", "Bis", 22, "22:00", "22"},
        DefaultCase{"ProportionaleTemperatursteuerung", "SollTemperatur", 22, "23\xB0", "23"},
        DefaultCase{"ProportionaleTemperatursteuerung", "Regelbereich", 2, "3\xB0", "3"},
        DefaultCase{"ProportionaleTemperatursteuerung", "MaxStellzeit", 39, "40s", "40"},
        DefaultCase{"ProportionaleTemperatursteuerung", "Schritte", 4, "6", "6"},
        DefaultCase{"InnenTemperatursteuerung", "Gr_KL", 0, nullptr, "Gr"},
        DefaultCase{"InnenTemperatursteuerung", "Schwelle1", 31, "22\xB0", "22"},
        DefaultCase{"InnenTemperatursteuerung", "Schwelle2", 29, "20\xB0", "20"},
        DefaultCase{"InnenTemperatursteuerung", "Von", 8, "08:00", "8"},
        DefaultCase{"InnenTemperatursteuerung", "Bis", 21, "21:00", "21"},
        DefaultCase{"HeizungsSteuerung", "TagNacht", 0, nullptr, "Tag"},
        DefaultCase{"HeizungsSteuerung", "Betriebsart", 0, nullptr, "Heizen"},
        DefaultCase{"HeizungsSteuerung", "TagTemperatur", 170, "21,0\xB0" "C", "210"},
        DefaultCase{"HeizungsSteuerung", "NachtTemperatur", 140, "18,0\xB0" "C", "180"},
        DefaultCase{"FeuchtigkeitsSteuerung", "Schwelle1", 75, "76%", "76"},
        DefaultCase{"FeuchtigkeitsSteuerung", "Schwelle2", 65, "66%", "66"},
        DefaultCase{"AussenTemperatursteuerung", "Schwelle1", 11, "2\xB0", "2"},
        DefaultCase{"AussenTemperatursteuerung", "Richtung", 1, nullptr, "Ab"},
        DefaultCase{"AussenTemperatursteuerung", "Schwelle2", 14, "5\xB0", "5"}),
    [](const auto& info) { return std::string(info.param.stem) + "_" + info.param.field; });

TEST(SettingsImage, ParameterDefaults)
{
    SettingsImage image;
    struct Case { const char* key; const char* item; const char* file; };
    const Case cases[] = {
        {"Zufalls-Zeitspanne", "\xB1 30 min", "30"}, {"Beschattungs-Hysterese", "10", "10"},
        {"Offset_AT", "0 \xB0" "C", "0"},            {"Offset_IT", "0 \xB0" "C", "0"},
        {"Aktives_Profil", "Standard", "1"},         {"Heizungs-Hysterese", "\xB1 0,3 \xB0" "C", "3"},
    };
    for (const Case& c : cases) {
        bool found = false;
        for (const auto& f : tables::kParameterFields) {
            if (std::string(f.key) != c.key)
                continue;
            found = true;
            int32_t stored = image.Parameter.*f.member;
            EXPECT_EQ(items::itemOrEmpty(f.items(), stored), c.item) << c.key;
            // The file value here is the stored index plus the field's offset, so Aktives_Profil
            // at index 0 writes 1.
            EXPECT_EQ(std::to_string(stored + f.offset), c.file) << c.key;
        }
        EXPECT_TRUE(found) << c.key;
    }
}

TEST(Conversions, SwitchingDurationEdges)
{
    struct Case { int32_t index; const char* file; int32_t readBack; };
    // Below 100 the file holds the index plus one, and from 100 it counts in tens from 110, so 125
    // writes 360 and 129 writes 400. Reading 44 back gives 43 by the plus-one rule.
    const Case cases[] = {
        {0, "1", 0},     {98, "99", 98},   {99, "100", 99}, {100, "110", 100},
        {125, "360", 125}, {126, "370", 126}, {129, "400", 129}, {130, "44", 43},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(switchingDurationToFile(c.index), c.file) << c.index;
        EXPECT_EQ(switchingDurationFromFile(std::stoi(c.file)), c.readBack) << c.index;
    }
    // The item list has 127 entries, and the last is Dau. Indices above 126 exist only in the file
    // conversion.
    EXPECT_EQ(items::switchingDurations().size(), 127u);
    EXPECT_EQ(items::switchingDurations()[99], "100");
    EXPECT_EQ(items::switchingDurations()[100], "110");
    EXPECT_EQ(items::switchingDurations()[125], "360");
    EXPECT_EQ(items::switchingDurations()[126], "Dau");
    // Seconds follow the same steps, so index 99 is 100 and index 125 is 360.
    EXPECT_EQ(switchingDurationSeconds(99), 100);
    EXPECT_EQ(switchingDurationSeconds(125), 360);
}

TEST(Conversions, TimeOfDay)
{
    // Item 0 is the blank entry and items 1 to 1440 are the minutes of a day. An index is
    // therefore minutes since midnight plus one, so 1440 gives 23:59. The blank writes -- for both
    // the hour and the minute.
    EXPECT_EQ(items::switchingTimes().size(), 1441u);
    EXPECT_EQ(items::switchingTimes()[0], "     ");
    EXPECT_EQ(items::switchingTimes()[1], "00:00");
    EXPECT_EQ(items::switchingTimes()[1440], "23:59");
    EXPECT_EQ(hourToFile(1), "0");
    EXPECT_EQ(minuteToFile(1), "0");
    EXPECT_EQ(hourToFile(1440), "23");
    EXPECT_EQ(minuteToFile(1440), "59");
    EXPECT_EQ(hourToFile(0), "--");
    EXPECT_EQ(minuteToFile(0), "--");
}

TEST(Conversions, DurationListsAndOutOfRangeItems)
{
    // Durations run from 1 to 99 s at the index plus one, then by tens up to 990 s at index 188,
    // with 999 s as the last of 190 items. The Dauer list adds one more item.
    EXPECT_EQ(items::durations().size(), 190u);
    EXPECT_EQ(items::durations()[98], "99s");
    EXPECT_EQ(items::durations()[99], "100s");
    EXPECT_EQ(items::durations()[188], "990s");
    EXPECT_EQ(items::durations()[189], "999s");
    EXPECT_EQ(items::durationsWithDauer().size(), 191u);
    EXPECT_EQ(items::durationsWithDauer()[190], "Dauer");
    // itemOrEmpty gives an empty string for any index outside the list, negative ones included.
    EXPECT_EQ(items::itemOrEmpty(items::durations(), 190), "");
    EXPECT_EQ(items::itemOrEmpty(items::durations(), -1), "");
    // Offsets run from -5 to +5 °C with -1 at index 4, which puts 0 at index 5.
    EXPECT_EQ(items::sensorOffsets().front(), "- 5 \xB0" "C");
    EXPECT_EQ(items::sensorOffsets()[4], "- 1 \xB0" "C");
    EXPECT_EQ(items::sensorOffsets().back(), "+ 5 \xB0" "C");
    EXPECT_EQ(items::heatingTemperatures().back(), "29,5\xB0" "C");
}

TEST(SettingsImage, FlagOperations)
{
    SettingsImage image;
    // markAllSent clears the switching-time and automatic flags checked here, but leaves every
    // HeizungsSteuerung flag set.
    image.markAllSent();
    EXPECT_EQ(image.Schaltzeit[3][4][5].Geaendert, 0);
    EXPECT_EQ(image.Beschattung[1][7].Geaendert, 0);
    EXPECT_EQ(image.TastAutomatik[0][0].Geaendert, 0);
    for (const auto& profile : image.HeizungsSteuerung)
        for (const auto& record : profile)
            EXPECT_EQ(record.Geaendert, 1);

    image.HeizungsSteuerung[0][2].Geaendert = 0;   // as only a bug could leave it
    // markAllChangedExceptHeating sets flags elsewhere but leaves a cleared heating flag cleared.
    // Only markAllChanged sets that flag again.
    image.markAllChangedExceptHeating();
    EXPECT_EQ(image.Schaltzeit[6][7][7].Geaendert, 1);
    EXPECT_EQ(image.AussenTemperatursteuerung[1][7].Geaendert, 1);
    EXPECT_EQ(image.HeizungsSteuerung[0][2].Geaendert, 0);

    image.markAllChanged();
    EXPECT_EQ(image.HeizungsSteuerung[0][2].Geaendert, 1);
}

TEST(SettingsImage, ClearSwitchingTimesEmptiesAndUnflagsEveryEntry)
{
    SettingsImage image;
    image.Schaltzeit[2][3][4] = {1, 480, 100, 5, 2, 1};
    // After clearing, every entry has Dauer 0 and an unset flag, unlike the start-up state of 39
    // with the flag set. Gruppe stays 1.
    image.clearSwitchingTimes();
    for (const auto& day : image.Schaltzeit)
        for (const auto& motor : day)
            for (const rec::Schaltzeit& e : motor) {
                EXPECT_EQ(e.Richtung, 0);
                EXPECT_EQ(e.Uhrzeit, 0);
                EXPECT_EQ(e.Dauer, 0);
                EXPECT_EQ(e.Gruppe, 1);
                EXPECT_EQ(e.Funktion, 0);
                EXPECT_EQ(e.Geaendert, 0);
            }
    EXPECT_EQ(image.Beschattung[0][0].Geaendert, 1);   // automatics untouched
}

TEST(SettingsImage, SwitchingTimeAccessIsBoundsChecked)
{
    SettingsImage image;
    // Indices run 0..6 for the first dimension and 0..7 for the other two. Any index outside these
    // ranges gives null.
    EXPECT_NE(image.switchingTime(6, 7, 7), nullptr);
    EXPECT_EQ(image.switchingTime(7, 0, 0), nullptr);
    EXPECT_EQ(image.switchingTime(0, -1, 0), nullptr);
    EXPECT_EQ(image.switchingTime(0, 0, 8), nullptr);
}

// The one rule for masks from files and controllers: what the 32 boxes
// would hold, whatever the number.
TEST(SettingsImage, GroupMasksAreNormalizedAsTheBoxesHoldThem)
{
    // Masks are clamped to 0..255, even at the int32_t limits. Group 3 holds 7 in every case to
    // show that an in-range value is kept.
    const struct {
        int32_t in, out;
    } cases[] = {{0, 0}, {5, 5}, {255, 255}, {256, 255}, {300, 255}, {-1, 0}, {-5, 0},
                 {std::numeric_limits<int32_t>::max(), 255}, {std::numeric_limits<int32_t>::min(), 0}};
    for (const auto& c : cases) {
        SettingsImage image;
        image.GruppenZentralsteuerung.Gruppe = {c.in, c.in, 7, c.in};
        normalizeGroupMasks(image);
        EXPECT_EQ(image.GruppenZentralsteuerung.Gruppe, (std::array<int32_t, 4>{c.out, c.out, 7, c.out})) << c.in;
        // A normalized mask is a fixed point of the box round trip.
        EXPECT_EQ(GroupMasksFromChecks(ChecksFromGroupMasks(image.GruppenZentralsteuerung.Gruppe)),
                  image.GruppenZentralsteuerung.Gruppe)
            << c.in;   // a second pass changes nothing
    }
}

TEST(SettingsImage, GroupMasksAndCheckBoxes)
{
    // Box k+1 is bit k%8 of group k/8. So box 10 is bit 1 of group 2 (mask 2), and box 32 is bit 7
    // of group 4 (mask 128).
    std::array<bool, 32> checks{};
    checks[9] = true;    // CheckBox10: motor 2 in group 2
    checks[0] = true;    // CheckBox1: motor 1 in group 1
    checks[31] = true;   // CheckBox32: motor 8 in group 4
    auto masks = GroupMasksFromChecks(checks);
    EXPECT_EQ(masks, (std::array<int32_t, 4>{1, 2, 0, 128}));
    EXPECT_EQ(ChecksFromGroupMasks(masks), checks);

    // Masks outside 0..255 come from files and controllers: never out of
    // bounds, high boxes first, negative clears.
    auto odd = ChecksFromGroupMasks({300, -5, 256, 255});
    // Out-of-range masks map to boxes the same way normalization clamps them: 300 and 256 tick all
    // eight boxes of their group, and -5 ticks none.
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(odd[k]) << k;          // 300: every box of group 1
        EXPECT_FALSE(odd[8 + k]) << k;     // -5: none
        EXPECT_TRUE(odd[16 + k]) << k;     // 256: 128+64+...+2, 2 left for box 1
        EXPECT_TRUE(odd[24 + k]) << k;
    }
}
