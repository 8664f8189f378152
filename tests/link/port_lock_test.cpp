// A port another program holds: its lock file is found under the name the
// serial port gives it, for devices in subfolders of /dev and through links,
// and the user is told which process holds it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <unistd.h>

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "serial/line_port.h"
#include "serial/port_problem.h"
#include "sim_port.h"

namespace lumivox {
namespace {

TEST(PortLock, IsNamedAfterThePathBelowDevOrTheWholePathElsewhere)
{
    const struct {
        const char* device;
        const char* lock;
    } cases[] = {
        {"/dev/ttyUSB0", "LCK..ttyUSB0"},
        {"/dev/ttyACM1", "LCK..ttyACM1"},
        {"/dev/pts/3", "LCK..pts_3"},
        {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3XQ-if00-port0",
         "LCK..serial_by-id_usb-FTDI_FT232R_USB_UART_A10K3XQ-if00-port0"},
        {"/home/anna/com1", "LCK.._home_anna_com1"},
        {"/devices/ttyS0", "LCK.._devices_ttyS0"},   // not below /dev
    };
    for (const auto& c : cases)
        EXPECT_EQ(lockFileName(QString::fromLatin1(c.device)), QString::fromLatin1(c.lock)) << c.device;
}

// A device folder and lock folders of the test's own: pts/7 (a plain file
// stands in for the pseudo-terminal), a by-id link to it, and a live process
// of another program to name in lock files.
struct HeldPort : ::testing::Test {
    QTemporaryDir root;
    QString locks;
    QString device;
    QString link;
    QProcess holder;
    pid_t holderPid = 0;
    const QString previousDevices = deviceFolder();
    const QStringList previousLocks = lockFolders();

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Canonical, as the link's target resolves.
        const QString base = QFileInfo(root.path()).canonicalFilePath();
        const QString devices = base + QStringLiteral("/dev");
        locks = base + QStringLiteral("/lock");
        ASSERT_TRUE(QDir().mkpath(devices + QStringLiteral("/serial/by-id")));
        ASSERT_TRUE(QDir().mkpath(devices + QStringLiteral("/pts")));
        ASSERT_TRUE(QDir().mkpath(locks));
        device = devices + QStringLiteral("/pts/7");
        QFile file(device);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        link = devices + QStringLiteral("/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3XQ-if00-port0");
        ASSERT_TRUE(QFile::link(device, link));
        deviceFolder() = devices;
        // The first folder does not exist: every folder is looked in.
        lockFolders() = {base + QStringLiteral("/no-locks"), locks};
        holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        ASSERT_TRUE(holder.waitForStarted());
        holderPid = static_cast<pid_t>(holder.processId());
    }
    void TearDown() override
    {
        deviceFolder() = previousDevices;
        lockFolders() = previousLocks;
        holder.kill();
        holder.waitForFinished();
    }
    void lock(const QString& name, const QByteArray& content)
    {
        QFile file(QDir(locks).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    QByteArray pidText(pid_t pid) const { return QByteArray::number(pid); }
};

TEST_F(HeldPort, ThroughALinkTheLinksLockAndItsTargetsBothCount)
{
    const QString linkLock = QStringLiteral("LCK..serial_by-id_usb-FTDI_FT232R_USB_UART_A10K3XQ-if00-port0");
    const struct {
        const char* what;
        QString lockName;
        bool linkHeld;     // opened through the link
        bool deviceHeld;   // opened by the device's own name
    } cases[] = {
        {"the other program opened the link", linkLock, true, false},
        {"the other program opened the device", QStringLiteral("LCK..pts_7"), true, true},
        {"minicom opened the device", QStringLiteral("LCK..7"), true, true},
        {"another device is held", QStringLiteral("LCK..pts_8"), false, false},
        // The file name alone, as minicom names its locks.
        {"minicom opened the link", QStringLiteral("LCK..usb-FTDI_FT232R_USB_UART_A10K3XQ-if00-port0"), true, false},
    };
    const QString told = QStringLiteral("wird von einem anderen Programm benutzt (Prozess %1: sleep)").arg(holderPid);
    for (const auto& c : cases) {
        lock(c.lockName, pidText(holderPid) + "\nminicom\n");
        for (const auto& [opened, held] : {std::pair{link, c.linkHeld}, std::pair{device, c.deviceHeld}}) {
            QString name;
            EXPECT_EQ(lockFileOwner(opened, &name), held ? holderPid : 0) << c.what << ": " << qPrintable(opened);
            PortFacts facts;
            EXPECT_EQ(probeDevice(opened, &facts), held ? PortProblem::Busy : PortProblem::None) << c.what;
            if (held) {
                EXPECT_EQ(name, QStringLiteral("sleep"));
                const QString text = portOpenFailureText(facts);
                EXPECT_TRUE(text.startsWith(opened + QStringLiteral(" ") + told)) << c.what << ": " << qPrintable(text);
            }
        }
        QFile::remove(QDir(locks).filePath(c.lockName));
    }
}

TEST_F(HeldPort, OnlyALiveProcessOfAnotherProgramHoldsALock)
{
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForFinished());
    const auto gonePid = static_cast<pid_t>(gone.processId());
    int binary = holderPid;
    const struct {
        const char* what;
        QByteArray content;
        bool held;
    } cases[] = {
        {"the serial port's own form: pid, program, host", pidText(holderPid) + "\nlumivox\nhost\n", true},
        {"ten wide, as uucp writes it", QByteArray::number(holderPid).rightJustified(10, ' ') + '\n', true},
        {"a binary int of old programs", QByteArray(reinterpret_cast<const char*>(&binary), sizeof binary), true},
        {"a process that is gone", pidText(gonePid) + '\n', false},
        {"this process itself", pidText(getpid()) + '\n', false},
        {"no process", "0\n", false},
        {"negative", "-1\n", false},
        {"beyond any pid", "99999999999999\n", false},
        {"not a number", "none\n", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        lock(QStringLiteral("LCK..pts_7"), c.content);
        EXPECT_EQ(lockFileOwner(device), c.held ? holderPid : 0) << c.what;
    }
}

// Another Lumivox (the command line, recording from the controller) really
// holds the line through the serial port's own lock.
TEST(BusyPort, TheProcessHoldingItIsNamedByItsNameAndThroughALink)
{
    const QString cli = QFileInfo(QStringLiteral(VIRELTA_SIM_PATH)).dir().filePath(QStringLiteral("lumivox-cli"));
    if (!QFileInfo(cli).isExecutable())
        GTEST_SKIP() << "lumivox-cli not built";
    testing::SimProcess sim;
    ASSERT_TRUE(sim.start({}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(cli, {QStringLiteral("record"), QStringLiteral("--port"), sim.path, QStringLiteral("--out"),
                       dir.filePath(QStringLiteral("live.csv")), QStringLiteral("--seconds"), QStringLiteral("300")});
    ASSERT_TRUE(holder.waitForStarted());
    const auto pid = static_cast<pid_t>(holder.processId());
    ASSERT_TRUE(testing::waitUntil([&] { return lockFileOwner(sim.path) == pid; }));

    // As /dev/serial/by-id/ holds them: a link whose own lock is free.
    const QString link = dir.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A10K3XQ-if00-port0"));
    ASSERT_TRUE(QFile::link(sim.path, link));
    for (const QString& device : {sim.path, link}) {
        SettingsImage image;
        ControllerLink lumivox(image, std::make_unique<SerialLinePort>());
        lumivox.setComDevice(1, device);
        EXPECT_FALSE(lumivox.openComPort(1)) << qPrintable(device);
        EXPECT_FALSE(lumivox.port().isOpen());
        const QString told = QStringLiteral("%1 wird von einem anderen Programm benutzt (Prozess %2: lumivox-cli).");
        EXPECT_TRUE(lumivox.openError().startsWith(told.arg(device).arg(pid))) << qPrintable(lumivox.openError());
    }

    // Killed, it leaves its lock behind, which holds nothing any more (the
    // serial port takes it over, opened by its name, and removes it).
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished());
    for (const QString& device : {link, sim.path}) {
        SerialLinePort port;
        EXPECT_TRUE(port.open(device)) << qPrintable(port.errorText());
    }
}

}  // namespace
}  // namespace lumivox
