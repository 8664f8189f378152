/*
 * Builds the list of serial devices from Qt's port enumeration, orders it with adapters first, and
 * gives each device an identity that lets a remembered COM number follow the same adapter.
 * systemDevices is the default behind serialDeviceSource. listSerialDevices calls that source, and
 * SerialDeviceSnapshot swaps it for a frozen copy while it lives. deviceOfIdentity turns
 * identities from identity() back into paths, and assignComPorts uses it to pin one device to its
 * remembered number before filling the rest in list order.
 */
#include "serial/serial_devices.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>
#include <tuple>

namespace lumivox {

namespace {

QString hex4(int value)
{
    // Four lowercase hex digits, zero-padded: 0x403 gives "0403", so identities and labels keep a
    // fixed width.
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

bool hasUsbIds(const SerialDevice& d)
{
    // Both ids must be known. -1 in either means not a USB device, or not told.
    return d.vendorId >= 0 && d.productId >= 0;
}

#ifdef Q_OS_LINUX
// The USB port path ("1-1.2") from the device's place in sysfs, which stays
// the same when the adapter comes back into the same socket.
QString usbSocketOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const QString sysfs = QFileInfo(QStringLiteral("/sys/class/tty/%1/device").arg(name)).canonicalFilePath();
    // On a sysfs path such as .../1-1/1-1.2/1-1.2:1.0/ttyUSB0 this captures "1-1.2", the part
    // before the ":config.interface" component; a link that does not resolve gives an empty path,
    // no match and an empty socket.
    static const QRegularExpression socket(QStringLiteral("/(\\d+-[\\d.]+):\\d+\\.\\d+(/|$)"));
    const QRegularExpressionMatch m = socket.match(sysfs);
    return m.hasMatch() ? m.captured(1) : QString();
}
#endif

QList<SerialDevice> systemDevices()
{
    QList<SerialDevice> devices;
    // Vendor and product ids are taken only when Qt reports both, otherwise both stay -1.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialDevice d;
#ifdef Q_OS_WIN
        // "COM3": what the port list and the port file call it ("\\.\COM3" is Qt's).
        d.path = info.portName();
#else
        // Elsewhere the full node path, such as /dev/ttyUSB0.
        d.path = info.systemLocation();
#endif
        // Trimmed so that padding in what the system reports changes neither identity() nor
        // label().
        d.description = info.description().trimmed();
        d.manufacturer = info.manufacturer().trimmed();
        d.serialNumber = info.serialNumber().trimmed();
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()) {
            d.vendorId = info.vendorIdentifier();
            d.productId = info.productIdentifier();
        }
#ifdef Q_OS_LINUX
        d.usbSocket = usbSocketOf(d.path);
#endif
        devices.push_back(d);
    }
    return devices;
}

}  // namespace

bool SerialDevice::isAdapter() const
{
    const QString name = QFileInfo(path).fileName();
    // An adapter is known by its ids, or by a file name containing USB or ACM in any case
    // (ttyUSB0, ttyACM1) when the system gives no ids.
    return hasUsbIds(*this) || name.contains(QLatin1String("USB"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("ACM"), Qt::CaseInsensitive);
}

QString SerialDevice::identity() const
{
    // The serial number comes first because it moves with the adapter between sockets. Without
    // one, the socket separates adapters of the same model. The path is the last resort.
    if (hasUsbIds(*this) && !serialNumber.isEmpty())
        return QStringLiteral("usb:%1:%2:%3").arg(hex4(vendorId), hex4(productId), serialNumber);
    if (hasUsbIds(*this) && !usbSocket.isEmpty())
        return QStringLiteral("socket:%1:%2@%3").arg(hex4(vendorId), hex4(productId), usbSocket);
    return QStringLiteral("path:") + path;
}

QString SerialDevice::label() const
{
    QStringList parts;
    if (!description.isEmpty())
        parts << description;
    // The maker is added only when the description does not already name it: "FT232R USB UART"
    // with "FTDI" and ids 0403:6001 gives "FT232R USB UART, FTDI, 0403:6001 – /dev/ttyUSB0".
    if (!manufacturer.isEmpty() && !description.contains(manufacturer, Qt::CaseInsensitive))
        parts << manufacturer;
    if (hasUsbIds(*this))
        parts << hex4(vendorId) + QLatin1Char(':') + hex4(productId);
    if (!serialNumber.isEmpty())
        parts << QStringLiteral("Nr. ") + serialNumber;
    if (parts.isEmpty())
        return path;
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" \u2013 ") + path;
}

QList<SerialDevice> orderedDevices(QList<SerialDevice> devices)
{
    // Name order with the trailing number read as a number.
    static const QRegularExpression trailingNumber(QStringLiteral("^(.*?)([0-9]*)$"));
    auto key = [](const SerialDevice& d) {
        const QRegularExpressionMatch m = trailingNumber.match(QFileInfo(d.path).fileName());
        // Adapters (false) sort before built-in ports, then by name prefix, then by digit count,
        // then by the digits. Comparing the count first puts ttyUSB2 before ttyUSB10, and puts
        // ttyS01 after ttyS9.
        return std::tuple(!d.isAdapter(), m.captured(1), m.captured(2).size(), m.captured(2));
    };
    // stable_sort keeps the system's order among devices with equal keys.
    std::stable_sort(devices.begin(), devices.end(),
                     [&](const SerialDevice& a, const SerialDevice& b) { return key(a) < key(b); });
    return devices;
}

SerialDeviceSource& serialDeviceSource()
{
    // Initialized on first use. Assigning through the returned reference redirects every later
    // listSerialDevices call.
    static SerialDeviceSource source = systemDevices;
    return source;
}

QList<SerialDevice> listSerialDevices()
{
    return orderedDevices(serialDeviceSource()());
}

QString deviceOfIdentity(const QList<SerialDevice>& devices, const QString& identity)
{
    // A path identity names its device directly, whether or not it is listed. mid(5) drops
    // "path:".
    if (identity.startsWith(QLatin1String("path:")))
        return identity.mid(5);
    for (const SerialDevice& d : devices)
        if (d.identity() == identity)
            return d.path;
    return QString();
}

QString identityOfDevice(const QList<SerialDevice>& devices, const QString& path)
{
    for (const SerialDevice& d : devices)
        if (d.path == path)
            return d.identity();
    return QStringLiteral("path:") + path;
}

QStringList assignComPorts(const QList<SerialDevice>& devices, int rememberedPort, const QString& rememberedIdentity,
                           int count)
{
    QStringList ports(count);
    QString pinned;
    // A remembered port outside 1..count, or an empty identity, pins nothing, and every number is
    // filled in list order.
    const bool remembers = rememberedPort >= 1 && rememberedPort <= count && !rememberedIdentity.isEmpty();
    if (remembers) {
        // When the remembered adapter is absent, pinned is empty and its slot stays empty but
        // reserved.
        pinned = deviceOfIdentity(devices, rememberedIdentity);
        ports[rememberedPort - 1] = pinned;
    }
    int next = 0;
    for (const SerialDevice& d : devices) {
        if (d.path == pinned)
            continue;
        // Skips the reserved slot. With count 3, port 2 remembered but absent, and devices A, B,
        // C: A gets COM 1, COM 2 stays empty, B gets COM 3, and C is left out.
        while (next < count && (remembers && next == rememberedPort - 1))
            ++next;
        if (next >= count)
            break;
        ports[next++] = d.path;
    }
    return ports;
}

SerialDeviceSnapshot::SerialDeviceSnapshot() : previous_(serialDeviceSource())
{
    // previous_() runs exactly once here, and its result is captured by value. Every call during
    // the snapshot returns that same list.
    serialDeviceSource() = [seen = previous_()] { return seen; };
}

SerialDeviceSnapshot::~SerialDeviceSnapshot()
{
    // Restores the source that was in place at construction, so nested snapshots unwind in reverse
    // order.
    serialDeviceSource() = previous_;
}

}  // namespace lumivox
