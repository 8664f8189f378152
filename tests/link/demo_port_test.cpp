#include <gtest/gtest.h>

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "sim/in_process_port.h"
#include "sim_port.h"

using namespace lumivox;
using lumivox::testing::SimLinePort;
using lumivox::testing::TemporaryWorkingDirectory;
using lumivox::testing::waitUntil;

namespace {

// One poll, then the paced replies.
ControllerLink::Tick tickAndWait(ControllerLink& link, int ms)
{
    const ControllerLink::Tick t = link.pollTick().tick;
    lumivox::testing::settle(ms);
    return t;
}

}  // namespace

// lumivox --demo without virelta-sim: COM 1 is the controller inside the
// program, any other port the real one behind it.
TEST(DemoPort, ComOneIsTheControllerInsideTheProgramAndOtherPortsAreReal)
{
    TemporaryWorkingDirectory dir;
    InProcessController controller;
    auto serial = std::make_unique<SimLinePort>();
    SimLinePort* real = serial.get();
    SettingsImage image;
    ControllerLink link(image, std::make_unique<DemoLinePort>(controller, std::move(serial)));
    link.setComDevice(1, QString::fromLatin1(kInProcessDevice));
    ASSERT_TRUE(link.openComPort(1));

    // The replies of one poll take about half a second at 9600 baud.
    tickAndWait(link, 1000);
    EXPECT_EQ(tickAndWait(link, 1000), ControllerLink::Tick::Up);
    EXPECT_EQ(link.panel(0), QStringLiteral("VWS 880 W 8 8STG"));
    EXPECT_TRUE(link.features().Conservatory);
    EXPECT_TRUE(real->opened.isEmpty());
    EXPECT_TRUE(real->written.isEmpty());

    link.setComDevice(2, QStringLiteral("/dev/ttyUSB7"));
    EXPECT_TRUE(link.changePort(2));
    EXPECT_EQ(real->opened, QStringList{QStringLiteral("/dev/ttyUSB7")});
    link.pollTick();
    EXPECT_TRUE(real->written.startsWith("sfi\r"));

    // Back on COM 1, the controller answers again: it kept running meanwhile.
    EXPECT_TRUE(link.changePort(1));
    EXPECT_FALSE(real->isOpen());
    tickAndWait(link, 1000);
    EXPECT_EQ(tickAndWait(link, 1000), ControllerLink::Tick::Up);
}
