// The serial port itself: which device a COM number means, and the line
// settings on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QStringList>
#include <fcntl.h>
#include <memory>
#include <termios.h>
#include <unistd.h>

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "serial/line_port.h"

namespace lumivox {
namespace {

// Adapter devices (cu.usbserial, ttyACM, ttyUSB) must come before built-in ones (ttyAMA, ttyS),
// whatever order the system lists them in.
TEST(SerialDevices, AdaptersComeFirstThenBuiltInPortsEachInNameOrder)
{
    const QStringList listed = {
        QStringLiteral("/dev/ttyS1"),   QStringLiteral("/dev/ttyUSB10"), QStringLiteral("/dev/ttyS0"),
        QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyUSB2"),  QStringLiteral("/dev/ttyS10"),
        QStringLiteral("/dev/ttyS2"),   QStringLiteral("/dev/ttyAMA0"),  QStringLiteral("/dev/cu.usbserial-1"),
    };
    // Within a name, numbers are compared by value: ttyUSB2 precedes ttyUSB10 and ttyS2 precedes
    // ttyS10, although the input lists ttyS10 before ttyS2.
    EXPECT_EQ(orderSerialDevices(listed),
              (QStringList{QStringLiteral("/dev/cu.usbserial-1"), QStringLiteral("/dev/ttyACM0"),
                           QStringLiteral("/dev/ttyUSB2"), QStringLiteral("/dev/ttyUSB10"),
                           QStringLiteral("/dev/ttyAMA0"), QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1"),
                           QStringLiteral("/dev/ttyS2"), QStringLiteral("/dev/ttyS10")}));
}

// COM numbers count from 1, so COM1 is devices[0]. A number past the list gives an empty string,
// as with 3 and 16.
TEST(SerialDevices, ComNumberIsTheNthDeviceUnlessConfigured)
{
    // With only two devices, case 7 shows that a configured variable applies even to a number the
    // list cannot reach.
    const QStringList devices = {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyS0")};
    const struct {
        int n;
        const char* configured;   // LUMIVOX_COM<n>
        QString device;
    } cases[] = {
        {1, nullptr, QStringLiteral("/dev/ttyUSB0")},
        {2, nullptr, QStringLiteral("/dev/ttyS0")},
        {3, nullptr, QString()},
        {16, nullptr, QString()},
        {2, "/dev/pts/9", QStringLiteral("/dev/pts/9")},
        {7, "/dev/ttyUSB3", QStringLiteral("/dev/ttyUSB3")},
    };
    for (const auto& c : cases) {
        // Case 7, for example, builds the name LUMIVOX_COM7.
        const QByteArray variable = "LUMIVOX_COM" + QByteArray::number(c.n);
        if (c.configured)
            qputenv(variable.constData(), c.configured);
        EXPECT_EQ(deviceForComPort(c.n, devices), c.device) << c.n;
        // The variable is removed after every case, so a value set here cannot reach a later case
        // or another test.
        qunsetenv(variable.constData());
    }
}

TEST(SerialDevices, ANumberWithoutADeviceFailsToOpenAndSaysSo)
{
    SettingsImage image;
    ControllerLink link(image, std::make_unique<SerialLinePort>());
    // Clearing the link's own device for 16, together with the unset variable below, leaves
    // nothing that could name a device for that number.
    link.setComDevice(16, QString());   // the override is empty too
    qunsetenv("LUMIVOX_COM16");
    EXPECT_FALSE(link.openComPort(16));
    EXPECT_EQ(link.openError(), QStringLiteral("Das System meldet keine serielle Schnittstelle zu dieser Nummer. "
                                               "Stecken Sie den USB-Adapter ein und w\u00e4hlen Sie die Nummer, "
                                               "hinter der er steht."));
    // A failed open must leave the port closed, not half open.
    EXPECT_FALSE(link.port().isOpen());
}

// What is no serial port at all is named so, in German, with its path;
// never the system's English words ("Inappropriate ioctl for device").
TEST(SerialDevices, APathThatIsNoSerialPortSaysSoInGerman)
{
    const struct {
        const char* device;
        const char* said;
    } cases[] = {
        {"/etc/passwd", "/etc/passwd ist keine serielle Schnittstelle"},
        {"/dev/null", "/dev/null ist keine serielle Schnittstelle"},
        {"/etc", "/etc ist ein Ordner, keine serielle Schnittstelle"},
    };
    // A fresh port for each path, so no error text left from an earlier case can satisfy the
    // checks.
    for (const auto& c : cases) {
        SerialLinePort port;
        EXPECT_FALSE(port.open(QString::fromLatin1(c.device))) << c.device;
        EXPECT_TRUE(port.errorText().contains(QString::fromUtf8(c.said))) << port.errorText().toStdString();
        // The raw system error text must not leak into the message.
        EXPECT_FALSE(port.errorText().contains(QStringLiteral("ioctl"))) << port.errorText().toStdString();
    }
}

// The controller stops our output with XOFF during an upload; any byte it
// sends meanwhile must not restart it.
TEST(SerialLine, XoffHoldsUntilXon)
{
    // A pseudo-terminal stands in for the controller's line; grantpt and unlockpt must both
    // succeed before its slave side can be opened.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(ptsname(master));

    SerialLinePort port;
    ASSERT_TRUE(port.open(slave)) << port.errorText().toStdString();
    // A second descriptor on the same slave reads back the line settings, which belong to the
    // terminal rather than to the port's descriptor.
    const int fd = open(slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios settings{};
    ASSERT_EQ(tcgetattr(fd, &settings), 0);
    // IXON makes output obey XOFF from the controller. With IXANY clear, only XON restarts output,
    // not any byte that arrives meanwhile.
    EXPECT_TRUE(settings.c_iflag & IXON);
    EXPECT_TRUE(settings.c_iflag & IXOFF);
    EXPECT_FALSE(settings.c_iflag & IXANY);
    // The line is expected to run at 9600 baud output speed.
    EXPECT_EQ(cfgetospeed(&settings), B9600);
    close(fd);
    port.close();
    // The master is closed last, after both slave descriptors.
    close(master);
}

}  // namespace
}  // namespace lumivox
