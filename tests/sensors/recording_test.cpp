/*
 * Checks Recording, a ring of timestamped sensor replies with a fixed capacity. Also checks
 * channelValue, which reads one channel from a reply's numbers, and crossings, which counts and
 * times the stays above or below a threshold within a range. The Recording tests fill rings of
 * chosen capacity and check order, eviction, lookup by time and clear. The crossing cases feed
 * replies one second apart and compare both the count and the time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sensors/channels.h"
#include "sensors/recording.h"

namespace lumivox::sensors {
namespace {

PayloadNumbers reply(int32_t brightness)
{
    PayloadNumbers n{};
    // Only slot 0 is set, which Channel::BrightnessNow reads.
    n[0] = brightness;
    return n;
}

TEST(Recording, DropsTheOldestOnceFullAndStillFindsByTime)
{
    // Capacity 5 with 8 adds: the three oldest go, added() still counts all 8, and at(0) is the
    // sample from 3000 ms.
    Recording r(5);
    for (int i = 0; i < 8; ++i)
        r.add(1000 * i, reply(i));
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r.added(), 8);
    EXPECT_EQ(r.at(0).msecs, 3000);
    EXPECT_EQ(r.at(0).numbers[0], 3);
    EXPECT_EQ(r.last().numbers[0], 7);
    EXPECT_EQ(r.lowerBound(0), 0u);
    // lowerBound gives the index of the first kept sample at or after the time. 4500 falls between
    // 4000 and 5000, giving index 2; 7001 is past the last, giving size() 5; and 0 precedes every
    // sample, giving 0.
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
        // Twice the capacity plus 500 wraps the ring more than once; capacity 1 takes 502 replies
        // and keeps only value 501.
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

        // After clear the ring fills again from empty: capacity 1 keeps only the third reply,
        // value 2, and capacity 10000 keeps all three from value 0.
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
    // 24 * 3600 is a day at one reply a second; the default capacity must cover it with a tenth to
    // spare.
    EXPECT_GE(static_cast<double>(r.capacity()) * 0.9, 24 * 3600.0);
}

TEST(Recording, AClockSetBackKeepsTheOrder)
{
    Recording r(10);
    // The second reply is stamped earlier than the first; at(1) must still read 5000, and the
    // first sample at or after 5001 must be the third.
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
    // Read slot by slot: 0 is current brightness, 1 and 2 are indoor whole degrees and tenths, 5
    // and 6 are outdoor, 9 is wind, 14 is mean brightness and 15 is humidity; 999 in a slot means
    // no sensor.
    const PayloadNumbers typical = {180, 21, 5, 19, 23, 14, 2, 9, 17, 12, 40, 0, 1, 3, 170, 55};
    auto with = [&](int slot, int32_t v) {
        PayloadNumbers n = typical;
        n[slot] = v;
        return n;
    };
    // A negative whole degree takes the tenths with it, so -3 with tenths 2 gives -3.2, not -2.8;
    // tenths above 9 and brightness 300 are impossible readings and give no value.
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

// Brightness replies (second, value) against a threshold of 150; 999 is a
// lost sensor. A reply's value holds until the next one unless that comes
// more than kGapMsecs later.
using Replies = std::vector<std::pair<int64_t, int32_t>>;

// One reply a second from first to last, all of one value.
Replies steady(int32_t value, int64_t first, int64_t last)
{
    Replies r;
    for (int64_t t = first; t <= last; ++t)
        r.emplace_back(t, value);
    return r;
}

Replies joined(std::initializer_list<Replies> parts)
{
    Replies all;
    for (const Replies& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(Crossings, CountAndTimeAgree)
{
    // 150 lies between kHigh and kLow, so each change of value is a crossing; kLost is the
    // no-sensor reading.
    constexpr int32_t kHigh = 200, kLow = 100, kLost = 999;
    struct Case {
        const char* what;
        Replies replies;
        bool above;
        int64_t from, to;   // milliseconds
        int count;
        int64_t msecs;
    };
    // In the first row the stay above began at 0 s, but it counts from the range start at 3000 to
    // the low reply at 6000: 3000 ms and one crossing. A lost reading at 2 s drops that second
    // from the time without splitting the stay. A stay entered exactly at the range end counts
    // once with 0 ms.
    const Case cases[] = {
        {"a stay begun before the range, ending inside", joined({steady(kHigh, 0, 5), steady(kLow, 6, 10)}), true,
         3000, 10000, 1, 3000},
        {"the same, the range beginning between two replies", joined({steady(kHigh, 0, 5), steady(kLow, 6, 10)}),
         true, 2500, 10000, 1, 3500},
        {"beginning inside, running past the end", joined({steady(kLow, 0, 4), steady(kHigh, 5, 10)}), true, 0,
         8000, 1, 3000},
        {"above over the whole range", steady(kHigh, 0, 10), true, 2000, 8000, 1, 6000},
        {"several crossings",
         {{0, kLow}, {1, kHigh}, {2, kHigh}, {3, kLow}, {4, kHigh}, {5, kLow}, {6, kHigh}, {7, kHigh}, {8, kHigh},
          {9, kLow}},
         true, 0, 9000, 3, 6000},
        {"falling below", {{0, kHigh}, {1, kLow}, {2, kLow}, {3, kHigh}}, false, 0, 3000, 1, 2000},
        {"no crossing", steady(kLow, 0, 10), true, 0, 10000, 0, 0},
        {"entered during a gap", joined({steady(kLow, 0, 1), steady(kHigh, 20, 22), steady(kLow, 23, 24)}), true, 0,
         24000, 1, 3000},
        {"one stay on both sides of a gap, its time without the gap",
         joined({steady(kHigh, 0, 2), steady(kHigh, 20, 21), steady(kLow, 22, 22)}), true, 0, 22000, 1, 4000},
        {"a lost sensor inside a stay", {{0, kHigh}, {1, kHigh}, {2, kLost}, {3, kHigh}, {4, kLow}}, true, 0, 4000, 1,
         3000},
        {"the reply before the range a gap away",
         joined({steady(kHigh, 0, 0), steady(kHigh, 10, 11), steady(kLow, 12, 12)}), true, 5000, 20000, 1, 2000},
        {"entering at the range's last instant", joined({steady(kLow, 0, 4), steady(kHigh, 5, 6)}), true, 0, 5000, 1,
         0},
        {"a range before every reply", steady(kHigh, 0, 10), true, -10000, -1000, 0, 0},
    };
    // Reply times are given in seconds and become milliseconds here, while from and to are already
    // in milliseconds.
    for (const Case& c : cases) {
        Recording r;
        for (const auto& [t, v] : c.replies)
            r.add(t * 1000, reply(v));
        // "several crossings" sums the stays 1 to 3, 4 to 5 and 6 to 9 s into 2000 + 1000 + 3000 =
        // 6000 ms over three crossings. Across the 18 s gap the reply at 2 s adds no time, so that
        // row gives 2000 + 2000 = 4000 ms, still as one crossing.
        const Crossings got = crossings(r, Channel::BrightnessNow, 150, c.above, c.from, c.to);
        EXPECT_EQ(got.count, c.count) << c.what;
        EXPECT_EQ(got.msecs, c.msecs) << c.what;
    }
}

}  // namespace
}  // namespace lumivox::sensors
