/*
 * Stands a simulated controller in for a serial line inside the test process. Bytes a link writes
 * go straight to the controller, and its reply is queued and handed back on zero-delay timer
 * turns, whole or in chunks, so readyRead comes through the event loop as it would from a real
 * port. A registry of live ports lets drain run the loop until no port has a delivery queued. The
 * other helpers wait on the event loop, drive a virelta-sim child process through stdout, stderr
 * and SIGUSR1, and sum up a settings image as text.
 */
#include "sim_port.h"

#include "protocol/features.h"
#include "protocol/settings_wire.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <set>

namespace lumivox::testing {

namespace {

// Every SimLinePort still alive: its constructor adds it and its destructor removes it, so drain
// never reaches a destroyed port.
std::set<SimLinePort*>& livePorts()
{
    static std::set<SimLinePort*> ports;
    return ports;
}

}  // namespace

SimLinePort::SimLinePort(virelta_sim::Config config) : controller_(std::move(config))
{
    livePorts().insert(this);
}

SimLinePort::~SimLinePort()
{
    livePorts().erase(this);
}

bool SimLinePort::open(const QString& device)
{
    // The device goes into opened even when the open fails, so a test sees every attempt.
    device_ = device;
    opened << device;
    if (!openError_.isEmpty()) {
        error_ = openError_;
        open_ = false;
        return false;
    }
    open_ = true;
    return true;
}

void SimLinePort::failLine(const QString& text, bool closes)
{
    error_ = text;
    if (closes)
        open_ = false;
    emit lineError(text);
}

void SimLinePort::write(const QByteArray& bytes)
{
    // Bytes written while closed are dropped and not recorded. The controller answers at once,
    // with now_ as its clock; its reply goes to pending_, and one delivery is scheduled unless one
    // already is.
    if (!open_)
        return;
    written += bytes;
    controller_.receive(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), now_);
    const std::string out = controller_.takeOutput();
    pending_.append(out.data(), static_cast<qsizetype>(out.size()));
    if (!pending_.isEmpty() && !deliveryQueued_) {
        deliveryQueued_ = true;
        QTimer::singleShot(0, this, &SimLinePort::deliver);
    }
}

void SimLinePort::deliver()
{
    deliveryQueued_ = false;
    if (pending_.isEmpty())
        return;
    // With chunk_ 4 and 10 bytes pending, three deliveries hand over 4, 4 and 2 bytes, each on its
    // own event-loop turn.
    const qsizetype n = chunk_ > 0 ? std::min<qsizetype>(chunk_, pending_.size()) : pending_.size();
    available_ += pending_.left(n);
    pending_.remove(0, n);
    if (!pending_.isEmpty()) {
        deliveryQueued_ = true;
        QTimer::singleShot(0, this, &SimLinePort::deliver);
    }
    // A port closed in the meantime discards what arrived instead of signalling it.
    if (open_)
        emit readyRead();
    else
        available_.clear();
}

QByteArray SimLinePort::readAll()
{
    QByteArray out;
    out.swap(available_);
    return out;
}

void drain()
{
    // The bound keeps a port that never stops producing from hanging the test. pending() is the
    // queued flag, so the loop ends once no deliver is scheduled.
    for (int i = 0; i < 100000; ++i) {
        QCoreApplication::processEvents();
        bool busy = false;
        for (SimLinePort* port : livePorts())
            busy = busy || port->pending();
        if (!busy)
            return;
    }
}

bool waitUntil(const std::function<bool()>& cond, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The repeating 5 ms timer wakes WaitForMoreEvents, so the condition and the deadline are
    // checked again even when nothing else happens.
    QTimer wake;
    wake.start(5);
    while (!cond()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    waitUntil([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

bool SimProcess::start(const QStringList& args)
{
    QObject::connect(&process, &QProcess::readyReadStandardError, [this] { log += process.readAllStandardError(); });
    process.start(QStringLiteral(VIRELTA_SIM_PATH), args);
    if (!process.waitForStarted(30000))
        return false;
    // The simulator's first stdout line is its pseudo-terminal path. Stdout goes into out only
    // after that line, starting with whatever already followed it.
    while (!process.canReadLine())
        if (!process.waitForReadyRead(30000))
            return false;
    path = QString::fromLocal8Bit(process.readLine()).trimmed();
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] { out += process.readAllStandardOutput(); });
    out += process.readAllStandardOutput();
    return !path.isEmpty();
}

bool SimProcess::toggleSilence()
{
#ifdef Q_OS_UNIX
    // Success is one more newline in out than before the signal, which is the simulator's line
    // naming its new state.
    const int before = static_cast<int>(out.count('\n'));
    ::kill(static_cast<pid_t>(process.processId()), SIGUSR1);
    return waitUntil([&] { return out.count('\n') > before; });
#else
    return false;   // no virelta-sim process where there are no pseudo-terminals
#endif
}

int SimProcess::received(const char* command) const
{
    // With --verbose the log holds each received command as " cmd\n", so this counts exact
    // matches.
    return static_cast<int>(log.count(QByteArray(" ") + command + "\n"));
}

void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // The process is asked to end first, killed after 5 seconds, then given 2 more seconds to
    // finish.
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(2000);
}

void SimProcess::stop()
{
    stopProcess(process);
}

SimLinePort& simPort(LinePort& port)
{
    // Throws std::bad_cast if the port is no SimLinePort.
    return dynamic_cast<SimLinePort&>(port);
}

std::string everything(SettingsImage image)
{
    // Marking everything changed puts every block into the upload plan. The features describe the
    // fullest device, so no block that depends on an option is left out, and the edited profile's
    // number goes at the end.
    image.markAllChanged();
    DeviceFeatures f;
    f.Conservatory = f.ShadingSensors = f.PushButtonAutomatic = f.GroupControl = true;
    f.Firmware = 5509;
    f.MotorCount = f.TimesPerDay = 8;
    std::string out;
    for (const wire::UploadBlock& b : wire::uploadPlan(image, f))
        out += b.wire;
    return out + std::to_string(image.BearbeitetesProfil);
}

}  // namespace lumivox::testing
