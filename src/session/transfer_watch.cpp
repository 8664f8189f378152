/*
 * A single-shot stall timer that every countersChanged of a followed link restarts while a
 * transfer runs. When it fires, the followed port closes, or cancel() is called, end() stops the
 * watch and emits ended; stop() ends it without a report.
 */
#include "session/transfer_watch.h"

#include "protocol/controller_link.h"

namespace lumivox {

QString transferEndText(TransferEnd reason)
{
    return reason == TransferEnd::Cancelled ? QStringLiteral("Übertragung abgebrochen")
                                            : QStringLiteral("Zeitüberschreitung");
}

TransferWatch::TransferWatch(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    // Starts as kStallMs; setStallInterval() can change it.
    timer_.setInterval(kStallMs);
    connect(&timer_, &QTimer::timeout, this, &TransferWatch::stallTimeout);
}

void TransferWatch::follow(ControllerLink& link)
{
    connect(&link, &ControllerLink::countersChanged, this, &TransferWatch::activity);
    // A port that closed itself (an unplugged adapter) sends nothing more:
    // the transfer ends now as a stall would end it.
    connect(&link, &ControllerLink::portClosed, this, [this] {
        if (running_)
            stallTimeout();
    });
}

void TransferWatch::start()
{
    running_ = true;
    timer_.start();
}

void TransferWatch::stop()
{
    running_ = false;
    timer_.stop();
}

void TransferWatch::activity()
{
    // Ignored while stopped, so traffic outside a transfer never starts the timer.
    if (running_)
        timer_.start();
}

void TransferWatch::cancel()
{
    if (running_)
        end(TransferEnd::Cancelled);
}

void TransferWatch::stallTimeout()
{
    if (running_)
        end(TransferEnd::TimedOut);
}

void TransferWatch::end(TransferEnd reason)
{
    // Stopped before the emit: running_ is false while handlers run, so a cancel or timeout they
    // cause reports nothing more.
    stop();
    emit ended(reason);
}

}  // namespace lumivox
