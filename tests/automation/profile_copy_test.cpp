/*
 * Checks copyStandardToAlternative on an image whose automatic flags are cleared and whose
 * standard profile holds marker values. The copied automatics must carry the standard values into
 * profile 1 with Geaendert set, while the standard records keep their cleared flag.
 * HeizungsSteuerung, FeuchtigkeitsSteuerung and TastAutomatik in profile 1 must stay exactly as
 * before, and the flags of the last two stay cleared.
 */
#include <gtest/gtest.h>

#include "automation/profile_copy.h"

using namespace lumivox;

TEST(ProfileCopy, CopiesTheNineAutomaticsFlaggedAndLeavesHeatingHumidityAndPushButton)
{
    SettingsImage image;
    // markAllSent clears the flags first, so a flag found set later was set by the copy.
    image.markAllSent();
    for (int m = 0; m < kMotors; ++m) {
        image.Beschattung[0][m].Helligkeit = 10 + m;
        // A value of 99 in the target makes a skipped copy visible.
        image.Beschattung[1][m].Helligkeit = 99;
        image.AussenTemperatursteuerung[0][m].Richtung = 2;
        image.HeizungsSteuerung[0][m].TagTemperatur = 3;
        image.FeuchtigkeitsSteuerung[0][m].Schwelle1 = 4;
        image.TastAutomatik[0][m].Dauer = 5;
    }
    // A full copy taken before the call supplies the expected values for records that must not
    // change.
    const SettingsImage before = image;

    copyStandardToAlternative(image);

    for (int m = 0; m < kMotors; ++m) {
        EXPECT_EQ(image.Beschattung[1][m].Helligkeit, 10 + m);
        EXPECT_EQ(image.AussenTemperatursteuerung[1][m].Richtung, 2);
        EXPECT_EQ(image.Beschattung[1][m].Geaendert, 1);
        EXPECT_EQ(image.Wind[1][m].Geaendert, 1);
        EXPECT_EQ(image.AussenTemperatursteuerung[1][m].Geaendert, 1);
        // The source stays as it was, flag included.
        EXPECT_EQ(image.Beschattung[0][m].Geaendert, 0);

        EXPECT_EQ(image.HeizungsSteuerung[1][m].TagTemperatur, before.HeizungsSteuerung[1][m].TagTemperatur);
        EXPECT_EQ(image.FeuchtigkeitsSteuerung[1][m].Schwelle1, before.FeuchtigkeitsSteuerung[1][m].Schwelle1);
        EXPECT_EQ(image.FeuchtigkeitsSteuerung[1][m].Geaendert, 0);
        EXPECT_EQ(image.TastAutomatik[1][m].Dauer, before.TastAutomatik[1][m].Dauer);
        EXPECT_EQ(image.TastAutomatik[1][m].Geaendert, 0);
    }
}
