/*
 * Tests the settings protocol layer from both directions. applyFrame parses one downloaded frame
 * into a SettingsImage and reports whether it was stored, which motor or failure it concerns, and
 * whether it ended the download. downloadRequests, downloadMaximum and uploadMaximum derive the
 * request list and progress totals from DeviceFeatures alone. uploadPlan turns an image into
 * ordered UploadBlocks whose controller replies acknowledge interprets, and DownloadLedger
 * collects applyFrame results to tell which records are still unread and which request kinds must
 * go again. Every test builds its own images, so no state passes between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "protocol/settings_wire.h"
#include "wire_frames.h"

using namespace lumivox;
using namespace lumivox::wire;
using lumivox::testing::withSum;

namespace {

// Builds a DeviceFeatures from flags; motors and times default to 8, which matches kFull, so most
// tests address the largest image.
DeviceFeatures features(bool conservatory, bool shading, bool push, bool group, int firmware, int motors = 8,
                        int times = 8)
{
    DeviceFeatures f;
    f.Conservatory = conservatory;
    f.ShadingSensors = shading;
    f.PushButtonAutomatic = push;
    f.GroupControl = group;
    f.Firmware = firmware;
    f.MotorCount = motors;
    f.TimesPerDay = times;
    return f;
}

// Extent is motors first, times per day second (see the four{4, 2} extent below), so this accepts
// every index up to 8 in both.
const Extent kFull{8, 8};

}  // namespace

// A rejected frame must leave the image exactly as initialise set it, so its expected value is the
// default; a stored one shows how wire values are shifted on the way in.
TEST(SettingsWire, FramesStoreTheirFieldsOrNothing)
{
    using Read = std::function<int32_t(const SettingsImage&)>;
    struct Case {
        const char* tag;
        std::string payload;
        bool stored;
        // Indexes below are 0-based while the wire's motor, day and time numbers are 1-based:
        // profile 1, motor 8 lands in [1][7], and sfs 2,3,4 in Schaltzeit[1][2][3].
        Read read;   // the value the frame should have left
        int32_t expected;
        const char* failure;
    };
    // The six stored sbp cases read back one frame; the values come back shifted, not as sent (244
    // is never stored, 144 is). The literal sbp payload ends with 541 while its fields add up to
    // 421, so it is refused with the block's failure text.
    const auto& B = [](const SettingsImage& i) { return i.Beschattung[1][7]; };
    // The two swp speeds 30 and 32 both read 5. sfs times fit hour*60+minute+1 (0:00 gives 1,
    // 23:59 gives 1440), with hour 24 giving the empty slot 0. sap directions map 2 to 2, 0 to 1
    // and 1 to 0, and the shp flags are inverted. sas, szz, soa, shh and ssp carry no check
    // number; sas 9 and ssp 2 are refused without any failure text.
    const Case cases[] = {
        {"sbp", withSum({1, 8, 1, 122, 15, 20, 244, 10}), true, [&](auto& i) { return B(i).Temperatur; }, 32, ""},
        {"sbp", withSum({1, 8, 1, 122, 15, 20, 244, 10}), true, [&](auto& i) { return B(i).Von; }, 10, ""},
        {"sbp", withSum({1, 8, 1, 122, 15, 20, 244, 10}), true, [&](auto& i) { return B(i).Bis; }, 15, ""},
        {"sbp", withSum({1, 8, 1, 122, 15, 20, 244, 10}), true, [&](auto& i) { return B(i).Helligkeit; }, 144, ""},
        {"sbp", withSum({1, 8, 1, 122, 15, 20, 244, 10}), true, [&](auto& i) { return B(i).Dauer; }, 9, ""},
        {"sbp", withSum({1, 8, 1, 122, 15, 20, 244, 10}), true, [&](auto& i) { return B(i).EinAus; }, 0, ""},
        {"sbp", "1,8,1,122,15,20,244,10,541,", false, [&](auto& i) { return B(i).Temperatur; }, 32, "Fehler Beschatt."},
        {"swp", withSum({0, 1, 1, 30}), true, [](auto& i) { return i.Wind[0][0].Geschwindigkeit; }, 5, ""},
        {"swp", withSum({0, 1, 1, 32}), true, [](auto& i) { return i.Wind[0][0].Geschwindigkeit; }, 5, ""},
        {"swp", withSum({0, 1, 7, 95}), true, [](auto& i) { return i.Wind[0][0].EinAus; }, 1, ""},
        {"sfs", withSum({1, 1, 1, 1, 24, 0, 40, 1, 0}), true, [](auto& i) { return i.Schaltzeit[0][0][0].Uhrzeit; }, 0, ""},
        {"sfs", withSum({1, 1, 1, 1, 0, 0, 40, 1, 0}), true, [](auto& i) { return i.Schaltzeit[0][0][0].Uhrzeit; }, 1, ""},
        {"sfs", withSum({2, 3, 4, 0, 23, 59, 40, 5, 2}), true, [](auto& i) { return i.Schaltzeit[1][2][3].Uhrzeit; }, 1440, ""},
        {"sfs", withSum({2, 3, 4, 0, 23, 59, 40, 5, 2}), true, [](auto& i) { return i.Schaltzeit[1][2][3].Richtung; }, 1, ""},
        {"sfs", withSum({2, 3, 4, 0, 23, 59, 40, 5, 2}), true, [](auto& i) { return i.Schaltzeit[1][2][3].Funktion; }, 2, ""},
        {"sfs", withSum({8, 1, 1, 1, 6, 0, 40, 1, 0}), false, [](auto& i) { return i.Schaltzeit[6][0][0].Uhrzeit; }, 0, "Fehler Raumnamen"},
        {"sfs", withSum({1, 1, 9, 1, 6, 0, 40, 1, 0}), false, [](auto& i) { return i.Schaltzeit[0][0][7].Uhrzeit; }, 0, "Fehler Raumnamen"},
        {"sap", withSum({0, 1, 1, 100, 2, 105, 40}), true, [](auto& i) { return i.AussenTemperatursteuerung[0][0].Richtung; }, 2, ""},
        {"sap", withSum({0, 1, 1, 100, 0, 105, 40}), true, [](auto& i) { return i.AussenTemperatursteuerung[0][0].Richtung; }, 1, ""},
        {"sap", withSum({0, 1, 1, 100, 1, 105, 40}), true, [](auto& i) { return i.AussenTemperatursteuerung[0][0].Richtung; }, 0, ""},
        {"sap", "0,1,1,100,1,105,40,0,", false, [](auto& i) { return i.AussenTemperatursteuerung[0][0].Richtung; }, 1, "Fehler Au\xdf" "enTemp.-Strg"},
        {"shp", withSum({0, 2, 1, 1, 1, 170, 140}), true, [](auto& i) { return i.HeizungsSteuerung[0][1].TagNacht; }, 0, ""},
        {"shp", withSum({0, 2, 1, 0, 0, 170, 140}), true, [](auto& i) { return i.HeizungsSteuerung[0][1].TagNacht; }, 1, ""},
        {"shp", withSum({0, 2, 1, 0, 0, 170, 140}), true, [](auto& i) { return i.HeizungsSteuerung[0][1].Betriebsart; }, 1, ""},
        {"shp", withSum({0, 2, 1, 0, 1, 170, 140}), true, [](auto& i) { return i.HeizungsSteuerung[0][1].Betriebsart; }, 0, ""},
        // Outside the image's arrays: nothing stored, the block's failure text.
        {"srp", withSum({2, 1, 1, 1}), false, [](auto& i) { return i.Regen[1][0].EinAus; }, 1, "Fehler Regen"},
        {"srp", withSum({0, 9, 1, 1}), false, [](auto& i) { return i.Regen[0][7].EinAus; }, 1, "Fehler Regen"},
        {"srp", withSum({0, 0, 1, 1}), false, [](auto& i) { return i.Regen[0][0].EinAus; }, 1, "Fehler Regen"},
        {"srp", withSum({-1, 1, 1, 1}), false, [](auto& i) { return i.Regen[0][0].EinAus; }, 1, "Fehler Regen"},
        {"sgz", withSum({5, 0, 255, 128}), true, [](auto& i) { return i.GruppenZentralsteuerung.Gruppe[2]; }, 255, ""},
        {"sgz", "5,0,255,128,0,", false, [](auto& i) { return i.GruppenZentralsteuerung.Gruppe[0]; }, 0, "Fehler Gruppenzentralsteuerung"},
        {"sas", "3,2,", true, [](auto& i) { return i.AlarmPattern[2]; }, 2, ""},
        {"sas", "9,2,", false, [](auto& i) { return i.AlarmPattern[7]; }, 1, ""},
        {"szz", "30,", true, [](auto& i) { return i.Parameter.ZufallsZeitspanne; }, 28, ""},
        {"soa", "100,", true, [](auto& i) { return i.Parameter.OffsetAussentemperatur; }, 5, ""},
        {"shh", "3,", true, [](auto& i) { return i.Parameter.Heiz_Hysterese; }, 2, ""},
        {"ssp", "1,", true, [](auto& i) { return i.BearbeitetesProfil; }, 1, ""},
        {"ssp", "2,", false, [](auto& i) { return i.Parameter.AktivesProfil; }, 0, ""},
    };
    // clearSwitchingTimes makes every Uhrzeit 0, so a refused sfs frame reads 0 rather than an
    // initialised time.
    for (const Case& c : cases) {
        SettingsImage image;
        image.initialise();
        image.clearSwitchingTimes();
        const FrameResult r = applyFrame(image, c.tag, c.payload, kFull);
        // Streamed into each expectation so a failing case names its tag and payload.
        const std::string what = std::string(c.tag) + " " + c.payload;
        EXPECT_TRUE(r.handled) << what;
        EXPECT_EQ(r.stored, c.stored) << what;
        EXPECT_EQ(c.read(image), c.expected) << what;
        EXPECT_EQ(r.failure, c.failure) << what;
    }
}

// A motor-name frame always reports the status "Motor-Namen"; motor is the 0-based index stored
// to, or -1 when nothing was stored.
TEST(SettingsWire, MotorNamesAndFramesThatAreNotNumbers)
{
    struct Case {
        std::string payload;
        bool stored;
        int motor;
        std::string name;
    };
    // The name is everything after the first comma, commas included, and may be empty. A motor
    // outside 1 to 8, a non-number, an empty payload or a missing comma stores nothing.
    const Case cases[] = {
        {"3,Wohn,zimmer", true, 2, "Wohn,zimmer"},
        {"8,", true, 7, ""},
        {"9,Keller", false, -1, ""},
        {"0,Keller", false, -1, ""},
        {"x,Keller", false, -1, ""},
        {"", false, -1, ""},
        {"3Keller", false, -1, ""},
    };
    for (const Case& c : cases) {
        SettingsImage image;
        image.initialise();
        const SettingsImage before = image;
        const FrameResult r = applyFrame(image, "smn", c.payload, kFull);
        EXPECT_EQ(r.status, "Motor-Namen");
        EXPECT_EQ(r.stored, c.stored) << c.payload;
        EXPECT_EQ(r.motor, c.motor) << c.payload;
        // Only the addressed name may change; every other one must equal the copy taken before the
        // frame.
        for (int m = 0; m < kMotors; ++m)
            EXPECT_EQ(image.MotorNamen[m], m == c.motor ? c.name : before.MotorNamen[m]) << c.payload;
    }

    SettingsImage image;
    // A field that is not a number refuses the frame, and badNumber holds the offending text.
    const FrameResult bad = applyFrame(image, "sbp", "0,1,x,", kFull);
    EXPECT_FALSE(bad.stored);
    EXPECT_EQ(bad.badNumber, "x");
    // smo is not a settings tag, so applyFrame leaves it unhandled.
    EXPECT_FALSE(applyFrame(image, "smo", "VWS", kFull).handled);
}

// Day 7, motor 4, time 2 is the last record for a four-motor, two-times extent, so it ends the
// download although its check number is 0; any other position does not.
TEST(SettingsWire, TheLastSwitchingTimeEndsTheDownloadEvenWithABadSum)
{
    SettingsImage image;
    const Extent four{4, 2};
    EXPECT_TRUE(applyFrame(image, "sfs", "7,4,2,1,6,0,40,1,0,0,", four).lastFrame);
    EXPECT_FALSE(applyFrame(image, "sfs", withSum({7, 4, 1, 1, 6, 0, 40, 1, 0}), four).lastFrame);
    EXPECT_FALSE(applyFrame(image, "sfs", withSum({6, 4, 2, 1, 6, 0, 40, 1, 0}), four).lastFrame);
    // A controller claiming nine motors still ends at the image's last.
    DeviceFeatures nine = features(false, false, false, false, 5509, 9, 9);
    // Extent::of clamps the controller's counts to the image's eight motors and eight times.
    EXPECT_EQ(Extent::of(nine).motors, 8);
    EXPECT_EQ(Extent::of(nine).times, 8);
}

// Every field of every automatic comes back as it went: an offset written
// differently in the two directions shows up here.
TEST(SettingsWire, EveryFieldSurvivesTheWireBothWays)
{
    for (const AutomaticCodec& c : automaticCodecs()) {
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            const Field f = c.fields[i];
            // Offset and WindSpeed fields span a whole byte, so 0 to 255 is tried; the other
            // codecs only 0 and 1.
            const int top = f.codec == WireCodec::Offset || f.codec == WireCodec::WindSpeed ? 255 : 1;
            for (int32_t index = 0; index <= top; ++index)
                EXPECT_EQ(fromWire(f, toWire(f, index)), index) << c.tag << " field " << i << " index " << index;
        }
        SettingsImage image;
        // The record accessor must expose as many fields as the codec describes, or encoding and
        // decoding would pair fields wrongly.
        EXPECT_EQ(c.record(image, 0, 0).fields.size(), c.fields.size()) << c.tag;
    }
    for (const ParameterCodec& p : parameterCodecs()) {
        SettingsImage image;
        // Presetting 1 and expecting 1 after the frame only proves the round trip because the
        // frame carries 1 plus that parameter's offset.
        image.Parameter.*(p.member) = 1;
        EXPECT_EQ(applyFrame(image, p.tag, std::to_string(1 + p.offset) + ",", kFull).stored, true) << p.tag;
        EXPECT_EQ(image.Parameter.*(p.member), 1) << p.tag;
    }
    EXPECT_EQ(toWire({WireCodec::UpDownOff}, 7), 2);   // a hand-edited file: sent deactivated
}

// Each download total has a per-record part of motors * times * 296 plus a fixed part chosen by
// the features; each upload total has motors * times * 203 plus a feature-dependent part. For the
// second case, 8794 equals 8 * 4 * 203 + 2298.
TEST(SettingsWire, RequestsAndProgressFollowTheController)
{
    struct Case {
        DeviceFeatures f;
        std::vector<std::string> requests;
        int download, upload;
    };
    const Case cases[] = {
        {features(false, false, false, false, 5509), {"smn", "szz", "sfs"}, 8 * 8 * 296 + 270, 8 * 8 * 203},
        {features(false, true, false, false, 5509, 4, 8),
         {"sbp", "sdm", "sda", "swp", "srp", "sjp", "soa", "sbh", "sas", "smn", "szz", "sfs"},
         8 * 4 * 296 + 3941, 8794},
        {features(true, true, true, true, 5509),
         {"sbp", "sdm", "sda", "swp", "srp", "sjp", "soa", "sbh", "sas", "sgz", "spp", "sip", "shp", "sfp", "sap",
          "ssp", "soi", "shh", "sta", "smn", "szz", "sfs"},
         8 * 8 * 296 + 3941, 8 * 8 * 203 + 2298},
        {features(true, false, false, false, 5509),
         {"sbp", "sdm", "sda", "swp", "srp", "sjp", "soa", "sbh", "sas", "spp", "sip", "shp", "sfp", "sap", "ssp",
          "soi", "shh", "smn", "szz", "sfs"},
         8 * 8 * 296 + 6113, 8 * 8 * 203 + 3832},
    };
    for (const Case& c : cases) {
        // The request order matters: later tests rely on sfs being last whenever switching times
        // exist.
        EXPECT_EQ(downloadRequests(c.f), c.requests);
        EXPECT_EQ(downloadMaximum(c.f), c.download);
        EXPECT_EQ(uploadMaximum(c.f), c.upload);
    }
}

namespace {

// Reduces a plan to its step numbers so whole orders can be compared at once.
std::vector<int> stepsOf(const std::vector<UploadBlock>& plan)
{
    std::vector<int> out;
    for (const UploadBlock& b : plan)
        out.push_back(stepNumber(b.step));
    return out;
}

}  // namespace

TEST(SettingsWire, BlockOrderFollowsFeaturesAndFirmware)
{
    // Seven leading 0 steps: one switching-time block per weekday, sent before everything else.
    const std::vector<int> days = {0, 0, 0, 0, 0, 0, 0};
    const auto after = [&](std::initializer_list<int> rest) {
        std::vector<int> v = days;
        v.insert(v.end(), rest);
        return v;
    };
    struct Case {
        DeviceFeatures f;
        std::vector<int> steps;
    };
    // Steps 91 and 16 follow group control and push buttons, and the conservatory adds 11 to 15.
    // With these flags off and firmware 5506, the second case keeps only 123 of the 121 to 123
    // heating steps.
    const Case cases[] = {
        {features(true, false, true, true, 5509),
         after({1, 2, 3, 4, 5, 6, 7, 8, 9, 91, 10, 11, 12, 121, 122, 123, 13, 14, 15, 16, 17})},
        {features(true, false, false, false, 5506),
         after({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 123, 13, 14, 15, 17})},
        {features(false, true, true, true, 5509), after({1, 2, 3, 4, 5, 6, 7, 8, 9, 91, 10, 16, 17})},
        {features(false, true, false, false, 5509), after({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17})},
        {features(false, false, false, false, 5509), after({1, 17})},
        {features(false, false, true, false, 5509), after({1, 16, 17})},
    };
    SettingsImage image;
    for (const Case& c : cases)
        EXPECT_EQ(stepsOf(uploadPlan(image, c.f)), c.steps);
}

// markAllSent marks the image as already on the controller, so only records that must go anyway
// appear in the plan.
TEST(SettingsWire, AfterADownloadOnlyClosingRecordsHeatingAndSinglesGo)
{
    SettingsImage image;
    image.initialise();
    image.markAllSent();
    image.Schaltzeit[0][7][7].Uhrzeit = 0;
    image.Schaltzeit[1][7][7].Uhrzeit = 1;
    image.Schaltzeit[2][7][7].Uhrzeit = 1440;
    image.Schaltzeit[2][7][7].Richtung = 1;
    image.MotorNamen[0] = "Wintergarten Ost";   // 16 characters
    image.MotorNamen[1] = "Bad";
    image.AussenTemperatursteuerung[1][7].Richtung = 2;
    const std::vector<UploadBlock> plan = uploadPlan(image, features(true, false, true, true, 5509));

    // Finds a block by step number rather than by position, since positions shift with the
    // features.
    const auto block = [&](int step) -> const UploadBlock& {
        for (const UploadBlock& b : plan)
            if (stepNumber(b.step) == step)
                return b;
        throw std::runtime_error("no block");
    };
    EXPECT_EQ(plan[0].status, "Tx Schaltzeiten Montag    ");
    EXPECT_EQ(plan[3].status, "Tx Schaltzeiten Donnerstag");
    // The check number also counts the day: 1 + 8 + 8 + 1 + 24 + 0 + 40 + 1 + 0 = 83. Uhrzeit 0 is
    // sent as 24:00, 1 as 0:00 and 1440 as 23:59, with direction 1 sent as 0.
    EXPECT_EQ(plan[0].wire, " rfs1\r8\r8\r1\r24\r0\r40\r1\r0\r83\r");
    EXPECT_EQ(plan[1].wire, " rfs2\r8\r8\r1\r0\r0\r40\r1\r0\r60\r");
    EXPECT_EQ(plan[2].wire, " rfs3\r8\r8\r0\r23\r59\r40\r1\r0\r142\r");
    EXPECT_EQ(plan[0].progress, 64 * 28);

    const UploadBlock& names = block(1);
    ASSERT_EQ(names.records.size(), 8u);
    // Names are cut or padded to 12 characters and sent twice in each record.
    EXPECT_EQ(names.records[0], " rmn1\rWintergarten\rWintergarten\r");
    EXPECT_EQ(names.records[1], " rmn2\rBad         \rBad         \r");

    const UploadBlock& outdoor = block(13);
    ASSERT_EQ(outdoor.records.size(), 1u);   // only the closing record
    // profile 1, motor 8, off, 11+91, 2 (deactivated), 14+91, 40
    EXPECT_EQ(outdoor.wire, " rap1\r8\r0\r102\r2\r105\r40\r258\r");
    // 0 + 1 + 0 + 1 + 1 + 170 + 140 = 313.
    EXPECT_EQ(block(121).records.size(), 16u);   // heating: every record, every time
    EXPECT_EQ(block(121).records[0], " rhp0\r1\r0\r1\r1\r170\r140\r313\r");
    EXPECT_EQ(block(16).wire, " rta 1\r8\r0\r40\r49\r");
    EXPECT_EQ(block(91).wire, " rgz0\r0\r0\r0\r0\r");
    EXPECT_EQ(block(10).records.size(), 8u);
    EXPECT_EQ(block(10).records[2], " ras3\r1\r4\r");
    EXPECT_EQ(block(17).wire, " rzz30\r30\r");
    EXPECT_EQ(block(8).wire, " roa100\r100\r");
    EXPECT_EQ(block(14).wire, " rsp0\r0\r");
    // The plan flags its closing records on a copy: the image is unchanged.
    EXPECT_EQ(image.Schaltzeit[0][7][7].Geaendert, 0);

    // One edited shading value: that record and the closing record.
    image.Beschattung[0][2].Temperatur = 20;
    image.Beschattung[0][2].Geaendert = 1;
    // The seven day blocks and then steps 1 and 2 put the shading block at index 9.
    const UploadBlock shading = uploadPlan(image, features(true, false, true, true, 5509))[9];
    ASSERT_EQ(shading.step, UploadStep::Shading);
    ASSERT_EQ(shading.records.size(), 2u);
    EXPECT_EQ(shading.records[0], " rbp0\r3\r0\r110\r10\r20\r244\r10\r397\r");
    // The flag reference names the edited record's motor index 2, which lets an acknowledgement
    // clear exactly that Geaendert.
    EXPECT_EQ(shading.flags[0], (FlagRef{0, 0, 2}));
}

// acknowledge takes the plan, how many blocks were sent and the reply payload; 0 means taken, any
// other number gives "Fehler" with the step of the block due next.
TEST(SettingsWire, AcknowledgementsNameTheStepThatComesNext)
{
    DeviceFeatures f = features(true, false, true, true, 5509);
    const std::vector<UploadBlock> plan = uploadPlan(SettingsImage{}, f);
    struct Case {
        std::size_t sent;
        const char* payload;
        bool parsed, taken, last;
        std::string failure;
    };
    // After 7 blocks the next is step 1, giving "Fehler 1"; after every block there is no next
    // step, so the number is 18, one past the last step 17.
    const Case cases[] = {
        {10, "0,", true, true, false, ""},
        {10, "3,", true, false, false, "Fehler 4"},   // shading sent, morning twilight next
        {7, "1,", true, false, false, "Fehler 1"},
        {plan.size(), "1,", true, false, true, "Fehler 18"},
        {plan.size(), "0,", true, true, true, ""},
        {3, "x,", false, false, false, ""},
        {3, "", true, true, false, ""},   // no number: 0, as every empty slot
    };
    for (const Case& c : cases) {
        const Acknowledgement a = acknowledge(plan, c.sent, c.payload);
        EXPECT_EQ(a.parsed, c.parsed) << c.sent << c.payload;
        EXPECT_EQ(a.taken, c.taken) << c.sent << c.payload;
        EXPECT_EQ(a.last, c.last) << c.sent << c.payload;
        EXPECT_EQ(a.failure, c.failure) << c.sent << c.payload;
    }
}

// A download knows every record it must bring: one that failed or never
// came makes its kind go out again, in the download's order.
TEST(SettingsWire, TheLedgerKnowsEveryRecordAndWhatToAskAgain)
{
    struct Case {
        const char* name;
        DeviceFeatures f;
        std::size_t records;
    };
    const Case cases[] = {
        // 12 automatics x 2 x 4, 7 x 4 x 2 switching times, 4 names, 4 alarms, groups, 6 parameters
        {"conservatory", features(true, false, true, true, 5509, 4, 2), 96 + 56 + 4 + 4 + 1 + 6},
        // 6 automatics x 2 x 8, 7 x 8 x 8, 8 names, 8 alarms, 3 parameters
        {"shading", features(false, true, false, false, 5509, 8, 8), 96 + 448 + 8 + 8 + 3},
        {"plain", features(false, false, false, false, 5509, 1, 1), 7 + 1 + 1},
        // No switching times: the random span is the last answer.
        {"no switching times", features(false, false, false, false, 5509, 2, 0), 2 + 1},
    };
    for (const Case& c : cases) {
        DownloadLedger ledger(c.f);
        EXPECT_EQ(ledger.unread().size(), c.records) << c.name;
        // Nothing read yet: every kind goes again, but one with no records.
        std::vector<std::string> again = downloadRequests(c.f);
        // With no times per day the sfs kind brings no records, so it is dropped from the expected
        // repeats.
        if (c.f.TimesPerDay == 0)
            again.pop_back();
        EXPECT_EQ(ledger.repeatRequests(), again) << c.name;
        EXPECT_FALSE(ledger.complete()) << c.name;
        // The last expected record is day 6 (Sunday, 0-based), the last motor and the last time;
        // without switching times it is szz.
        EXPECT_EQ(ledger.lastRecordOf(downloadRequests(c.f)),
                  c.f.TimesPerDay > 0 ? RecordKey({"sfs", 6, c.f.MotorCount - 1, c.f.TimesPerDay - 1}) : RecordKey{"szz"})
            << c.name;
    }

    // Every record of a controller as it would answer: the upload's record
    // lines carry the download's numbers, check number included.
    const DeviceFeatures f = features(false, true, false, false, 5509, 2, 1);
    SettingsImage image;
    image.initialise();
    image.MotorNamen = {"Raum", "Raum"};
    image.markAllChanged();
    DownloadLedger ledger(f);
    const Extent e = Extent::of(f);
    for (const UploadBlock& block : uploadPlan(image, f))
        for (std::size_t i = 0; i < block.keys.size(); ++i) {
            const RecordKey& key = block.keys[i];
            // Cutting at the first digit drops the leading space and the tag, which keeps the
            // first number joined to it.
            std::string fields = block.records[i].substr(block.records[i].find_first_of("0123456789"));
            std::replace(fields.begin(), fields.end(), '\r', ',');
            // Names are rebuilt as "1," or "2," plus the name, since two motors keep the index to
            // one digit.
            if (key.tag == "smn")
                fields = fields.substr(0, 2) + "Raum";
            // One shading record comes with a wrong check number, the last
            // switching time never comes.
            if (key == RecordKey{"sbp", 1, 0})
                fields.insert(fields.size() - 1, "9");
            if (key == RecordKey{"sfs", 6, 1, 0})
                continue;
            ledger.note(applyFrame(image, key.tag, fields, e));
        }
    std::vector<std::string> places;
    for (const RecordKey& key : ledger.unread())
        places.push_back(recordPlace(key, image));
    EXPECT_EQ(places, (std::vector<std::string>{"Beschattung, Alternativ, Motor 1 \"Raum\"",
                                                "Schaltzeiten So, Motor 2 \"Raum\", Nr. 1"}));
    EXPECT_EQ(ledger.state({"sbp", 1, 0}), DownloadLedger::State::Failed);
    EXPECT_EQ(ledger.state({"sfs", 6, 1, 0}), DownloadLedger::State::Missing);
    EXPECT_EQ(ledger.state({"sbp", 0, 0}), DownloadLedger::State::Read);
    const std::vector<std::string> again = ledger.repeatRequests();
    EXPECT_EQ(again, (std::vector<std::string>{"sbp", "sfs"}));
    EXPECT_EQ(ledger.lastRecordOf(again), (RecordKey{"sfs", 6, 1, 0}));
    // lastRecordOf follows the given kinds, so asking for sbp alone ends at the last shading
    // record.
    EXPECT_EQ(ledger.lastRecordOf({"sbp"}), (RecordKey{"sbp", 1, 1}));

    // A later good copy of a failed record reads it; a bad copy of a read
    // one does not undo it.
    ledger.note(applyFrame(image, "sbp", withSum({1, 1, 1, 122, 15, 20, 244, 10}), e));
    ledger.note(applyFrame(image, "sbp", "0,1,1,122,15,20,244,10,0,", e));
    EXPECT_EQ(ledger.state({"sbp", 1, 0}), DownloadLedger::State::Read);
    EXPECT_EQ(ledger.state({"sbp", 0, 0}), DownloadLedger::State::Read);
}
