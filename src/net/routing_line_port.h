#pragma once
// The port the programs open: a serial device, or a serial device server on
// the network (tcp://HOST:PORT, rfc2217://HOST:PORT), by the device string.

#include <memory>

#include "net/network_line_port.h"
#include "serial/line_port.h"

namespace lumivox {

// Holds a serial port and a network port and passes everything to the one
// the last open() chose, its signals too. A just-plugged serial adapter that
// is still busy is retried in the background, as the network connects there.
class RoutingLinePort : public LinePort {
    Q_OBJECT
public:
    explicit RoutingLinePort(QObject* parent = nullptr);

    SerialLinePort& serial() { return *serial_; }
    NetworkLinePort& network() { return *network_; }

    // The next open() waits for its outcome in an event loop of its own and
    // returns it; openFinished does not follow. For lumivox-cli, which has
    // nothing to do before the line is open; later opens (a reopen after a
    // fault) go on in the background, so the poll tick keeps its pace.
    void waitForNextOpen() { waitNext_ = true; }

    bool open(const QString& device) override;
    void close() override;
    bool isOpen() const override { return active_->isOpen(); }
    QString device() const override { return active_->device(); }
    QString errorText() const override { return active_->errorText(); }
    bool present() const override { return active_->present(); }
    bool openPending() const override { return active_->openPending(); }
    void write(const QByteArray& bytes) override { active_->write(bytes); }
    QByteArray readAll() override { return active_->readAll(); }

private:
    void forward(LinePort* port);

    SerialLinePort* serial_;
    NetworkLinePort* network_;
    LinePort* active_;
    bool waitNext_ = false;
    bool waiting_ = false;
};

// Whether the first open of a port from makeLinePort waits for a pending
// outcome (lumivox-cli) or returns at once with openPending() (the window).
enum class FirstOpen { InBackground, Waited };

// The port for the window and lumivox-cli: serial devices and network
// addresses alike.
std::unique_ptr<LinePort> makeLinePort(FirstOpen first = FirstOpen::InBackground);

}  // namespace lumivox
