#include "link/line_port.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <tuple>

#ifdef Q_OS_UNIX
#include <termios.h>
#endif

#include "link/port_file.h"

namespace lumivox {

SerialLinePort::SerialLinePort(QObject* parent) : LinePort(parent), port_(new QSerialPort(this))
{
    connect(port_, &QSerialPort::readyRead, this, &LinePort::readyRead);
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onError(e); });
}

SerialLinePort::~SerialLinePort() = default;

bool SerialLinePort::open(const QString& device)
{
    close();
    errorText_.clear();
    // A COM number beyond the devices the system lists.
    if (device.isEmpty()) {
        errorText_ = QStringLiteral("Das System meldet keine serielle Schnittstelle zu dieser Nummer.");
        return false;
    }
    configuring_ = true;
    port_->setPortName(device);
    port_->setBaudRate(QSerialPort::Baud9600);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::SoftwareControl);
    const bool opened = port_->open(QIODevice::ReadWrite);
    if (opened) {
        // A pseudo-terminal has no modem lines; refusing them is no fault.
        port_->setDataTerminalReady(false);
        port_->setRequestToSend(false);
        holdOutputUntilXon();
        // Bytes that waited in the driver belong to nobody.
        port_->clear();
    } else {
        errorText_ = port_->errorString();
    }
    port_->clearError();
    configuring_ = false;
    return opened;
}

void SerialLinePort::holdOutputUntilXon()
{
#ifdef Q_OS_UNIX
    // Qt's software flow control also sets IXANY, so any byte from the
    // controller would restart output it has stopped with XOFF.
    termios settings{};
    const int fd = static_cast<int>(port_->handle());
    if (tcgetattr(fd, &settings) == 0 && (settings.c_iflag & IXANY)) {
        settings.c_iflag &= ~static_cast<tcflag_t>(IXANY);
        tcsetattr(fd, TCSANOW, &settings);
    }
#endif
}

void SerialLinePort::close()
{
    if (port_->isOpen())
        port_->close();
}

bool SerialLinePort::isOpen() const
{
    return port_->isOpen();
}

QString SerialLinePort::device() const
{
    return port_->portName();
}

void SerialLinePort::write(const QByteArray& bytes)
{
    if (port_->isOpen())
        port_->write(bytes);
}

QByteArray SerialLinePort::readAll()
{
    return port_->readAll();
}

void SerialLinePort::onError(int error)
{
    if (configuring_ || !port_->isOpen())
        return;
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::UnsupportedOperationError:
    case QSerialPort::TimeoutError:
    case QSerialPort::NotOpenError:
        return;
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
        // A vanished device (pulled adapter, closed pseudo-terminal): Qt would
        // report the read error again and again, so stop reading now.
        errorText_ = port_->errorString();
        port_->close();
        break;
    default:
        errorText_ = port_->errorString();
        break;
    }
    port_->clearError();
    emit lineError(errorText_);
}

QStringList orderSerialDevices(QStringList devices)
{
    // Adapters are what a user plugs in for the controller; built-in ports
    // are often listed without any hardware behind them.
    auto isAdapter = [](const QString& device) {
        const QString name = QFileInfo(device).fileName();
        return name.contains(QLatin1String("USB"), Qt::CaseInsensitive)
            || name.contains(QLatin1String("ACM"), Qt::CaseInsensitive);
    };
    // Name order with the trailing number read as a number: ttyUSB2 before ttyUSB10.
    static const QRegularExpression trailingNumber(QStringLiteral("^(.*?)([0-9]*)$"));
    auto key = [&](const QString& device) {
        const QRegularExpressionMatch m = trailingNumber.match(QFileInfo(device).fileName());
        return std::tuple(!isAdapter(device), m.captured(1), m.captured(2).size(), m.captured(2));
    };
    std::stable_sort(devices.begin(), devices.end(),
                     [&](const QString& a, const QString& b) { return key(a) < key(b); });
    return devices;
}

QStringList serialDevices()
{
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices.push_back(info.systemLocation());
    return orderSerialDevices(devices);
}

QString deviceForComPort(int n, const QStringList& devices)
{
#ifdef Q_OS_WIN
    Q_UNUSED(devices);
    return QStringLiteral("COM%1").arg(n);
#else
    const QString configured = qEnvironmentVariable(qPrintable(QStringLiteral("LUMIVOX_COM%1").arg(n)));
    if (!configured.isEmpty())
        return configured;
    return n >= 1 && n <= devices.size() ? devices.at(n - 1) : QString();
#endif
}

QString deviceForComPort(int n)
{
#ifdef Q_OS_WIN
    return deviceForComPort(n, {});
#else
    return deviceForComPort(n, serialDevices());
#endif
}

int comPortNumber(const QString& text)
{
    static const QRegularExpression com(QStringLiteral("^COM ?([0-9]{1,2})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(text.trimmed());
    if (!m.hasMatch())
        return 0;
    const int n = m.captured(1).toInt();
    return n >= 1 && n <= kComPorts ? n : 0;
}

QString deviceForPortArgument(const QString& argument)
{
    const int n = comPortNumber(argument);
    return n ? deviceForComPort(n) : argument;
}

QString portLabel(const QString& argument, const QString& device)
{
    if (device.isEmpty() || device == argument)
        return argument;
    return QStringLiteral("%1 (%2)").arg(argument, device);
}

}  // namespace lumivox
