/*
 * Checks barRow, which turns one day's eight entries into nine coloured, captioned bars across a
 * row, using a table of days and the bars each must show. Each entry number n goes into slot n - 1
 * of a DayEntries whose other slots hold no time, and every bar the table does not list must have
 * width zero or less.
 */
#include <gtest/gtest.h>

#include <vector>

#include "schedule/timeline.h"

using namespace lumivox;
using namespace lumivox::schedule;

namespace {

constexpr BarColour U = BarColour::Up;
constexpr BarColour D = BarColour::Down;

struct Entry {
    int number;   // 1-based
    int32_t uhrzeit;
    int32_t richtung;
};

struct Expected {
    int bar;   // 1-based
    int x, end;
    BarColour colour;
    const char* caption;
};

struct Case {
    const char* what;
    std::vector<Entry> entries;
    std::vector<Expected> visible;   // every other bar has width <= 0
};

DayEntries day(const std::vector<Entry>& entries)
{
    DayEntries d{};
    // Uhrzeit 0 leaves a slot without a switching time, so only the listed entries count.
    for (auto& e : d)
        e = {0, 0, 39, 1, 0, 1};
    for (const Entry& e : entries) {
        d[e.number - 1].Uhrzeit = e.uhrzeit;
        d[e.number - 1].Richtung = e.richtung;
    }
    return d;
}

}  // namespace

TEST(Timeline, BarsOfTheDayTimeline)
{
    // Expected positions follow uhrzeit * 640 / 1440 rounded down, so 1201 gives 533. A caption
    // shows uhrzeit - 1 minutes, so 29 reads 00:28. The leading bar takes the direction of the
    // day's latest time in clock order: "06:00 up, 20:00 down" starts down.
    const Case cases[] = {
        {"no time: empty strip", {}, {}},
        {"07:00 up",
         {{1, 421, 0}},
         {{1, 5, 187, U, ""}, {2, 187, 640, U, "07:00"}}},
        {"06:00 up, 20:00 down",
         {{1, 361, 0}, {2, 1201, 1}},
         {{1, 5, 160, D, ""}, {2, 160, 533, U, "06:00"}, {3, 533, 640, D, "20:00"}}},
        {"number 1 empty, 08:00 down",
         {{2, 481, 1}},
         {{2, 5, 213, D, ""}, {3, 213, 640, D, "08:00"}}},
        {"gap in the numbers keeps the caption",
         {{1, 361, 1}, {4, 721, 0}},
         {{1, 5, 160, U, ""}, {4, 160, 320, D, "06:00"}, {5, 320, 640, U, "12:00"}}},
        {"last number used: bar 9 runs to the end",
         {{8, 1081, 1}},
         {{8, 5, 480, D, ""}, {9, 480, 640, D, "18:00"}}},
        // The controller runs them by the clock: 06:00 first.
        {"times out of order are drawn in clock order",
         {{1, 1201, 1}, {2, 361, 0}},
         {{1, 5, 160, D, ""}, {2, 160, 533, U, "06:00"}, {3, 533, 640, D, "20:00"}}},
        {"a day that runs past midnight in its numbers",
         {{1, 731, 0}, {2, 1346, 1}, {3, 29, 0}},
         {{1, 5, 12, D, ""}, {2, 12, 324, U, "00:28"}, {3, 324, 598, U, "12:10"}, {4, 598, 640, D, "22:25"}}},
        {"a time past 23:59 counts as none",
         {{1, 1441, 1}, {2, 721, 1}},
         {{2, 5, 320, D, ""}, {3, 320, 640, D, "12:00"}}},
    };
    for (const Case& c : cases) {
        const BarRow bars = barRow(day(c.entries), kTimelineRowWidth, kTimelineX0);
        // Bars are 1-based in the table and 0-based in BarRow.
        for (int b = 1; b <= 9; ++b) {
            const Bar& bar = bars[b - 1];
            const Expected* e = nullptr;
            for (const Expected& v : c.visible)
                if (v.bar == b)
                    e = &v;
            if (!e) {
                EXPECT_LE(bar.width, 0) << c.what << ", bar " << b;
                continue;
            }
            EXPECT_EQ(bar.x, e->x) << c.what << ", bar " << b;
            EXPECT_EQ(bar.x + bar.width, e->end) << c.what << ", bar " << b;
            EXPECT_EQ(bar.colour, e->colour) << c.what << ", bar " << b;
            EXPECT_EQ(bar.caption, e->caption) << c.what << ", bar " << b;
        }
    }
}

TEST(Timeline, WeekOverviewGeometry)
{
    // The week overview has its own start and width: the bar before 07:00 starts at 4 and ends at
    // 421 * 605 / 1440 = 176 in integer division, and the last bar reaches 605.
    const BarRow bars = barRow(day({{1, 421, 0}}), kWeekRowWidth, kWeekX0);
    EXPECT_EQ(bars[0].x, 4);
    EXPECT_EQ(bars[0].width, 421 * 605 / 1440 - 4);
    EXPECT_EQ(bars[1].x + bars[1].width, 605);
}
