/*
 * Checks the byte strings LiveCommands builds for manual motor control, and how time-signal
 * replies fed into a ControllerLink become its signalState and timeSignalEnded signals.
 */
#include <gtest/gtest.h>

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "session/live_commands.h"
#include "sim_link.h"

using namespace lumivox;

TEST(LiveCommands, ManualControlBytes)
{
    struct Case {
        int motor;
        int index;
        QByteArray bytes;
    };
    // Direction index 0 is up, 1 off, 2 down; any other index leaves the direction empty.
    const Case cases[] = {
        {3, 0, QByteArray(" rhb3\rup\r123\r + sti\r")},
        {1, 1, QByteArray(" rhb1\roff\r123\r + sti\r")},
        {8, 2, QByteArray(" rhb8\rdown\r123\r + sti\r")},
        {5, -1, QByteArray(" rhb5\r\r123\r + sti\r")},   // no selection: no direction
        {5, 3, QByteArray(" rhb5\r\r123\r + sti\r")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiveCommands::motorCommand(c.motor) + LiveCommands::directionCommand(c.index), c.bytes)
            << c.motor << " " << c.index;
    // "up\r123\r + sti\r" is 14 bytes, so the carriage return after the motor number belongs to
    // motorCommand.
    EXPECT_EQ(LiveCommands::directionCommand(0).size(), 14);
}

TEST(LiveCommands, SignalStateAndEndFromTheReplies)
{
    lumivox::testing::SimLink sim;
    sim.makeLink();
    sim.port->controller().setSilent(true);
    ControllerLink& link = *sim.link;
    LiveCommands live(link);
    std::vector<int> states;
    int ended = 0;
    QObject::connect(&live, &LiveCommands::signalState, [&](bool on) { states.push_back(on); });
    QObject::connect(&live, &LiveCommands::timeSignalEnded, [&] { ++ended; });
    // sds with 1 turns the lamp on, 0 and 2 turn it off, the damaged sdsx changes nothing, and the
    // empty sts reply ends the signal once.
    link.receive("start_sds1,ende_start_sds0,ende_start_sds2,ende_start_sdsx,ende_start_stsende_");
    EXPECT_EQ(states, (std::vector<int>{1, 0, 0}));   // a damaged number list changes nothing
    EXPECT_EQ(ended, 1);
}
