/*
 * Builds each selector's item list once, on the first call, as a function-local static, and
 * returns it by reference. A stored value is an index into one of these lists. Numeric lists come
 * from range, which maps each integer of an inclusive span through a text function, so index i
 * stands for first + i. itemOrEmpty guards lookups with indices from outside data, and
 * switchingDurationSeconds turns a switchingDurations index back into seconds.
 */
#include "core/item_lists.h"

#include <cstdio>

namespace lumivox {

namespace {

// Windows-1252 bytes of the few non-ASCII characters the lists use.
const std::string kDegree = "\xB0";
const std::string kPlusMinus = "\xB1";

// Callers pass only hours 0..23 and minutes 0..59, so the padded text is always two characters (5
// gives "05").
std::string twoDigits(int v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Formats tenths with a decimal comma: 295 gives "29,5" and 5 gives "0,5".
std::string tenths(int v)   // 40 -> "4,0"
{
    return std::to_string(v / 10) + "," + std::to_string(v % 10);
}

// Both ends are included, so the list holds last - first + 1 items and index 0 is first.
template <typename Fn>
ItemList range(int first, int last, Fn&& text)
{
    ItemList list;
    list.reserve(last - first + 1);
    for (int v = first; v <= last; ++v)
        list.push_back(text(v));
    return list;
}

std::string plain(int v) { return std::to_string(v); }
std::string hourText(int h) { return twoDigits(h) + ":00"; }

// The list is 99 items for "1s".."99s", then 90 for "100s".."990s", then "999s": 190 in all, or
// 191 with "Dauer" appended. Index 99 is "100s".
ItemList makeDurations(bool withDauer)
{
    ItemList list = range(1, 99, [](int s) { return std::to_string(s) + "s"; });
    for (int s = 100; s <= 990; s += 10)
        list.push_back(std::to_string(s) + "s");
    list.push_back("999s");
    if (withDauer)
        list.push_back("Dauer");
    return list;
}

}  // namespace

namespace items {

const ItemList& weekdays()
{
    static const ItemList list{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    return list;
}

const ItemList& switchingTimes()
{
    static const ItemList list = [] {
        // Index 0 is the blank "no time" entry, so minute m sits at index m + 1. For example,
        // index 61 is "01:00". The list has 1441 items, matching hourToFile and minuteToFile,
        // which subtract 1 first.
        ItemList l{"     "};
        for (int minute = 0; minute < 24 * 60; ++minute)
            l.push_back(twoDigits(minute / 60) + ":" + twoDigits(minute % 60));
        return l;
    }();
    return list;
}

const ItemList& switchingDurations()
{
    static const ItemList list = [] {
        // The list is "1s".."99s" (indices 0..98), then "100".."360" without a suffix (99..125),
        // then "Dau" at 126.
        ItemList l = range(1, 99, [](int s) { return std::to_string(s) + "s"; });
        for (int s = 100; s <= 360; s += 10)
            l.push_back(std::to_string(s));
        l.push_back("Dau");
        return l;
    }();
    return list;
}

const ItemList& durations()
{
    static const ItemList list = makeDurations(false);
    return list;
}

const ItemList& durationsWithDauer()
{
    static const ItemList list = makeDurations(true);
    return list;
}

const ItemList& onOff()
{
    static const ItemList list{"EIN", "AUS"};
    return list;
}

const ItemList& switchingFunctions()
{
    static const ItemList list{"-", "Astro", "Zufall"};
    return list;
}

const ItemList& shadingTemperatures()
{
    // Index 0 is -10, which matches the Offset -10 that the field table uses for this list.
    static const ItemList list = range(-10, 35, plain);
    return list;
}

const ItemList& shadingHours()
{
    static const ItemList list = range(5, 22, hourText);
    return list;
}

const ItemList& shadingBrightness()
{
    static const ItemList list = range(100, 255, plain);
    return list;
}

const ItemList& morningHours()
{
    static const ItemList list = range(3, 10, hourText);
    return list;
}

const ItemList& eveningHours()
{
    static const ItemList list = range(14, 23, hourText);
    return list;
}

const ItemList& twilightBrightness()
{
    static const ItemList list = range(1, 250, plain);
    return list;
}

const ItemList& windSpeeds()
{
    // Index i shows (i + 1) * 5, the same rule as the WindSpeed codecs.
    static const ItemList list = range(1, 19, [](int k) { return std::to_string(k * 5); });
    return list;
}

const ItemList& reversingTimes()
{
    static const ItemList list = range(0, 40, tenths);
    return list;
}

const ItemList& hours()
{
    static const ItemList list = range(0, 23, hourText);
    return list;
}

const ItemList& setTemperatures()
{
    static const ItemList list = range(1, 50, [](int t) { return std::to_string(t) + kDegree; });
    return list;
}

const ItemList& controlRanges()
{
    static const ItemList list = range(1, 9, [](int t) { return std::to_string(t) + kDegree; });
    return list;
}

const ItemList& steps()
{
    static const ItemList list = range(2, 9, plain);
    return list;
}

const ItemList& thresholdTemperatures()
{
    static const ItemList list = range(-9, 50, [](int t) { return std::to_string(t) + kDegree; });
    return list;
}

const ItemList& humidities()
{
    static const ItemList list = range(1, 99, [](int h) { return std::to_string(h) + "%"; });
    return list;
}

const ItemList& humidityComparisons()
{
    static const ItemList list{"F>", "F<"};
    return list;
}

const ItemList& heatingTemperatures()
{
    static const ItemList list =
        range(40, 295, [](int t) { return tenths(t) + kDegree + "C"; });
    return list;
}

const ItemList& temperatureComparisons()
{
    static const ItemList list{"T>", "T<"};
    return list;
}

const ItemList& dayNight()
{
    static const ItemList list{"Tag", "Nacht"};
    return list;
}

const ItemList& heatCool()
{
    static const ItemList list{"Heizbetrieb", "K\xFChlbetrieb"};
    return list;
}

const ItemList& randomSpans()
{
    static const ItemList list =
        range(2, 254, [](int m) { return kPlusMinus + " " + std::to_string(m) + " min"; });
    return list;
}

const ItemList& shadingHystereses()
{
    static const ItemList list = range(2, 50, plain);
    return list;
}

const ItemList& sensorOffsets()
{
    static const ItemList list = range(-5, 5, [](int o) {
        // Zero gets no sign. Other values show their sign, a blank and then the magnitude, so -3
        // becomes "- 3".
        std::string sign = o < 0 ? "- " : o > 0 ? "+ " : "";
        return sign + std::to_string(o < 0 ? -o : o) + " " + kDegree + "C";
    });
    return list;
}

const ItemList& profiles()
{
    static const ItemList list{"Standard", "Alternativ"};
    return list;
}

const ItemList& heatingHystereses()
{
    static const ItemList list =
        range(1, 9, [](int t) { return kPlusMinus + " 0," + std::to_string(t) + " " + kDegree + "C"; });
    return list;
}

const ItemList& ports()
{
    static const ItemList list = range(1, 16, [](int n) { return "COM " + std::to_string(n); });
    return list;
}

const std::string& itemOrEmpty(const ItemList& list, int index)
{
    // A static empty string lets callers keep the returned reference even for a bad index.
    static const std::string empty;
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return empty;
    return list[index];
}

}  // namespace items

int switchingDurationSeconds(int index)
{
    // Indices 0..98 give 1..99 seconds. From index 99 on, each step adds 10: 99 gives 100, 125
    // gives 360, and 126 ("Dau") gives 370.
    return index < 99 ? index + 1 : 100 + 10 * (index - 99);
}

}  // namespace lumivox
