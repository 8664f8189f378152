/*
 * Checks timeMarks, which picks evenly spaced, round time marks for a chart axis from a range, a
 * local UTC offset, a pixel width and a wanted spacing. Also checks durationText, which writes a
 * duration as a label. The mark tests cover ranges from seven seconds to a year at several widths.
 */
#include <gtest/gtest.h>

#include "sensors/chart_time.h"

namespace lumivox::sensors {
namespace {

constexpr int64_t kNow = 1748779385000;   // 2025-06-01 12:03:05 UTC
// Local offset from UTC in seconds; the alignment check below adds it before taking the remainder.
constexpr int kSummer = 2 * 3600;
constexpr int64_t kMinute = 60000, kDay = 86400000;
// Smallest wanted distance between marks, in pixels.
constexpr double kSpacing = 70;

// Every range the window offers and a few lumivox-cli chart may draw, on
// the window's smallest and usual widths and the PNG's.
TEST(TimeMarks, EveryRangeGetsAtLeastTwoRoundMarksInside)
{
    struct Case {
        const char* what;
        int64_t span;
        double width;
    };
    const Case cases[] = {
        {"1 min, smallest window", kMinute, 566},     {"1 min", kMinute, 926},
        {"1 min, PNG", kMinute, 1526},                {"10 min", 10 * kMinute, 926},
        {"10 min, narrow", 10 * kMinute, 100},        {"1 h", 60 * kMinute, 926},
        {"1 h, smallest window", 60 * kMinute, 566},  {"24 h", kDay, 926},
        {"24 h, PNG", kDay, 1526},                    {"3 weeks", 21 * kDay, 926},
        {"a year", 365 * kDay, 926},                  {"7 s", 7000, 926},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t from = kNow - c.span, to = kNow;
        const TimeMarks marks = timeMarks(from, to, kSummer, c.width, kSpacing);
        ASSERT_GE(marks.at.size(), 2u);
        EXPECT_GE(marks.at.front(), from);
        EXPECT_LE(marks.at.back(), to);
        ASSERT_GT(marks.stepMsecs, 0);
        for (std::size_t i = 1; i < marks.at.size(); ++i)
            EXPECT_EQ(marks.at[i] - marks.at[i - 1], marks.stepMsecs);
        // On whole local seconds, minutes, hours, days.
        const int64_t period = std::min(marks.stepMsecs, kDay);
        EXPECT_EQ(kDay % period, 0) << marks.stepMsecs;
        EXPECT_EQ((marks.at.front() + kSummer * 1000LL) % period, 0);
        // Apart as asked, unless that would leave fewer than two.
        const double pixels = double(marks.stepMsecs) / double(c.span) * c.width;
        // The spacing is only demanded from 280 pixels up; the 100-pixel case may go below it to
        // keep two marks.
        if (c.width >= 4 * kSpacing) {
            EXPECT_GE(pixels, kSpacing);
        }
    }
}

TEST(TimeMarks, AMinuteIsMarkedInSeconds)
{
    for (double width : {566.0, 926.0}) {
        const TimeMarks marks = timeMarks(kNow - kMinute, kNow, kSummer, width, kSpacing);
        // At 566 pixels a 10 s step puts marks 10 / 60 * 566 = 94 pixels apart, above 70, so a
        // minute is marked in seconds.
        EXPECT_TRUE(marks.stepMsecs == 10000 || marks.stepMsecs == 15000) << marks.stepMsecs;
        EXPECT_GE(marks.at.size(), 4u);
    }
}

TEST(TimeMarks, ARangeTooShortForTwoSecondMarksGetsItsEnds)
{
    // kNow is a whole second, so no whole second falls between +100 and +700 ms; the marks fall
    // back to the range's two ends.
    const TimeMarks marks = timeMarks(kNow + 100, kNow + 700, 0, 926, kSpacing);
    EXPECT_EQ(marks.at, (std::vector<int64_t>{kNow + 100, kNow + 700}));
    EXPECT_LT(marks.stepMsecs, kMinute);   // labelled with seconds
}

TEST(Durations, UnderAMinuteInSeconds)
{
    struct Case {
        int64_t msecs;
        const char* text;
    };
    // 400 ms reads 1 s, yet 59999 ms stays at 59 s rather than 1 min; from an hour on, the minutes
    // are always given, even 0.
    const Case cases[] = {
        {0, "0 s"},           {400, "1 s"},          {1000, "1 s"},
        {45000, "45 s"},      {59999, "59 s"},       {60000, "1 min"},
        {754000, "12 min"},   {3600000, "1 h 0 min"}, {(3 * 60 + 5) * kMinute + 30000, "3 h 5 min"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(durationText(c.msecs), c.text) << c.msecs;
}

}  // namespace
}  // namespace lumivox::sensors
