#pragma once
// Commands sent the moment the user acts: driving a motor by hand, the
// time-signal lamp while the antenna is aligned, and the reset of the
// highest wind speed. Single writes; only the lamp listens for replies.

#include <QByteArray>
#include <QObject>

#include "protocol/controller_link.h"

namespace lumivox {

class LiveCommands : public QObject {
    Q_OBJECT
public:
    // Takes the replies "sds" and "sts" of link while it lives.
    explicit LiveCommands(ControllerLink& link, QObject* parent = nullptr);

    // The two writes of a manual-control click: the motor (1 ... 8), then
    // the direction of the list index (0 up, 1 stop, 2 down; anything else
    // sends no direction) with the tail the controller expects.
    static QByteArray motorCommand(int motor);
    static QByteArray directionCommand(int index);

    void enterManualControl();
    void manualControl(int motor, int index);
    void leaveManualControl();

    // The time-signal lamp: start, then a tick every 100 ms until stopped.
    void startTimeSignal();
    void timeSignalTick();
    void stopTimeSignal();
    bool timeSignalRunning() const { return timeSignalRunning_; }

    void resetMaxWind();

signals:
    // An "sds" reply: whether the controller receives the signal right now.
    void signalState(bool receiving);
    // An "sts" reply: the controller ended the indicator.
    void timeSignalEnded();

private:
    ControllerLink& link_;
    Subscription subscription_;
    bool timeSignalRunning_ = false;
};

}  // namespace lumivox
