#pragma once
// What the chart draws from the sixteen live numbers: one row per curve or
// band, the gaps of a missing sensor, and how often a threshold was crossed.

#include <array>
#include <cstdint>
#include <optional>

#include "sensors/recording.h"

namespace lumivox::sensors {

enum class Channel { BrightnessNow, BrightnessMean, Wind, Outdoor, Indoor, Humidity, Rain, Alarm };
inline constexpr int kChannels = 8;
static_assert(kChannels == kDecodedChannels);

// The chart's strips, top to bottom; rain and alarm are bands below them.
enum class Axis { Brightness, Wind, Temperature, Humidity, Bands };
inline constexpr int kCurveAxes = 4;

struct ChannelTraits {
    Channel channel;
    Axis axis;
    const char* name;   // UTF-8, as the legend and the CSV export's reader see it
};

const std::array<ChannelTraits, kChannels>& channelTraits();
const ChannelTraits& traitsOf(Channel channel);

// The value a curve takes from one reply; nothing for a missing sensor
// (999, a humidity of 0 as the window shows " - ") or numbers that cannot be.
std::optional<double> channelValue(Channel channel, const PayloadNumbers& n);

// A pause between two replies longer than this breaks a curve: the link
// was down, or a transfer held the poll.
inline constexpr int64_t kGapMsecs = 5000;

// How often a value entered the state that triggers an automatic (rising
// above or falling below the threshold) and how long it stayed there,
// between from and to. A stay already on at from counts as one, so that a
// time above never comes without a crossing; one seen on both sides of a
// gap counts once, its time without the gap.
struct Crossings {
    int count = 0;
    int64_t msecs = 0;
};
Crossings crossings(const Recording& recording, Channel channel, double threshold, bool above, int64_t from,
                    int64_t to);

}  // namespace lumivox::sensors
