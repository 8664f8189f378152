#pragma once
// The settings on the wire: one table of record codecs that both the
// download (frame -> image) and the upload (image -> command lines) read, so
// a field's conversion is written once. Standard library only.
//
// settings_wire.cpp holds the codecs and what a received frame does;
// download_ledger.cpp what a download must bring and what it did bring;
// upload_plan.cpp what an upload sends.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/record_tables.h"
#include "core/settings_image.h"
#include "protocol/features.h"

namespace lumivox::wire {

// How one stored index travels: the wire column of the record tables.
using Codec = WireCodec;
using Field = WireConversion;

int32_t toWire(Field field, int32_t index);
int32_t fromWire(Field field, int32_t wire);

// A switching time on the wire after day, motor and number, the one codec
// for download and upload: direction, hour, minute, duration + 1, group,
// function. The end of the day (Uhrzeit 0) travels as 24:00.
struct SwitchingTimeWire {
    int64_t direction = 0, hour = 0, minute = 0, duration = 0, group = 0, function = 0;
};
SwitchingTimeWire encodeSwitchingTime(const rec::Schaltzeit& time);
// base with the fields the wire gives; its changed flag stays.
rec::Schaltzeit decodeSwitchingTime(const rec::Schaltzeit& base, const SwitchingTimeWire& wire);

// The blocks of an upload, each by the number the controller's failure
// text names it with ("Fehler 121"); nextStep in upload_plan.cpp gives the
// order they go in.
enum class UploadStep : int {
    SwitchingTimes = 0,   // one block per day
    MotorNames = 1,
    Reversing = 2,
    Shading = 3,
    DuskMorning = 4,
    DuskEvening = 5,
    Wind = 6,
    Rain = 7,
    OutdoorOffset = 8,
    ShadingHysteresis = 9,
    AlarmSetup = 10,
    ProportionalTemperature = 11,
    IndoorTemperature = 12,
    OutdoorTemperature = 13,
    ActiveProfile = 14,
    IndoorOffset = 15,
    PushButton = 16,
    RandomSpread = 17,
    End = 18,   // named by a failed acknowledgement of the last block
    GroupControl = 91,
    Heating = 121,
    HeatingHysteresis = 122,
    Humidity = 123,
};
constexpr int stepNumber(UploadStep step) { return static_cast<int>(step); }

// A record of an automatic, per profile and motor; the fields after
// profile and motor, in wire order, point into the record.
struct RecordRef {
    std::vector<int32_t*> fields;
    int32_t* changed = nullptr;
};

// One automatic: its download tag, upload command and everything shown.
struct AutomaticCodec {
    const char* tag;            // "sbp"
    const char* command;        // " rbp"
    const char* status;         // panel 6 while its frames arrive
    const char* failure;        // panel 5 when a check number is wrong
    const char* list;           // prefix of the list rebuilt: "BA"
    const char* stem;           // its settings-file section: "Beschattung"
    UploadStep uploadStep;      // its block of the upload
    const char* uploadStatus;   // panel 6 while it is sent
    int progressStep;           // upload progress per (profile, motor)
    std::vector<Field> fields;
    RecordRef (*record)(SettingsImage& image, int profile, int motor);
};

const std::vector<AutomaticCodec>& automaticCodecs();
const AutomaticCodec* automaticCodec(std::string_view tag);

// The single-number parameters: "szz" stores N0 - offset; " rzz" sends the
// index + offset twice.
struct ParameterCodec {
    const char* tag;
    const char* command;
    int32_t rec::Parameter::*member;
    int offset;
    UploadStep uploadStep;
    const char* uploadStatus;
    int progress;
};
const std::vector<ParameterCodec>& parameterCodecs();
const ParameterCodec* parameterCodec(std::string_view tag);

// One record of the controller's memory: its kind by download tag and its
// place, 0-based. Automatics: profile, motor; "sfs": day, motor, number;
// "smn" and "sas": motor; groups and parameters: nothing.
struct RecordKey {
    std::string tag;
    int a = 0, b = 0, c = 0;
    auto operator<=>(const RecordKey&) const = default;
};

// What one received frame did to the image.
struct FrameResult {
    bool handled = false;        // a tag of the settings transfer
    bool stored = false;         // the image changed
    std::string status;          // panel 6; empty: unchanged
    std::string failure;         // panel 5; empty: no failure
    std::string badNumber;       // a payload number that is no decimal integer
    bool badCheck = false;       // its check number did not match
    const char* list = nullptr;  // the list to rebuild, stored or not
    bool lastFrame = false;      // the download's last switching time
    bool names = false, alarm = false, groups = false, parameters = false, profile = false;
    int motor = -1;              // 0-based motor of a name or an alarm reaction
    // The record the frame speaks for, when its place lies within the
    // image, whether it was stored or failed its check.
    std::optional<RecordKey> record;
};

// What the controller reports it holds; the arrays bound every count.
struct Extent {
    int motors = 0;   // 0 ... 8
    int times = 0;    // 0 ... 8
    static Extent of(const DeviceFeatures& f);
};

// An "smn" payload: a digit 1 ... 8, text up to the first comma, the name.
struct MotorName {
    int motor = 0;      // 0-based
    std::string name;   // all after the first comma, commas included
};
std::optional<MotorName> motorName(std::string_view payload);

// Applies one received frame to the image. A frame whose check number does
// not match, whose profile, motor, day or number lies outside the image, or
// whose numbers do not parse stores nothing.
FrameResult applyFrame(SettingsImage& image, std::string_view tag, std::string_view payload, Extent extent);

// Line 6 of both switching-time lists while a download runs, alone at its
// start and then followed by what is being read.
inline constexpr const char* kDownloadListText = "                              Lese Daten von Steuerung ...";
std::string downloadListLine(const std::string& status);

// The three-letter requests of a download, in order.
std::vector<std::string> downloadRequests(const DeviceFeatures& f);
// Every record a download must bring, from what the controller reports it
// has (profile x motor of each automatic, every switching time, every name,
// alarm reaction and parameter), and what became of each.
class DownloadLedger {
public:
    enum class State { Missing, Failed, Read };

    DownloadLedger() = default;
    explicit DownloadLedger(const DeviceFeatures& f);

    // A frame's record is read when stored; failed when not, unless an
    // earlier copy of it was read.
    void note(const FrameResult& r);
    bool complete() const;
    // Missing too for a record the controller does not have.
    State state(const RecordKey& key) const;
    bool expected(const RecordKey& key) const;
    // The records expected but not read, in the order of the requests.
    std::vector<RecordKey> unread() const;
    // The requests that bring those again, in the download's order (a
    // request names a whole kind).
    std::vector<std::string> repeatRequests() const;
    // The record whose frame is the last answer to these requests.
    std::optional<RecordKey> lastRecordOf(const std::vector<std::string>& requests) const;

private:
    struct Entry {
        State state = State::Missing;
        bool expected = false;
    };
    std::vector<std::string> requests_;
    std::map<RecordKey, Entry> records_;
};

// Copies one record (its changed flag with it) from one image to another.
void copyRecord(SettingsImage& to, const SettingsImage& from, const RecordKey& key);

// A record in the editors' words (UTF-8): "Beschattung, Standard, Motor 3
// \"Küche\"", "Schaltzeiten Mo, Motor 1 \"Wohnen\", Nr. 2", "Alarm, Motor 2 ...".
std::string recordPlace(const RecordKey& key, const SettingsImage& image);

// The progress estimates, in characters.
int downloadMaximum(const DeviceFeatures& f);
// The answers to some download requests, roughly: a repeat's progress.
int answerEstimate(const std::vector<std::string>& requests, const DeviceFeatures& f);
int uploadMaximum(const DeviceFeatures& f);

// A flag the upload looks at: a switching time (table -1: day, motor,
// number) or an automatic record (table index: profile, motor).
struct FlagRef {
    int table = -1;
    int a = 0, b = 0, c = 0;
    int32_t& in(SettingsImage& image) const;
    bool operator==(const FlagRef&) const = default;
};

struct UploadBlock {
    UploadStep step = UploadStep::SwitchingTimes;   // for "Fehler " + step of the block after it
    std::string status;       // panel 6 while it is sent (Windows-1252)
    std::string wire;         // the exact bytes sent
    int progress = 0;         // added to TxDCount
    std::vector<std::string> records;   // the wire text of each record, for reports
    std::vector<RecordKey> keys;        // the place of each record
    std::vector<FlagRef> flags;         // the flagged records it carries
};

// What an upload sends, block by block, from the image as it is: flagged
// records plus the closing record of every block.
std::vector<UploadBlock> uploadPlan(const SettingsImage& image, const DeviceFeatures& f);

// What an acknowledgement ("stc") of block sent - 1 of plan means: taken or
// not, the failure text naming the step that comes next, whether the upload
// is complete. A payload that does not parse is neither.
struct Acknowledgement {
    bool parsed = false;
    bool taken = false;
    bool last = false;            // the plan's last block was acknowledged
    std::string failure;          // "Fehler " + step, when not taken
    std::string badNumber;
};
Acknowledgement acknowledge(const std::vector<UploadBlock>& plan, std::size_t sent, std::string_view payload);

// The lines of one record: command, then each number and name with CR.
std::string commandLine(std::string_view command, const std::vector<std::string>& fields);

// A motor name as the controller takes it: exactly 12 characters.
std::string nameField(const std::string& name);

}  // namespace lumivox::wire
