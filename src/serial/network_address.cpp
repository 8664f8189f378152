#include "serial/network_address.h"

#include <algorithm>

namespace lumivox {

namespace {

// A host name has at most 253 characters; anything longer is no address.
constexpr qsizetype kMaxHost = 253;

bool isNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'.' || c == u'_';
}

bool isIpv6Character(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u':' ||
           c == u'.';
}

// Five digits at most keeps n inside int before the range check. "99999" gives 99999 and is
// refused as above 65535; "00080" gives 80; "0", signs and blanks are refused.
std::optional<quint16> portNumber(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    int n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    if (n < 1 || n > 65535)
        return std::nullopt;
    return static_cast<quint16>(n);
}

}  // namespace

QString NetworkAddress::text() const
{
    const QString shownHost = host.contains(u':') ? QStringLiteral("[%1]").arg(host) : host;
    return QStringLiteral("%1://%2:%3").arg(rfc2217 ? QStringLiteral("rfc2217") : QStringLiteral("tcp"), shownHost)
        .arg(port);
}

std::optional<NetworkAddress> parseNetworkAddress(const QString& typed)
{
    const QString text = typed.trimmed();
    const qsizetype schemeEnd = text.indexOf(QStringLiteral("://"));
    if (schemeEnd < 0)
        return std::nullopt;
    NetworkAddress address;
    const QString scheme = text.left(schemeEnd).toLower();
    if (scheme == QStringLiteral("rfc2217"))
        address.rfc2217 = true;
    else if (scheme != QStringLiteral("tcp"))
        return std::nullopt;
    // The rest is HOST:PORT, the host of an IPv6 address in brackets.
    const QStringView rest = QStringView(text).mid(schemeEnd + 3);
    // The last colon splits off the port, because an IPv6 host has colons of its own:
    // "[fe80::1]:4001" splits after the bracket. An unbracketed "fe80::1:4001" leaves the host
    // "fe80::1", which fails the name test.
    const qsizetype colon = rest.lastIndexOf(u':');
    if (colon < 0)
        return std::nullopt;
    QStringView host = rest.left(colon);
    // size() > 2 keeps "[]" out of the bracket branch; it then fails the name test on its '['.
    const bool bracketed = host.startsWith(u'[') && host.endsWith(u']') && host.size() > 2;
    if (bracketed) {
        host = host.mid(1, host.size() - 2);
        if (!host.contains(u':') || !std::all_of(host.begin(), host.end(), isIpv6Character))
            return std::nullopt;
    } else if (!std::all_of(host.begin(), host.end(), isNameCharacter)) {
        return std::nullopt;
    }
    if (host.isEmpty() || host.size() > kMaxHost || host.startsWith(u'-') || host.startsWith(u'.'))
        return std::nullopt;
    const std::optional<quint16> port = portNumber(rest.mid(colon + 1));
    if (!port)
        return std::nullopt;
    address.host = host.toString();
    address.port = *port;
    return address;
}

std::optional<QString> networkAddress(const QString& typed)
{
    const std::optional<NetworkAddress> address = parseNetworkAddress(typed);
    if (!address)
        return std::nullopt;
    return address->text();
}

QStringList recentAddresses(const QStringList& stored, const QString& newest)
{
    QStringList recent;
    const auto add = [&recent](const QString& entry) {
        const std::optional<QString> address = networkAddress(entry);
        if (address && !recent.contains(*address) && recent.size() < kRecentAddresses)
            recent << *address;
    };
    add(newest);
    for (const QString& entry : stored)
        add(entry);
    return recent;
}

}  // namespace lumivox
