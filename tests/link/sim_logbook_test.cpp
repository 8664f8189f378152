// The simulated controller's logbook, as the tests and the manual control
// of the simulator rely on it.
#include <gtest/gtest.h>

#include <tuple>

#include "protocol/framing.h"
#include "sim/virelta_controller.h"
#include "sim_link.h"

using lumivox::testing::frames;
using virelta_sim::Config;
using virelta_sim::Controller;
using virelta_sim::Logbook;
using virelta_sim::LogRun;

TEST(SimLogbook, ReadsInBlocksOfAHundredUntilRestarted)
{
    Config config;
    config.logbookEntries = 150;
    Controller c(config);
    const std::pair<const char*, std::size_t> reads[] = {{"sld", 101}, {"sld", 51}, {"sld", 1}, {"slrsld", 101},
                                                         {"slf", 151}};
    for (const auto& [request, count] : reads) {
        c.receive(request, 0);
        const auto replies = frames(c);
        ASSERT_EQ(replies.size(), count) << request;
        EXPECT_EQ(replies.back().payload, "9999,0,0,0,0,0,0,0,0,9999,") << request;
    }
    c.receive("sla", 0);
    EXPECT_EQ(frames(c).at(0).payload, "150,");
}

TEST(SimLogbook, ARunIsTheNewestEntryWithTheControllersClock)
{
    Config config;
    config.logbookEntries = static_cast<int>(Logbook::kCapacity);
    config.timeSignal = false;   // date 01.01.00, time from 00:00:00
    Controller c(config);
    const LogRun oldest = c.logbook().entry(Logbook::kCapacity);
    const LogRun secondOldest = c.logbook().entry(Logbook::kCapacity - 1);
    c.receive("sfi", 3725);   // the clock now reads 01:02:05
    c.logbook().addRun(c, 7, false, 4);
    EXPECT_EQ(c.logbook().size(), Logbook::kCapacity);   // the oldest went
    const LogRun& run = c.logbook().entry(1);
    EXPECT_EQ(run.motor, 7);
    EXPECT_FALSE(run.up);
    EXPECT_EQ(run.cause, 4);
    EXPECT_EQ(std::tie(run.day, run.month, run.hour, run.minute), std::make_tuple(1, 1, 1, 2));
    EXPECT_EQ(c.logbook().entry(Logbook::kCapacity).minute, secondOldest.minute);
    EXPECT_NE(oldest.minute, secondOldest.minute);
}

// A manual run from the PC lands in the logbook as a manual run; "off" moves
// nothing and a motor outside 1 ... 8 is no motor.
TEST(SimLogbook, ManualControlRunsAreLogged)
{
    Config config;
    config.logbookEntries = 0;
    Controller c(config);
    c.receive(" rhi\r rhb3\rdown\r123\r + sti\r rhb5\roff\r123\r + sti\r rhb9\rup\r123\r + sti\r rhe\r", 0);
    ASSERT_EQ(c.logbook().size(), 1u);
    const LogRun& run = c.logbook().entry(1);
    EXPECT_EQ(run.motor, 3);
    EXPECT_FALSE(run.up);
    EXPECT_EQ(run.cause, 4);
}
