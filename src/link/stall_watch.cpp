/*
 * Restarts a single-shot timer on each counter change from the link, but only while it already
 * runs, so stalled fires once after an unbroken quiet interval that follows start.
 */
#include "link/stall_watch.h"

#include "link/controller_link.h"

namespace lumivox {

StallWatch::StallWatch(ControllerLink& link, QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setInterval(kQuietMs);
    connect(&timer_, &QTimer::timeout, this, &StallWatch::stalled);
    // Every received character counts, a frame or not.
    connect(&link, &ControllerLink::countersChanged, this, [this] {
        if (timer_.isActive())
            timer_.start();
    });
}

void StallWatch::start()
{
    timer_.start();
}

void StallWatch::stop()
{
    timer_.stop();
}

}  // namespace lumivox
