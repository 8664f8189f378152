/*
 * Table-driven tests for the pair rules of the automation masks. Each case gives a rule the two
 * list indices from before a pick and a comparison mode, then checks the pair the rule returns. A
 * rule keeps the pair in its required order by moving the other index, or by moving the picked one
 * when it sits at an end of its list. Humidity and temperature pairs must end strictly apart,
 * while the hour window may hold equal hours. A last test checks the derived comparison text and
 * the move-down predicate for humidity.
 */
#include <gtest/gtest.h>

#include "automation/mask_rules.h"

using namespace lumivox;

namespace {

// One case holds a label printed on failure, the rule under test, the index pair before the pick,
// the mode passed to the rule, and the pair expected back.
struct RuleCase {
    const char* what;
    PairRule rule;
    IndexPair before;
    int mode;
    IndexPair after;
};

// Each half of the pair is checked separately, so a failure shows which index differs, tagged with
// the case's label.
void expectRules(std::initializer_list<RuleCase> cases)
{
    for (const RuleCase& c : cases) {
        IndexPair got = c.rule(c.before, c.mode);
        EXPECT_EQ(got.first, c.after.first) << c.what;
        EXPECT_EQ(got.second, c.after.second) << c.what;
    }
}

}  // namespace

// Shading hours: index 0 = 05:00 ... 17 = 22:00.
TEST(MaskRules, ShadingWindow)
{
    using namespace rules;
    // Von picked at 17 (22:00) leaves no later hour for Bis, so Von drops to 16 and Bis takes 17.
    // A Von equal to Bis pushes Bis one hour later. Bis picked at 0 mirrors this and gives Von 0
    // with Bis 1. A Bis at or before Von pulls Von to one hour below it, so Von 7 with Bis 4 gives
    // 3 and 4. An unselected Von (-1) stays unselected.
    expectRules({
        {"22:00 in BA_von, Bis 08:00", shadingWindowAfterVon, {17, 3}, 0, {16, 17}},
        {"21:00 in BA_von", shadingWindowAfterVon, {16, 2}, 0, {16, 17}},
        {"Von reaching Bis pushes Bis", shadingWindowAfterVon, {8, 8}, 0, {8, 9}},
        {"Von before Bis stays", shadingWindowAfterVon, {3, 10}, 0, {3, 10}},
        {"05:00 in BA_Bis", shadingWindowAfterBis, {9, 0}, 0, {0, 1}},
        {"09:00 in BA_Bis with Von 12:00", shadingWindowAfterBis, {7, 4}, 0, {3, 4}},
        {"Bis after Von stays", shadingWindowAfterBis, {3, 10}, 0, {3, 10}},
        {"Von without selection stays unselected", shadingWindowAfterBis, {-1, 5}, 0, {-1, 5}},
    });
}

// Humidity thresholds: index k = k+1 %; mode 0 "F>", 1 "F<".
TEST(MaskRules, HumidityThresholds)
{
    using namespace rules;
    // Under F< threshold 1 must end below threshold 2, and under F> above it, so F< with both at
    // 49 gives 49 and 50. At an end of the list the picked value gives way instead: threshold 1
    // picked at 98 under F< becomes 97, and threshold 2 takes 98.
    expectRules({
        {"F< with both 50%", humidityAfterFirst, {49, 49}, 1, {49, 50}},
        {"99% for threshold 1 under F<", humidityAfterFirst, {98, 40}, 1, {97, 98}},
        {"1% for threshold 2 under F<", humidityAfterSecond, {30, 0}, 1, {0, 1}},
        {"99% for threshold 2 under F>", humidityAfterSecond, {40, 98}, 0, {98, 97}},
        {"F> with threshold 1 at or below 2", humidityAfterFirst, {40, 60}, 0, {40, 39}},
        {"1% for threshold 1 under F>", humidityAfterFirst, {0, 10}, 0, {1, 0}},
        {"threshold 2 above 1 under F>", humidityAfterSecond, {50, 70}, 0, {71, 70}},
        {"threshold 2 below 1 under F<", humidityAfterSecond, {50, 20}, 1, {19, 20}},
        {"already apart under F>", humidityAfterFirst, {75, 65}, 0, {75, 65}},
        {"already apart under F<", humidityAfterSecond, {20, 30}, 1, {20, 30}},
    });
}

// Temperature thresholds: index k = k-9 °C; indoor mode 0 "T>", 1 "T<"; the
// outdoor pair is always "T<" whatever the mode.
TEST(MaskRules, TemperatureThresholds)
{
    using namespace rules;
    // Indoor pairs follow the mode the same way humidity does: T> keeps threshold 1 above 2, and
    // T< keeps it below. The outdoor pair always keeps threshold 1 below 2, so outdoor 20 and 20
    // gives 19 and 20. Switching to T< with 31 and 29 moves threshold 2 up to 32.
    expectRules({
        {"T>: threshold 1 picked equal to 2", indoorAfterFirst, {31, 31}, 0, {31, 30}},
        {"T>: -9 for threshold 1", indoorAfterFirst, {0, 20}, 0, {1, 0}},
        {"T>: 50 for threshold 2", indoorAfterSecond, {30, 59}, 0, {59, 58}},
        {"T<: 50 for threshold 1", indoorAfterFirst, {59, 20}, 1, {58, 59}},
        {"T<: -9 for threshold 2", indoorAfterSecond, {30, 0}, 1, {0, 1}},
        {"T> to T< with 22 and 20", indoorAfterFirst, {31, 29}, 1, {31, 32}},
        {"T>: apart stays", indoorAfterSecond, {31, 29}, 0, {31, 29}},
        {"outdoor: threshold 2 at threshold 1", outdoorAfterSecond, {20, 20}, 0, {19, 20}},
        {"outdoor: threshold 2 below threshold 1", outdoorAfterSecond, {20, 15}, 0, {14, 15}},
        {"outdoor: -9 for threshold 2", outdoorAfterSecond, {20, 0}, 0, {0, 1}},
        {"outdoor: 50 for threshold 1", outdoorAfterFirst, {59, 30}, 0, {58, 59}},
        {"outdoor: apart stays", outdoorAfterFirst, {11, 14}, 0, {11, 14}},
    });
}

TEST(MaskRules, HourWindowAllowsEqualHours)
{
    using namespace rules;
    // Unlike the shading window, equal Von and Bis are kept. A Bis before Von pulls Von down to
    // it, and a Von after Bis pulls Bis up to it, with no one-hour gap.
    expectRules({
        {"06:00 in bis with von 08:00", hoursAfterBis, {8, 6}, 0, {6, 6}},
        {"von after bis pulls bis", hoursAfterVon, {12, 10}, 0, {12, 12}},
        {"equal hours stay", hoursAfterVon, {8, 8}, 0, {8, 8}},
        {"von before bis stays", hoursAfterBis, {8, 21}, 0, {8, 21}},
    });
}

TEST(MaskRules, HumidityDerivedFields)
{
    // Mode 0 gives F< for the second comparison, and modes 1 and -1 give F>. The move-down check
    // holds in mode 0 up to 189, turns false at 190 and is false in mode 1.
    EXPECT_EQ(humiditySecondComparison(0), "F<");
    EXPECT_EQ(humiditySecondComparison(1), "F>");
    EXPECT_EQ(humiditySecondComparison(-1), "F>");
    EXPECT_TRUE(humidityMovesDownAtSecond(0, 39));
    EXPECT_TRUE(humidityMovesDownAtSecond(0, 189));
    EXPECT_FALSE(humidityMovesDownAtSecond(0, 190));
    EXPECT_FALSE(humidityMovesDownAtSecond(1, 39));
}
