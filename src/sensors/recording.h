#pragma once
// The live values of every poll reply, kept with their time for the whole
// run: a ring of samples, oldest first, that drops the oldest once full.
// It takes memory as samples come, so a short run holds little.
// Times are milliseconds since 1970 (UTC).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/framing.h"

namespace lumivox::sensors {

// What the chart reads of a reply, decoded once when it comes (see
// channels.h); NaN where a sensor is missing.
inline constexpr int kDecodedChannels = 8;

struct Sample {
    int64_t msecs = 0;
    PayloadNumbers numbers{};
    std::array<float, kDecodedChannels> values{};
};

class Recording {
public:
    // A reply every 900 ms fills 96 000 samples a day; this keeps a bit
    // more than 27 hours (about 11 MB once full).
    static constexpr std::size_t kDefaultCapacity = 110000;

    explicit Recording(std::size_t capacity = kDefaultCapacity);

    // A clock set back would break the order every lookup relies on: such a
    // sample takes the time of the one before.
    void add(int64_t msecs, const PayloadNumbers& numbers);
    void clear();

    std::size_t size() const { return ring_.size(); }
    bool empty() const { return ring_.empty(); }
    std::size_t capacity() const { return capacity_; }
    // The samples the memory taken so far has room for: what the recording
    // itself costs, for a measure of everything else.
    std::size_t capacityInUse() const { return ring_.capacity(); }
    // i = 0 is the oldest sample kept.
    const Sample& at(std::size_t i) const
    {
        // No division: a redraw reads every sample of a day. Until the ring
        // is full start_ is 0, so growing needs no case of its own.
        const std::size_t k = start_ + i;
        return ring_[k < ring_.size() ? k : k - ring_.size()];
    }
    const Sample& last() const { return at(ring_.size() - 1); }

    // The first sample at or after msecs (size() when none).
    std::size_t lowerBound(int64_t msecs) const;
    // Every sample added so far, also those dropped since.
    long long added() const { return added_; }

private:
    // Grows up to capacity_ samples, then the oldest (at start_) is overwritten.
    std::vector<Sample> ring_;
    std::size_t capacity_;
    std::size_t start_ = 0;
    long long added_ = 0;
};

}  // namespace lumivox::sensors
