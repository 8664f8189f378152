// A controller behind a real serial device server: ser2net in front of
// virelta-sim's pseudo-terminal, reached raw (tcp://) and with RFC 2217
// (rfc2217://).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "cli/commands.h"
#include "core/settings_image.h"
#include "net/network_line_port.h"
#include "net/routing_line_port.h"
#include "protocol/controller_link.h"
#include "ser2net_process.h"
#include "sim_link.h"

using lumivox::ControllerLink;
using lumivox::NetworkLinePort;
using lumivox::testing::readFile;
using lumivox::testing::Ser2net;
using lumivox::testing::SimProcess;
using lumivox::testing::TemporaryWorkingDirectory;
using lumivox::testing::waitUntil;
using lumivox::testing::writeFile;

namespace {

struct Ser2netTest : ::testing::Test {
    TemporaryWorkingDirectory dir;
    SimProcess sim;
    Ser2net server;

    void SetUp() override
    {
        if (!Ser2net::installed())
            GTEST_SKIP() << "ser2net is not installed (scripts/setup installs it)";
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The simulator unpaced on its pseudo-terminal, ser2net in front of it.
    void start(QStringList simArgs = {})
    {
        ASSERT_TRUE(sim.start(simArgs << QStringLiteral("--baud") << QStringLiteral("0")));
        ASSERT_TRUE(server.start(sim.path)) << server.log.constData();
    }
};

// The pseudo-terminal's settings as the server's side left them.
termios lineSettings(const QString& path)
{
    termios settings{};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        tcgetattr(fd, &settings);
        ::close(fd);
    }
    return settings;
}

// Opens port on device and waits for the outcome.
bool openAndWait(NetworkLinePort& port, const QString& device)
{
    bool opened = false, finished = false;
    const QMetaObject::Connection c = QObject::connect(&port, &lumivox::LinePort::openFinished, [&](bool ok) {
        opened = ok;
        finished = true;
    });
    port.open(device);
    waitUntil([&] { return finished; });
    QObject::disconnect(c);
    return opened;
}

}  // namespace

// ser2net opens the line at 1200 baud; raw TCP leaves it so, RFC 2217 sets
// what the serial port would: 9600 baud 8N1 with XON/XOFF.
TEST_F(Ser2netTest, TheClientsSettingsReachTheSerialSide)
{
    start();
    struct Case {
        const char* name;
        QString device;
        speed_t speed;
        bool xonXoff;
    };
    const Case cases[] = {
        {"raw", server.raw(), B1200, false},
        {"RFC 2217", server.rfc2217(), B9600, true},
    };
    for (const Case& c : cases) {
        NetworkLinePort port;
        ASSERT_TRUE(openAndWait(port, c.device)) << c.name << ": " << port.errorText().toStdString();
        // A raw connection stands before ser2net has opened the line.
        termios settings{};
        waitUntil([&] { return cfgetospeed(&(settings = lineSettings(sim.path))) == c.speed; }, 3000);
        EXPECT_EQ(cfgetospeed(&settings), c.speed) << c.name;
        EXPECT_EQ(cfgetispeed(&settings), c.speed) << c.name;
        EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8)) << c.name;
        EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB), 0u) << c.name;
        EXPECT_EQ((settings.c_iflag & IXON) != 0, c.xonXoff) << c.name;
        if (c.speed == B9600) {
            // The server's own word for it, and its silence on DTR and RTS,
            // which a pseudo-terminal does not have.
            EXPECT_TRUE(port.notes().contains(QStringLiteral("RFC 2217: 9600 Baud best\u00e4tigt")))
                << port.notes().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(port.notes().join(QLatin1Char('\n')).contains(QStringLiteral("DTR und RTS unbest\u00e4tigt")));
        }
        port.close();
        // ser2net lets go of the line before the next connection takes it.
        lumivox::testing::settle(300);
    }
}

// Motor names with umlauts and bytes 255 come through every link the same.
TEST_F(Ser2netTest, ADownloadIsExactOverEveryLink)
{
    {
        SimProcess plain;
        ASSERT_TRUE(plain.start({QStringLiteral("--baud"), QStringLiteral("0"), QStringLiteral("--dump"),
                                 file("plain.mem")}));
        // Its signal handlers come right after the path.
        lumivox::testing::settle(300);
        plain.stop();
    }
    QByteArray memory = readFile(file("plain.mem"));
    ASSERT_TRUE(memory.contains("smn 1,"));
    QByteArray named;
    for (const QByteArray& line : memory.split('\n')) {
        if (line.startsWith("smn 1,"))
            named += "smn 1,K\xfc" "che       \n";
        else if (line.startsWith("smn 2,"))
            named += "smn 2,\xff\xff T\xfcr \xff    \n";
        else if (!line.isEmpty())
            named += line + '\n';
    }
    ASSERT_TRUE(writeFile(file("named.mem"), named));
    start({QStringLiteral("--memory"), file("named.mem")});

    ASSERT_EQ(lumivox::cli::runDownload({"--port", sim.path, "--out", file("direct.vsz")}), 0);
    const QByteArray direct = readFile(file("direct.vsz"));
    EXPECT_TRUE(direct.contains("K\xfc" "che")) << direct.left(400).constData();
    EXPECT_TRUE(direct.contains("\xff\xff T\xfcr \xff"));
    for (const QString& port : {server.raw(), server.rfc2217()}) {
        lumivox::testing::settle(300);
        const QString out = file("network.vsz");
        QFile::remove(out);
        EXPECT_EQ(lumivox::cli::runDownload({"--port", port, "--out", out}), 0) << port.toStdString();
        EXPECT_TRUE(readFile(out) == direct) << port.toStdString();
    }
}

// Another user taking the server (kickolduser) ends our connection: the
// port closes as a pulled adapter does, and says why.
TEST_F(Ser2netTest, AnotherUserTakingTheServerClosesThePort)
{
    start();
    for (const QString& device : {server.raw(), server.rfc2217()}) {
        NetworkLinePort port;
        ASSERT_TRUE(openAndWait(port, device)) << port.errorText().toStdString();
        QStringList errors;
        QObject::connect(&port, &lumivox::LinePort::lineError, [&](const QString& e) { errors << e; });
        QTcpSocket other;
        other.connectToHost(QStringLiteral("127.0.0.1"), QUrl(device).port());
        ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); })) << device.toStdString();
        EXPECT_TRUE(errors.front().contains(QStringLiteral("ein anderer Benutzer"))) << errors.front().toStdString();
        EXPECT_FALSE(port.isOpen());
        EXPECT_FALSE(port.present());
        other.abort();
        lumivox::testing::settle(300);
    }
}

// The server goes away under a running link and comes back: the link is
// down at once, tries again each tick without holding anything up, and is
// up again when the server answers.
TEST_F(Ser2netTest, TheLinkComesBackWhenTheServerAnswersAgain)
{
    start();
    lumivox::SettingsImage image;
    ControllerLink link(image, lumivox::makeLinePort());
    link.setWritesPortFile(false);
    link.setSendsLogRestart(false);
    int closed = 0, failed = 0;
    QObject::connect(&link, &ControllerLink::portClosed, [&] { ++closed; });
    QObject::connect(&link, &ControllerLink::openFailed, [&] { ++failed; });
    ASSERT_TRUE(link.openDevice(server.rfc2217()));
    qint64 longestTick = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QElapsedTimer tick;
        tick.start();
        link.pollTick();
        longestTick = std::max(longestTick, tick.elapsed());
    });
    poll.start(300);
    ASSERT_TRUE(waitUntil([&] { return link.linkUp(); }, 15000)) << link.openError().toStdString();

    server.stop();
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }, 5000));
    EXPECT_FALSE(link.linkUp());
    EXPECT_FALSE(link.port().present());
    // A few ticks against a closed port, each an attempt in the background.
    lumivox::testing::settle(1500);
    EXPECT_FALSE(link.port().isOpen());
    EXPECT_TRUE(link.openError().contains(QStringLiteral("weist die Verbindung ab"))) << link.openError().toStdString();

    ASSERT_TRUE(server.start(sim.path)) << server.log.constData();
    ASSERT_TRUE(waitUntil([&] { return link.linkUp(); }, 15000)) << link.openError().toStdString();
    EXPECT_EQ(link.port().device(), server.rfc2217());
    EXPECT_EQ(failed, 0);
    EXPECT_LT(longestTick, 1000);
}
