/*
 * Picks the serial port or the network port by the device string on each open() and forwards calls
 * to that one, relaying a port's signals only while it is the active one. open() first closes both
 * ports, so the previous choice never keeps running. When waitForNextOpen() was called, that
 * single open runs a nested event loop until the pending open ends. During that loop openFinished
 * is held back. makeLinePort() builds the port and arms that wait for lumivox-cli.
 */
#include "net/routing_line_port.h"

#include <QEventLoop>
#include <QTimer>

namespace lumivox {

namespace {

// A guard only: every pending open ends by its own time-out well before.
constexpr int kLongestOpenMs = 60000;

}  // namespace

RoutingLinePort::RoutingLinePort(QObject* parent)
    : LinePort(parent), serial_(new SerialLinePort(this)), network_(new NetworkLinePort(this)), active_(serial_)
{
    serial_->setRetriesInBackground(true);
    forward(serial_);
    forward(network_);
}

void RoutingLinePort::forward(LinePort* port)
{
    // A port that is not the chosen one has nothing to say.
    connect(port, &LinePort::readyRead, this, [this, port] {
        if (port == active_)
            emit readyRead();
    });
    connect(port, &LinePort::lineError, this, [this, port](const QString& text) {
        if (port == active_)
            emit lineError(text);
    });
    connect(port, &LinePort::openFinished, this, [this, port](bool opened) {
        // waiting_ keeps the outcome that open() returns itself from also reaching listeners as
        // openFinished.
        if (port == active_ && !waiting_)
            emit openFinished(opened);
    });
}

bool RoutingLinePort::open(const QString& device)
{
    close();
    active_ = isNetworkDevice(device) ? static_cast<LinePort*>(network_) : static_cast<LinePort*>(serial_);
    // Consumes the flag, so only the first open() after waitForNextOpen() blocks; a later reopen
    // returns at once.
    const bool wait = std::exchange(waitNext_, false);
    if (active_->open(device))
        return true;
    // A plain failure, or a call that did not ask to wait, returns the port's own answer.
    if (!wait || !active_->openPending())
        return false;
    bool opened = false;
    QEventLoop loop;
    connect(active_, &LinePort::openFinished, &loop, [&](bool ok) {
        opened = ok;
        loop.quit();
    });
    // Ends the loop even if openFinished never comes; opened then stays false.
    QTimer::singleShot(kLongestOpenMs, &loop, &QEventLoop::quit);
    waiting_ = true;
    loop.exec();
    waiting_ = false;
    // After that guard time-out, an open still in progress is stopped, so it cannot succeed later
    // after false was returned.
    if (active_->openPending())
        active_->close();
    return opened;
}

void RoutingLinePort::close()
{
    serial_->close();
    network_->close();
}

std::unique_ptr<LinePort> makeLinePort(FirstOpen first)
{
    auto port = std::make_unique<RoutingLinePort>();
    if (first == FirstOpen::Waited)
        port->waitForNextOpen();
    return port;
}

}  // namespace lumivox
