/*
 * Checks that applyFrame stores nothing when a frame's check number is right but one of its values
 * lies outside what the editors' item lists can index. For each case it expects the matching
 * failure text and compares sample fields against an untouched copy of the image. A second test
 * checks that nameField turns line breaks into spaces and pads each name to a fixed width of
 * twelve bytes.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "protocol/settings_wire.h"
#include "wire_frames.h"

using namespace lumivox;
using namespace lumivox::wire;
using lumivox::testing::withSum;

// A frame whose check number is right but one of whose values no selector
// offers stores nothing: the lists and editors index their items with it.
TEST(SettingsWireBounds, ValuesOutsideTheirItemListsStoreNothing)
{
    struct Case {
        const char* what;
        const char* tag;
        std::string payload;
        const char* failure;
    };
    // The framed records are built with withSum, so their check number is right and only the
    // out-of-range value can cause the rejection; szz, shh and sas cases are plain value lists
    // with no check number.
    const Case cases[] = {
        {"shading temperature past its list", "sbp", withSum({0, 1, 1, 9999, 15, 20, 244, 10}), "Fehler Beschatt."},
        {"negative shading brightness", "sbp", withSum({0, 1, 1, 122, 15, 20, -5, 10}), "Fehler Beschatt."},
        {"wind speed of no list item", "swp", withSum({0, 1, 1, 100000}), "Fehler Wind"},
        {"switching function 3", "sfs", withSum({1, 1, 1, 1, 7, 30, 40, 1, 3}), "Fehler Raumnamen"},
        {"switching duration past Dau", "sfs", withSum({1, 1, 1, 1, 7, 30, 500, 1, 0}), "Fehler Raumnamen"},
        {"minute past the day", "sfs", withSum({1, 1, 1, 1, 23, 5000, 40, 1, 0}), "Fehler Raumnamen"},
        {"random span past its list", "szz", "9999,", ""},
        {"negative heating hysteresis", "shh", "-40,", ""},
        {"alarm reaction 3", "sas", "1,3,", "Fehler Alarm-Setup"},
        {"negative alarm reaction", "sas", "1,-1,", "Fehler Alarm-Setup"},
        {"alarm of motor 9", "sas", "9,1,", ""},
    };
    // Each case starts from a freshly constructed image, so a value wrongly stored by an earlier
    // case cannot hide a later one.
    for (const Case& c : cases) {
        SettingsImage image;
        const std::string before = image.MotorNamen[0];
        // A full copy taken before the call; the comparisons below judge any change against it
        // rather than against fixed numbers.
        const SettingsImage untouched = image;
        const FrameResult r = applyFrame(image, c.tag, c.payload, {8, 8});
        // The frame must be reported as not stored, not merely left without effect on the fields
        // checked here.
        EXPECT_FALSE(r.stored) << c.what;
        EXPECT_EQ(r.failure, c.failure) << c.what;
        // These fields cover the targets of every tag used above: shading, wind, switching time,
        // random span, heating hysteresis and alarm reaction.
        EXPECT_EQ(image.Beschattung[0][0].Temperatur, untouched.Beschattung[0][0].Temperatur) << c.what;
        EXPECT_EQ(image.Beschattung[0][0].EinAus, untouched.Beschattung[0][0].EinAus) << c.what;
        EXPECT_EQ(image.Wind[0][0].EinAus, untouched.Wind[0][0].EinAus) << c.what;
        EXPECT_EQ(image.Schaltzeit[0][0][0].Uhrzeit, untouched.Schaltzeit[0][0][0].Uhrzeit) << c.what;
        EXPECT_EQ(image.Parameter.ZufallsZeitspanne, untouched.Parameter.ZufallsZeitspanne) << c.what;
        EXPECT_EQ(image.Parameter.Heiz_Hysterese, untouched.Parameter.Heiz_Hysterese) << c.what;
        EXPECT_EQ(image.AlarmPattern[0], untouched.AlarmPattern[0]) << c.what;
    }
}

// The expected width is twelve bytes: "Bad" (3) plus two spaces for CR and LF plus "Oben" (4)
// makes 9, and 3 padding spaces make 12.
TEST(SettingsWireBounds, ANameFieldHoldsNoLineBreak)
{
    // A CR would end the name field early on the controller's side.
    EXPECT_EQ(nameField("Bad\r\nOben"), "Bad  Oben   ");
    // \xfc is one Latin-1 byte, so "Küche" counts as 5 bytes and gets 7 spaces of padding to reach
    // the same twelve.
    EXPECT_EQ(nameField("K\xfc" "che"), "K\xfc" "che       ");
}
