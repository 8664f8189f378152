#include "sensors/recording.h"

#include <algorithm>
#include <cmath>

#include "sensors/channels.h"

namespace lumivox::sensors {

namespace {
// An hour of replies; less would only mean more copies while a run is young.
constexpr std::size_t kFirstRoom = 4096;
}  // namespace

Recording::Recording(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void Recording::add(int64_t msecs, const PayloadNumbers& numbers)
{
    if (!ring_.empty())
        msecs = std::max(msecs, last().msecs);
    Sample s{msecs, numbers, {}};
    for (int c = 0; c < kChannels; ++c) {
        const std::optional<double> v = channelValue(static_cast<Channel>(c), numbers);
        s.values[c] = v ? static_cast<float>(*v) : NAN;
    }
    if (ring_.size() < capacity_) {
        // Doubling, but never past the bound: a full ring holds no spare room.
        if (ring_.size() == ring_.capacity())
            ring_.reserve(std::min(capacity_, std::max<std::size_t>(kFirstRoom, 2 * ring_.size())));
        ring_.push_back(s);
    } else {
        ring_[start_] = s;
        start_ = start_ + 1 == capacity_ ? 0 : start_ + 1;
    }
    ++added_;
}

void Recording::clear()
{
    // The room stays: a cleared recording fills again.
    ring_.clear();
    start_ = 0;
}

std::size_t Recording::lowerBound(int64_t msecs) const
{
    std::size_t lo = 0, hi = ring_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (at(mid).msecs < msecs)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

}  // namespace lumivox::sensors
