/*
 * Runs the diff command on pairs of settings files written to a temporary folder and checks its
 * exit code, standard output and standard error. Small helpers build single sections from CRLF
 * text. Exit code 0 means no differences, 1 means differences were found and 2 means a file did
 * not load. Differences are printed as UTF-8 lines grouped by record kind, with a blank line
 * between the groups.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "cli/commands.h"
#include "file/settings_file.h"
#include "file_test_support.h"

using namespace lumivox;
using namespace lumivox::filetest;

namespace {

// One shading section, complete up to its closing key.
std::string shading(const char* temperatur)
{
    // The section ends in Dauer, its closing key. Only the temperature varies between cases.
    return std::string("[Beschattung_Motor3_Profil1]\r\nEinAus=Ein\r\nTemperatur=") + temperatur +
           "\r\nVon=10\r\nBis=20\r\nHelligkeit=244\r\nDauer=10\r\n\r\n";
}

// Builds Monday, motor 1, entry 2 at 07:<minute>, so minute 0 against minute 30 shows as 07:00
// against 07:30.
std::string switchingTime(const char* minute)
{
    return std::string("[Schaltzeit_Mo_Motor1_Nr2]\r\nRichtung=Auf\r\nStunde=7\r\nMinute=") + minute +
           "\r\nDauer=40\r\nGruppe=1\r\nFunktion=Normal\r\n\r\n";
}

TEST(DiffCommand, ComparesTwoFilesByTheSettingsTheyHold)
{
    const std::string names = "[Motor-Namen_]\r\nMotor1=Wohnen\r\nMotor3=Bad\r\nMotor4=K\xFC" "che\r\n\r\n";
    const std::string renamed = "[Motor-Namen_]\r\nMotor1=Wohnen\r\nMotor3=Bad\r\nMotor4=Essen\r\n\r\n";
    const std::string arrow = "\xE2\x86\x92";
    // These are the start-up values. The second case keeps only the part before the first blank
    // line, so only the first section remains, and it still expects no difference.
    const std::string defaults = writeSettingsFile(SettingsImage{});
    const struct {
        const char* what;
        std::string a, b;
        int exitCode;
        std::string out;
    } cases[] = {
        {"identical", names + shading("25"), names + shading("25"), 0, "Keine Unterschiede.\n"},
        // The file carries no changed flags: a complete save and a file with
        // only one section of start-up values hold the same.
        {"written differently, same settings", defaults, defaults.substr(0, defaults.find("\r\n\r\n") + 4), 0,
         "Keine Unterschiede.\n"},
        {"one field", names + shading("25"), names + shading("28"), 1,
         "Beschattung, Standard, Motor 3 \"Bad\": Temperatur 25\xC2\xB0" "C " + arrow + " 28\xC2\xB0" "C\n"},
        {"a name", names, renamed, 1, "Motor 4: Name \"K\xC3\xBC" "che\" " + arrow + " \"Essen\"\n"},
        {"a switching time", names + switchingTime("0"), names + switchingTime("30"), 1,
         "Schaltzeiten Mo, Motor 1 \"Wohnen\", Nr. 2: 07:00 \xE2\x86\x91 " + arrow + " 07:30 \xE2\x86\x91\n"},
        {"two kinds, a blank line between them", names + switchingTime("0") + shading("25"),
         renamed + switchingTime("0") + shading("28"), 1,
         "Motor 4: Name \"K\xC3\xBC" "che\" " + arrow + " \"Essen\"\n\n"
         "Beschattung, Standard, Motor 3 \"Bad\": Temperatur 25\xC2\xB0" "C " + arrow + " 28\xC2\xB0" "C\n"},
        {"a broken file", names, "[Parameter_]\r\nOffset_AT=x\r\n", 2, ""},
    };
    // Both files are overwritten on each pass, so each case sees only its own bytes.
    QTemporaryDir dir;
    const QString a = dir.filePath("a.vsz");
    const QString b = dir.filePath("b.vsz");
    for (const auto& c : cases) {
        writeBytes(a.toStdString(), c.a);
        writeBytes(b.toStdString(), c.b);
        // Capture brackets the single runDiff call, so each case checks only what that run
        // printed.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = cli::runDiff({a, b});
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.exitCode) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
        // For a load failure nothing goes to standard output, and the error names b.vsz and the
        // bad value's line, 2.
        if (c.exitCode == 2)
            EXPECT_TRUE(err.ends_with("b.vsz: 'x' ist kein g\xC3\xBCltiger Integerwert (Zeile 2)\n")) << err;
        else
            EXPECT_EQ(err, "") << c.what;
    }
}

// A path that does not exist counts as a file that does not load, so the exit code is 2 and the
// path ends the message.
TEST(DiffCommand, AMissingFileDoesNotLoad)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(cli::runDiff({QString::fromStdString(fixturePath("varied.vsz")), QStringLiteral("/nonexistent.vsz")}),
              2);
    EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with("/nonexistent.vsz: Datei nicht gefunden\n"));
}

}  // namespace
