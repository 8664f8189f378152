// Real adapters in the field: what each COM number is, the adapter a port
// choice remembers, why a port does not open, what happens when the adapter
// is pulled and comes back, and a clean start on the line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "serial/line_port.h"
#include "serial/port_file.h"
#include "serial/port_problem.h"
#include "serial/serial_devices.h"
#include "session/transfer_watch.h"
#include "sim_link.h"

namespace lumivox {
namespace {


// A USB adapter with a serial number, vendor and product ids and a socket; the serial parameter
// lets a test make a second adapter of the same model.
SerialDevice ftdi(const QString& path, const QString& serial = QStringLiteral("A10K3XQ"))
{
    return {.path = path, .description = QStringLiteral("FT232R USB UART"), .manufacturer = QStringLiteral("FTDI"),
            .serialNumber = serial, .vendorId = 0x0403, .productId = 0x6001, .usbSocket = QStringLiteral("1-1.2")};
}

// A USB adapter without a serial number, so its identity has to rest on the socket it is plugged
// into.
SerialDevice ch340(const QString& path, const QString& socket)
{
    return {.path = path, .description = QStringLiteral("USB Serial"), .manufacturer = QStringLiteral("QinHeng"),
            .vendorId = 0x1a86, .productId = 0x7523, .usbSocket = socket};
}

// A built-in port with nothing but its path; its label and identity come from the path alone.
SerialDevice builtIn(const QString& path)
{
    return {.path = path};
}

using FakeDevices = testing::FakeSerialDevices;

TEST(PortList, EachDeviceIsToldApartByWhatTheSystemSaysAndRememberedByItsIdentity)
{
    const struct {
        SerialDevice device;
        QString label;
        QString identity;
    } cases[] = {
        {ftdi(QStringLiteral("/dev/ttyUSB0")),
         QStringLiteral("FT232R USB UART, FTDI, 0403:6001, Nr. A10K3XQ \u2013 /dev/ttyUSB0"),
         QStringLiteral("usb:0403:6001:A10K3XQ")},
        // No serial number (CH340): the socket it is plugged into.
        {ch340(QStringLiteral("/dev/ttyUSB1"), QStringLiteral("3-2")),
         QStringLiteral("USB Serial, QinHeng, 1a86:7523 \u2013 /dev/ttyUSB1"), QStringLiteral("socket:1a86:7523@3-2")},
        {builtIn(QStringLiteral("/dev/ttyS0")), QStringLiteral("/dev/ttyS0"), QStringLiteral("path:/dev/ttyS0")},
    };
    // The label joins description, manufacturer, vendor:product and "Nr." plus serial, leaves out
    // what is missing, then adds an en dash and the path. The identity is "usb:vid:pid:serial", or
    // "socket:vid:pid@socket" without a serial, or "path:" plus the path.
    for (const auto& c : cases) {
        EXPECT_EQ(c.device.label(), c.label);
        EXPECT_EQ(c.device.identity(), c.identity);
    }
}

TEST(PortList, AdaptersComeFirstAndTheRememberedOneKeepsItsNumberWhereverItIsListed)
{
    const QList<SerialDevice> before = orderedDevices(
        {builtIn(QStringLiteral("/dev/ttyS0")), ftdi(QStringLiteral("/dev/ttyUSB1")),
         ch340(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("3-2"))});
    // The two USB adapters come before the built-in port, with ttyUSB0 ahead of ttyUSB1 whatever
    // the input order.
    ASSERT_EQ(before.size(), 3);
    EXPECT_EQ(before[0].path, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(before[2].path, QStringLiteral("/dev/ttyS0"));

    const QString remembered = QStringLiteral("usb:0403:6001:A10K3XQ");
    const struct {
        const char* what;
        QList<SerialDevice> devices;
        QStringList ports;   // COM 1 ... 4
    } cases[] = {
        {"listed second, kept on COM 1", before,
         {QStringLiteral("/dev/ttyUSB1"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyS0"), QString()}},
        {"replugged under a new name", orderedDevices({ftdi(QStringLiteral("/dev/ttyUSB7")), builtIn(QStringLiteral("/dev/ttyS0"))}),
         {QStringLiteral("/dev/ttyUSB7"), QStringLiteral("/dev/ttyS0"), QString(), QString()}},
        // Not plugged in: COM 1 stays empty instead of meaning another device.
        {"not plugged in", orderedDevices({ch340(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("3-2"))}),
         {QString(), QStringLiteral("/dev/ttyUSB0"), QString(), QString()}},
    };
    // The remembered identity takes the given COM number and the other devices fill the remaining
    // numbers in list order. In the first case the adapter at index 1 goes to COM 1, ttyUSB0 to
    // COM 2, ttyS0 to COM 3, and COM 4 stays empty. When the adapter is absent, COM 1 stays empty
    // and the rest still start at COM 2.
    for (const auto& c : cases)
        EXPECT_EQ(assignComPorts(c.devices, 1, remembered, 4), c.ports) << c.what;
    // Nothing remembered (an older port file): list order.
    EXPECT_EQ(assignComPorts(before, 1, QString(), 2),
              (QStringList{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1")}));
}

TEST(PortFile, KeepsTheNumberForOlderProgramsAndTheAdapterBesideIt)
{
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath(QStringLiteral("Lumivox.ini")).toStdString();
    // Number and adapter are written together; each reader returns only its own part.
    ASSERT_TRUE(writePortFile(file, 3, "usb:0403:6001:A10K3XQ"));
    EXPECT_EQ(readPortFile(file), 3);
    EXPECT_EQ(readPortAdapter(file), "usb:0403:6001:A10K3XQ");

    const struct {
        const char* text;
        const char* adapter;
    } cases[] = {
        {"3\r\n", ""},                                   // an older file
        {"3\r\nAdapter=path:/dev/ttyS1\r\n", "path:/dev/ttyS1"},
        {"3\nAdapter=a\x01" "b\n", ""},                  // control characters: not taken
        {"Adapter=x", "x"},
    };
    // adapterFromText takes the value after "Adapter=" even without a number line, and returns
    // empty for a file without that line or a value with control characters.
    for (const auto& c : cases)
        EXPECT_EQ(adapterFromText(c.text), c.adapter) << c.text;
}

TEST(PortOpenFailure, EachCauseNamesItsRemedy)
{
    const QString device = QStringLiteral("/dev/ttyUSB0");
    const struct {
        const char* what;
        PortFacts facts;
        QStringList contains;
        QStringList lacks;
    } cases[] = {
        {"no permission, not in the group",
         {.device = device, .error = EACCES, .group = QStringLiteral("dialout"), .user = QStringLiteral("anna")},
         {QStringLiteral("Keine Berechtigung f\u00fcr /dev/ttyUSB0"), QStringLiteral("\u201edialout\u201c"),
          QStringLiteral("sudo usermod -aG dialout anna"), QStringLiteral("ab- und wieder anmelden")},
         {QStringLiteral("chmod"), QStringLiteral("root")}},
        {"in the group since the last login",
         {.device = device, .error = EACCES, .group = QStringLiteral("uucp"), .user = QStringLiteral("anna"),
          .inGroupDatabase = true},
         {QStringLiteral("\u201euucp\u201c"), QStringLiteral("neuen Anmeldung")},
         {QStringLiteral("usermod"), QStringLiteral("chmod")}},
        {"busy, lock file of another program",
         {.device = device, .error = EBUSY, .lockOwner = 4242, .lockOwnerName = QStringLiteral("minicom")},
         {QStringLiteral("wird von einem anderen Programm benutzt"), QStringLiteral("Prozess 4242: minicom")},
         {}},
        {"busy, no lock file", {.device = device, .error = EBUSY},
         {QStringLiteral("wird von einem anderen Programm benutzt")}, {QStringLiteral("Prozess")}},
        {"gone", {.device = device, .error = ENOENT},
         {QStringLiteral("nicht vorhanden"), QStringLiteral("Adapter ein"), QStringLiteral("andere COM-Nummer")},
         {QStringLiteral("brltty")}},
        {"gone right after plugging in", {.device = device, .error = ENODEV, .vanishedRightAfterPlugging = true},
         {QStringLiteral("brltty"), QStringLiteral("gleich nach dem Einstecken")}, {}},
        {"input/output error", {.device = device, .error = EIO},
         {QStringLiteral("Ein-/Ausgabefehler"), QStringLiteral("wieder ein")}, {}},
        {"anything else", {.device = device, .error = EINVAL, .systemText = QStringLiteral("Invalid argument")},
         {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("Invalid argument")}, {}},
    };
    // Every listed phrase must appear and every excluded one must be absent. For example, a user
    // outside the group gets the usermod command but never chmod. A user already in the group
    // database is told to log in again, without usermod.
    for (const auto& c : cases) {
        const QString text = portOpenFailureText(c.facts);
        for (const QString& part : c.contains)
            EXPECT_TRUE(text.contains(part)) << c.what << ": " << text.toStdString();
        for (const QString& part : c.lacks)
            EXPECT_FALSE(text.contains(part)) << c.what << ": " << text.toStdString();
    }
}

TEST(PortOpenFailure, AMissingDeviceIsToldFromOurOwnOpen)
{
    SerialLinePort port;
    // The path does not exist, so the open fails and its own error is worded as a missing device.
    EXPECT_FALSE(port.open(QStringLiteral("/dev/ttyUSB-lumivox-none")));
    EXPECT_TRUE(port.errorText().contains(QStringLiteral("nicht vorhanden"))) << port.errorText().toStdString();
}

// The link on a simulated line whose device list the test makes.
struct PulledAdapter : ::testing::Test, testing::SimLink {
    // Tests replace fake.devices to plug adapters in and pull them out under the running link.
    FakeDevices fake;

    void SetUp() override
    {
        fake.devices = {builtIn(QStringLiteral("/dev/ttyS0")), ftdi(QStringLiteral("/dev/ttyUSB0"))};
        makeLink();
    }
};

TEST_F(PulledAdapter, TheRememberedAdapterIsOpenedWhereverItIsListed)
{
    link->rememberAdapter(2, QStringLiteral("usb:0403:6001:A10K3XQ"));
    // Remembering the adapter on COM 2 moves it there, and the built-in port takes COM 1.
    EXPECT_EQ(link->comDevice(2), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(link->comDevice(1), QStringLiteral("/dev/ttyS0"));
    ASSERT_TRUE(link->openComPort(2));
    EXPECT_EQ(port->opened.last(), QStringLiteral("/dev/ttyUSB0"));
    // openIdentity reports the identity of the device actually opened, not its path.
    EXPECT_EQ(link->openIdentity(), QStringLiteral("usb:0403:6001:A10K3XQ"));
}

TEST_F(PulledAdapter, TheLinkIsDownAtOnceAndComesBackUnderTheNewName)
{
    link->rememberAdapter(1, QStringLiteral("usb:0403:6001:A10K3XQ"));
    ASSERT_TRUE(link->openComPort(1));
    ASSERT_EQ(comeUp(), ControllerLink::Tick::Up);
    QSignalSpy lost(link.get(), &ControllerLink::linkLost);

    // Pulled: the port closes itself; no watchdog period passes first.
    fake.devices = {builtIn(QStringLiteral("/dev/ttyS0"))};
    port->failLine(QStringLiteral("Ein-/Ausgabefehler"), true);
    EXPECT_FALSE(link->linkUp());
    EXPECT_EQ(lost.size(), 1);
    // While it is away, each tick looks once and opens nothing else.
    const qsizetype opensBefore = port->opened.size();
    for (int i = 0; i < 3; ++i)
        link->pollTick();
    // With the adapter absent, COM 1 stays bound to its identity: no tick falls back to ttyS0 or
    // opens anything.
    EXPECT_EQ(port->opened.size(), opensBefore);
    EXPECT_FALSE(port->isOpen());

    // Back in another socket of the hub, as ttyUSB3.
    fake.devices = {builtIn(QStringLiteral("/dev/ttyS0")), ftdi(QStringLiteral("/dev/ttyUSB3"))};
    // The adapter is matched by identity under its new path, and the link keeps COM number 1.
    ASSERT_EQ(comeUp(), ControllerLink::Tick::Up);
    EXPECT_EQ(port->opened.last(), QStringLiteral("/dev/ttyUSB3"));
    EXPECT_EQ(link->comPort(), 1);
}

TEST_F(PulledAdapter, AStalledTransferEndsWhenThePortClosesItself)
{
    ASSERT_TRUE(link->openComPort(1));
    ASSERT_EQ(comeUp(), ControllerLink::Tick::Up);
    TransferWatch watch;
    watch.follow(*link);
    QSignalSpy ended(&watch, &TransferWatch::ended);
    watch.start();
    port->failLine(QStringLiteral("Ein-/Ausgabefehler"), true);
    // The watch ends as soon as the port fails, not after its own timer; a single signal reports
    // TimedOut.
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.at(0).at(0).value<TransferEnd>(), TransferEnd::TimedOut);
}

// A pseudo-terminal stands in for the adapter: the master is the controller.
struct PseudoTerminal {
    int master = -1;
    QString slave;
    PseudoTerminal()
    {
        // If any of the three steps fails, slave stays empty, which each test checks before going
        // on.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(ptsname(master));
    }
    ~PseudoTerminal()
    {
        // Closing the master makes the line vanish for whoever still has the slave open.
        if (master >= 0)
            close(master);
    }
};

TEST(CleanStart, BytesFromBeforeTheOpenAreNotRead)
{
    PseudoTerminal line;
    ASSERT_FALSE(line.slave.isEmpty());
    // Keep the line open meanwhile, so what waits is not lost with it.
    const int holder = open(line.slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    // These 20 bytes arrive before the open and must never be read.
    ASSERT_EQ(write(line.master, "smoVWS 880 W 8 8STG\r", 20), 20);
    testing::settle(50);

    SerialLinePort port;
    ASSERT_TRUE(port.open(line.slave)) << port.errorText().toStdString();
    // The port's own descriptor now keeps the line alive, so the holder is no longer needed.
    close(holder);
    ASSERT_EQ(write(line.master, "sfi5509\r", 8), 8);
    QByteArray read;
    testing::waitUntil([&] {
        read += port.readAll();
        return read.contains('\r');
    }, 5000);
    // Exact equality shows the earlier 20 bytes were dropped and only the later reply came
    // through.
    EXPECT_EQ(read, QByteArray("sfi5509\r"));
}

// The controller's end of the line goes away (an adapter pulled, the
// simulator killed): the port reports it once and closes, with output still
// waiting to go.
TEST(Unplugging, AVanishedLineIsReportedOnceAndClosed)
{
    auto line = std::make_unique<PseudoTerminal>();
    ASSERT_FALSE(line->slave.isEmpty());
    SerialLinePort port;
    ASSERT_TRUE(port.open(line->slave));
    QSignalSpy errors(&port, &LinePort::lineError);
    port.write(QByteArray(4096, 'x'));   // more than the other end takes
    // Destroying the terminal closes the master while output is still queued.
    line.reset();
    testing::waitUntil([&] { return !port.isOpen(); }, 5000);
    EXPECT_FALSE(port.isOpen());
    testing::settle(100);
    // The pause lets any further errors arrive; exactly one must have been reported.
    EXPECT_EQ(errors.size(), 1);
}

TEST(Latency, AWritableFtdiLatencyTimerIsLoweredWhileOpenAndRestoredAfter)
{
    PseudoTerminal line;
    ASSERT_FALSE(line.slave.isEmpty());
    QTemporaryDir sysfs;
    const QString name = QFileInfo(line.slave).fileName();
    ASSERT_TRUE(QDir(sysfs.path()).mkpath(name));
    // A settings folder laid out like the kernel's per-device tree, with a latency timer of 16 for
    // the terminal's name.
    QFile setting(QDir(sysfs.path()).filePath(name + QStringLiteral("/latency_timer")));
    ASSERT_TRUE(setting.open(QIODevice::WriteOnly));
    setting.write("16\n");
    setting.close();
    // The folder setting is global, so the old value is kept and restored at the end.
    const QString previous = SerialLinePort::usbSerialSettingsFolder();
    SerialLinePort::usbSerialSettingsFolder() = sysfs.path();

    auto value = [&] {
        QFile f(setting.fileName());
        f.open(QIODevice::ReadOnly);
        return f.readAll().trimmed();
    };
    {
        SerialLinePort port;
        ASSERT_TRUE(port.open(line.slave));
        // Lowered to 1 while the port is open, and put back to 16 once it is closed.
        EXPECT_EQ(value(), QByteArray("1"));
        port.close();
        EXPECT_EQ(value(), QByteArray("16"));
    }
    // Not writable: the port opens all the same and leaves it alone.
    setting.setPermissions(QFileDevice::ReadOwner);
    // A process that can still write a read-only file, such as one running as root, skips this
    // case, since it could not show the file being left alone.
    if (access(QFile::encodeName(setting.fileName()).constData(), W_OK) != 0) {
        SerialLinePort port;
        EXPECT_TRUE(port.open(line.slave));
        EXPECT_EQ(value(), QByteArray("16"));
    }
    SerialLinePort::usbSerialSettingsFolder() = previous;
}

}  // namespace
}  // namespace lumivox
