/*
 * Keeps the simulated settings as integer lists per tag and key, answers download requests with
 * one frame per record, and parses upload records back in. For each record kind in kKinds, attach
 * registers two commands: a request under its tag that runs answer, and an upload command named
 * "r" plus its last two letters that runs take. take counts records into blocks, each ended by a
 * closing record, and acknowledges each block with "stc". The MemoryFaults can spoil check
 * numbers, drop frames or records, and withhold or reject acknowledgements. dump and load turn the
 * records into sorted text and back.
 */
#include "sim/settings_memory.h"

#include <charconv>
#include <sstream>

#include "sim/virelta_controller.h"

namespace virelta_sim {

namespace {

// What the controller knows of each record: how many leading numbers address
// it, how many follow, and whether a check number closes it. No conversion:
// numbers are kept as they travel.
struct RecordKind {
    const char* tag;
    int keys;
    int values;
    bool check;
};

constexpr RecordKind kKinds[] = {
    {"sfs", 3, 6, true}, {"sbp", 2, 6, true}, {"sdm", 2, 4, true}, {"sda", 2, 4, true}, {"swp", 2, 2, true},
    {"srp", 2, 2, true}, {"sjp", 2, 3, true}, {"sta", 2, 2, true}, {"spp", 2, 8, true}, {"sip", 2, 8, true},
    {"shp", 2, 5, true}, {"sfp", 2, 7, true}, {"sap", 2, 5, true}, {"sgz", 0, 4, true}, {"sas", 1, 1, false},
    {"szz", 0, 1, false}, {"sbh", 0, 1, false}, {"soa", 0, 1, false}, {"soi", 0, 1, false}, {"shh", 0, 1, false},
    {"ssp", 0, 1, false},
};

// Linear search, giving nullptr for any other tag, "smn" included, which callers handle
// separately.
const RecordKind* kindOf(const std::string& tag)
{
    for (const RecordKind& k : kKinds)
        if (tag == k.tag)
            return &k;
    return nullptr;
}

// True only when the whole text is one decimal int: empty text, blanks, a plus sign, trailing
// characters such as "12a" or a value out of int range all fail.
bool toInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Each number is followed by a comma: {3, 12} gives "3,12,".
std::string numbers(const std::vector<int>& values)
{
    std::string out;
    for (int v : values)
        out += std::to_string(v) + ",";
    return out;
}

// Pads with blanks, or cuts, to exactly twelve characters.
std::string padded(std::string name)
{
    name.resize(12, ' ');
    return name;
}

}  // namespace

SettingsMemory SettingsMemory::filled(int motors, int times)
{
    SettingsMemory m;
    for (int d = 1; d <= 7; ++d)
        for (int mo = 1; mo <= motors; ++mo)
            for (int n = 1; n <= times; ++n) {
                // With 4 times per day, numbers 1 to 3 get an hour and minute, while number 4 gets
                // hour 24 and minute 0. A single number per day keeps its time.
                const bool none = n == times && n > 1;   // the last number has no time
                m.records_["sfs"][{d, mo, n}] = {n % 2, none ? 24 : (5 + 2 * n + d) % 24, none ? 0 : (7 * mo + 3 * n) % 60,
                                                 40 + mo, d == 6 || d == 7 ? 2 : 1, n % 3 == 0 ? 1 : 0};
            }
    for (int p = 0; p <= 1; ++p)
        for (int mo = 1; mo <= motors; ++mo) {
            const int on = (mo + p) % 2;
            const Key k{p, mo};
            m.records_["sbp"][k] = {on, 110 + mo + p, 8 + mo % 4, 16 + mo % 5, 150 + 10 * mo, 10 + mo + p};
            m.records_["sdm"][k] = {on, 5 + mo % 5, 20 + 5 * mo, 30 + mo};
            m.records_["sda"][k] = {1 - on, 17 + mo % 6, 30 + 5 * mo + p, 25 + mo};
            m.records_["swp"][k] = {on, 5 * (3 + mo)};
            m.records_["srp"][k] = {1 - on, mo % 2};
            m.records_["sjp"][k] = {on, 3 + mo, 5 + mo + p};
            m.records_["sta"][k] = {on, 20 + mo};
            m.records_["spp"][k] = {on, 8 + mo % 3, 18 + mo % 5, 121 + mo, mo % 2, 1 + mo % 9, 40 + mo, 2 + mo % 8};
            m.records_["sip"][k] = {1 - on, mo % 2, 120 + mo, (mo + 1) % 2, 115 + mo, 30 + mo, 7 + mo % 3, 20 + mo % 4};
            m.records_["shp"][k] = {on, mo % 2, (mo + 1) % 2, 150 + mo + p, 120 + mo};
            m.records_["sfp"][k] = {on, mo % 2, 70 + mo, 60 + mo, 35 + mo, 8, 21};
            m.records_["sap"][k] = {1 - on, 103 + mo, mo % 3, 106 + mo, 45 + mo};
        }
    for (int mo = 1; mo <= motors; ++mo)
        m.records_["sas"][{mo}] = {mo % 3};
    m.records_["sgz"][{}] = {3, 12, 48, 192};
    const std::pair<const char*, int> parameters[] = {{"szz", 30}, {"sbh", 10}, {"soa", 101},
                                                      {"soi", 99},  {"shh", 3},  {"ssp", 1}};
    for (const auto& [tag, value] : parameters)
        m.records_[tag][{}] = {value};
    // Eight names whatever the motor count, and dump and answer send all of them.
    const char* names[] = {"Wohnzimmer", "K\xfc" "che", "Bad", "Schlafzimmer", "Kind 1", "Kind 2", "Terrasse", "Wintergarten"};
    for (int mo = 1; mo <= 8; ++mo)
        m.names_[mo] = padded(names[mo - 1]);
    return m;
}

bool SettingsMemory::knownTag(const std::string& tag)
{
    return tag == "smn" || kindOf(tag);
}

bool SettingsMemory::checkedTag(const std::string& tag)
{
    const RecordKind* kind = kindOf(tag);
    return kind && kind->check;
}

const SettingsMemory::Records& SettingsMemory::records(const std::string& tag) const
{
    // Shared empty map for tags never stored, so the returned reference stays valid.
    static const Records none;
    const auto it = records_.find(tag);
    return it == records_.end() ? none : it->second;
}

void SettingsMemory::attach(Controller& controller, MemoryFaults faults)
{
    faults_ = faults;
    // Seeded from the controller's seed, so a run with the same seed spoils the same frames.
    noiseRandom_.seed(controller.config().seed);
    const auto request = [this](const std::string& tag) {
        return [this, tag](Controller& c, const Controller::Fields&) { answer(c, tag); };
    };
    const auto command = [this](const std::string& tag) {
        return [this, tag](Controller& c, const Controller::Fields& f) { take(c, tag, f); };
    };
    for (const RecordKind& k : kKinds) {
        controller.addCommand(k.tag, 0, request(k.tag));
        // Upload: "r" + the tag's last two letters; single numbers come twice.
        const int fields = k.keys + k.values + (k.check ? 1 : 0) + (k.keys == 0 && !k.check ? 1 : 0);
        // "sas" takes 3 fields, motor, value and a check number, although its download frames
        // carry none; take checks that sum.
        controller.addCommand(std::string("r") + (k.tag + 1), k.tag == std::string("sas") ? 3 : fields, command(k.tag));
    }
    controller.addCommand("smn", 0, request("smn"));
    // Motor, name and the name again; take stores the name only when both copies match.
    controller.addCommand("rmn", 3, command("smn"));
}

void SettingsMemory::sendFrame(Controller& c, const std::string& tag, const std::string& payload)
{
    c.reply(tag, payload);
}

void SettingsMemory::answer(Controller& c, const std::string& tag)
{
    const int motors = c.motors(), times = c.timesPerDay();
    if (tag == "smn") {
        for (const auto& [motor, name] : names_)
            sendFrame(c, tag, std::to_string(motor) + "," + name);
        return;
    }
    const RecordKind* kind = kindOf(tag);
    for (const auto& [key, values] : records(tag)) {
        // Only what this controller has: its motors, its times per day.
        if (kind->keys >= 2 && key[1] > motors)
            continue;
        // Key index 1 is the motor for two or three keys, index 0 for one key, and index 2 the
        // number within the day.
        if ((kind->keys == 1 && key[0] > motors) || (kind->keys == 3 && key[2] > times))
            continue;
        std::vector<int> all(key);
        all.insert(all.end(), values.begin(), values.end());
        bool spoilt = false;
        // Counted over every download of this tag, so with badSumFrame 3 the third such frame
        // overall is spoilt, not the third of one download.
        if (kind->check && tag == faults_.badSumTag)
            spoilt = ++framesSent_[tag] == faults_.badSumFrame;
        const bool last = tag == "sfs" && key == Key{7, motors, times};
        if (last && faults_.loseLastSchedule)
            continue;
        if (kind->check) {
            // Drawn for every frame that goes out, so asking again may
            // bring a clean one.
            if (faults_.noise > 0)
                spoilt = std::uniform_real_distribution<double>(0, 1)(noiseRandom_) < faults_.noise || spoilt;
            long long sum = 0;
            for (int v : all)
                sum += v;
            // The check number is the sum of keys and values, plus one when spoilt: "swp" key 0,1
            // with values 1,20 goes out as "0,1,1,20,22,".
            all.push_back(static_cast<int>(sum + (spoilt ? 1 : 0)));
        }
        sendFrame(c, tag, numbers(all));
    }
}

void SettingsMemory::take(Controller& c, const std::string& tag, const std::vector<std::string>& fields)
{
    const int motors = c.motors(), times = c.timesPerDay();
    // Counted from the start of the simulator, overall and per kind.
    ++uploadRecords_;
    const int nth = faults_.dropRecordTag.empty() ? uploadRecords_ : ++uploadRecordsOf_[tag];
    const bool drop = nth == faults_.dropRecord && (faults_.dropRecordTag.empty() || tag == faults_.dropRecordTag);
    bool closing = true;
    if (tag == "smn") {
        int motor = 0;
        if (!toInt(fields[0], motor) || motor < 1 || motor > 8 || fields[1] != fields[2])
            blockFailed_ = true;
        else if (!drop)
            names_[motor] = fields[1];
        // Motor 8 closes the name block whatever the controller's motor count.
        closing = motor == 8;
    } else {
        const RecordKind* kind = kindOf(tag);
        std::vector<int> n(fields.size());
        bool ok = true;
        // Any field that is not an int fails the whole record, and parsing stops at the first
        // failure.
        for (std::size_t i = 0; i < fields.size(); ++i)
            ok = ok && toInt(fields[i], n[i]);
        const int count = kind->keys + kind->values;
        // n[count] is the field after keys and values: for "sas", motor 2, value 2 and check 4
        // pass.
        if (ok && (kind->check || tag == "sas")) {
            long long sum = 0;
            for (int i = 0; i < count; ++i)
                sum += n[i];
            ok = sum == n[count];
        } else if (ok) {
            ok = n[0] == n[1];   // a single number comes twice
        }
        if (!ok) {
            blockFailed_ = true;
        } else if (!drop) {
            // Keys and values are stored apart, and the check number is not kept.
            records_[tag][Key(n.begin(), n.begin() + kind->keys)] =
                std::vector<int>(n.begin() + kind->keys, n.begin() + count);
        }
        // Each block ends with its closing record, which the PC always sends.
        if (ok && kind->keys == 3)
            closing = n[1] == motors && n[2] == times;
        else if (ok && kind->keys == 2)
            closing = n[0] == 1 && n[1] == motors;
        else if (ok && kind->keys == 1)
            closing = n[0] == motors;
        else
            closing = ok || kind->keys == 0;
    }
    // A failed record never closes its block, even one meant as the closing record. Its failure
    // stays in blockFailed_ and fails the next block that closes. For schedules the day is not
    // compared, so each day's record for the last motor and number closes a block. Parameters with
    // no keys close one on every record.
    if (!closing)
        return;
    ++blocks_;
    // A block fails if any of its records did, or by count when rejectBlock names it.
    const bool failed = blockFailed_ || blocks_ == faults_.rejectBlock;
    blockFailed_ = false;
    // blockFailed_ is cleared first, so a withheld acknowledgement does not carry the failure on.
    if (blocks_ == faults_.noAckBlock)
        return;
    c.reply("stc", failed ? "1," : "0,");
    // The random span closes every upload.
    if (faults_.lateAck && tag == "szz")
        c.replyBeforeNextCommand("stc", "0,");
}

std::string SettingsMemory::dump() const
{
    std::string out;
    for (const auto& [tag, records] : records_)
        for (const auto& [key, values] : records) {
            std::vector<int> all(key);
            all.insert(all.end(), values.begin(), values.end());
            out += tag + " " + numbers(all) + "\n";
        }
    for (const auto& [motor, name] : names_)
        out += "smn " + std::to_string(motor) + "," + name + "\n";
    return out;
}

bool SettingsMemory::load(const std::string& text, int* badLine)
{
    // Parsed into a fresh memory and moved in only when every line passes, so a bad line leaves
    // this memory unchanged. Faults and counters are never touched.
    SettingsMemory m;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Lines ending in CR LF are accepted. Blank lines are skipped but still counted for
        // badLine.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::string tag = line.substr(0, 3);
        const std::string rest = line.size() > 4 ? line.substr(4) : std::string();
        // A tag of three characters, one blank, and at least one more character.
        bool ok = line.size() > 4 && line[3] == ' ';
        if (ok && tag == "smn") {
            const std::size_t comma = rest.find(',');
            int motor = 0;
            // The name is everything after the first comma, commas included.
            ok = comma != std::string::npos && toInt(rest.substr(0, comma), motor) && motor >= 1 && motor <= 8;
            if (ok)
                m.names_[motor] = rest.substr(comma + 1);
        } else if (const RecordKind* kind = ok ? kindOf(tag) : nullptr) {
            std::vector<int> n;
            std::string field;
            std::istringstream fields(rest);
            // A trailing comma, as dump writes, adds no empty field, while an empty field in
            // between fails toInt.
            while (ok && std::getline(fields, field, ','))
                ok = toInt(field, n.emplace_back());
            // Only keys and values: "swp 0,1,1,20," loads, while a line with its check number has
            // one number too many.
            ok = ok && static_cast<int>(n.size()) == kind->keys + kind->values;
            if (ok)
                m.records_[tag][Key(n.begin(), n.begin() + kind->keys)] = std::vector<int>(n.begin() + kind->keys, n.end());
        } else {
            ok = false;
        }
        if (!ok) {
            if (badLine)
                *badLine = lineNo;
            return false;
        }
    }
    records_ = std::move(m.records_);
    names_ = std::move(m.names_);
    return true;
}

}  // namespace virelta_sim
