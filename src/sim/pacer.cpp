/*
 * Buffers outgoing bytes in pending_ and releases them to a file descriptor or a sink function in
 * one of three ways: all at once, by a baud budget refilled on each tick of timer_, or in random
 * chunks of 1 to 40 bytes. send appends and starts the tick, flush decides how many bytes may go,
 * and writeOut delivers them. With an adapter latency set, writeOut parks bytes in adapter_, where
 * passOn forwards whole packets at once and the rest when adapterTimer_ fires. Holding stops the
 * tick without losing bytes.
 */
#include "sim/pacer.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace virelta_sim {

Pacer::Pacer(int fd, int baud, bool randomChunks, unsigned seed, bool precise)
    : fd_(fd), baud_(baud), randomChunks_(randomChunks), random_(seed)
{
    connect(&timer_, &QTimer::timeout, this, [this] { flush(); });
    timer_.setInterval(randomChunks_ ? 3 : precise ? 1 : 10);
    if (precise)
        timer_.setTimerType(Qt::PreciseTimer);
    clock_.start();
}

Pacer::Pacer(std::function<void(const std::string&)> sink, int baud) : Pacer(-1, baud, false, 0, true)
{
    sink_ = std::move(sink);
}

void Pacer::setAdapterLatency(int ms)
{
    latencyMs_ = ms;
    adapterTimer_.setSingleShot(true);
    adapterTimer_.setTimerType(Qt::PreciseTimer);
    connect(&adapterTimer_, &QTimer::timeout, this, [this] { passOn(adapter_.size()); });
}

void Pacer::drop()
{
    adapter_.clear();
    adapterTimer_.stop();
    pending_.clear();
    timer_.stop();
    budget_ = 0;
}

void Pacer::setHeld(bool held)
{
    held_ = held;
    if (!held_ && !pending_.empty())
        send({});
}

void Pacer::send(const std::string& bytes)
{
    pending_ += bytes;
    if (held_)
        return;
    // Unpaced: everything goes now, only what the line would not take is left, and the timer below
    // retries it.
    if (baud_ <= 0 && !randomChunks_) {
        writeOut(pending_.size());
        if (pending_.empty())
            return;
    }
    if (!timer_.isActive()) {
        // Restarted so the budget counts from this send, not from when the tick last stopped.
        clock_.restart();
        timer_.start();
    }
}

void Pacer::flush()
{
    if (held_) {
        timer_.stop();
        budget_ = 0;
        return;
    }
    std::size_t allowed = pending_.size();
    if (randomChunks_) {
        allowed = std::uniform_int_distribution<std::size_t>(1, 40)(random_);
    } else if (baud_ > 0) {
        // Ten bits a character: at 9600 baud, 10 ms since the last tick adds 9.6 characters, so 9
        // go out and 0.6 carries over.
        budget_ += clock_.nsecsElapsed() * 1e-9 * baud_ / 10.0;
        clock_.restart();
        allowed = static_cast<std::size_t>(budget_);
        budget_ -= static_cast<double>(std::min(allowed, pending_.size()));
    }
    writeOut(std::min(allowed, pending_.size()));
    if (pending_.empty()) {
        timer_.stop();
        budget_ = 0;
    }
}

void Pacer::writeOut(std::size_t count)
{
    if (count == 0)
        return;
    if (sink_) {
        const std::string bytes = pending_.substr(0, count);
        pending_.erase(0, count);
        sink_(bytes);
        return;
    }
    if (latencyMs_ > 0) {
        if (adapter_.empty())
            adapterTimer_.start(latencyMs_);
        adapter_ += pending_.substr(0, count);
        pending_.erase(0, count);
        // Only whole packets pass on now: 130 bytes held give 124, leaving 6 until the timer
        // fires.
        passOn(adapter_.size() / kPacket * kPacket);
        return;
    }
    const ssize_t written = ::write(fd_, pending_.data(), count);
    // A full line buffer is a reader that is behind: unpaced replies wait
    // for it. Only a backlog nobody takes is lost, as on a real line
    // without a listener.
    if (written < 0 && errno == EAGAIN && pending_.size() < kBacklog)
        return;
    // On any other failure, or with a backlog of kBacklog bytes or more, the count bytes are
    // dropped rather than retried.
    pending_.erase(0, written > 0 ? static_cast<std::size_t>(written) : count);
}

void Pacer::passOn(std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd_, adapter_.data(), count);
        if (written <= 0)
            break;
        adapter_.erase(0, static_cast<std::size_t>(written));
        count -= static_cast<std::size_t>(written);
    }
    if (adapter_.empty())
        adapterTimer_.stop();
    else if (!adapterTimer_.isActive())
        adapterTimer_.start(latencyMs_);
}

}  // namespace virelta_sim
