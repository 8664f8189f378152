/*
 * Runs the demo's simulated controller inside the program and lets one port switch between it and
 * a real serial line. Unless kInProcessDevice is open, DemoLinePort passes each call on to the
 * port it wraps. Otherwise write gives the bytes straight to the shared engine, stamped with its
 * clock, and queues the engine's output in sending_. A 10 ms timer moves that queue into received_
 * a few characters at a time and emits readyRead, and readAll empties received_.
 */
#include "sim/in_process_port.h"

#include <ctime>
#include <string>

namespace lumivox {

namespace {

constexpr int kPaceMs = 10;
// 960 characters a second make 9.6 per 10 ms tick. Integer division gives 9, so replies arrive
// slightly slower than true 9600 baud.
constexpr qsizetype kBytesPerPace = 960 * kPaceMs / 1000;   // 9600 baud, 10 bits a character

virelta_sim::Config demoConfig()
{
    virelta_sim::Config config;
    // Only the start time differs from the default configuration, so the simulated date and time
    // start from the moment the demo starts.
    config.startEpoch = static_cast<long long>(std::time(nullptr));
    return config;
}

}  // namespace

InProcessController::InProcessController() : engine_(demoConfig())
{
    clock_.start();
}

DemoLinePort::DemoLinePort(InProcessController& controller, std::unique_ptr<LinePort> serial)
    : controller_(controller), serial_(std::move(serial))
{
    serial_->setParent(this);
    // With the wrapped port's signals forwarded, listeners see a real device opened through this
    // port just as if they had opened it directly.
    connect(serial_.get(), &LinePort::readyRead, this, &LinePort::readyRead);
    connect(serial_.get(), &LinePort::lineError, this, &LinePort::lineError);
    connect(serial_.get(), &LinePort::openFinished, this, &LinePort::openFinished);
    pace_.setInterval(kPaceMs);
    connect(&pace_, &QTimer::timeout, this, &DemoLinePort::deliver);
}

bool DemoLinePort::open(const QString& device)
{
    // Closing first drops replies still queued from the previous device, whether it was simulated
    // or real.
    close();
    if (device != QLatin1String(kInProcessDevice))
        return serial_->open(device);
    simulated_ = true;
    return true;
}

void DemoLinePort::close()
{
    serial_->close();
    simulated_ = false;
    sending_.clear();
    received_.clear();
    pace_.stop();
}

bool DemoLinePort::isOpen() const
{
    return simulated_ || serial_->isOpen();
}

QString DemoLinePort::device() const
{
    return simulated_ ? QString::fromLatin1(kInProcessDevice) : serial_->device();
}

QString DemoLinePort::errorText() const
{
    return simulated_ ? QString() : serial_->errorText();
}

bool DemoLinePort::present() const
{
    return simulated_ || serial_->present();
}

bool DemoLinePort::openPending() const
{
    return !simulated_ && serial_->openPending();
}

void DemoLinePort::write(const QByteArray& bytes)
{
    if (!simulated_) {
        serial_->write(bytes);
        return;
    }
    virelta_sim::Controller& engine = controller_.engine();
    engine.receive(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), controller_.now());
    // Only a test or a log reads these; a long demo keeps no growing list.
    engine.takeReceived();
    engine.takeReceivedText();
    const std::string out = engine.takeOutput();
    sending_.append(out.data(), static_cast<qsizetype>(out.size()));
    if (!sending_.isEmpty() && !pace_.isActive())
        pace_.start();
}

QByteArray DemoLinePort::readAll()
{
    if (!simulated_)
        return serial_->readAll();
    return std::exchange(received_, {});
}

void DemoLinePort::deliver()
{
    if (sending_.isEmpty()) {
        pace_.stop();
        return;
    }
    // Example: 25 queued bytes leave as 9, 9 and 7 over three ticks. The fourth tick finds the
    // queue empty and stops the timer.
    received_ += sending_.left(kBytesPerPace);
    sending_.remove(0, std::min(kBytesPerPace, sending_.size()));
    emit readyRead();
}

}  // namespace lumivox
