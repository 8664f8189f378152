/*
 * Tests the logbook helpers. listLine lays an Entry out in fixed columns for the window, and
 * fileLine writes it as semicolon-separated fields for the saved file. Both take a display number
 * and the motor names from outside. entryFromNumbers accepts parsed payload numbers only when
 * their check number matches. listLineOf, endLineAfter and displayNumber place entries on pages of
 * a hundred lines. The cases pin each cause's text and show where the list hides a name or
 * direction that the file keeps.
 */
#include <gtest/gtest.h>

#include "protocol/logbook_lines.h"

using namespace lumivox;
using namespace lumivox::logbook;

namespace {

// Names for motors 1 to 8 under indices 0 to 7. Index 3 is longer than the list's twelve-character
// name column and index 4 is shorter, so both cutting and padding show.
MotorNames names()
{
    MotorNames n;
    for (int m = 0; m < kMotors; ++m)
        n[m] = "Motor " + std::to_string(m + 1);
    n[3] = "Wintergarten links";   // longer than the list's column
    n[4] = "Bad";
    return n;
}

// A run of motor 2 on 5 March at 07:04, upwards, by the shading automatic.
Entry run(int32_t cause, int32_t kind = 0)
{
    // Field order: entry number, motor, direction (1 gives ^ and 0 gives v), day, month, cause,
    // hour, minute, switching-time kind. The entry number never appears in the lines, which use
    // the display number passed beside it.
    return Entry{3, 2, 1, 5, 3, cause, 7, 4, kind};
}

// d is the display number handed to both functions; list and file are the exact lines expected.
struct LineCase {
    const char* name;
    Entry entry;
    long long d;
    std::string list;
    std::string file;
};

}  // namespace

TEST(LogbookLines, ListAndFileLineOfEveryKindOfEntry)
{
    // Date and time with the blanks around them, shared by most list lines.
    const std::string date = " 05.03.   07:04    ";
    // The display number is right-aligned in five characters and followed by two blanks: 1 gets
    // four leading blanks, 1000 none. Cause 0 takes its text from the kind field, and kind 3 falls
    // to the unknown-cause text carrying the cause 0. Causes 5, 8, 9 and 18 blank the list's
    // direction, and 8, 9 and 18 also its name. The file blanks both only for 8 and 9, writing
    // twelve blanks and a space. Day and month 0 turn the list line into the no-entries text.
    const LineCase cases[] = {
        {"shading run, display number 1", run(1), 1,
         "    1  Motor 2     " + date + "^     Beschattungs-Automatik", "1;Motor 2;05.03.;07:04;^;Beschattungs-Automatik"},
        {"downward run", Entry{3, 2, 0, 5, 3, 1, 7, 4, 0}, 1, "    1  Motor 2     " + date + "v     Beschattungs-Automatik",
         "1;Motor 2;05.03.;07:04;v;Beschattungs-Automatik"},
        {"fixed switching time", run(0, 0), 10, "   10  Motor 2     " + date + "^     Fest programmierte Schaltzeit",
         "10;Motor 2;05.03.;07:04;^;Fest programmierte Schaltzeit"},
        {"solar switching time", run(0, 1), 100,
         "  100  Motor 2     " + date + "^     Programmierte Schaltzeit mit Solarfunktion",
         "100;Motor 2;05.03.;07:04;^;Programmierte Schaltzeit mit Astrofunktion"},
        {"random switching time", run(0, 2), 1000,
         "1000  Motor 2     " + date + "^     Programmierte Schaltzeit mit Zufallsfunktion",
         "1000;Motor 2;05.03.;07:04;^;Programmierte Schaltzeit mit Zufallsfunktion"},
        {"switching time of no known kind", run(0, 3), 1,
         "    1  Motor 2     " + date + "^     Unbekannte Ursache 0", "1;Motor 2;05.03.;07:04;^;Unbekannte Ursache 0"},
        {"priority switch: name, no direction in the list", run(5), 1,
         "    1  Motor 2     " + date + "      Abbruch durch Vorrang des Bedienschalters",
         "1;Motor 2;05.03.;07:04;^;Abbruch durch Vorrang des Bedienschalters"},
        {"alarm: neither name nor direction", run(8), 1,
         "    1              " + date + "      Alarm bzw. Zentralschalter ausgel\xF6st",
         "1;            ;05.03.;07:04; ;Alarmkontakt wurde ausgel\xF6st"},
        {"restart", run(9), 1, "    1              " + date + "      Neustart nach Anlagen-Reset",
         "1;            ;05.03.;07:04; ;Neustart nach Anlagen-Reset"},
        {"indoor temperature has its own file text", run(7), 1,
         "    1  Motor 2     " + date + "^     Innen-Temperatursteuerung", "1;Motor 2;05.03.;07:04;^;Innentemperatur-Automatik"},
        {"outdoor temperature", run(11), 1, "    1  Motor 2     " + date + "^     Durch Au\xDF" "en-Temper.-Strg ist Motor de-aktiviert",
         "1;Motor 2;05.03.;07:04;^;Durch AT-Steuerung ist Motor de-aktiviert"},
        {"summer time: the list hides name and direction, the file not", run(18), 1,
         "    1              " + date + "      Umstellung MEZ -> MESZ, Astro-Zeiten angepasst",
         "1;Motor 2;05.03.;07:04;^;Umstellung MEZ -> MESZ, Astro-Zeiten angepasst"},
        {"last known cause", run(23), 1, "    1  Motor 2     " + date + "^     Luftfeuchtigkeits-Steuerung",
         "1;Motor 2;05.03.;07:04;^;Luftfeuchtigkeits-Steuerung"},
        {"cause above 23", run(24), 1, "    1  Motor 2     " + date + "^     Unbekannte Ursache 24",
         "1;Motor 2;05.03.;07:04;^;Unbekannte Ursache 24"},
        {"long name cut in the list, whole in the file", Entry{1, 4, 1, 5, 3, 1, 7, 4, 0}, 1,
         "    1  Wintergarten" + date + "^     Beschattungs-Automatik",
         "1;Wintergarten links;05.03.;07:04;^;Beschattungs-Automatik"},
        {"short name padded in the list only", Entry{1, 5, 1, 5, 3, 1, 7, 4, 0}, 1,
         "    1  Bad         " + date + "^     Beschattungs-Automatik", "1;Bad;05.03.;07:04;^;Beschattungs-Automatik"},
        {"motor outside 1 ... 8 has no name", Entry{1, 9, 1, 5, 3, 1, 7, 4, 0}, 1,
         "    1              " + date + "^     Beschattungs-Automatik",
         "1;            ;05.03.;07:04;^;Beschattungs-Automatik"},
        {"two-digit date and time", Entry{1, 2, 1, 24, 12, 1, 23, 59, 0}, 1,
         "    1  Motor 2      24.12.   23:59    ^     Beschattungs-Automatik",
         "1;Motor 2;24.12.;23:59;^;Beschattungs-Automatik"},
        {"day and month 0", Entry{1, 2, 1, 0, 0, 1, 7, 4, 0}, 1, "   Keine Logbucheintr\xE4ge gespeichert",
         "1;Motor 2;00.00.;07:04;^;   Keine Logbucheintr\xE4ge gespeichert"},
        {"the end frame, every field 0", Entry{kEndEntry, 0, 0, 0, 0, 0, 0, 0, 0}, 0,
         "   Keine Logbucheintr\xE4ge gespeichert", "0;            ;00.00.;00:00;v;   Keine Logbucheintr\xE4ge gespeichert"},
    };
    // Both lines come from the same entry and display number, so the fields they share cannot
    // drift apart unnoticed.
    for (const LineCase& c : cases) {
        EXPECT_EQ(listLine(c.entry, c.d, names()), c.list) << c.name;
        EXPECT_EQ(fileLine(c.entry, c.d, names()), c.file) << c.name;
    }
}

TEST(LogbookLines, ColumnsStartWhereTheHeaderSaysTheyDo)
{
    // kListColumns holds each list column's start offset, and each field's text must begin exactly
    // there. The loop indexes starts by that table's size, so the table can hold at most the six
    // texts given here.
    const std::string line = listLine(Entry{1, 2, 1, 24, 12, 1, 23, 59, 0}, 5, names());
    const char* starts[] = {"    5", "Motor 2", "24.12.", "23:59", "^", "Beschattungs"};
    for (std::size_t i = 0; i < kListColumns.size(); ++i)
        EXPECT_EQ(line.find(starts[i]), static_cast<std::size_t>(kListColumns[i])) << starts[i];
}

TEST(LogbookLines, NameFromOutsideCannotBreakLinesOrColumns)
{
    MotorNames n = names();
    // A name with a semicolon, CR and LF: each of these three becomes one blank in both lines, so
    // the file keeps its six fields and the list keeps its columns.
    n[1] = "Ost;\r\nWest";
    EXPECT_EQ(fileLine(run(1), 1, n), "1;Ost   West;05.03.;07:04;^;Beschattungs-Automatik");
    EXPECT_EQ(listLine(run(1), 1, n).substr(0, 19), "    1  Ost   West  ");
}

TEST(LogbookLines, CheckNumberDecidesWhetherAnEntryCounts)
{
    // 409 = 250+8+1+31+12+23+23+59+2, the sum of the nine fields, which payloadOf appends after
    // them with a trailing comma.
    const Entry entry{250, 8, 1, 31, 12, 23, 23, 59, 2};
    PayloadNumbers n{};
    std::string payload = payloadOf(entry);
    EXPECT_EQ(payload, "250,8,1,31,12,23,23,59,2,409,");
    n = ParseNumberList(payload).numbers;
    EXPECT_EQ(entryFromNumbers(n), entry);
    // One more in slot 9 breaks the match, so the entry is refused.
    n[9] += 1;
    EXPECT_EQ(entryFromNumbers(n), std::nullopt);
    // Huge numbers must not wrap round to a matching sum.
    PayloadNumbers wraps{};
    // In 32 bits, INT32_MAX plus 1 wraps to exactly INT32_MIN, the value placed in slot 9, so only
    // a sum taken without wrapping refuses this.
    wraps[0] = INT32_MAX;
    wraps[1] = 1;
    wraps[9] = INT32_MIN;
    EXPECT_EQ(entryFromNumbers(wraps), std::nullopt);
}

TEST(LogbookLines, EntriesFillTheListInPagesOfAHundred)
{
    // Entry n goes to line (n-1) mod 100: 101 starts a new page at 0, 250 lands on 49 and 9998 on
    // 97. Entry 0 and negative entries get no line.
    const std::pair<int32_t, std::optional<int>> lines[] = {
        {1, 0}, {2, 1}, {100, 99}, {101, 0}, {250, 49}, {9998, 97}, {0, std::nullopt}, {-5, std::nullopt}};
    for (const auto& [entry, line] : lines)
        EXPECT_EQ(listLineOf(entry), line) << entry;
    // The end frame's line follows the last entry listed, a full page
    // included, so it never clears what the read just showed.
    const std::pair<int32_t, int> ends[] = {{0, 0}, {1, 1}, {99, 99}, {100, 100}, {200, 100}, {250, 50}};
    for (const auto& [last, line] : ends)
        EXPECT_EQ(endLineAfter(last), line) << last;
    // Both cases fit total + 1 minus the entry: 250+1-1 = 250 and 250+1-250 = 1.
    EXPECT_EQ(displayNumber(250, 1), 250);
    EXPECT_EQ(displayNumber(250, 250), 1);
}
