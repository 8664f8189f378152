#pragma once
// Every bulk exchange with the controller (download, upload, logbook) must
// end even when its last frame never comes. TransferWatch ends it: after
// a stall of 5 s without a received character, or when the user cancels.
// It only reports; the transfer that owns it undoes its own state.

#include <QObject>
#include <QString>
#include <QTimer>

namespace lumivox {

class ControllerLink;

enum class TransferEnd { Cancelled, TimedOut };

// The text of status panel 5 for a transfer that ended early.
QString transferEndText(TransferEnd reason);

class TransferWatch : public QObject {
    Q_OBJECT
public:
    // Twice the watchdog period: the controller answers much faster than
    // that while a transfer runs.
    static constexpr int kStallMs = 5000;

    explicit TransferWatch(QObject* parent = nullptr);

    // Counts every received character of this link as activity; a port
    // that closes itself ends the transfer as a stall.
    void follow(ControllerLink& link);

    void start();
    // The transfer finished by itself; nothing is reported.
    void stop();
    bool running() const { return running_; }

    // A character arrived: the stall time starts again.
    void activity();
    // The user ended the transfer (Escape, "Abbrechen").
    void cancel();

    void setStallInterval(int ms) { timer_.setInterval(ms); }

public slots:
    // The stall timer's handler; tests call it instead of waiting 5 s.
    void stallTimeout();

signals:
    // The transfer must end now; emitted once per start.
    void ended(TransferEnd reason);

private:
    void end(TransferEnd reason);

    QTimer timer_;
    bool running_ = false;
};

}  // namespace lumivox
