#pragma once
// The serial devices the system lists, told apart as a user would: by what
// the system says they are (description, maker, VID:PID, serial number) and
// by where they are plugged in, so a port choice can follow one adapter
// wherever it is listed next time.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace lumivox {

struct SerialDevice {
    QString path = {};             // "/dev/ttyUSB0", "COM3"
    QString description = {};      // "FT232R USB UART"
    QString manufacturer = {};     // "FTDI"
    QString serialNumber = {};
    int vendorId = -1;        // -1: not a USB device, or not told
    int productId = -1;
    QString usbSocket = {};        // the USB port it is plugged into ("1-1.2"), when known

    // A USB or ACM adapter: what a user plugs in for the controller.
    bool isAdapter() const;
    // What a port choice remembers the device by: "usb:VID:PID:SERIAL";
    // without a serial number the socket it is plugged into,
    // "socket:VID:PID@1-1.2"; else its path, "path:/dev/ttyS0".
    QString identity() const;
    // One line for the port list: what it is, then its path.
    QString label() const;
};

// Adapters first, then built-in ports, each in name order (ttyUSB2 before ttyUSB10).
QList<SerialDevice> orderedDevices(QList<SerialDevice> devices);

// The system's list, ordered; tests replace the source with a list of their own.
using SerialDeviceSource = std::function<QList<SerialDevice>()>;
SerialDeviceSource& serialDeviceSource();
QList<SerialDevice> listSerialDevices();

// While one lives, listSerialDevices() answers from a single look at the
// system, so a burst of callers (the start-up asks four times) walks the
// terminal devices once.
class SerialDeviceSnapshot {
public:
    SerialDeviceSnapshot();
    ~SerialDeviceSnapshot();
    SerialDeviceSnapshot(const SerialDeviceSnapshot&) = delete;
    SerialDeviceSnapshot& operator=(const SerialDeviceSnapshot&) = delete;

private:
    SerialDeviceSource previous_;
};

// The device of an identity in devices; empty when it is not plugged in.
QString deviceOfIdentity(const QList<SerialDevice>& devices, const QString& identity);
// The identity of the device at path; "path:" + path when the list does not hold it.
QString identityOfDevice(const QList<SerialDevice>& devices, const QString& path);

// The device behind each of COM 1 ... count: the remembered adapter keeps
// its number wherever it is listed (and leaves it empty while it is not
// plugged in); the other devices fill the other numbers in list order.
QStringList assignComPorts(const QList<SerialDevice>& devices, int rememberedPort, const QString& rememberedIdentity,
                           int count);

}  // namespace lumivox
