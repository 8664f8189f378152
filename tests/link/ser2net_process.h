#pragma once
// Debian's ser2net as a process in front of a device (virelta-sim's
// pseudo-terminal): one raw TCP port and one Telnet/RFC 2217 port on the
// loopback, both with kickolduser, the serial side at 1200 baud until a
// client sets it.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace lumivox::testing {

// A TCP port on the loopback that nothing listens on: bound to 0, closed and
// handed on.
quint16 freeTcpPort();

// Whether something listens on the loopback's port (Linux: /proc/net/tcp).
bool listeningOn(quint16 port);

struct Ser2net {
    QTemporaryDir dir;
    QProcess process;
    QByteArray log;          // its debug output
    quint16 rawPort = 0;     // tcp://127.0.0.1:rawPort
    quint16 telnetPort = 0;  // rfc2217://127.0.0.1:telnetPort

    static bool installed();
    // Starts it in front of device; a restart keeps the ports. False when it
    // does not listen within a few seconds.
    bool start(const QString& device);
    void stop();
    ~Ser2net() { stop(); }

    QString raw() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(rawPort); }
    QString rfc2217() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(telnetPort); }
};

}  // namespace lumivox::testing
