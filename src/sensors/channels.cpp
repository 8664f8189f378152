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
    const int k = static_cast<int>(channel);
    // The state last seen. A lost sensor or a pause of the poll does not end
    // a stay that the value is still in on the other side.
    std::optional<bool> seen;
    std::size_t i = recording.lowerBound(from);
    // The reply before the range: a stay that began before it counts once.
    if (i > 0)
        --i;
    for (; i < recording.size(); ++i) {
        const Sample& s = recording.at(i);
        if (s.msecs > to)
            break;
        const float value = s.values[k];
        if (std::isnan(value))
            continue;
        // A value holds until the next reply, unless that is a gap away.
        int64_t until = s.msecs;
        if (i + 1 < recording.size() && recording.at(i + 1).msecs - s.msecs <= kGapMsecs)
            until = recording.at(i + 1).msecs;
        if (s.msecs < from && until <= from)
            continue;
        const bool is = above ? value > threshold : value < threshold;
        if (is) {
            if (seen != true)
                ++c.count;
            c.msecs += std::min(until, to) - std::max(s.msecs, from);
        }
        seen = is;
    }
    return c;
}

}  // namespace lumivox::sensors
