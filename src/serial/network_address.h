#pragma once
// A controller behind a serial device server is reached by an address in
// place of a device path: "tcp://HOST:PORT" sends the bytes as they are,
// "rfc2217://HOST:PORT" speaks Telnet and sets the line itself (RFC 2217).

#include <QString>
#include <QStringList>
#include <optional>

namespace lumivox {

struct NetworkAddress {
    bool rfc2217 = false;   // else raw TCP
    QString host;           // a name or IPv4 address; an IPv6 address without its brackets
    quint16 port = 0;       // 1 ... 65535

    // "rfc2217://host:4001", "tcp://[fe80::1]:4001"
    QString text() const;
};

// The parts of an address as typed (surrounding blanks and the scheme's case
// do not count); nullopt when it is none: no or another scheme, an empty or
// odd host, no port or one outside 1 ... 65535, blanks or control characters.
std::optional<NetworkAddress> parseNetworkAddress(const QString& typed);
// The same, written the one way: scheme in lower case, trimmed.
std::optional<QString> networkAddress(const QString& typed);

// How many addresses the window offers again.
inline constexpr int kRecentAddresses = 8;

// The addresses last used, newest first: newest in front, each once, at most
// kRecentAddresses. Stored entries that are no address drop out.
QStringList recentAddresses(const QStringList& stored, const QString& newest = {});

}  // namespace lumivox
