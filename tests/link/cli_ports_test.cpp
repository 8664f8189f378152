// lumivox-cli ports: the lines it prints for the devices the system lists,
// and that --port COMn opens what they name.
#include <gtest/gtest.h>

#include "cli/commands.h"
#include "serial/port_file.h"
#include "serial/port_file_location.h"
#include "sim_port.h"

using lumivox::SerialDevice;
using lumivox::testing::FakeSerialDevices;
using lumivox::testing::TemporaryWorkingDirectory;

namespace {

const SerialDevice kFtdi{.path = "/dev/ttyUSB0",
                         .description = "FT232R USB UART",
                         .manufacturer = "FTDI",
                         .serialNumber = "A10K3XQ",
                         .vendorId = 0x0403,
                         .productId = 0x6001};
const SerialDevice kAcm{.path = "/dev/ttyACM0", .description = "CDC", .vendorId = 0x2341, .productId = 0x0043};
const SerialDevice kBuiltIn{.path = "/dev/ttyS0"};

// What runPorts prints, the devices listed as given.
std::string portsOutput()
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(lumivox::cli::runPorts({}), 0);
    ::testing::internal::GetCapturedStderr();
    return ::testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(CliPorts, ALineForEachNumberWithADevice)
{
    TemporaryWorkingDirectory dir;
    ASSERT_TRUE(dir.isValid());
    FakeSerialDevices system;
    struct Case {
        const char* name;
        QList<SerialDevice> devices;
        std::string expected;
    };
    SerialDevice odd{.path = "/dev/ttyUSB1", .description = "Evil\tname\nCOM9\t/dev/x", .vendorId = 1, .productId = 2};
    const Case cases[] = {
        {"none", {}, ""},
        {"adapters first, then built-in ports; nothing known, nothing said",
         {kBuiltIn, kFtdi, kAcm},
         "COM1\t/dev/ttyACM0\tCDC, 2341:0043\n"
         "COM2\t/dev/ttyUSB0\tFT232R USB UART, FTDI, 0403:6001, Nr. A10K3XQ\n"
         "COM3\t/dev/ttyS0\t\n"},
        // A tab or line break from the system would make a column or line of its own.
        {"the system's words stay in their column",
         {odd},
         "COM1\t/dev/ttyUSB1\tEvil\u2409name\u240aCOM9\u2409/dev/x, 0001:0002\n"},
    };
    for (const Case& c : cases) {
        system.devices = c.devices;
        EXPECT_EQ(portsOutput(), c.expected) << c.name;
    }
}

// The adapter the window remembered keeps its number in the list, and
// --port with that number opens it; LUMIVOX_COMn names a device outright.
TEST(CliPorts, NumbersAreTheWindowsAndWhatPortOpens)
{
    TemporaryWorkingDirectory dir;
    ASSERT_TRUE(dir.isValid());
    FakeSerialDevices system;
    system.devices = {kFtdi, kAcm, kBuiltIn};
    ASSERT_TRUE(lumivox::writePortFile(lumivox::portFilePath(), 3, kFtdi.identity().toStdString()));
    qputenv("LUMIVOX_COM5", "/dev/pts/7");
    const std::string out = portsOutput();
    qunsetenv("LUMIVOX_COM5");
    EXPECT_EQ(out, "COM1\t/dev/ttyACM0\tCDC, 2341:0043\n"
                   "COM2\t/dev/ttyS0\t\n"
                   "COM3\t/dev/ttyUSB0\tFT232R USB UART, FTDI, 0403:6001, Nr. A10K3XQ\n"
                   "COM5\t/dev/pts/7\t\n");
    EXPECT_EQ(lumivox::cli::deviceForPort(QStringLiteral("COM3")), kFtdi.path);
    EXPECT_EQ(lumivox::cli::deviceForPort(QStringLiteral("com 2")), kBuiltIn.path);
    EXPECT_EQ(lumivox::cli::deviceForPort(QStringLiteral("COM4")), QString());
    EXPECT_EQ(lumivox::cli::deviceForPort(QStringLiteral("/dev/ttyUSB7")), QStringLiteral("/dev/ttyUSB7"));

    // Unplugged, it leaves its number empty rather than give it to another.
    system.devices = {kAcm, kBuiltIn};
    EXPECT_EQ(portsOutput(), "COM1\t/dev/ttyACM0\tCDC, 2341:0043\n"
                             "COM2\t/dev/ttyS0\t\n");
    EXPECT_EQ(lumivox::cli::deviceForPort(QStringLiteral("COM3")), QString());
}
