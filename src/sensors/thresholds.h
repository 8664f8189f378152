#pragma once
// The thresholds of the automatics as lines on the chart: for each
// automatic that is on, the value of its record for a motor and profile,
// on the curve it is compared with.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_image.h"
#include "sensors/channels.h"

namespace lumivox::sensors {

struct ThresholdLine {
    std::string prefix;   // the editor's: "BA", "DM", ...
    Axis axis;
    Channel channel;      // the curve crossings are counted on
    double value;
    bool above;           // the automatic acts above (true) or below the value
    std::string label;    // "Beschattung 180", UTF-8
    std::string motor;    // "Motor 1 \"Wohnen\"", UTF-8
    int motorIndex;
};

// The motor of each editor's record, by prefix; -1 for none.
using MaskMotor = std::function<int(std::string_view prefix)>;

// Every line, in the order of the editors. Records whose indexes lie
// outside their item lists (from a file or the line) give no line.
std::vector<ThresholdLine> thresholdLines(const SettingsImage& image, int profile, const MaskMotor& maskMotor);
// The lines of one motor, as the window "Messwerte" draws its motor choice.
std::vector<ThresholdLine> thresholdLines(const SettingsImage& image, int profile, int motor);

// The prefixes the lines come from, one per automatic with a threshold.
std::vector<std::string_view> thresholdPrefixes();

}  // namespace lumivox::sensors
