#pragma once
// The chart's time axis and the durations its threshold labels give, as
// plain numbers and UTF-8, so that they can be checked without drawing.

#include <cstdint>
#include <string>
#include <vector>

namespace lumivox::sensors {

struct TimeMarks {
    int64_t stepMsecs = 0;       // below a minute the labels show seconds
    std::vector<int64_t> at;     // milliseconds since 1970 (UTC), ascending
};

// Marks at whole local multiples of a round step (seconds up to weeks): the
// finest step whose marks stand at least minSpacing apart on a width of
// width pixels (half as much again for steps under a minute, whose labels
// show seconds), finer still when that leaves fewer than two marks in the
// range. A range too short for two marks a second apart gets its two ends.
TimeMarks timeMarks(int64_t from, int64_t to, int offsetSeconds, double width, double minSpacing);

// How long a value stayed beyond a threshold: "45 s" below a minute (a stay
// shorter than a second is "1 s", none "0 s"), "12 min", "3 h 5 min".
std::string durationText(int64_t msecs);

}  // namespace lumivox::sensors
