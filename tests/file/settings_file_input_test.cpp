// Files that are not what the program wrote: other files picked by mistake,
// cut-off copies, files saved by a UTF-8 editor, values at the 32-bit ends.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/settings_image.h"
#include "file/settings_file.h"
#include "file_test_support.h"

using namespace lumivox;
using namespace lumivox::filetest;

// None of these inputs holds a section the reader knows. The read must return false and set
// notSettingsFile. The image must stay untouched, even when valid-looking keys stand under an
// unknown header or under no header at all.
TEST(SettingsFileReader, AFileWithoutAnyKnownSectionIsRefusedAndChangesNothing)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"blank lines", "\r\n\r\n"},
        {"a README", "# Lumivox\n\nConfigures a controller.\n\n[Link](http://x)\nKey=Value\n"},
        {"NUL bytes", std::string(4096, '\0')},
        {"a program", std::string("\x7F" "ELF\x02\x01\x01\0\0\0[\0=", 13) + std::string(200, '\xFF')},
        {"keys under an unknown header", "[Einstellungen_]\r\nEinAus=Ein\r\nDauer=5\r\n"},
        {"keys without a header", "EinAus=Ein\r\nDauer=5\r\n"},
    };
    // The test starts from the varied image rather than the defaults, so any partial write by a
    // refused read would show up as a difference.
    const SettingsImage before = variedImage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsImage image = before;
        SettingsFileError error;
        EXPECT_FALSE(readSettingsFile(c.bytes, image, &error));
        EXPECT_TRUE(error.notSettingsFile);
        EXPECT_EQ(differences(image, before), std::vector<std::string>{});
    }
}

// The complete flag depends on reaching the closing key of the final section, not on the last
// bytes. Dropping the trailing CR LF keeps the file complete, but cutting before the last "Dauer="
// does not.
TEST(SettingsFileReader, TellsACompleteFileFromACutOffOne)
{
    const std::string whole = writeSettingsFile(variedImage());
    // Where a copy stopped, and the section the reader saw last.
    const struct {
        const char* name;
        std::string bytes;
        bool complete;
        const char* lastSection;
    } cases[] = {
        {"as written", whole, true, "[TastAutomatik_Motor8_Profil2]"},
        {"without the final empty line", whole.substr(0, whole.size() - 2), true, "[TastAutomatik_Motor8_Profil2]"},
        {"the last section without its closing line",
         whole.substr(0, whole.rfind("Dauer=")), false, "[TastAutomatik_Motor8_Profil2]"},
        {"cut inside the switching times", whole.substr(0, whole.find("[Schaltzeit_Di_Motor1_Nr1]")), false,
         "[Schaltzeit_Mo_Motor8_Nr8]"},
        {"the parameters alone", "[Parameter_]\r\nAktives_Profil=2\r\n", false, "[Parameter_]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsImage image;
        SettingsFileSummary summary;
        // A cut-off file still loads, and only the summary tells it apart from a whole one. The
        // error pointer may be null.
        ASSERT_TRUE(readSettingsFile(c.bytes, image, nullptr, &summary));
        EXPECT_EQ(summary.complete, c.complete);
        EXPECT_EQ(summary.lastSection, c.lastSection);
    }
}

// Names are stored as Windows-1252 whatever the file's encoding. summary.utf8 is false for a
// byte-order mark before plain ASCII. A character that Windows-1252 lacks becomes "?".
TEST(SettingsFileReader, ReadsFilesOfUtf8EditorsAndKeepsWindows1252)
{
    const std::string names = "[Motor-Namen_]\r\nMotor1=";
    const struct {
        const char* name;
        std::string bytes;
        std::string motor1;   // Windows-1252
        bool utf8;
    } cases[] = {
        {"Windows-1252", names + "K\xFC" "che\r\n", "K\xFC" "che", false},
        {"UTF-8", names + "K\xC3\xBC" "che\r\n", "K\xFC" "che", true},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + names + "Stra\xC3\x9F" "e \xE2\x82\xAC\r\n",
         "Stra\xDF" "e \x80", true},
        {"byte-order mark before plain ASCII", "\xEF\xBB\xBF" + names + "Bad\r\n", "Bad", false},
        {"a character Windows-1252 lacks", names + "Pfeil \xE2\x86\x91\r\n", "Pfeil ?", true},
        // Mostly UTF-8, but one byte is not: the whole file is Windows-1252.
        {"mixed", names + "K\xC3\xBC" "che\r\nMotor2=B\xFCro\r\n", "K\xC3\xBC" "che", false},
    };
    // In the mixed case, one byte that is not valid UTF-8 sends the whole file down the
    // Windows-1252 path, so the two UTF-8 bytes of "ü" are kept as they are.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsImage image;
        SettingsFileSummary summary;
        SettingsFileError error;
        ASSERT_TRUE(readSettingsFile(c.bytes, image, &error, &summary)) << describe(error);
        EXPECT_EQ(image.MotorNamen[0], c.motor1);
        EXPECT_EQ(summary.utf8, c.utf8);
    }
}

// Values no selector offers (a garbled download) must still make a file the
// reader accepts.
TEST(SettingsFileWriter, WritesOnlyNumbersItsReaderAccepts)
{
    // Each field sits at a 32-bit end, where the file value computed from it would overflow. Each
    // expected read-back is the reader's inverse of a file value kept within 32 bits. For example,
    // Wind reads INT32_MAX / 5 * 5 back as INT32_MAX / 5 - 1.
    SettingsImage image;
    image.Beschattung[0][0].Temperatur = INT32_MIN;   // file value = index - 10
    image.Beschattung[0][1].Helligkeit = INT32_MAX;   // file value = index + 100
    image.Wind[1][2].Geschwindigkeit = INT32_MAX;     // file value = (index + 1) * 5
    image.Parameter.OffsetInnentemperatur = INT32_MIN;

    SettingsImage back;
    SettingsFileError error;
    // The test stops here if the reader refuses the writer's output, and prints the reason.
    ASSERT_TRUE(readSettingsFile(writeSettingsFile(image), back, &error)) << describe(error);
    EXPECT_EQ(back.Beschattung[0][0].Temperatur, INT32_MIN + 10);
    EXPECT_EQ(back.Beschattung[0][1].Helligkeit, INT32_MAX - 100);
    EXPECT_EQ(back.Wind[1][2].Geschwindigkeit, INT32_MAX / 5 - 1);
    EXPECT_EQ(back.Parameter.OffsetInnentemperatur, INT32_MIN + 5);
}
