/*
 * Keeps the simulated logbook in a deque with the newest run in front, so entry number n is index
 * n - 1 and every added run shifts all numbers by one. Runs come from generate at start-up or from
 * addRun when a motor command moves one. addCommands binds the five log commands to this deque and
 * to next_, the sld read position that slr and sll reset.
 */
#include "sim/logbook.h"

#include <algorithm>
#include <cstdio>

#include "sim/virelta_controller.h"

namespace virelta_sim {

namespace {

constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The end frame: number 9999, every field 0, its check number.
const std::string kEndPayload = "9999,0,0,0,0,0,0,0,0,9999,";

}  // namespace

void Logbook::add(const LogRun& run)
{
    runs_.push_front(run);
    if (runs_.size() > kCapacity)
        runs_.pop_back();
}

void Logbook::addRun(const Controller& controller, int motor, bool up, int cause)
{
    LogRun run;
    run.motor = motor;
    run.up = up;
    run.cause = cause;
    int year = 0, second = 0;
    // Year and second are read only to be discarded. A field sscanf cannot read keeps its LogRun
    // default.
    std::sscanf(controller.date(controller.now()).c_str(), "%d.%d.%d", &run.day, &run.month, &year);
    std::sscanf(controller.time(controller.now()).c_str(), "%d:%d:%d", &run.hour, &run.minute, &second);
    add(run);
}

void Logbook::generate(int count)
{
    // One run every 2 h 17 min from 1 January, 06:00: the dates and times
    // vary, and 24 runs in a row cover every cause.
    for (int r = 0; r < count; ++r) {
        const int minutes = 6 * 60 + r * 137;
        // Example: r = 11 gives 1867 minutes, day index 1, hour 7 and minute 7, so 2 January
        // 07:07. February always has 28 days, and the day index wraps after 365.
        int dayOfYear = (minutes / 1440) % 365;
        LogRun run;
        run.month = 1;
        while (dayOfYear >= kMonthDays[run.month - 1])
            dayOfYear -= kMonthDays[run.month++ - 1];
        run.day = dayOfYear + 1;
        run.hour = minutes / 60 % 24;
        run.minute = minutes % 60;
        run.motor = r % 8 + 1;
        run.up = (r / 3) % 2 == 0;
        run.cause = r % 24;
        run.kind = (r / 24) % 3;
        add(run);
    }
}

void Logbook::clear()
{
    runs_.clear();
    next_ = 0;
}

std::string Logbook::payload(std::size_t number) const
{
    const LogRun& r = entry(number);
    // Example: entry 1, motor 3 up, 2 January, cause 5, 07:07, kind 0 gives
    // "1,3,1,2,1,5,7,7,0,27,". The check number is the plain sum of the nine fields.
    const long fields[] = {static_cast<long>(number), r.motor, r.up ? 1 : 0, r.day, r.month, r.cause,
                           r.hour,                    r.minute, r.kind};
    std::string text;
    long sum = 0;
    for (long f : fields) {
        text += std::to_string(f) + ",";
        sum += f;
    }
    // badCheckAt 0 never matches, because entry numbers start at 1.
    if (faults_.badCheckAt > 0 && number == static_cast<std::size_t>(faults_.badCheckAt))
        ++sum;
    return text + std::to_string(sum) + ",";
}

void Logbook::send(Controller& controller, const std::string& tag, std::size_t first, std::size_t end) const
{
    for (std::size_t n = first; n < end; ++n)
        controller.reply(tag, payload(n + 1));
    if (!faults_.noEndFrame)
        controller.reply(tag, kEndPayload);
}

void Logbook::addCommands(Controller& controller)
{
    controller.addCommand("sla", 0, [this](Controller& c, const Controller::Fields&) {
        c.reply("sla", std::to_string(runs_.size()) + ",");
    });
    controller.addCommand("sld", 0, [this](Controller& c, const Controller::Fields&) {
        // With 250 entries, successive sld commands send 1-100, 101-200 and 201-250, then only end
        // frames until slr or sll.
        const std::size_t first = std::min(next_, runs_.size());
        next_ = std::min(first + kBlock, runs_.size());
        send(c, "sld", first, next_);
    });
    controller.addCommand("slf", 0, [this](Controller& c, const Controller::Fields&) {
        send(c, "slf", 0, runs_.size());
    });
    controller.addCommand("slr", 0, [this](Controller&, const Controller::Fields&) { next_ = 0; });
    controller.addCommand("sll", 0, [this](Controller&, const Controller::Fields&) { clear(); });
}

}  // namespace virelta_sim
