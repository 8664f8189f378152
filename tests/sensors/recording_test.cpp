#include <gtest/gtest.h>

#include "sensors/channels.h"
#include "sensors/recording.h"

namespace lumivox::sensors {
namespace {

PayloadNumbers reply(int32_t brightness)
{
    PayloadNumbers n{};
    n[0] = brightness;
    return n;
}

TEST(Recording, DropsTheOldestOnceFullAndStillFindsByTime)
{
    Recording r(5);
    for (int i = 0; i < 8; ++i)
        r.add(1000 * i, reply(i));
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r.added(), 8);
    EXPECT_EQ(r.at(0).msecs, 3000);
    EXPECT_EQ(r.at(0).numbers[0], 3);
    EXPECT_EQ(r.last().numbers[0], 7);
    EXPECT_EQ(r.lowerBound(0), 0u);
    EXPECT_EQ(r.lowerBound(4500), 2u);
    EXPECT_EQ(r.lowerBound(7000), 4u);
    EXPECT_EQ(r.lowerBound(7001), 5u);
}

// A ring that grew in several steps before it wrapped: the bound holds, and
// the samples stay the newest, oldest first, also after a clear.
TEST(Recording, AGrownRingWrapsInOrderAtItsBound)
{
    for (const std::size_t capacity : {std::size_t{1}, std::size_t{10000}}) {
        SCOPED_TRACE(capacity);
        Recording r(capacity);
        const int added = static_cast<int>(capacity) * 2 + 500;
        for (int i = 0; i < added; ++i)
            r.add(i, reply(i));
        ASSERT_EQ(r.size(), capacity);
        EXPECT_EQ(r.capacity(), capacity);
        const int oldest = added - static_cast<int>(capacity);
        for (std::size_t i = 0; i < r.size(); ++i)
            ASSERT_EQ(r.at(i).numbers[0], oldest + static_cast<int>(i)) << i;
        EXPECT_EQ(r.lowerBound(oldest), 0u);
        EXPECT_EQ(r.lowerBound(added - 1), capacity - 1);

        r.clear();
        for (int i = 0; i < 3; ++i)
            r.add(100000 + i, reply(i));
        ASSERT_EQ(r.size(), std::min<std::size_t>(3, capacity));
        EXPECT_EQ(r.last().numbers[0], 2);
        EXPECT_EQ(r.at(0).numbers[0], 3 - static_cast<int>(r.size()));
    }
}

TEST(Recording, HoldsADayOfRepliesAtThePollRate)
{
    const Recording r;
    EXPECT_GE(static_cast<double>(r.capacity()) * 0.9, 24 * 3600.0);
}

TEST(Recording, AClockSetBackKeepsTheOrder)
{
    Recording r(10);
    r.add(5000, reply(1));
    r.add(2000, reply(2));
    r.add(6000, reply(3));
    EXPECT_EQ(r.at(1).msecs, 5000);
    EXPECT_EQ(r.lowerBound(5001), 2u);
}

TEST(Channels, MissingSensorsAndImpossibleNumbersAreGaps)
{
    struct Case {
        const char* what;
        PayloadNumbers n;
        Channel channel;
        std::optional<double> expected;
    };
    const PayloadNumbers typical = {180, 21, 5, 19, 23, 14, 2, 9, 17, 12, 40, 0, 1, 3, 170, 55};
    auto with = [&](int slot, int32_t v) {
        PayloadNumbers n = typical;
        n[slot] = v;
        return n;
    };
    const Case cases[] = {
        {"brightness", typical, Channel::BrightnessNow, 180},
        {"mean brightness", typical, Channel::BrightnessMean, 170},
        {"indoor with tenths", typical, Channel::Indoor, 21.5},
        {"outdoor with tenths", typical, Channel::Outdoor, 14.2},
        {"frost carries its sign on the whole degrees", with(5, -3), Channel::Outdoor, -3.2},
        {"no indoor sensor", with(1, 999), Channel::Indoor, std::nullopt},
        {"no outdoor sensor", with(5, 999), Channel::Outdoor, std::nullopt},
        {"tenths beyond 9", with(2, 12), Channel::Indoor, std::nullopt},
        {"no brightness sensor", with(0, 999), Channel::BrightnessNow, std::nullopt},
        {"brightness beyond the sensor", with(0, 300), Channel::BrightnessNow, std::nullopt},
        {"no wind sensor", with(9, 999), Channel::Wind, std::nullopt},
        {"humidity 0 is no sensor, as the window shows it", with(15, 0), Channel::Humidity, std::nullopt},
        {"rain", typical, Channel::Rain, 1},
        {"no alarm", typical, Channel::Alarm, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(channelValue(c.channel, c.n), c.expected) << c.what;
}

// Brightness over time, one reply a second: 100, 200, 200, 100, a pause of
// 20 s, 200, 200, 999 (sensor gone), 200, 100.
Recording cloudyAfternoon()
{
    Recording r;
    const std::pair<int64_t, int32_t> replies[] = {{0, 100},     {1000, 200},  {2000, 200},  {3000, 100},
                                                   {23000, 200}, {24000, 200}, {25000, 999}, {26000, 200},
                                                   {27000, 100}};
    for (const auto& [t, v] : replies)
        r.add(t, reply(v));
    return r;
}

TEST(Crossings, CountEntriesAndTimeAboveWithoutBridgingGaps)
{
    const Recording r = cloudyAfternoon();
    // Only the rise at 1 s is seen from below; after the pause and after
    // the lost sensor the state before is not known.
    const Crossings above = crossings(r, Channel::BrightnessNow, 150, true, 0, 30000);
    EXPECT_EQ(above.count, 1);
    EXPECT_EQ(above.msecs, 2000 + 1000 + 1000);

    const Crossings below = crossings(r, Channel::BrightnessNow, 150, false, 0, 30000);
    EXPECT_EQ(below.count, 2);   // at 3 s and at 27 s
    EXPECT_EQ(below.msecs, 1000);

    const Crossings window = crossings(r, Channel::BrightnessNow, 150, true, 2500, 30000);
    EXPECT_EQ(window.count, 0);
    EXPECT_EQ(window.msecs, 2000);
}

}  // namespace
}  // namespace lumivox::sensors
