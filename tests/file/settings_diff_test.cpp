/*
 * Calls compareSettings directly on in-memory images, with no files involved. Each case edits a
 * copy of one base image, and the reported differences are flattened to "group | text" lines and
 * compared as a whole. The second test checks that the groups come out in a fixed record-kind
 * order, whatever order the fields were edited in.
 */
#include <gtest/gtest.h>

#include <functional>

#include "file/settings_diff.h"

using namespace lumivox;

namespace {

// The lines of all differences, one per line, each with its group.
std::string describe(const std::vector<SettingsDifference>& differences)
{
    // Keeps the returned order, so each expectation checks order as well as wording.
    std::string text;
    for (const SettingsDifference& d : differences)
        text += d.group + " | " + d.text + "\n";
    return text;
}

// An empty expectation means nothing is reported. Values are shown as the editor shows them. For
// example, Wind index 40 becomes (40 + 1) * 5 = 205 and is marked as not in the list.
TEST(SettingsDiff, NamesEveryChangedValueInTheEditorsWords)
{
    const struct {
        const char* what;
        std::function<void(SettingsImage&)> edit;
        std::string expected;
    } cases[] = {
        {"nothing", [](SettingsImage&) {}, ""},
        {"flags only",
         [](SettingsImage& s) {
             // Only sent and changed flags differ here, and no line is expected, so the flags
             // alone produce no difference.
             s.markAllSent();
             s.Schaltzeit[3][2][1].Geaendert = 0;
         },
         ""},
        {"a name, Windows-1252 shown as UTF-8",
         [](SettingsImage& s) { s.MotorNamen[3] = "Essen"; },
         "Motor-Namen | Motor 4: Name \"K\xC3\xBC" "che\" \xE2\x86\x92 \"Essen\"\n"},
        {"a control character in a name is made visible",
         [](SettingsImage& s) { s.MotorNamen[0] = "A\x1B[2J"; },
         "Motor-Namen | Motor 1: Name \"Wohnen\" \xE2\x86\x92 \"A\xE2\x90\x9B[2J\"\n"},
        {"time and direction read as one cell",
         [](SettingsImage& s) { s.Schaltzeit[0][0][1].Uhrzeit = 451; },
         "Schaltzeiten | Schaltzeiten Mo, Motor 1 \"Wohnen\", Nr. 2: 07:00 \xE2\x86\x91 \xE2\x86\x92 07:30 "
         "\xE2\x86\x91\n"},
        {"a time removed",
         [](SettingsImage& s) { s.Schaltzeit[6][7][7].Uhrzeit = 0; },
         "Schaltzeiten | Schaltzeiten So, Motor 8 \"Motor 8\", Nr. 8: 12:00 \xE2\x86\x93 \xE2\x86\x92 keine Zeit\n"},
        {"the direction of an entry without a time",
         [](SettingsImage& s) { s.Schaltzeit[1][1][0].Richtung = 1; },
         "Schaltzeiten | Schaltzeiten Di, Motor 2 \"Motor 2\", Nr. 1: Richtung \xE2\x86\x91 \xE2\x86\x92 "
         "\xE2\x86\x93\n"},
        {"run time, group and function of a switching time",
         [](SettingsImage& s) {
             // Three fields of one entry change, and each yields its own line in the order run
             // time, group, function. A stored Dauer of 99 shows as 100.
             rec::Schaltzeit& e = s.Schaltzeit[0][0][1];
             e.Dauer = 99;
             e.Gruppe = 5;
             e.Funktion = 1;
         },
         "Schaltzeiten | Schaltzeiten Mo, Motor 1 \"Wohnen\", Nr. 2: Schaltdauer 40s \xE2\x86\x92 100\n"
         "Schaltzeiten | Schaltzeiten Mo, Motor 1 \"Wohnen\", Nr. 2: Gruppe - \xE2\x86\x92 Mo - Fr\n"
         "Schaltzeiten | Schaltzeiten Mo, Motor 1 \"Wohnen\", Nr. 2: Funktion - \xE2\x86\x92 Astro\n"},
        {"an automatic field with the mask's unit",
         [](SettingsImage& s) { s.Beschattung[0][2].Temperatur = 38; },
         "Beschattung | Beschattung, Standard, Motor 3 \"Bad\": Temperatur 25\xC2\xB0" "C \xE2\x86\x92 28\xC2\xB0"
         "C\n"},
        {"words where the mask shows words",
         [](SettingsImage& s) {
             // The edits are made in the order heating, outside, inside, but they are reported as
             // inside, heating, outside.
             s.HeizungsSteuerung[1][0].Betriebsart = 1;
             s.AussenTemperatursteuerung[0][4].Richtung = 2;
             s.InnenTemperatursteuerung[0][0].Gr_KL = 1;
         },
         "Innentemperatur | Innentemperatur, Standard, Motor 1 \"Wohnen\": Ausl\xC3\xB6sung T> \xE2\x86\x92 T<\n"
         "Heizung | Heizung, Alternativ, Motor 1 \"Wohnen\": Betriebsart Heizbetrieb \xE2\x86\x92 "
         "K\xC3\xBChlbetrieb\n"
         "Au\xC3\x9F" "entemperatur | Au\xC3\x9F" "entemperatur, Standard, Motor 5 \"Motor 5\": Richtung "
         "\xE2\x86\x93 \xE2\x86\x92 deaktiviert\n"},
        {"a file value outside the selector's items",
         [](SettingsImage& s) { s.Wind[0][0].Geschwindigkeit = 40; },
         "Wind | Wind, Standard, Motor 1 \"Wohnen\": Windgeschwindigkeit 30 km/h \xE2\x86\x92 205 (nicht in der Liste)\n"},
        {"alarm, parameter and group masks",
         [](SettingsImage& s) {
             // 0x85 has bits 0, 2 and 7 set, so group 4 is reported as motors 1, 3 and 8.
             s.AlarmPattern[1] = 2;
             s.Parameter.ZufallsZeitspanne = 38;
             s.GruppenZentralsteuerung.Gruppe[3] = 0x85;
         },
         "Alarm | Motor 2 \"Motor 2\": Stopp \xE2\x86\x92 \xE2\x86\x93\n"
         "Parameter | Parameter: Zufalls-Zeitspanne \xC2\xB1 30 min \xE2\x86\x92 \xC2\xB1 40 min\n"
         "Gruppen-Zentralsteuerung | Gruppe 4: keine \xE2\x86\x92 Motor 1, 3, 8\n"},
    };
    // The base image has three named motors, while the unnamed ones show as "Motor N". A stored
    // temperature of 35 shows as 25°C, and 38 shows as 28°C.
    SettingsImage before;
    before.MotorNamen[0] = "Wohnen";
    before.MotorNamen[2] = "Bad";
    before.MotorNamen[3] = "K\xFC" "che";
    before.Schaltzeit[0][0][1].Uhrzeit = 421;   // 07:00 up
    before.Schaltzeit[6][7][7] = {1, 721, 39, 1, 0, 1};
    before.Beschattung[0][2].Temperatur = 35;
    // Each case starts from a fresh copy, so edits never carry over between cases.
    for (const auto& c : cases) {
        SettingsImage after = before;
        c.edit(after);
        EXPECT_EQ(describe(compareSettings(before, after)), c.expected) << c.what;
    }
}

TEST(SettingsDiff, GroupsFollowTheRecordKindsWhateverTheOrderOfEdits)
{
    // The edits are made in the reverse of the expected group order. The output still runs names,
    // switching times, Tast-Automatik, then group control.
    SettingsImage before;
    SettingsImage after;
    after.GruppenZentralsteuerung.Gruppe[0] = 1;
    after.TastAutomatik[1][7].EinAus = 0;
    after.Schaltzeit[6][0][0].Uhrzeit = 1;
    after.MotorNamen[7] = "X";
    std::vector<std::string> groups;
    for (const SettingsDifference& d : compareSettings(before, after))
        groups.push_back(d.group);
    EXPECT_EQ(groups, (std::vector<std::string>{"Motor-Namen", "Schaltzeiten", "Tast-Automatik",
                                                "Gruppen-Zentralsteuerung"}));
}

}  // namespace
