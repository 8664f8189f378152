/*
 * Simulates the controller's side of a serial link. receive collects incoming bytes, and
 * runCommands splits them into three-letter commands with fields ended by a carriage return,
 * calling the handler registered for each. Handlers answer through reply, which frames them into
 * output_ for takeOutput. The identity string decides the motor count, the times per day and which
 * sensors liveValues reports. The constructor registers the polls here, and the logbook and
 * settings memory register their own commands. Configured faults silence the line, corrupt frames
 * or prepend junk.
 */
#include "sim/virelta_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace virelta_sim {

namespace {

constexpr std::string_view kSeparators = " \r\n+";

std::string digit(int n)
{
    // Clamped to one digit, so 12 motors give '9'.
    return std::string(1, static_cast<char>('0' + std::clamp(n, 0, 9)));
}

// Whole degrees and tenths, the tenths without sign: -3.5 -> -3, 5.
std::pair<int32_t, int32_t> degreesAndTenths(double t)
{
    // Rounded to the nearest tenth first: 21.46 gives 215, so 21 and 5.
    const long tenths = std::lround(t * 10);
    return {static_cast<int32_t>(tenths / 10), static_cast<int32_t>(std::labs(tenths % 10))};
}

// Appends, dropping the older half once the list is full.
void keepBounded(std::vector<std::string>& list, std::string entry)
{
    if (list.size() >= Controller::kReceivedLimit)
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() / 2));
    list.push_back(std::move(entry));
}

}  // namespace

std::string makeIdentity(Kind kind, int motors, int timesPerDay)
{
    // The motor digit lands at character 11 and the times digit at 13, where motors() and
    // timesPerDay() read them. Letter 9 and letter 14 decide the sensors in liveValues.
    switch (kind) {
    case Kind::Conservatory:
        return "VWS 880 W " + digit(motors) + " " + digit(timesPerDay) + "STG";
    case Kind::Shading:
        return "VSS 440 - " + digit(motors) + " " + digit(timesPerDay) + "S--";
    case Kind::Plain:
        break;
    }
    return "VRS 220 - " + digit(motors) + " " + digit(timesPerDay) + "---";
}

Controller::Controller(Config config)
    : config_(std::move(config)),
      random_(config_.seed),
      weather_(config_.seed, config_.clockAtStart, config_.daySeconds)
{
    // An empty identity becomes the given kind's with 8 motors and 8 times. It must be set before
    // motors() and timesPerDay() are read below.
    if (config_.identity.empty())
        config_.identity = makeIdentity(config_.kind, 8, 8);
    registerPolls();
    registerLiveCommands();
    logbook_.generate(config_.logbookEntries);
    logbook_.setFaults(config_.faults.logbook);
    logbook_.addCommands(*this);
    memory_ = SettingsMemory::filled(motors(), timesPerDay());
    memory_.attach(*this, config_.memoryFaults);
}

namespace {

// Character pos (from 1) of the identity as a digit 0 ... 8.
int identityDigit(const std::string& identity, std::size_t pos)
{
    const char c = identity.size() >= pos ? identity[pos - 1] : '0';
    // A missing or non-digit character counts as 0, and 9 is capped at 8.
    return c >= '0' && c <= '9' ? std::min(c - '0', 8) : 0;
}

bool identityLetter(const std::string& identity, std::size_t pos, char letter)
{
    return identity.size() >= pos && identity[pos - 1] == letter;
}

}  // namespace

int Controller::motors() const
{
    return identityDigit(config_.identity, 11);
}

int Controller::timesPerDay() const
{
    return identityDigit(config_.identity, 13);
}

void Controller::registerPolls()
{
    addCommand("sfi", 0, [](Controller& c, const Fields&) { c.reply("sfi", c.config().firmware); });
    addCommand("sdt", 0, [](Controller& c, const Fields&) { c.reply("sdt", c.date(c.now())); });
    addCommand("sti", 0, [](Controller& c, const Fields&) { c.reply("sti", c.time(c.now())); });
    addCommand("smo", 0, [](Controller& c, const Fields&) { c.reply("smo", c.config().identity); });
    addCommand("skd", 0, [](Controller& c, const Fields&) {
        std::string payload;
        for (int32_t n : c.liveValues(c.now()))
            payload += std::to_string(n) + ",";
        c.reply("skd", payload);
    });
}

void Controller::addCommand(const std::string& name, int fieldCount, Command command)
{
    // A later registration under the same name replaces the earlier one.
    commands_[name] = Entry{fieldCount, std::move(command)};
}

void Controller::receive(std::string_view bytes, double now)
{
    now_ = now;
    input_.append(bytes);
    runCommands();
}

void Controller::runCommands()
{
    for (;;) {
        // Separators between commands are skipped, and input of only separators is discarded.
        const std::size_t begin = input_.find_first_not_of(kSeparators);
        if (begin == std::string::npos) {
            input_.clear();
            return;
        }
        input_.erase(0, begin);
        // A command name needs three characters, so a shorter rest waits for more input.
        if (input_.size() < 3)
            return;
        const auto it = commands_.find(input_.substr(0, 3));
        if (it == commands_.end()) {
            // Unknown: step one character on, so a known command behind
            // line noise is still found.
            input_.erase(0, 1);
            continue;
        }
        Fields fields;
        // Fields start right after the three letters, each ended by CR with leading blanks
        // trimmed: after "rbh", a blank, 10, CR, 10, CR gives fields "10" and "10".
        std::size_t at = 3;
        for (int i = 0; i < it->second.fieldCount; ++i) {
            const std::size_t cr = input_.find('\r', at);
            // An incomplete command stays in input_ for the next receive.
            if (cr == std::string::npos)
                return;   // wait for the rest
            std::string field = input_.substr(at, cr - at);
            const std::size_t first = field.find_first_not_of(' ');
            field = first == std::string::npos ? std::string() : field.substr(first);
            fields.push_back(std::move(field));
            at = cr + 1;
        }
        // Recorded and consumed even when the line is silent, so the handler is skipped but the
        // input moves on.
        keepBounded(received_, it->first);
        keepBounded(receivedText_, input_.substr(0, at));
        input_.erase(0, at);
        // Held back: out now, answered command or not (silence loses it).
        for (const auto& [tag, payload] : std::exchange(heldBack_, {}))
            reply(tag, payload);
        if (!silentAt(now_))
            it->second.command(*this, fields);
    }
}

bool Controller::silentAt(double now) const
{
    if (forcedSilent_)
        return true;
    const Faults& f = config_.faults;
    // A silentAfter below 0 turns silence off, and a silentFor below 0 makes it last from
    // silentAfter on.
    if (f.silentAfter < 0 || now < f.silentAfter)
        return false;
    if (f.silentFor < 0)
        return true;
    // A line that drops again and again: a night of polling through it.
    const double since = now - f.silentAfter;
    // With silentAfter 100, silentFor 5 and silentEvery 60, time 163 gives phase 3 and is silent,
    // while 170 gives 10 and is not. Without silentEvery, only the first silentFor seconds are
    // silent.
    const double phase = f.silentEvery > 0 ? std::fmod(since, f.silentEvery) : since;
    return phase < f.silentFor;
}

std::string Controller::garbage()
{
    static constexpr std::string_view kJunk = "#%&*=?~0123456789";
    std::uniform_int_distribution<int> length(1, 8);
    std::uniform_int_distribution<std::size_t> pick(0, kJunk.size() - 1);
    std::string junk;
    for (int i = length(random_); i > 0; --i)
        junk += kJunk[pick(random_)];
    // One time in four, a stray terminator follows the junk.
    if (std::uniform_int_distribution<int>(0, 3)(random_) == 0)
        junk += "ende_";
    return junk;
}

void Controller::reply(const std::string& tag, const std::string& payload)
{
    // A silenced frame is lost and not counted toward corruptEvery.
    if (silentAt(now_))
        return;
    ++framesSent_;
    std::string body = payload;
    std::string end = "ende_";
    const int every = config_.faults.corruptEvery;
    // Every Nth frame is spoilt, alternating: with corruptEvery 3, frame 3 gets '?' in the middle
    // of its payload and frame 6 a wrong terminator. An empty payload always gets the wrong
    // terminator.
    if (every > 0 && framesSent_ % every == 0) {
        if ((framesSent_ / every) % 2 == 1 && !body.empty())
            body[body.size() / 2] = '?';
        else
            end = "ende#";
    }
    if (config_.faults.garbage)
        output_ += garbage();
    output_ += "start_" + tag + body + end;
}

void Controller::replyBeforeNextCommand(const std::string& tag, const std::string& payload)
{
    heldBack_.emplace_back(tag, payload);
}

std::string Controller::takeOutput()
{
    std::string out;
    // Swapping hands over everything produced and leaves output_ empty.
    out.swap(output_);
    return out;
}

LiveNumbers Controller::liveValues(double t)
{
    // The sensors follow the identity reported: a plain controller has none.
    const bool conservatory = identityLetter(config_.identity, 9, 'W');
    // Conservatory identities report indoor and outdoor values. An 'S' at character 14 gives
    // outdoor values, sun, wind and rain, without indoor values or humidity. Other identities
    // report none of these.
    const bool sensors = conservatory || identityLetter(config_.identity, 14, 'S');
    const Weather w = weather_.at(t);
    const double indoor = w.indoor;
    const double outdoor = w.outdoor;
    int32_t wind = static_cast<int32_t>(std::lround(w.wind));
    if (wind < 3 || !sensors)
        wind = 0;
    const double sun = w.sun;
    const double meanSun = w.meanSun;

    const auto [inWhole, inTenths] = degreesAndTenths(indoor);
    const auto [outWhole, outTenths] = degreesAndTenths(outdoor);
    // Extremes begin at the first sample and are kept over all later calls, even while the
    // identity reports no sensors.
    if (!haveExtremes_) {
        indoorMin_ = indoorMax_ = inWhole;
        outdoorMin_ = outdoorMax_ = outWhole;
        haveExtremes_ = true;
    }
    indoorMin_ = std::min(indoorMin_, inWhole);
    indoorMax_ = std::max(indoorMax_, inWhole);
    outdoorMin_ = std::min(outdoorMin_, outWhole);
    outdoorMax_ = std::max(outdoorMax_, outWhole);
    windMax_ = std::max(windMax_, wind);

    LiveNumbers n{};
    n[0] = sensors ? static_cast<int32_t>(std::lround(sun)) : 0;
    if (conservatory) {
        n[1] = inWhole;
        n[2] = inTenths;
        n[3] = indoorMin_;
        n[4] = indoorMax_;
    } else {
        // Without indoor sensors only this field is set, to 999, and fields 2 to 4 stay 0.
        n[1] = 999;
    }
    if (sensors) {
        n[5] = outWhole;
        n[6] = outTenths;
        n[7] = outdoorMin_;
        n[8] = outdoorMax_;
    } else {
        n[5] = 999;
    }
    n[9] = wind;
    n[10] = windMax_;
    n[11] = 0;
    n[12] = sensors && w.rain ? 1 : 0;
    // From the rounded wind: 18 gives 5.
    n[13] = static_cast<int32_t>(std::lround(wind / 3.6));
    n[14] = sensors ? static_cast<int32_t>(std::lround(meanSun)) : 0;
    n[15] = conservatory ? static_cast<int32_t>(std::lround(w.humidity)) : 0;
    return n;
}

namespace {

std::tm localTime(std::time_t t)
{
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    // Fills a local tm rather than the shared one std::localtime returns.
    localtime_r(&t, &tm);
#endif
    return tm;
}

}  // namespace

std::string Controller::date(double now) const
{
    if (!config_.timeSignal)
        return "01.01.00";
    // Seconds since start are added to startEpoch and shown as day, month and two-digit year in
    // local time.
    const std::time_t t = static_cast<std::time_t>(config_.startEpoch + static_cast<long long>(now));
    const std::tm tm = localTime(t);
    char text[32];   // room for any int the compiler cannot rule out
    std::snprintf(text, sizeof text, "%02d.%02d.%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100);
    return text;
}

std::string Controller::time(double now) const
{
    // Without a time signal the clock counts from 00:00:00 at start and wraps daily: 90061 seconds
    // give 01:01:01.
    long long seconds = static_cast<long long>(now);
    if (config_.timeSignal) {
        const std::time_t t = static_cast<std::time_t>(config_.startEpoch + seconds);
        const std::tm tm = localTime(t);
        seconds = tm.tm_hour * 3600LL + tm.tm_min * 60 + tm.tm_sec;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", (seconds / 3600) % 24, (seconds / 60) % 60,
                  seconds % 60);
    return text;
}

}  // namespace virelta_sim
