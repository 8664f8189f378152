/*
 * Rules that keep two linked selector indexes consistent after one of them is picked, plus two
 * humidity helpers. Each rule takes the pair of current indexes and a comparison index and returns
 * a corrected pair; the shading and hours rules ignore the second argument. The threshold rules
 * share two helpers that take the last valid item index as a parameter.
 */
#include "automation/mask_rules.h"

#include "core/item_lists.h"

namespace lumivox {

namespace rules {

namespace {
constexpr int kLastShadingHour = 17;   // "22:00"
constexpr int kLastHumidity = 98;      // "99%"
constexpr int kLastTemperature = 59;   // "50°"
}  // namespace

IndexPair shadingWindowAfterVon(IndexPair p, int)
{
    // Keeps bis strictly after von: von 5, bis 3 gives (5, 6); any von of 16 or more gives (16,
    // 17).
    if (p.first >= kLastShadingHour - 1)
        return {kLastShadingHour - 1, kLastShadingHour};
    if (p.first >= p.second)
        p.second = p.first + 1;
    return p;
}

IndexPair shadingWindowAfterBis(IndexPair p, int)
{
    // The mirror rule moves von instead: bis 0 gives (0, 1); von 7, bis 4 gives (3, 4).
    if (p.second <= 0)
        return {0, 1};
    if (p.second <= p.first)
        p.first = p.second - 1;
    return p;
}

IndexPair hoursAfterVon(IndexPair p, int)
{
    // Unlike the shading window, equal hours are allowed: only a bis below von is raised to von.
    if (p.second < p.first)
        p.second = p.first;
    return p;
}

IndexPair hoursAfterBis(IndexPair p, int)
{
    if (p.second < p.first)
        p.first = p.second;
    return p;
}

namespace {

// A threshold pair over the items 0..last. The picked threshold stays and
// the other moves next to it on the side the comparison demands (0: first
// above second); at the end of the range the picked one steps back by one.
IndexPair thresholdsAfterFirst(IndexPair p, int comparison, int last)
{
    // Comparison 0 (first above second): (20, 30) gives (20, 19) and (0, 5) gives (1, 0). Other
    // comparison with last 98: (98, 98) gives (97, 98).
    auto& [s1, s2] = p;
    if (comparison == 0) {
        if (s1 <= s2) {
            if (s1 >= 1)
                s2 = s1 - 1;
            else
                p = {1, 0};
        }
    } else if (s1 >= s2) {
        if (s1 <= last - 1)
            s2 = s1 + 1;
        else
            p = {last - 1, last};
    }
    return p;
}

IndexPair thresholdsAfterSecond(IndexPair p, int comparison, int last)
{
    // The mirror helper keeps the second threshold: with comparison 0, (10, 10) gives (11, 10),
    // and a second at last gives (last, last - 1).
    auto& [s1, s2] = p;
    if (comparison == 0) {
        if (s2 >= s1) {
            if (s2 <= last - 1)
                s1 = s2 + 1;
            else
                p = {last, last - 1};
        }
    } else if (s2 <= s1) {
        if (s2 >= 1)
            s1 = s2 - 1;
        else
            p = {0, 1};
    }
    return p;
}

constexpr int kBelow = 1;   // comparison "<": threshold 1 below threshold 2

}  // namespace

IndexPair humidityAfterFirst(IndexPair p, int comparison)
{
    return thresholdsAfterFirst(p, comparison, kLastHumidity);
}

IndexPair humidityAfterSecond(IndexPair p, int comparison)
{
    return thresholdsAfterSecond(p, comparison, kLastHumidity);
}

IndexPair indoorAfterFirst(IndexPair p, int comparison)
{
    return thresholdsAfterFirst(p, comparison, kLastTemperature);
}

IndexPair indoorAfterSecond(IndexPair p, int comparison)
{
    return thresholdsAfterSecond(p, comparison, kLastTemperature);
}

IndexPair outdoorAfterFirst(IndexPair p, int)
{
    // Outdoor pairs always use the "<" ordering; the comparison argument is ignored.
    return thresholdsAfterFirst(p, kBelow, kLastTemperature);
}

IndexPair outdoorAfterSecond(IndexPair p, int)
{
    return thresholdsAfterSecond(p, kBelow, kLastTemperature);
}

}  // namespace rules

std::string humiditySecondComparison(int grKl)
{
    // Returns the opposite comparison item: grKl 0 picks item 1, any other value item 0.
    return items::humidityComparisons()[grKl == 0 ? 1 : 0];
}

bool humidityMovesDownAtSecond(int grKl, int dauer)
{
    return grKl != 1 && dauer < 190;
}

}  // namespace lumivox
