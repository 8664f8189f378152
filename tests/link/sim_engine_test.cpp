/*
 * Tests the simulated controller that stands in for a real one on the link. Raw text goes in
 * through receive with a time in seconds, and frames pulls the replies out, so each test feeds
 * bytes and then inspects what came back. The controller also keeps lists of received tags and
 * texts, a settings memory filled by upload records, and Config fault settings that silence,
 * damage or pad its answers. The time passed to receive is what decides silence windows, live
 * values and the time signal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <map>
#include <numeric>

#include "protocol/framing.h"
#include "sim/virelta_controller.h"
#include "sim_link.h"

using lumivox::testing::frames;
using virelta_sim::Config;
using virelta_sim::Controller;

namespace {

// Joins reply tags with single spaces; no replies give the empty string, which the
// late-acknowledgement cases compare against.
std::string tags(const std::vector<lumivox::ReplyFrame>& replies)
{
    std::string out;
    for (const auto& f : replies)
        out += (out.empty() ? "" : " ") + f.tag;
    return out;
}

// Only fields ended by a comma are taken, so text after the last comma is ignored; a field that is
// not a number makes stoll throw.
std::vector<long long> numbersOf(const std::string& payload)
{
    std::vector<long long> out;
    for (std::size_t at = 0, comma; (comma = payload.find(',', at)) != std::string::npos; at = comma + 1)
        out.push_back(std::stoll(payload.substr(at, comma - at)));
    return out;
}

// One upload record as the PC sends it, its check number last.
std::string upload(const std::string& command, const std::vector<int>& numbers)
{
    // The first number follows the command directly, as in " rbp0\r", and every number, the first
    // included, counts toward the check number.
    std::string text = " " + command;
    int sum = 0;
    for (int n : numbers) {
        text += std::to_string(n) + "\r";
        sum += n;
    }
    return text + std::to_string(sum) + "\r";
}

}  // namespace

TEST(SimController, AnswersThePollsInOrderWhateverTheSplit)
{
    const std::string polls = "sfi\rsdt\rsti\rskd\rsmo\r";
    // Every split point is tried, including an empty first or second half, so no command may
    // depend on arriving in one call.
    for (std::size_t split = 0; split <= polls.size(); ++split) {
        Controller c(Config{});
        c.receive(polls.substr(0, split), 0);
        c.receive(polls.substr(split), 0);
        const auto replies = frames(c);
        ASSERT_EQ(replies.size(), 5u) << split;
        const char* tags[] = {"sfi", "sdt", "sti", "skd", "smo"};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(replies[i].tag, tags[i]) << split;
        EXPECT_EQ(replies[4].payload, "VWS 880 W 8 8STG");
    }
}

// A command registered with two fields runs only once both have arrived, even across receive
// calls.
TEST(SimController, CommandsWithFieldsWaitForEveryField)
{
    Controller c(Config{});
    std::vector<std::string> got;
    c.addCommand("rxx", 2, [&](Controller&, const Controller::Fields& f) { got = f; });
    // The first field is joined to the tag, so " rxx12\r" brings the field "12" and still waits
    // for a second one.
    c.receive(" rxx12\r", 0);
    EXPECT_TRUE(got.empty());
    // The " + " before sti does not hide it: sti is still answered and recorded.
    c.receive(" ab\r + sti\r", 0);
    EXPECT_EQ(got, (std::vector<std::string>{"12", "ab"}));
    const auto replies = frames(c);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].tag, "sti");
    EXPECT_EQ(c.received(), (std::vector<std::string>{"rxx", "sti"}));
    // takeReceived returns the same list as received and empties it.
    EXPECT_EQ(c.takeReceived(), (std::vector<std::string>{"rxx", "sti"}));
    EXPECT_TRUE(c.received().empty());
}

TEST(SimController, NoiseBeforeACommandIsSkipped)
{
    Controller c(Config{});
    // The leading bytes that do not form a known command are dropped until smo is found.
    c.receive("\x13zzqsmo\r", 0);
    const auto replies = frames(c);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].tag, "smo");
}

TEST(SimController, FaultsSilenceAndDamage)
{
    Config silent;
    // Silence covers from 10 s up to, but not including, 15 s; 9.0 and 15.0 are answered, 10.0 and
    // 14.9 are not.
    silent.faults.silentAfter = 10;
    silent.faults.silentFor = 5;
    Controller s(silent);
    for (double t : {9.0, 10.0, 14.9, 15.0}) {
        s.receive("smo\r", t);
        EXPECT_EQ(frames(s).size(), t >= 10 && t < 15 ? 0u : 1u) << t;
    }
    Config again = silent;
    again.faults.silentEvery = 60;   // silent 10-15 s, 70-75 s, 130-135 s ...
    Controller r(again);
    for (double t : {9.0, 12.0, 16.0, 69.9, 70.0, 74.0, 75.5, 131.0, 140.0}) {
        r.receive("smo\r", t);
        // For t below 10 the phase is negative, so the t >= 10 test is what keeps 9.0 answered.
        const double phase = std::fmod(t - 10, 60);
        EXPECT_EQ(frames(r).size(), t >= 10 && phase < 5 ? 0u : 1u) << t;
    }
    // setSilent silences the controller at 20 s, outside any configured window.
    s.setSilent(true);
    s.receive("smo\r", 20);
    EXPECT_TRUE(frames(s).empty());

    Config damaged;
    // Every second frame is damaged: the fourth loses its end marker, so only four of five replies
    // can be framed.
    damaged.faults.corruptEvery = 2;
    Controller d(damaged);
    d.receive("smo\rsmo\rsmo\rsmo\rsmo\r", 0);
    const auto replies = frames(d);
    // Frame 2 has a damaged payload, frame 4 a damaged end marker (it is lost).
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0].payload, "VWS 880 W 8 8STG");
    EXPECT_NE(replies[1].payload, "VWS 880 W 8 8STG");
    EXPECT_EQ(replies[2].payload, "VWS 880 W 8 8STG");
    EXPECT_EQ(replies[3].payload, "VWS 880 W 8 8STG");

    // Junk between frames, stray end markers included, costs no frame.
    Config noisy;
    noisy.faults.garbage = true;
    // Twenty seeds give twenty different junk patterns, and each must still yield five whole,
    // undamaged replies.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        noisy.seed = seed;
        Controller g(noisy);
        g.receive("smo\rsmo\rsmo\rsmo\rsmo\r", 0);
        const auto clean = frames(g);
        ASSERT_EQ(clean.size(), 5u) << seed;
        for (const auto& f : clean)
            EXPECT_EQ(f.payload, "VWS 880 W 8 8STG") << seed;
    }
}

TEST(SimController, LiveValuesStayPlausible)
{
    // Each kind is sampled every 37 s for an hour; the first checks apply only when n[1] is not
    // 999, and then n[3] <= n[1] <= n[4] and n[2] lies in 0 to 9.
    for (auto kind : {virelta_sim::Kind::Conservatory, virelta_sim::Kind::Shading, virelta_sim::Kind::Plain}) {
        Config config;
        config.kind = kind;
        Controller c(config);
        for (double t = 0; t < 3600; t += 37) {
            const virelta_sim::LiveNumbers n = c.liveValues(t);
            if (n[1] != 999) {
                EXPECT_LE(n[3], n[1]);
                EXPECT_GE(n[4], n[1]);
                EXPECT_GE(n[2], 0);
                EXPECT_LE(n[2], 9);
            }
            EXPECT_GE(n[9], 0);
            EXPECT_LE(n[9], 100);
            EXPECT_GE(n[10], n[9]);
            EXPECT_GE(n[15], 0);
            EXPECT_LE(n[15], 100);
        }
    }
}

TEST(SimController, DateWithoutTimeSignal)
{
    Config config;
    config.timeSignal = false;
    Controller c(config);
    // 3725 s is 1 h 2 min 5 s; with no time signal the date does not move from its start.
    EXPECT_EQ(c.date(3725), "01.01.00");
    EXPECT_EQ(c.time(3725), "01:02:05");
}

TEST(SimController, LiveCommandsAreRecordedWithTheirFields)
{
    Controller c(Config{});
    // rhb8 takes its remaining fields from the next call, so its recorded text joins all three
    // fields while the tag list holds only rhb.
    c.receive(" rhi\r rhb8\r", 0);
    c.receive("down\r123\r + sti\r rhe\r", 0);
    EXPECT_EQ(c.receivedText(), (std::vector<std::string>{"rhi", "rhb8\rdown\r123\r", "sti", "rhe"}));
    EXPECT_EQ(c.received(), (std::vector<std::string>{"rhi", "rhb", "sti", "rhe"}));
    ASSERT_EQ(frames(c).size(), 1u);   // only the time answers
}

TEST(SimController, ReceivedListsStayBounded)
{
    Controller c(Config{});
    // slr is sent without an end marker ten times more than the limit; both lists must stay within
    // kReceivedLimit however much arrives.
    for (std::size_t i = 0; i < Controller::kReceivedLimit + 10; ++i)
        c.receive("slr", 0);
    EXPECT_LE(c.received().size(), Controller::kReceivedLimit);
    EXPECT_LE(c.receivedText().size(), Controller::kReceivedLimit);
}

TEST(SimController, TimeSignalPulsesEverySecondAndEndsAfterItsTime)
{
    Config config;
    config.timeSignalSeconds = 3;
    Controller c(config);
    // sdr at 100 s starts a three-second signal; each sds reply's first payload character is the
    // signal state sampled at that moment.
    c.receive(" sdr", 100);
    std::string states;
    for (int i = 0; i < 30; ++i) {
        c.receive(" sds", 100 + i / 10.0);
        for (const auto& f : frames(c))
            states += f.tag == "sds" ? f.payload.substr(0, 1) : f.tag;
    }
    // Three seconds of 100 ms requests: each second starts with a short pulse.
    ASSERT_EQ(states.size(), 30u);
    for (std::size_t second = 0; second < 3; ++second) {
        const std::string s = states.substr(second * 10, 10);
        EXPECT_EQ(s[0], '1') << states;
        EXPECT_GE(std::count(s.begin(), s.end(), '0'), 7) << states;
    }
    // At 103 s the signal's three seconds are over: that request gets sts once, and the next one
    // gets the signal state again.
    c.receive(" sds", 103);
    const auto end = frames(c);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].tag, "sts");
    c.receive(" sds", 103.1);   // after the end: the signal state again
    EXPECT_EQ(frames(c)[0].tag, "sds");
}

TEST(SimController, WindResetStartsTheHighestWindAgain)
{
    Controller c(Config{});
    int32_t highest = 0;
    // After 60 one-second samples, n[10] holds the highest value seen, which must be above the
    // current one for the reset to show.
    for (double t = 0; t < 60; t += 1)
        highest = c.liveValues(t)[10];
    ASSERT_GT(highest, c.liveValues(60)[9]);
    // After swl, n[10] starts again from the current value n[9].
    c.receive("swl", 60);
    EXPECT_EQ(c.liveValues(60)[10], c.liveValues(60)[9]);
}

TEST(SimController, SettingsFaultsSpoilOnlyWhatTheyName)
{
    // Only these tags carry a check number that noise may spoil; the other tags in the download
    // must come back unchanged.
    const std::vector<std::string> checked = {"sfs", "sbp", "sdm", "sda", "swp", "srp", "sjp",
                                              "sta", "spp", "sip", "shp", "sfp", "sap", "sgz"};
    std::string everything;
    for (const char* tag : {"sas", "szz", "sbh", "soa", "soi", "shh", "ssp", "smn"})
        everything += std::string(tag) + "\r";
    for (const std::string& tag : checked)
        everything += tag + "\r";
    // The same full download runs on every controller, so its replies line up frame by frame with
    // the clean reference.
    const auto download = [&](Controller& c) {
        c.receive(everything, 0);
        return frames(c);
    };
    Controller clean(Config{});
    const auto reference = download(clean);

    // Noise moves a check number one up and nothing else, drawn anew for
    // every frame sent, the same draws for the same seed.
    enum Spoilt { None, Some, All };
    const struct {
        double noise;
        unsigned seed;
        Spoilt spoilt;
    } noiseCases[] = {{0, 1, None}, {1, 1, All}, {0.3, 7, Some}};
    for (const auto& nc : noiseCases) {
        Config config;
        config.seed = nc.seed;
        config.memoryFaults.noise = nc.noise;
        Controller c(config), twin(config);
        const auto first = download(c);
        ASSERT_EQ(first.size(), reference.size()) << nc.noise;
        int checkedFrames = 0, spoiltFrames = 0;
        std::map<std::string, std::pair<int, int>> perTag;   // spoilt, sent
        for (std::size_t i = 0; i < first.size(); ++i) {
            ASSERT_EQ(first[i].tag, reference[i].tag);
            if (std::find(checked.begin(), checked.end(), first[i].tag) == checked.end()) {
                EXPECT_EQ(first[i].payload, reference[i].payload) << nc.noise;
                continue;
            }
            std::vector<long long> got = numbersOf(first[i].payload);
            const std::vector<long long> want = numbersOf(reference[i].payload);
            ASSERT_EQ(got.size(), want.size());
            // In the reference, the last number of a checked frame is the sum of the others, so
            // one more than it marks a spoilt frame, and undoing that must restore the frame.
            ASSERT_EQ(std::accumulate(want.begin(), want.end() - 1, 0LL), want.back()) << reference[i].payload;
            ++checkedFrames;
            ++perTag[first[i].tag].second;
            if (got.back() == want.back() + 1) {
                ++spoiltFrames;
                ++perTag[first[i].tag].first;
                --got.back();
            }
            EXPECT_EQ(got, want) << nc.noise << " " << first[i].tag << " " << first[i].payload;
        }
        ASSERT_GT(checkedFrames, 600);
        EXPECT_EQ(spoiltFrames == 0, nc.spoilt == None) << nc.noise << ": " << spoiltFrames;
        EXPECT_EQ(spoiltFrames == checkedFrames, nc.spoilt == All) << nc.noise << ": " << spoiltFrames;
        // Drawn per frame, not per reply: one reply mixes both.
        EXPECT_EQ(perTag["sfs"].first > 0 && perTag["sfs"].first < perTag["sfs"].second, nc.spoilt == Some)
            << nc.noise << ": " << perTag["sfs"].first;
        // A twin with the same seed repeats the same draws, while a second download on c continues
        // the draws and differs only when some frames are spoilt.
        EXPECT_EQ(download(twin), first) << nc.noise;
        EXPECT_EQ(download(c) != first, nc.spoilt == Some) << nc.noise;
    }

    // --drop-record: the N-th record overall, or of one kind; its block is
    // acknowledged all the same.
    const struct {
        std::string text, tag;
        std::vector<int> key, values;
    } records[] = {
        {upload("rbp", {0, 1, 1, 120, 9, 17, 160, 12}), "sbp", {0, 1}, {1, 120, 9, 17, 160, 12}},
        {upload("rfs", {1, 1, 1, 1, 6, 30, 41, 1, 0}), "sfs", {1, 1, 1}, {1, 6, 30, 41, 1, 0}},
        {upload("rbp", {0, 2, 0, 121, 8, 16, 170, 13}), "sbp", {0, 2}, {0, 121, 8, 16, 170, 13}},
        {" rmn1\rFlur\rFlur\r", "smn", {1}, {}},
        {upload("rbp", {0, 3, 1, 122, 7, 15, 180, 14}), "sbp", {0, 3}, {1, 122, 7, 15, 180, 14}},
        {upload("rbp", {1, 8, 0, 123, 6, 14, 190, 15}), "sbp", {1, 8}, {0, 123, 6, 14, 190, 15}},   // closes the block
    };
    const struct {
        std::string tag;
        int n;
        std::size_t dropped;
    } dropCases[] = {{"", 2, 1}, {"sbp", 2, 2}, {"sbp", 4, 5}, {"smn", 1, 3}};
    for (const auto& dc : dropCases) {
        Config config;
        config.memoryFaults.dropRecordTag = dc.tag;
        config.memoryFaults.dropRecord = dc.n;
        Controller c(config);
        for (const auto& r : records)
            c.receive(r.text, 0);
        EXPECT_EQ(frames(c), (std::vector<lumivox::ReplyFrame>{{"stc", "0,"}})) << dc.tag << dc.n;
        for (std::size_t i = 0; i < std::size(records); ++i) {
            const auto& r = records[i];
            // The name record with number 1 is checked at names()[1]; every other record is
            // compared by key and values.
            const bool stored = r.tag == "smn" ? c.memory().names()[1] == "Flur"
                                               : c.memory().records(r.tag).at(r.key) == r.values;
            EXPECT_EQ(stored, i != dc.dropped) << dc.tag << dc.n << " record " << i;
        }
    }

    // --late-ack: a stray acknowledgement after the last block, once, in
    // front of whatever is answered next.
    const struct {
        bool lateAck;
        std::string block;
        std::string next;
    } ackCases[] = {
        {true, " rzz30\r30\r", "stc sfi"},
        {true, records[5].text, "sfi"},   // not the last block
        {false, " rzz30\r30\r", "sfi"},
    };
    for (const auto& ac : ackCases) {
        Config config;
        config.memoryFaults.lateAck = ac.lateAck;
        Controller c(config);
        c.receive(ac.block, 0);
        EXPECT_EQ(frames(c), (std::vector<lumivox::ReplyFrame>{{"stc", "0,"}})) << ac.block;
        c.receive("sfi\r", 0);
        const auto next = frames(c);
        EXPECT_EQ(tags(next), ac.next) << ac.block;
        if (!next.empty() && next.front().tag == "stc") {
            EXPECT_EQ(next.front().payload, "0,");
        }
        c.receive("sfi\r", 0);
        EXPECT_EQ(tags(frames(c)), "sfi") << ac.block;
    }
}
