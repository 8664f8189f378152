#include "sensors/recording.h"

#include <algorithm>
#include <cmath>

#include "sensors/channels.h"

namespace lumivox::sensors {

Recording::Recording(std::size_t capacity) : ring_(std::max<std::size_t>(capacity, 1)) {}

void Recording::add(int64_t msecs, const PayloadNumbers& numbers)
{
    if (size_ > 0)
        msecs = std::max(msecs, last().msecs);
    Sample s{msecs, numbers, {}};
    for (int c = 0; c < kChannels; ++c) {
        const std::optional<double> v = channelValue(static_cast<Channel>(c), numbers);
        s.values[c] = v ? static_cast<float>(*v) : NAN;
    }
    if (size_ < ring_.size()) {
        ring_[(start_ + size_) % ring_.size()] = s;
        ++size_;
    } else {
        ring_[start_] = s;
        start_ = (start_ + 1) % ring_.size();
    }
    ++added_;
}

void Recording::clear()
{
    start_ = size_ = 0;
}

std::size_t Recording::lowerBound(int64_t msecs) const
{
    std::size_t lo = 0, hi = size_;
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
