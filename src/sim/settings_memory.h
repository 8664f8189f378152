#pragma once
// The simulated controller's settings, held as they travel on the wire: the
// numbers of every record without conversion, so a wrong offset in the
// program shows up as a difference instead of cancelling out. Answers the
// download requests, takes the upload blocks and acknowledges each block
// with "stc" when its closing record has arrived.

#include <map>
#include <random>
#include <string>
#include <vector>

namespace virelta_sim {

class Controller;

struct MemoryFaults {
    std::string badSumTag;      // this tag's frame number badSumFrame goes out with a wrong check number
    int badSumFrame = 0;
    bool loseLastSchedule = false;   // the last "sfs" frame is never sent
    int noAckBlock = 0;         // block N (1-based) is taken but not acknowledged
    int rejectBlock = 0;        // block N is acknowledged with "1,"
    int dropRecord = 0;         // upload record N (1-based) is acknowledged but not stored
    std::string dropRecordTag;  // set: dropRecord counts only this kind's records ("sbp", "smn", ...)
    double noise = 0;           // each checked download frame goes out with a wrong check number at this chance
    bool lateAck = false;       // after the last block a stray "0," acknowledgement leads the next reply
};

class SettingsMemory {
public:
    // Records keyed by their leading numbers (profile and motor; day, motor
    // and number), each holding the numbers that follow.
    using Key = std::vector<int>;
    using Records = std::map<Key, std::vector<int>>;

    // A full memory for the controller's motor count and times per day.
    static SettingsMemory filled(int motors, int timesPerDay);

    // Registers the download requests and upload commands with controller.
    void attach(Controller& controller, MemoryFaults faults);

    // One line per record: the tag, a blank, the numbers each ended by a
    // comma (names: motor, comma, the name). Sorted, so equal memories give
    // equal text.
    std::string dump() const;
    // False with the line number when a line is not a record.
    bool load(const std::string& text, int* badLine = nullptr);

    // A download tag the memory answers ("smn" included), and whether its
    // frames carry a check number.
    static bool knownTag(const std::string& tag);
    static bool checkedTag(const std::string& tag);

    const Records& records(const std::string& tag) const;
    std::map<int, std::string>& names() { return names_; }

private:
    void answer(Controller& c, const std::string& tag);
    void take(Controller& c, const std::string& tag, const std::vector<std::string>& fields);
    void sendFrame(Controller& c, const std::string& tag, const std::string& payload);

    std::map<std::string, Records> records_;
    std::map<int, std::string> names_;   // 1 ... 8, exactly as received
    MemoryFaults faults_;
    std::map<std::string, int> framesSent_;
    std::mt19937 noiseRandom_;
    int blocks_ = 0;
    int uploadRecords_ = 0;
    std::map<std::string, int> uploadRecordsOf_;
    bool blockFailed_ = false;
};

}  // namespace virelta_sim
