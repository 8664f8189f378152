#pragma once
// The simulated controller's logbook: every motor run with its cause,
// newest first. "sla" counts it, "sld" sends the next 100 entries and an end
// frame, "slf" all entries and an end frame, "slr" starts the reads again at
// the newest entry, "sll" deletes everything.

#include <cstddef>
#include <deque>
#include <string>

namespace virelta_sim {

class Controller;

struct LogRun {
    int motor = 1;       // 1 ... 8
    bool up = true;
    int day = 1, month = 1;
    int cause = 0;       // 0 ... 23
    int hour = 0, minute = 0;
    int kind = 0;        // with cause 0: 0 fixed, 1 solar, 2 random
};

struct LogbookFaults {
    int badCheckAt = 0;        // entry number whose check number is wrong; 0: none
    bool noEndFrame = false;   // reads never end
};

class Logbook {
public:
    // Entry numbers stop short of 9999, the end frame's number.
    static constexpr std::size_t kCapacity = 9998;
    static constexpr int kBlock = 100;

    // Records a run as the newest entry (number 1); the oldest goes when full.
    void add(const LogRun& run);
    // A run stamped with the controller's own date and time, for the
    // commands that move a motor.
    void addRun(const Controller& controller, int motor, bool up, int cause);
    // count runs, oldest first, of every cause, motor and direction in turn.
    void generate(int count);
    void clear();

    std::size_t size() const { return runs_.size(); }
    // Entry number n (1 = newest).
    const LogRun& entry(std::size_t n) const { return runs_.at(n - 1); }
    std::size_t readPosition() const { return next_; }

    void setFaults(const LogbookFaults& faults) { faults_ = faults; }

    // "sla", "sld", "slf", "slr", "sll".
    void addCommands(Controller& controller);

private:
    void send(Controller& controller, const std::string& tag, std::size_t first, std::size_t end) const;
    std::string payload(std::size_t number) const;

    std::deque<LogRun> runs_;
    std::size_t next_ = 0;   // entries already sent by "sld" since "slr"
    LogbookFaults faults_;
};

}  // namespace virelta_sim
