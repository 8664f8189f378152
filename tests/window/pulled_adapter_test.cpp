// An installer pulls the USB adapter in the middle of a download and plugs
// it back in, where the system gives it another name: the window notices at
// once, keeps the PC's settings as they were, stays quiet while the adapter
// is away and comes back by itself.
#include <gtest/gtest.h>

#include <QFile>
#include <QProgressBar>
#include <QSignalSpy>

#include "serial/serial_devices.h"
#include "window/settings_transfer_view.h"
#include "sim_window.h"

namespace lumivox {
namespace {

using testing::SimProcess;

using FakeDevices = testing::FakeSerialDevices;

SerialDevice adapterAt(const QString& path)
{
    return {.path = path, .description = QStringLiteral("FT232R USB UART"), .manufacturer = QStringLiteral("FTDI"),
            .serialNumber = QStringLiteral("SIM0001"), .vendorId = 0x0403, .productId = 0x6001};
}

struct PulledAdapterWindow : testing::SimWindow {
    FakeDevices fake;

    bool tickUntil(const std::function<bool()>& done)
    {
        return testing::waitUntil([&] {
            window->Timer1Timer();
            testing::settle(100);
            return done();
        });
    }
};

TEST_F(PulledAdapterWindow, ADownloadEndsWithNothingHalfDoneAndTheLinkComesBackUnderTheNewName)
{
    // Names of their own for the two lines, as the system would give them:
    // pseudo-terminal numbers are shared with whatever else runs meanwhile.
    const QString firstName = dir.filePath(QStringLiteral("ttyUSB0"));
    const QString secondName = dir.filePath(QStringLiteral("ttyUSB3"));
    SimProcess first;
    ASSERT_TRUE(first.start({QStringLiteral("--baud"), QStringLiteral("9600"), QStringLiteral("--link"), firstName}));
    fake.devices = {adapterAt(firstName)};
    // The adapter this installer chose last time.
    QFile ini(QStringLiteral("Lumivox.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("1\r\nAdapter=usb:0403:6001:SIM0001\r\n");
    ini.close();

    openWith(testing::serialLine);
    startByHand();
    ASSERT_TRUE(tickUntil([&] { return !link().state().LinkDown; }));
    const std::string before = testing::everything(window->model());

    QSignalSpy errors(&link(), &ControllerLink::lineError);
    window->transfers().Read_ButtonClick();
    ASSERT_TRUE(testing::waitUntil([&] { return link().state().RxDCount > 200; }));

    // Pulled: the download ends now, not after its stall time, and the
    // settings in the PC are what they were.
    first.stop();
    ASSERT_TRUE(testing::waitUntil([&] { return !link().state().DownloadActive; }, 3000));
    EXPECT_FALSE(link().linkUp());
    EXPECT_EQ(testing::everything(window->model()), before);
    EXPECT_FALSE(find<QProgressBar>("ProgressBar")->isVisible());

    // Away: the poll goes on as usual, without a storm of line errors.
    fake.devices = {};
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_LE(errors.size(), 2);

    // Back, under another name.
    SimProcess second;
    ASSERT_TRUE(second.start({QStringLiteral("--baud"), QStringLiteral("0"), QStringLiteral("--link"), secondName}));
    fake.devices = {adapterAt(secondName)};
    EXPECT_TRUE(tickUntil([&] { return !link().state().LinkDown; }));
    EXPECT_EQ(link().port().device(), secondName);
    EXPECT_EQ(link().comPort(), 1);
}

}  // namespace
}  // namespace lumivox
