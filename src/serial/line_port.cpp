#include "serial/line_port.h"
#include "serial/system_error_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QSerialPort>
#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_UNIX
#include <termios.h>
#endif

#include "serial/port_file.h"
#include "serial/port_problem.h"
#include "serial/serial_devices.h"
#include "serial/log.h"

#ifdef Q_OS_WIN
namespace lumivox {
namespace {

// Wine reports no received characters to a waiting WaitCommEvent on some
// devices (pseudo-terminals among them), so QSerialPort never reads there.
bool runningUnderWine()
{
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

}  // namespace
}  // namespace lumivox
#endif

namespace lumivox {

Q_LOGGING_CATEGORY(lcSerial, "lumivox.serial", QtWarningMsg)

SerialLinePort::SerialLinePort(QObject* parent) : LinePort(parent), port_(new QSerialPort(this))
{
    connect(port_, &QSerialPort::readyRead, this, &LinePort::readyRead);
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onError(e); });
#ifdef Q_OS_WIN
    if (runningUnderWine()) {
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, &SerialLinePort::pollUnderWine);
        poll->start(10);
    }
#endif
}

SerialLinePort::~SerialLinePort() = default;

namespace {

// A freshly plugged adapter is probed by ModemManager for a few seconds.
constexpr double kJustPluggedSeconds = 10;
constexpr int kBusyRetryMs = 4000;
constexpr int kBusyRetryStepMs = 250;

}  // namespace

QString& SerialLinePort::usbSerialSettingsFolder()
{
    static QString folder = QStringLiteral("/sys/bus/usb-serial/devices");
    return folder;
}

bool SerialLinePort::open(const QString& device)
{
    close();
    errorText_.clear();
    // A COM number beyond the devices the system lists.
    if (device.isEmpty()) {
        errorText_ = QStringLiteral("Das System meldet keine serielle Schnittstelle zu dieser Nummer. Stecken Sie den "
                                    "USB-Adapter ein und w\u00e4hlen Sie die Nummer, hinter der er steht.");
        return false;
    }
#ifdef Q_OS_UNIX
    // Through a link (/dev/serial/by-id/...) the serial port minds only the
    // lock of the link's name: a program that opened the device itself
    // would not keep us off it (nor would anything, run as root).
    const QString target = QFileInfo(device).canonicalFilePath();
    if (!target.isEmpty() && target != device) {
        PortFacts facts;
        facts.device = device;
        facts.lockOwner = lockFileOwner(device, &facts.lockOwnerName);
        if (facts.lockOwner > 0) {
            facts.error = EBUSY;
            errorText_ = portOpenFailureText(facts);
            qCDebug(lcSerial) << "held under its target's name" << device << target;
            return false;
        }
    }
#endif
    if (openConfigured(device)) {
        qCDebug(lcSerial) << "opened" << device;
        return true;
    }
#ifdef Q_OS_UNIX
    PortFacts facts;
    PortProblem problem = probeDevice(device, &facts);
    if (problem == PortProblem::Busy && facts.lockOwner == 0) {
        const double age = deviceAgeSeconds(device);
        if (age >= 0 && age < kJustPluggedSeconds && retriesInBackground_) {
            retryDevice_ = device;
            retriedMs_ = 0;
            if (!retryTimer_) {
                retryTimer_ = new QTimer(this);
                retryTimer_->setInterval(kBusyRetryStepMs);
                connect(retryTimer_, &QTimer::timeout, this, &SerialLinePort::retryBusyOpen);
            }
            retryTimer_->start();
            errorText_ = portOpenFailureText(facts);
            qCDebug(lcSerial) << "busy just after plugging in; retrying" << device;
            return false;
        }
        if (age >= 0 && age < kJustPluggedSeconds) {
            for (int waited = 0; waited < kBusyRetryMs; waited += kBusyRetryStepMs) {
                QThread::msleep(kBusyRetryStepMs);
                if (openConfigured(device))
                    return true;
            }
            problem = probeDevice(device, &facts);
        }
    }
    // A file, a folder or a device that is no terminal is named so: Qt's
    // words for it are the system's, in English.
    const bool unexplained = problem == PortProblem::None || problem == PortProblem::Other;
    if (const QString why = unexplained ? notASerialPortText(device) : QString(); !why.isEmpty())
        errorText_ = why;
    else if (problem != PortProblem::None)
        errorText_ = portOpenFailureText(facts);
    else
        errorText_ = withGermanSystemText(errorText_);
    qCDebug(lcSerial) << "open failed" << device << errorText_;
#else
    // Qt's words here are the system's, and "access denied" is a port that
    // another program holds: its class of error says what to do.
    PortFacts facts;
    facts.device = device;
    facts.error = errnoOfSerialPortError(openError_);
    facts.systemText = errorText_;
    errorText_ = portOpenFailureText(facts);
#endif
    return false;
}

bool SerialLinePort::openPending() const
{
    return retryTimer_ != nullptr && retryTimer_->isActive();
}

void SerialLinePort::retryBusyOpen()
{
    retriedMs_ += kBusyRetryStepMs;
    if (openConfigured(retryDevice_)) {
        retryTimer_->stop();
        errorText_.clear();
        emit openFinished(true);
        return;
    }
    if (retriedMs_ < kBusyRetryMs)
        return;
    retryTimer_->stop();
    qCDebug(lcSerial) << "still busy, given up" << retryDevice_;
#ifdef Q_OS_UNIX
    PortFacts facts;
    if (probeDevice(retryDevice_, &facts) != PortProblem::None)
        errorText_ = portOpenFailureText(facts);
#endif
    emit openFinished(false);
}

bool SerialLinePort::openConfigured(const QString& device)
{
    configuring_ = true;
    path_ = device;
    port_->setPortName(device);
    port_->setBaudRate(QSerialPort::Baud9600);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::SoftwareControl);
    const bool opened = port_->open(QIODevice::ReadWrite);
    if (opened) {
        // A pseudo-terminal has no modem lines; refusing them is no fault.
        port_->setDataTerminalReady(kModemLinesRaised);
        port_->setRequestToSend(kModemLinesRaised);
        holdOutputUntilXon();
#ifndef Q_OS_WIN
        // Bytes that waited in the driver belong to nobody; Qt before 6.6
        // does not drop them itself. (On Windows the purge would also end
        // the wait for received characters that Qt has just begun under
        // wine, and nothing would be read again.)
        port_->clear();
#endif
        lowerLatency();
    } else {
        errorText_ = port_->errorString();
        openError_ = port_->error();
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
    if (retryTimer_)
        retryTimer_->stop();   // another device or none: the retry is moot
    if (port_->isOpen())
        port_->close();
    restoreLatency();
}

void SerialLinePort::abandon()
{
    // A vanished device never drains its output: closing would wait for it
    // (up to 30 s on Linux), so drop it first. Directly: QSerialPort::clear
    // on a dead device reports one more error, which would land here again.
    configuring_ = true;
#ifdef Q_OS_UNIX
    tcflush(static_cast<int>(port_->handle()), TCOFLUSH);
#else
    port_->clear(QSerialPort::Output);
#endif
    port_->close();
    port_->clearError();
    configuring_ = false;
    restoreLatency();
}

bool SerialLinePort::present() const
{
#ifdef Q_OS_UNIX
    return !port_->isOpen() || QFileInfo::exists(path_);
#else
    return true;
#endif
}

void SerialLinePort::lowerLatency()
{
#ifdef Q_OS_UNIX
    // FTDI adapters hold short replies back for 16 ms by default. Where the
    // user may write the setting, 1 ms while we have the port; never asks
    // for more rights than that.
    const QString name = QFileInfo(QFileInfo(path_).canonicalFilePath()).fileName();
    QFile setting(QDir(usbSerialSettingsFolder()).filePath(name + QStringLiteral("/latency_timer")));
    if (!setting.open(QIODevice::ReadWrite))
        return;
    const QByteArray before = setting.readAll().trimmed();
    if (before.isEmpty() || before == "1")
        return;
    setting.seek(0);
    if (setting.write("1\n") > 0) {
        latencyFile_ = setting.fileName();
        latencyBefore_ = before;
    }
#endif
}

void SerialLinePort::restoreLatency()
{
    if (latencyFile_.isEmpty())
        return;
    QFile setting(latencyFile_);
    // The adapter may be gone; then there is nothing to restore.
    if (setting.open(QIODevice::WriteOnly))
        setting.write(latencyBefore_ + '\n');
    latencyFile_.clear();
    latencyBefore_.clear();
}

bool SerialLinePort::isOpen() const
{
    return port_->isOpen();
}

QString SerialLinePort::device() const
{
    // Qt shortens "/dev/pts/3" to "pts/3"; messages name what was opened.
    return path_.isEmpty() ? port_->portName() : path_;
}

void SerialLinePort::write(const QByteArray& bytes)
{
    if (port_->isOpen())
        port_->write(bytes);
}

QByteArray SerialLinePort::readAll()
{
    return std::exchange(polled_, {}) + port_->readAll();
}

#ifdef Q_OS_WIN
void SerialLinePort::pollUnderWine()
{
    if (!port_->isOpen())
        return;
    // Only what has arrived: a read of more would wait for it.
    const HANDLE handle = port_->handle();
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle, &errors, &status) || status.cbInQue == 0)
        return;
    QByteArray buffer(static_cast<qsizetype>(std::min<DWORD>(status.cbInQue, 65536)), '\0');
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED overlapped{};
    // The low bit keeps this read out of Qt's completion port.
    overlapped.hEvent = reinterpret_cast<HANDLE>(reinterpret_cast<DWORD_PTR>(event) | 1);
    DWORD got = 0;
    if (ReadFile(handle, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, &overlapped)
        || GetLastError() == ERROR_IO_PENDING)
        GetOverlappedResult(handle, &overlapped, &got, TRUE);
    CloseHandle(event);
    if (got > 0) {
        polled_.append(buffer.constData(), static_cast<qsizetype>(got));
        emit readyRead();
    }
}
#endif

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
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
        // A vanished device (pulled adapter, closed pseudo-terminal): Qt would
        // report the read error again and again, and writes fail with EIO,
        // so stop now.
        errorText_ = port_->errorString();
        abandon();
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
    QList<SerialDevice> listed;
    for (const QString& path : devices)
        listed.push_back(SerialDevice{.path = path});
    QStringList ordered;
    for (const SerialDevice& d : orderedDevices(listed))
        ordered << d.path;
    return ordered;
}

QStringList serialDevices()
{
    QStringList paths;
    for (const SerialDevice& d : listSerialDevices())
        paths << d.path;
    return paths;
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
