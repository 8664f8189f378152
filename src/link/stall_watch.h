#pragma once
// Gives up an exchange with the controller when the line stays quiet: no
// character for twice the watchdog period while a read is running.

#include <QObject>
#include <QTimer>

namespace lumivox {

class ControllerLink;

class StallWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kQuietMs = 5000;

    explicit StallWatch(ControllerLink& link, QObject* parent = nullptr);

    void start();
    void stop();
    bool isActive() const { return timer_.isActive(); }
    // Tests shorten the wait.
    void setQuietMs(int ms) { timer_.setInterval(ms); }

signals:
    void stalled();

private:
    QTimer timer_;
};

}  // namespace lumivox
