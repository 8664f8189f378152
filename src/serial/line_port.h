#pragma once
// The serial line to the controller, behind a small interface so the window,
// lumivox-cli and the tests drive the same link code.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QSerialPort;
class QTimer;

namespace lumivox {

class LinePort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~LinePort() override = default;

    // Opens the device (closing any open one first); false with errorText.
    virtual bool open(const QString& device) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString device() const = 0;
    virtual QString errorText() const = 0;
    // The open device is still there (an unplugged adapter's file goes).
    virtual bool present() const { return true; }
    // open() returned false but goes on trying in the background; it ends
    // with openFinished.
    virtual bool openPending() const { return false; }
    // Writes go nowhere while the port is closed.
    virtual void write(const QByteArray& bytes) = 0;
    virtual QByteArray readAll() = 0;

signals:
    void readyRead();
    // A fault of the open line; the port may have closed itself.
    void lineError(const QString& text);
    // A pending open ended: opened, or failed with errorText.
    void openFinished(bool opened);
};

// DTR and RTS after every open, on every platform (Linux raises both at open,
// Qt on Windows lowers RTS): raised, since some RS-232 interfaces draw their
// power from these lines.
inline constexpr bool kModemLinesRaised = true;

// QSerialPort at 9600 baud, 8N1, XON/XOFF, DTR and RTS at kModemLinesRaised.
// A port that fails at open says why and what to do; a line that fails while
// open (an unplugged adapter) is closed at once, its unsent output dropped.
class SerialLinePort : public LinePort {
    Q_OBJECT
public:
    explicit SerialLinePort(QObject* parent = nullptr);
    ~SerialLinePort() override;

    bool open(const QString& device) override;
    void close() override;
    bool isOpen() const override;
    QString device() const override;
    QString errorText() const override { return errorText_; }
    bool present() const override;
    bool openPending() const override;
    void write(const QByteArray& bytes) override;
    QByteArray readAll() override;

    // Where the USB serial drivers publish their settings; tests point it
    // at a folder of their own.
    static QString& usbSerialSettingsFolder();

    // A just-plugged adapter that is busy (ModemManager probes it for a few
    // seconds) is tried again for up to 4 s: blocking by default (the
    // command line has nothing to repaint), on a timer for the window.
    void setRetriesInBackground(bool on) { retriesInBackground_ = on; }

private:
    void retryBusyOpen();
    bool openConfigured(const QString& device);
    void onError(int error);
    void holdOutputUntilXon();
    void abandon();
    void lowerLatency();
    void restoreLatency();
#ifdef Q_OS_WIN
    void pollUnderWine();
#endif

    QSerialPort* port_;
    QString errorText_;
    int openError_ = 0;         // QSerialPort's class of the last failed open
    bool configuring_ = false;
    QString path_;              // the device as opened (Qt shortens its name)
    QString latencyFile_;       // the FTDI latency timer we lowered, if any
    QByteArray latencyBefore_;
    QByteArray polled_;         // read by pollUnderWine, not yet taken
    bool retriesInBackground_ = false;
    QTimer* retryTimer_ = nullptr;
    QString retryDevice_;
    int retriedMs_ = 0;
};

// Serial device paths in the order "COM 1", "COM 2" ... stand for them
// outside Windows: USB and ACM adapters first, then the built-in ports, each
// in name order.
QStringList orderSerialDevices(QStringList devices);
// The serial devices the system lists, in that order.
QStringList serialDevices();

// The device behind "COM n": COMn on Windows; elsewhere the path in
// LUMIVOX_COM<n> when set, else the n-th of devices (serialDevices() when
// not given); empty when there is no such device.
QString deviceForComPort(int n, const QStringList& devices);
QString deviceForComPort(int n);

// "COM3", "com 3" -> 3; anything else -> 0.
int comPortNumber(const QString& text);

// A command-line port argument: COMn or a device path.
QString deviceForPortArgument(const QString& argument);
// The port as a message names it: what the user wrote, and the device it
// stands for when that differs ("COM9", "COM1 (/dev/ttyUSB0)").
QString portLabel(const QString& argument, const QString& device);

}  // namespace lumivox
