// Site names to folder names, the facts file, and which site a controller
// belongs to.
#include <gtest/gtest.h>

#include "record/site_names.h"
#include "record/snapshot_facts.h"

using namespace lumivox::record;

// Checks the helpers behind the service record that need no folder: folderNameForSite and
// cleanSiteName turn a typed site name into one line and into a folder name that Windows and other
// systems accept, matchSite chooses a site for a controller from its identity and motor names, and
// formatFacts and parseFacts write and read the facts text kept beside each snapshot. The names
// helper gives motor names, filling every unnamed motor with "Motor N". Each test runs a table of
// cases and prints the case that fails.
TEST(SiteFolder, EveryNameBecomesAFolderEverySystemTakes)
{
    const struct {
        std::string name, folder;
    } cases[] = {
        {"Müller, Hauptstr. 12/1", "Müller, Hauptstr. 12_1"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"Tab\there", "Tab_here"},
        {"Ende. ", "Ende"},
        {"  vorn", "vorn"},
        {"...", "_"},
        {"", "_"},
        {"CON", "CON_"},
        {"nul.txt", "nul.txt_"},
        {"com1", "com1_"},
        {"LPT9", "LPT9_"},
        {"COM10", "COM10"},
        {"Console", "Console"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folderNameForSite(c.name), c.folder) << c.name;

    // A long name is cut, never inside a character.
    std::string umlauts;
    // Sixty "ä" are 120 bytes in UTF-8, two per letter, so a cut to at most 80 bytes that never
    // splits a letter leaves an even byte count.
    for (int i = 0; i < 60; ++i)
        umlauts += "ä";
    const std::string cut = folderNameForSite(umlauts);
    EXPECT_LE(cut.size(), 80u);
    EXPECT_EQ(cut.size() % 2, 0u);
}

TEST(SiteFolder, TypedNamesAreOneLine)
{
    // The carriage return and the line feed each become a blank, which keeps two blanks inside the
    // name, and the outer blanks are trimmed.
    EXPECT_EQ(cleanSiteName("  Meier\r\nHaus 2  "), "Meier  Haus 2");
    // A name of blanks and tabs only is cleaned to an empty name.
    EXPECT_EQ(cleanSiteName(" \t "), "");
}

namespace {

MotorNames names(std::initializer_list<const char*> given)
{
    MotorNames out;
    std::size_t m = 0;
    for (const char* n : given)
        out[m++] = n;
    for (; m < out.size(); ++m)
        out[m] = "Motor " + std::to_string(m + 1);
    return out;
}

}  // namespace

TEST(SiteMatching, OnlyOneSiteOnOwnNamesIsSure)
{
    const MotorNames own = names({"Küche", "Bad"});
    const MotorNames other = names({"Büro"});
    const MotorNames defaults = names({});
    const struct {
        const char* what;
        std::string identity;
        MotorNames names;
        std::vector<SiteCandidate> sites;
        SiteMatch::Kind kind;
        int likeliest;
    } cases[] = {
        {"no site yet", "RS 8", own, {}, SiteMatch::Kind::None, -1},
        {"one site, own names", "RS 8", own, {{"RS 8", other}, {"RS 8", own}}, SiteMatch::Kind::Sure, 1},
        {"another type", "WS 4", own, {{"RS 8", own}}, SiteMatch::Kind::None, -1},
        {"two sites alike", "RS 8", own, {{"RS 8", own}, {"RS 8", own}}, SiteMatch::Kind::Ask, 0},
        {"default names", "RS 8", defaults, {{"RS 8", defaults}}, SiteMatch::Kind::Ask, 0},
        {"one name changed since", "RS 8", names({"Küche", "Gäste"}), {{"RS 8", other}, {"RS 8", own}},
         SiteMatch::Kind::None, 1},
    };
    // Sure needs exactly one candidate of the same identity with the same names; two such sites
    // ask and point at the first; default names only ask, since every fresh controller has them;
    // with one name changed nothing matches, yet the site sharing "Küche" is still given as
    // likeliest.
    for (const auto& c : cases) {
        const SiteMatch m = matchSite(c.identity, c.names, c.sites);
        EXPECT_EQ(m.kind, c.kind) << c.what;
        EXPECT_EQ(m.likeliest, c.likeliest) << c.what;
    }
}

TEST(SnapshotFactsFile, ReadsBackWhatItWrote)
{
    // complete is false and the first name holds a line break, to see that both survive a write
    // and read.
    SnapshotFacts f{.id = "k7m2qa", .time = "2026-12-13 11:56:02", .kind = SnapshotKind::Sent, .complete = false,
                    .identity = "RS 8", .firmware = "5.506", .port = "COM 1 (/dev/ttyUSB0)",
                    .site = "Müller", .changed = 3, .file = "2026-12-13 11-56-02 gesendet.vsz",
                    .names = names({"Kü\nche"})};
    std::string error;
    const auto back = parseFacts(formatFacts(f), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->id, f.id);
    EXPECT_EQ(back->kind, SnapshotKind::Sent);
    EXPECT_FALSE(back->complete);
    EXPECT_EQ(back->changed, 3);
    EXPECT_EQ(back->site, "Müller");
    // The line break in a name is written as a blank, so a name stays one line of the facts text;
    // unnamed motors come back as "Motor N".
    EXPECT_EQ(back->names[0], "Kü che");   // a name is one line
    EXPECT_EQ(back->names[7], "Motor 8");
}

TEST(SnapshotFactsFile, RefusesWhatIsNoFactsFile)
{
    const std::string good = formatFacts({.id = "k7m2qa", .time = "2026-12-13 11:56:02", .file = "a.vsz"});
    // Replaces the first occurrence of one piece of the valid facts text, so each case differs
    // from a good file in one place only.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"garbage", "kaputt"},
        {"empty", ""},
        {"an id with a 0", replaced("k7m2qa", "k7m20a")},
        {"a time cut off", replaced("11:56:02", "11:56")},
        {"a kind unknown", replaced("Art=gelesen", "Art=gestohlen")},
        {"a file in another folder", replaced("Datei=a.vsz", "Datei=../../etc/a.vsz")},
        {"a file that is no settings file", replaced("Datei=a.vsz", "Datei=a.exe")},
        {"a file name with a line break", replaced("Datei=a.vsz", "Datei=a\rb.vsz")},
        {"far too long", good + std::string(kMaxFactsBytes, 'x')},
    };
    // Every refused text yields no facts and a non-empty error.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseFacts(c.text, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A count that is no number is unknown, not a failure.
    std::string error;
    // The change count "Geaendert" is the exception: a value that is no number reads as -1 instead
    // of refusing the file.
    const auto odd = parseFacts(replaced("Geaendert=", "Geaendert=viele"), &error);
    ASSERT_TRUE(odd) << error;
    EXPECT_EQ(odd->changed, -1);
}
