// The network port against servers that fail: closed ports, unknown hosts,
// silence, hostile bytes and a network that takes nothing. Each ends with a
// German message that says what to check, the port closed and nothing grown.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <arpa/inet.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "cli/commands.h"
#include "net/network_line_port.h"
#include "net/routing_line_port.h"
#include "ser2net_process.h"
#include "sim_port.h"

using lumivox::NetworkLinePort;
using lumivox::testing::freeTcpPort;
using lumivox::testing::waitUntil;

namespace {

// A server of the test's own on the loopback, behaving as asked.
enum class Behaviour {
    Silent,                  // takes the connection, never says a word
    EndlessSubnegotiation,   // IAC SB COM-PORT-OPTION and no end
    OptionStorm,             // WILL and WONT, round and round
    Flood,                   // bytes as fast as the loopback takes them
    DropSoon,                // hangs up a moment after it took the connection
    TakesNothing,            // reads nothing
    RefusesRfc2217,          // DONT COM-PORT-OPTION
    Runs1200Baud,            // sets its line to 1200 baud whatever is asked
};

// Listens on a loopback port chosen by the system and keeps only the latest connection in client_.
// One-shot behaviours act at once when the connection is accepted; the streaming ones are fed by a
// 1 ms timer.
class FakeServer {
public:
    explicit FakeServer(Behaviour behaviour) : behaviour_(behaviour)
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
        QObject::connect(&feed_, &QTimer::timeout, [this] { more(); });
    }
    quint16 port() const { return server_.serverPort(); }

private:
    static constexpr qint64 kMaxFeed = 64LL * 1024 * 1024;   // the test's own bound

    void accept()
    {
        client_ = server_.nextPendingConnection();
        const QByteArray iac(1, '\xff');
        switch (behaviour_) {
        case Behaviour::Silent:
            return;
        case Behaviour::DropSoon:
            // The single shot is tied to the client socket, so it never fires once that socket is
            // gone.
            QTimer::singleShot(200, client_, [c = client_] { c->disconnectFromHost(); });
            return;
        case Behaviour::TakesNothing:
            // Qt stops reading once this is full; then the kernel's buffers fill.
            client_->setReadBufferSize(1024);
            return;
        case Behaviour::RefusesRfc2217:
            client_->write(QByteArray("\xff\xfe\x2c", 3));
            return;
        case Behaviour::Runs1200Baud:
            // The length is given explicitly so the zero byte inside the 19 bytes is kept.
            client_->write(QByteArray("\xff\xfd\x00\xff\xfb\x00\xff\xfd\x2c"
                                      "\xff\xfa\x2c\x65\x00\x00\x04\xb0\xff\xf0",
                                      19));
            return;
        // Flood, EndlessSubnegotiation and OptionStorm start the timer and send a first chunk at
        // once.
        default:
            feed_.start(1);
            more();
        }
    }

    void more()
    {
        // Feeding stops once 64 MiB have gone out or more than 1 MiB waits unsent, so a port that
        // stops reading cannot make this server's buffer grow without bound. The QPointer becomes
        // null if the socket is deleted.
        if (!client_ || client_->state() != QAbstractSocket::ConnectedState || sent_ > kMaxFeed ||
            client_->bytesToWrite() > 1024 * 1024)
            return;
        QByteArray chunk;
        if (behaviour_ == Behaviour::EndlessSubnegotiation)
            chunk = (sent_ == 0 ? QByteArray("\xff\xfa\x2c\x64", 4) : QByteArray()) + QByteArray(16 * 1024, 's');
        else if (behaviour_ == Behaviour::OptionStorm)
            chunk = QByteArray("\xff\xfb\x18\xff\xfc\x18", 6).repeated(2000);
        else
            chunk = QByteArray(64 * 1024, 'x');
        sent_ += client_->write(chunk);
    }

    Behaviour behaviour_;
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QTimer feed_;
    qint64 sent_ = 0;
};

// A port on the loopback whose listen queue is full: a connection to it is
// never answered, as to a host that drops everything.
class FullQueue {
public:
    // Binds a loopback socket on a system-chosen port, listens with backlog 0, and sends three
    // non-blocking connects that are never accepted. It then settles for 100 ms. If bind, listen
    // or getsockname fails, port_ stays 0.
    FullQueue()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        for (int i = 0; i < 3; ++i) {
            // The socket is non-blocking, so connect returns at once while the handshake is still
            // pending.
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            fillers_.push_back(filler);
        }
        lumivox::testing::settle(100);
    }
    // Closes the fillers and the listener.
    ~FullQueue()
    {
        for (const int fd : fillers_)
            ::close(fd);
        ::close(listener_);
    }
    quint16 port() const { return port_; }

private:
    int listener_ = -1;
    quint16 port_ = 0;
    std::vector<int> fillers_;
};

// What a port said, by its signals.
struct Watch {
    std::vector<bool> finished;
    QStringList errors;
    explicit Watch(NetworkLinePort& port)
    {
        QObject::connect(&port, &lumivox::LinePort::openFinished, [this](bool ok) { finished.push_back(ok); });
        QObject::connect(&port, &lumivox::LinePort::lineError, [this](const QString& e) { errors << e; });
    }
};

// Short limits so that each failing case ends within seconds instead of the defaults.
constexpr NetworkLinePort::Timing kShort{.connectMs = 1500, .negotiateMs = 1500, .modemLinesMs = 100, .stallMs = 500};

}  // namespace

TEST(NetworkLinePort, EveryFaultSaysWhatToCheckAndClosesThePort)
{
    struct Case {
        const char* name;
        std::function<QString()> device;   // builds the server it needs
        bool opensFirst;                   // the fault comes after the open
        const char* says;
    };
    // The server and queue are created by the case's own lambda and kept here until the end of
    // that case.
    std::unique_ptr<FakeServer> server;
    std::unique_ptr<FullQueue> queue;
    // Returns a device builder that makes the fake server only when its case runs, so each case
    // gets a fresh server and its own port number.
    auto with = [&server](const char* scheme, Behaviour b) {
        return [&server, scheme, b] {
            server = std::make_unique<FakeServer>(b);
            return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(server->port());
        };
    };
    // opensFirst marks the tcp cases whose fault shows only after a successful open: a hang-up, a
    // flood and a network that takes nothing. The others fail during the open itself, the rfc2217
    // ones while the line is being set up.
    const Case cases[] = {
        {"connection refused", [] { return QStringLiteral("tcp://127.0.0.1:%1").arg(freeTcpPort()); }, false,
         "weist die Verbindung ab: dort wartet kein Dienst auf Verbindungen. Bitte pr\u00fcfen Sie, ob der "
         "Ger\u00e4teserver l\u00e4uft und ob Adresse und Port stimmen"},
        {"host not found", [] { return QStringLiteral("rfc2217://no-such-host.invalid:4000"); }, false,
         "Den Rechner \u201eno-such-host.invalid\u201c kennt das Netz nicht. Bitte pr\u00fcfen Sie die Schreibweise"},
        {"no answer to the connection",
         [&queue] {
             queue = std::make_unique<FullQueue>();
             return QStringLiteral("tcp://127.0.0.1:%1").arg(queue->port());
         },
         false,
         "antwortet nicht (keine Verbindung nach 2 s). Bitte pr\u00fcfen Sie, ob der Ger\u00e4teserver "
         "l\u00e4uft"},
        {"a server that never sets the line", with("rfc2217", Behaviour::Silent), false,
         "best\u00e4tigt aber die Einstellung der Schnittstelle (9600 Baud 8N1) nicht"},
        {"a subnegotiation without end", with("rfc2217", Behaviour::EndlessSubnegotiation), false,
         "Der Server sendet Unsinn"},
        {"an option storm", with("rfc2217", Behaviour::OptionStorm), false, "nur Telnet-Verhandlungen"},
        {"no serial port option", with("rfc2217", Behaviour::RefusesRfc2217), false, "tcp:// statt rfc2217://"},
        {"a line at 1200 baud", with("rfc2217", Behaviour::Runs1200Baud), false, "auf 1200 Baud statt 9600 Baud"},
        {"hung up while setting the line", with("rfc2217", Behaviour::DropSoon), false,
         "hat die Verbindung gleich wieder beendet"},
        {"hung up on an open line", with("tcp", Behaviour::DropSoon), true,
         "hat die Verbindung beendet. Vielleicht hat sich ein anderer Benutzer"},
        {"a flood", with("tcp", Behaviour::Flood), true, "weit mehr Daten, als eine serielle Leitung"},
        {"a network that takes nothing", with("tcp", Behaviour::TakesNothing), true, "stockt"},
    };
    for (const Case& c : cases) {
        NetworkLinePort port;
        port.setTiming(kShort);
        Watch watch(port);
        const QString device = c.device();
        // Neither the name's look-up nor the connection holds the caller up.
        QElapsedTimer opening;
        opening.start();
        // In each of these cases open returns false with the result pending, and the outcome
        // arrives later through openFinished.
        EXPECT_FALSE(port.open(device)) << c.name;
        EXPECT_LT(opening.elapsed(), 500) << c.name;
        EXPECT_TRUE(port.openPending()) << c.name;
        EXPECT_FALSE(port.present()) << c.name;
        ASSERT_TRUE(waitUntil([&] { return !watch.finished.empty(); })) << c.name;
        // The first openFinished carries true only where the fault comes after the open.
        EXPECT_EQ(watch.finished.front(), c.opensFirst) << c.name;
        if (c.opensFirst) {
            // The link polls; a network that takes nothing lets it pile up.
            const QByteArray block(64 * 1024, 'p');
            // The port is written only while it is open, because the fault closes it.
            ASSERT_TRUE(waitUntil([&] {
                if (port.isOpen())
                    port.write(block);
                return !watch.errors.isEmpty();
            })) << c.name;
            EXPECT_TRUE(watch.errors.front().contains(QString::fromUtf8(c.says)))
                << c.name << ": " << watch.errors.front().toStdString();
            EXPECT_EQ(watch.errors.size(), 1) << c.name;
        }
        // errorText holds the same message that lineError carried, and each message asks the user
        // to check something.
        EXPECT_TRUE(port.errorText().contains(QString::fromUtf8(c.says)))
            << c.name << ": " << port.errorText().toStdString();
        EXPECT_TRUE(port.errorText().contains(QStringLiteral("pr\u00fcfen"))) << c.name;
        // Afterwards the port is back to closed: no pending open, no buffered data, at most 32
        // notes, and device() still names what was asked.
        EXPECT_EQ(watch.finished.size(), 1u) << c.name;
        EXPECT_FALSE(port.isOpen()) << c.name;
        EXPECT_FALSE(port.present()) << c.name;
        EXPECT_FALSE(port.openPending()) << c.name;
        EXPECT_TRUE(port.readAll().isEmpty()) << c.name;
        EXPECT_LE(port.notes().size(), 32) << c.name;
        EXPECT_EQ(port.device(), device) << c.name;
        // The servers are dropped at the end of each case so that the next builder starts clean.
        server.reset();
        queue.reset();
    }
}

TEST(NetworkLinePort, AnAddressThatIsNoneFailsAtOnceNamingTheForm)
{
    // No port, no host, port 0, a port above 65535, a blank in the host and an unknown scheme.
    for (const char* device : {"tcp://127.0.0.1", "tcp://:4000", "rfc2217://host:0", "rfc2217://host:70000",
                                "tcp://a b:4000", "udp://host:4000"}) {
        NetworkLinePort port;
        QSignalSpy finished(&port, &lumivox::LinePort::openFinished);
        EXPECT_FALSE(port.open(QString::fromLatin1(device))) << device;
        EXPECT_FALSE(port.openPending()) << device;
        EXPECT_TRUE(port.errorText().contains(QStringLiteral("tcp://RECHNER:PORT"))) << device;
        EXPECT_TRUE(port.errorText().contains(QStringLiteral("rfc2217://RECHNER:PORT"))) << device;
        // The 20 ms gives a queued openFinished the chance to arrive, so its absence means none
        // was sent.
        lumivox::testing::settle(20);
        EXPECT_EQ(finished.count(), 0) << device;
    }
}

TEST(NetworkLinePort, RawBytesGoBothWaysUntouched)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    NetworkLinePort port;
    Watch watch(port);
    port.open(QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort()));
    ASSERT_TRUE(waitUntil([&] { return !watch.finished.empty() && server.hasPendingConnections(); }));
    ASSERT_TRUE(watch.finished.front());
    QTcpSocket* peer = server.nextPendingConnection();
    const QByteArray bytes("smn1,K\xfc" "che\r\xff\xfa\x00\r\n", 15);
    port.write(bytes);
    QByteArray got;
    // Data may arrive in pieces, so reads are added up until the full length has come.
    ASSERT_TRUE(waitUntil([&] { return (got += peer->readAll()).size() >= bytes.size(); }));
    EXPECT_EQ(got, bytes);
    peer->write(bytes);
    got.clear();
    ASSERT_TRUE(waitUntil([&] { return (got += port.readAll()).size() >= bytes.size(); }));
    EXPECT_EQ(got, bytes);
}

TEST(RoutingLinePort, OpensTheKindTheDeviceNames)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // An upper-case scheme still routes to the network port.
    const QString address = QStringLiteral("TCP://127.0.0.1:%1").arg(server.serverPort());
    lumivox::RoutingLinePort port;
    QSignalSpy finished(&port, &lumivox::LinePort::openFinished);

    // The window's way: in the background, with openFinished.
    EXPECT_FALSE(port.open(address));
    EXPECT_TRUE(port.openPending());
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.device(), address);

    // A serial device closes the connection and answers for itself.
    EXPECT_FALSE(port.open(QStringLiteral("/nonexistent/ttyUSB7")));
    EXPECT_FALSE(port.network().isOpen());
    EXPECT_FALSE(port.errorText().isEmpty());
    EXPECT_EQ(port.device(), QStringLiteral("/nonexistent/ttyUSB7"));

    // lumivox-cli's way: the open waits and says how it ended; no signal
    // follows, and the next open is in the background again.
    port.waitForNextOpen();
    EXPECT_TRUE(port.open(address));
    EXPECT_TRUE(port.isOpen());
    lumivox::testing::settle(50);
    EXPECT_EQ(finished.count(), 1);
    port.waitForNextOpen();
    // The waited open on a refused port returns false with the error already set and nothing left
    // pending.
    EXPECT_FALSE(port.open(QStringLiteral("tcp://127.0.0.1:%1").arg(freeTcpPort())));
    EXPECT_FALSE(port.openPending());
    EXPECT_TRUE(port.errorText().contains(QStringLiteral("weist die Verbindung ab")));
    EXPECT_FALSE(port.open(address));
    EXPECT_TRUE(port.openPending());
}

TEST(RoutingLinePort, TheCommandLineReportsAFailedConnectAsAPortThatDoesNotOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("x.vsz"));
    // A network address passes through as it is.
    const QString refused = QStringLiteral("tcp://127.0.0.1:%1").arg(freeTcpPort());
    // Network addresses, IPv6 in brackets included, pass through unchanged; only other names would
    // be altered.
    EXPECT_EQ(lumivox::cli::deviceForPort(refused), refused);
    const QString v6 = QStringLiteral("rfc2217://[::1]:4001");
    EXPECT_EQ(lumivox::cli::deviceForPort(v6), v6);

    struct Case {
        QString port;
        const char* says;
    };
    const Case cases[] = {
        {refused, "weist die Verbindung ab"},
        {QStringLiteral("rfc2217://no-such-host.invalid:4000"), "kennt das Netz nicht"},
        {QStringLiteral("rfc2217://no-port"), "keine Netzwerkadresse"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        // Each network failure, including an address with no port, gives exit code 1, as a port
        // that does not open does.
        EXPECT_EQ(lumivox::cli::runDownload({"--port", c.port, "--out", out}), 1) << c.port.toStdString();
        const QString err = QString::fromLocal8Bit(::testing::internal::GetCapturedStderr());
        // stderr begins with the port as given, then a colon and a blank.
        EXPECT_TRUE(err.startsWith(c.port + QStringLiteral(": "))) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << err.toStdString();
        // A failed connect leaves no output file.
        EXPECT_FALSE(QFile::exists(out));
    }
}
