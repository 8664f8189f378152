#include "sensors/channels.h"

#include <algorithm>
#include <cmath>

#include "protocol/live_values.h"

namespace lumivox::sensors {

namespace {

// Whole degrees and tenths; a negative temperature carries its sign on the
// whole degrees only ("-3,5").
std::optional<double> temperature(int32_t whole, int32_t tenths)
{
    if (whole == kNoSensor || tenths < 0 || tenths > 9 || whole < -99 || whole > 199)
        return std::nullopt;
    return whole < 0 ? whole - tenths / 10.0 : whole + tenths / 10.0;
}

std::optional<double> plain(int32_t v, int32_t highest)
{
    if (v == kNoSensor || v < 0 || v > highest)
        return std::nullopt;
    return v;
}

}  // namespace

const std::array<ChannelTraits, kChannels>& channelTraits()
{
    static const std::array<ChannelTraits, kChannels> table = {{
        {.channel = Channel::BrightnessNow, .axis = Axis::Brightness, .name = "Helligkeit aktuell"},
        {.channel = Channel::BrightnessMean, .axis = Axis::Brightness, .name = "Helligkeit mittel"},
        {.channel = Channel::Wind, .axis = Axis::Wind, .name = "Wind"},
        {.channel = Channel::Outdoor, .axis = Axis::Temperature, .name = "Außentemperatur"},
        {.channel = Channel::Indoor, .axis = Axis::Temperature, .name = "Innentemperatur"},
        {.channel = Channel::Humidity, .axis = Axis::Humidity, .name = "Relative Feuchte"},
        {.channel = Channel::Rain, .axis = Axis::Bands, .name = "Regen"},
        {.channel = Channel::Alarm, .axis = Axis::Bands, .name = "Alarm"},
    }};
    return table;
}

const ChannelTraits& traitsOf(Channel channel)
{
    return channelTraits()[static_cast<std::size_t>(channel)];
}

std::optional<double> channelValue(Channel channel, const PayloadNumbers& n)
{
    switch (channel) {
    case Channel::BrightnessNow:
        return plain(n[0], 255);
    case Channel::BrightnessMean:
        return plain(n[14], 255);
    case Channel::Wind:
        return plain(n[9], 400);
    case Channel::Outdoor:
        return temperature(n[5], n[6]);
    case Channel::Indoor:
        return temperature(n[1], n[2]);
    case Channel::Humidity:
        if (n[15] == 0)
            return std::nullopt;
        return plain(n[15], 100);
    case Channel::Rain:
        return n[12] == kNoSensor ? std::nullopt : std::optional<double>(n[12] != 0 ? 1 : 0);
    case Channel::Alarm:
        return n[11] == kNoSensor ? std::nullopt : std::optional<double>(n[11] != 0 ? 1 : 0);
    }
    return std::nullopt;
}

Crossings crossings(const Recording& recording, Channel channel, double threshold, bool above, int64_t from,
                    int64_t to)
{
    Crossings c;
    bool was = false;
    int64_t previousTime = 0;
    bool havePrevious = false;
    for (std::size_t i = recording.lowerBound(from); i < recording.size(); ++i) {
        const Sample& s = recording.at(i);
        if (s.msecs > to)
            break;
        const float value = s.values[static_cast<int>(channel)];
        const std::optional<double> v = std::isnan(value) ? std::nullopt : std::optional<double>(value);
        if (!v) {   // a missing sensor: nothing known until it is back
            was = havePrevious = false;
            continue;
        }
        const bool gap = havePrevious && s.msecs - previousTime > kGapMsecs;
        if (was && havePrevious && !gap)
            c.msecs += s.msecs - previousTime;
        const bool is = above ? *v > threshold : *v < threshold;
        // After a gap the state is not known to have changed: an entry counts
        // only when seen from a known state outside it.
        if (is && !was && havePrevious && !gap)
            ++c.count;
        was = is;
        previousTime = s.msecs;
        havePrevious = true;
    }
    return c;
}

}  // namespace lumivox::sensors
