#pragma once
// The simulated controller inside the program, for lumivox --demo where no
// pseudo-terminal exists (Windows) or virelta-sim is not installed: COM 1
// opens it instead of a serial device, and every other port is a real one.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

#include "serial/line_port.h"
#include "sim/virelta_controller.h"

namespace lumivox {

// What COM 1 names while the demo runs in-process.
inline constexpr const char* kInProcessDevice = "Simulation";

// The engine and its clock; it keeps its settings while ports come and go,
// as a controller does when the cable is pulled.
class InProcessController {
public:
    InProcessController();
    virelta_sim::Controller& engine() { return engine_; }
    double now() const { return static_cast<double>(clock_.elapsed()) / 1000.0; }

private:
    virelta_sim::Controller engine_;
    QElapsedTimer clock_;
};

// A port that opens the in-process controller under kInProcessDevice and
// any other device through the serial port it wraps. The controller's
// replies come at the pace of 9600 baud, as on a real line.
class DemoLinePort : public LinePort {
    Q_OBJECT
public:
    DemoLinePort(InProcessController& controller, std::unique_ptr<LinePort> serial);

    bool open(const QString& device) override;
    void close() override;
    bool isOpen() const override;
    QString device() const override;
    QString errorText() const override;
    bool present() const override;
    bool openPending() const override;
    void write(const QByteArray& bytes) override;
    QByteArray readAll() override;

private:
    void deliver();

    InProcessController& controller_;
    std::unique_ptr<LinePort> serial_;
    bool simulated_ = false;   // the open device is the in-process controller
    QByteArray sending_;       // replies still on their way
    QByteArray received_;      // arrived, not yet read
    QTimer pace_;
};

}  // namespace lumivox
