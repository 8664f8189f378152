// A full W 8/8 downloaded and uploaded through ser2net, raw (tcp://) and
// RFC 2217 (rfc2217://), behind a relay that adds 0, 50 and 200 ms of round
// trip, each as a ratio of the same transfer over the direct line in the same
// run. virelta-sim is paced at 9600 baud in both directions. The upload waits
// for an acknowledgement after each block: its floor over a slow network is
// the direct upload plus one round trip per block, reported beside it, with
// the round trip the relay really added (its timers fire a little late):
// "RTT (ms)" shows the one asked for and the one measured.
//
// ser2net runs twice over: as it comes ("wie geliefert"), and with
// "chardelay: false" ("ohne Sammelpause"). By default it holds each reply
// back until the serial line has been quiet for two characters, at most
// 20 ms: on a controller that answers byte by byte at 9600 baud that is up
// to 20 ms per acknowledged block, the server's, not the client's.
//
//   build-bench/bench/network_bench [DELAYS-MS...]     (default: 0 50 200)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <deque>
#include <vector>
#include <memory>

#include "core/settings_image.h"
#include "net/routing_line_port.h"
#include "protocol/controller_link.h"
#include "protocol/settings_wire.h"
#include "session/settings_transfer.h"
#include "session/transfer_watch.h"

namespace {

using namespace lumivox;

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

quint16 freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Forwards one connection to target, each direction held back by half the
// round trip: a VPN across the country, or a mobile line.
class DelayingRelay : public QObject {
public:
    DelayingRelay(quint16 target, int roundTripMs) : target_(target), oneWayMs_(roundTripMs / 2)
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            client_.reset(server_.nextPendingConnection());
            client_->setParent(nullptr);
            upstream_ = std::make_unique<QTcpSocket>();
            upstream_->connectToHost(QHostAddress::LocalHost, target_);
            upstream_->waitForConnected(3000);
            client_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            upstream_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            connect(client_.get(), &QTcpSocket::readyRead, this, [this] { pass(*client_, *upstream_); });
            connect(upstream_.get(), &QTcpSocket::readyRead, this, [this] { pass(*upstream_, *client_); });
            // A side that ends the connection ends it for the other, as a
            // router between them would: ser2net turning a connection away
            // must reach the client.
            connect(client_.get(), &QTcpSocket::disconnected, this, [this] { hangUp(*upstream_); });
            connect(upstream_.get(), &QTcpSocket::disconnected, this, [this] { hangUp(*client_); });
            if (upstream_->state() != QAbstractSocket::ConnectedState)
                hangUp(*client_);
            // What came while the far end was being reached (a Telnet
            // client's first offers) waits for no further signal.
            if (client_->bytesAvailable() > 0)
                pass(*client_, *upstream_);
        });
    }
    ~DelayingRelay()
    {
        // Sockets going away hang up nothing more.
        for (QTcpSocket* socket : {client_.get(), upstream_.get()})
            if (socket)
                socket->disconnect(this);
    }
    quint16 port() const { return server_.serverPort(); }
    // The round trip the relay really added: its timers fire a little late.
    double roundTripMs() const { return passes_ ? 2e-6 * double(heldNs_) / double(passes_) : 0.0; }

private:
    void hangUp(QTcpSocket& other)
    {
        QTimer::singleShot(oneWayMs_, &other, [&other] { other.disconnectFromHost(); });
    }

    void pass(QTcpSocket& from, QTcpSocket& to)
    {
        const QByteArray bytes = from.readAll();
        // A router between client and server acknowledges nothing: the
        // relay's acknowledgements must not hold back a server that waits
        // for them (ser2net's Nagle) longer than the client's own would.
        const int on = 1;
        ::setsockopt(static_cast<int>(from.socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
        if (oneWayMs_ == 0) {
            to.write(bytes);
            return;
        }
        QElapsedTimer held;
        held.start();
        QTimer::singleShot(oneWayMs_, Qt::PreciseTimer, &to, [this, &to, bytes, held] {
            to.write(bytes);
            heldNs_ += held.nsecsElapsed();
            ++passes_;
        });
    }

    QTcpServer server_;
    quint16 target_;
    int oneWayMs_;
    qint64 heldNs_ = 0;
    qint64 passes_ = 0;
    std::unique_ptr<QTcpSocket> client_;
    std::unique_ptr<QTcpSocket> upstream_;
};

struct Times {
    double download = -1, upload = -1;
    int blocks = 0;   // the acknowledgements the upload waits for
};

// Reads everything, then sends everything, through device.
Times transfer(const QString& device)
{
    Times t;
    SettingsImage image;
    image.initialise();
    ControllerLink link(image, makeLinePort(FirstOpen::Waited));
    link.setWritesPortFile(false);
    link.setSendsLogRestart(false);
    if (!link.openDevice(device)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(device), qPrintable(link.openError()));
        return t;
    }
    for (int i = 0; i < 30 && link.pollTick().tick != ControllerLink::Tick::Up; ++i)
        wait(300);
    wait(500);
    TransferWatch watch;
    watch.follow(link);
    SettingsDownload download(link, watch);
    SettingsUpload upload(link, watch);
    QEventLoop loop;
    QElapsedTimer wall;
    auto d = QObject::connect(&download, &SettingsDownload::finished, &loop, &QEventLoop::quit);
    auto a = QObject::connect(&download, &SettingsDownload::aborted, &loop, &QEventLoop::quit);
    wall.start();
    download.start();
    loop.exec();
    t.download = wall.nsecsElapsed() * 1e-9;
    QObject::disconnect(d);
    QObject::disconnect(a);
    wait(1000);
    image.markAllChanged();   // everything goes: the longest upload
    t.blocks = int(wire::uploadPlan(image, link.features()).size());
    auto u = QObject::connect(&upload, &SettingsUpload::finished, &loop, &QEventLoop::quit);
    wall.start();
    if (upload.start() == SettingsUpload::Start::Started)
        loop.exec();
    t.upload = wall.nsecsElapsed() * 1e-9;
    QObject::disconnect(u);
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> delays;
    for (int i = 1; i < argc; ++i)
        delays << std::max(0, atoi(argv[i]));
    if (delays.isEmpty())
        delays = {0, 50, 200};

    QProcess sim;
    sim.start(QStringLiteral(VIRELTA_SIM_PATH),
              {QStringLiteral("--baud"), QStringLiteral("9600"), QStringLiteral("--pace-input")});
    if (!sim.waitForStarted() || !sim.waitForReadyRead(10000)) {
        std::fputs("network_bench: virelta-sim did not start\n", stderr);
        return 1;
    }
    const QString pty = QString::fromLocal8Bit(sim.readLine()).trimmed();

    QTemporaryDir dir;
    // Four accepters on the one pseudo-terminal; one is used at a time.
    struct Server {
        const char* scheme;
        bool charDelay;
        quint16 port;
    };
    std::vector<Server> servers = {{"tcp", true, 0}, {"rfc2217", true, 0}, {"tcp", false, 0}, {"rfc2217", false, 0}};
    QString yaml;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        Server& server = servers[i];
        server.port = freePort();
        yaml += QStringLiteral("connection: &c%1\n  accepter: %2tcp,127.0.0.1,%3\n  connector: serialdev,%4,9600n81,local\n")
                    .arg(i)
                    .arg(QLatin1String(server.scheme) == QLatin1String("tcp") ? QString() : QStringLiteral("telnet(rfc2217),"))
                    .arg(server.port)
                    .arg(pty);
        if (!server.charDelay)
            yaml += QStringLiteral("  options:\n    chardelay: false\n");
    }
    QFile config(dir.filePath(QStringLiteral("ser2net.yaml")));
    config.open(QIODevice::WriteOnly);
    config.write(yaml.toUtf8());
    config.close();
    QProcess ser2net;
    ser2net.start(QStringLiteral("ser2net"), {QStringLiteral("-d"), QStringLiteral("-u"), QStringLiteral("-P"),
                                              dir.filePath(QStringLiteral("pid")), QStringLiteral("-c"),
                                              config.fileName()});
    if (!ser2net.waitForStarted()) {
        std::fputs("network_bench: ser2net did not start (apt-get install ser2net)\n", stderr);
        return 1;
    }
    wait(1000);

    const Times direct = transfer(pty);
    std::printf("direkt: Lesen %.2f s, Senden %.2f s (%d Blöcke mit Quittung)\n", direct.download, direct.upload,
                direct.blocks);
    std::printf("%-8s %-17s %9s %10s %8s %10s %8s %16s\n", "Art", "ser2net", "RTT (ms)", "Lesen (s)", "Faktor",
                "Senden (s)", "Faktor", "Grenze Senden (s)");
    for (const Server& server : servers) {
        for (int delay : delays) {
            Times t;
            double roundTripMs = 0;
            {
                DelayingRelay relay(server.port, delay);
                t = transfer(QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(server.scheme)).arg(relay.port()));
                roundTripMs = relay.roundTripMs();
            }
            // The floor counts the round trip as the relay really held it.
            const double floor = direct.upload + direct.blocks * roundTripMs / 1000.0;
            std::printf("%-8s %-17s %4d/%4.1f %10.2f %8.3f %10.2f %8.3f %16.2f\n", server.scheme,
                        server.charDelay ? "wie geliefert" : "ohne Sammelpause", delay, roundTripMs, t.download,
                        t.download / direct.download, t.upload, t.upload / direct.upload, floor);
            std::fflush(stdout);
            // ser2net lets go of the pseudo-terminal some time after the
            // connection ended; a connection before that is turned away.
            wait(1500);
        }
    }
    ser2net.terminate();
    ser2net.waitForFinished();
    sim.terminate();
    sim.waitForFinished();
    return 0;
}
