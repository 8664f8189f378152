// The simulated controller's answers to the live commands: manual control,
// the time-signal indicator and the reset of the highest wind speed.
#include <cmath>
#include <memory>

#include "sim/virelta_controller.h"

namespace virelta_sim {

namespace {

// "Manuelle Auslösung des Motors an der Steuerung"
constexpr int kManualRunCause = 4;

struct LiveState {
    bool manual = false;
    double indicatorEnd = -1;   // < 0: the indicator is not running
};

// DCF77 sends one pulse of 100 or 200 ms at the start of every second but
// the 59th; "1" while a pulse is on.
bool pulseAt(double now)
{
    const double second = std::floor(now);
    const int inMinute = static_cast<int>(std::fmod(second, 60.0));
    return inMinute != 59 && now - second < (inMinute % 2 == 0 ? 0.2 : 0.1);
}

}  // namespace

void Controller::registerLiveCommands()
{
    auto state = std::make_shared<LiveState>();
    addCommand("rhi", 0, [state](Controller&, const Fields&) { state->manual = true; });
    addCommand("rhe", 0, [state](Controller&, const Fields&) { state->manual = false; });
    // Motor, direction ("up", "off", "down") and a fixed "123": nothing to
    // answer, but a run is a manual run in the logbook.
    addCommand("rhb", 3, [](Controller& c, const Fields& f) {
        const bool valid = f.size() == 3 && f[0].size() == 1 && f[0][0] >= '1' && f[0][0] <= '8';
        if (valid && (f[1] == "up" || f[1] == "down"))
            c.logbook().addRun(c, f[0][0] - '0', f[1] == "up", kManualRunCause);
    });
    addCommand("swl", 0, [](Controller& c, const Fields&) { c.resetWindMax(); });
    addCommand("sdr", 0, [state](Controller& c, const Fields&) {
        state->indicatorEnd = c.now() + c.config().timeSignalSeconds;
    });
    addCommand("sds", 0, [state](Controller& c, const Fields&) {
        if (state->indicatorEnd >= 0 && c.now() >= state->indicatorEnd) {
            state->indicatorEnd = -1;
            c.reply("sts", "");
            return;
        }
        c.reply("sds", pulseAt(c.now()) ? "1," : "0,");
    });
}

}  // namespace virelta_sim
