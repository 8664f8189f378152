#include "sensors/chart_time.h"

#include <algorithm>
#include <cmath>

namespace lumivox::sensors {

namespace {

constexpr int64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute, kDay = 24 * kHour;

// Each divides a day, so that marks fall on the same clock times every day;
// the longer ones serve ranges of weeks from lumivox-cli chart.
constexpr int64_t kSteps[] = {
    1 * kSecond,  2 * kSecond,  5 * kSecond,  10 * kSecond, 15 * kSecond, 30 * kSecond, 1 * kMinute,
    2 * kMinute,  5 * kMinute,  10 * kMinute, 15 * kMinute, 30 * kMinute, 1 * kHour,    2 * kHour,
    3 * kHour,    6 * kHour,    12 * kHour,   1 * kDay,     2 * kDay,     7 * kDay,     14 * kDay,
};

int64_t floorDiv(int64_t a, int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The first mark at or after from.
int64_t firstMark(int64_t from, int64_t offsetMs, int64_t step)
{
    return -floorDiv(-(from + offsetMs), step) * step - offsetMs;
}

int64_t markCount(int64_t from, int64_t to, int64_t offsetMs, int64_t step)
{
    const int64_t first = firstMark(from, offsetMs, step);
    return first > to ? 0 : (to - first) / step + 1;
}

}  // namespace

TimeMarks timeMarks(int64_t from, int64_t to, int offsetSeconds, double width, double minSpacing)
{
    TimeMarks marks;
    if (to <= from) {
        marks.stepMsecs = kSecond;
        marks.at.push_back(from);
        return marks;
    }
    const double span = static_cast<double>(to - from);
    const int64_t offsetMs = offsetSeconds * kSecond;
    // The smallest step wide enough; beyond the table, whole multiples of its
    // last. Labels with seconds are wider: those marks keep half as much again apart.
    const double perPixel = width > 0 ? span / width : span;
    const auto wide = [&](int64_t step) {
        return static_cast<double>(step) >= (step < kMinute ? 1.5 : 1.0) * minSpacing * perPixel;
    };
    std::size_t index = 0;
    while (index + 1 < std::size(kSteps) && !wide(kSteps[index]))
        ++index;
    int64_t step = kSteps[index];
    if (!wide(step))
        step = static_cast<int64_t>(std::ceil(minSpacing * perPixel / static_cast<double>(step))) * step;
    else
        while (index > 0 && markCount(from, to, offsetMs, step) < 2)
            step = kSteps[--index];
    if (markCount(from, to, offsetMs, step) < 2) {
        marks.stepMsecs = std::min<int64_t>(to - from, kSecond);
        marks.at = {from, to};
        return marks;
    }
    marks.stepMsecs = step;
    for (int64_t t = firstMark(from, offsetMs, step); t <= to; t += step)
        marks.at.push_back(t);
    return marks;
}

std::string durationText(int64_t msecs)
{
    if (msecs <= 0)
        return "0 s";
    if (msecs < kMinute)
        return std::to_string(std::max<int64_t>(1, msecs / kSecond)) + " s";
    const int64_t minutes = msecs / kMinute;
    if (minutes < 60)
        return std::to_string(minutes) + " min";
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

}  // namespace lumivox::sensors
