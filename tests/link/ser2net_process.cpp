/*
 * Runs ser2net as a child process in front of a device for the link tests. freeTcpPort picks two
 * distinct loopback ports, and start writes a YAML configuration with a raw and an RFC 2217
 * connection into the temporary folder. It then launches ser2net in the foreground and polls the
 * kernel's TCP table through listeningOn until both ports listen. Everything ser2net prints is
 * appended to log. stop ends the process and drops the log connection, so a later start on the
 * same object keeps its ports and connects the log afresh.
 */
#include "ser2net_process.h"
#include "sim_port.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

namespace lumivox::testing {

// Binding to port 0 lets the system choose an unused port. It is read back and released so ser2net
// can bind it, and 0 is returned when listening fails.
quint16 freeTcpPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

bool listeningOn(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // "sl local_address rem_address st ...": 127.0.0.1:port, state 0A (LISTEN).
    const QByteArray local = QByteArray("0100007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        // simplified collapses runs of spaces and trims the leading ones, so field 1 is the local
        // address and field 3 the state.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields[1] == local && fields[3] == "0A")
            return true;
    }
    return false;
}

bool Ser2net::installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ser2net")).isEmpty();
}

bool Ser2net::start(const QString& device)
{
    if (!dir.isValid())
        return false;
    // Ports are chosen only on the first start, so a restart listens on the same addresses and
    // clients can reconnect unchanged.
    if (rawPort == 0) {
        rawPort = freeTcpPort();
        telnetPort = freeTcpPort();
        // Two separate calls may hand out the same port, so the second is drawn again until they
        // differ.
        while (telnetPort == rawPort)
            telnetPort = freeTcpPort();
    }
    const QString config = QStringLiteral("connection: &raw\n"
                                          "  accepter: tcp,127.0.0.1,%1\n"
                                          "  connector: serialdev,%3,1200n81,local\n"
                                          "  options:\n"
                                          "    kickolduser: true\n"
                                          "connection: &rfc2217\n"
                                          "  accepter: telnet(rfc2217),tcp,127.0.0.1,%2\n"
                                          "  connector: serialdev,%3,1200n81,local\n"
                                          "  options:\n"
                                          "    kickolduser: true\n")
                               .arg(rawPort)
                               .arg(telnetPort)
                               .arg(device);
    QFile file(dir.filePath(QStringLiteral("ser2net.yaml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
        return false;
    file.close();
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Connected on each start; stop removes every readyRead connection, so output is never
    // appended twice after a restart.
    QObject::connect(&process, &QProcess::readyRead, [this] { log += process.readAll(); });
    // In the foreground, its debug output to us, no lock files, no pid file
    // of the system's.
    process.start(QStringLiteral("ser2net"), {QStringLiteral("-d"), QStringLiteral("-u"), QStringLiteral("-P"),
                                              dir.filePath(QStringLiteral("ser2net.pid")), QStringLiteral("-c"),
                                              file.fileName()});
    // Waits up to ten seconds for the process to start.
    if (!process.waitForStarted(10000))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (!(listeningOn(rawPort) && listeningOn(telnetPort))) {
        // Gives up after ten seconds, or at once if ser2net has already exited, for instance over
        // its configuration.
        if (waited.elapsed() > 10000 || process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(20);
    }
    return true;
}

void Ser2net::stop()
{
    stopProcess(process);
    QObject::disconnect(&process, &QProcess::readyRead, nullptr, nullptr);
}

}  // namespace lumivox::testing
