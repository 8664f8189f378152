// What an upload sends, block by block, and what its acknowledgements mean.
#include <string>
#include <vector>

#include "core/record_tables.h"
#include "protocol/framing.h"
#include "protocol/settings_wire.h"

namespace lumivox::wire {

namespace {

// Monday is sent by the start; every later day name is ten characters.
constexpr const char* kUploadDayNames[kDays] = {"Montag    ", "Dienstag  ", "Mittwoch  ", "Donnerstag",
                                                "Freitag   ", "Samstag   ", "Sonntag   "};

// Decimal text of one wire value; every number and check sum in an upload is written through this.
std::string number(int64_t n)
{
    return std::to_string(n);
}

}  // namespace

// The command comes first with no separator, then each field followed by CR: " rmn" with {"3",
// "Wohnen", "Wohnen"} gives " rmn3\rWohnen\rWohnen\r".
std::string commandLine(std::string_view command, const std::vector<std::string>& fields)
{
    std::string out(command);
    for (const std::string& field : fields)
        out += field + '\r';
    return out;
}

// Appending twelve spaces and then cutting to twelve bytes both pads and truncates: "Wohnen" gets
// six trailing spaces, and a longer name keeps only its first twelve bytes. A multi-byte character
// can therefore be cut in half.
std::string nameField(const std::string& name)
{
    // A CR ends a field on the controller's side: one inside a name (a
    // download may bring any byte) would shift every field after it.
    std::string field = (name + std::string(12, ' ')).substr(0, 12);
    for (char& c : field)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return field;
}

namespace {

// Gives the block that follows step; the plan ends when it returns End. day is how many day blocks
// exist so far. Without sensors, group control, conservatory or push-button automatic, the order
// is seven day blocks, MotorNames, RandomSpread, End. With sensors, Reversing and Shading through
// ShadingHysteresis come after MotorNames.
UploadStep nextStep(UploadStep step, int day, const DeviceFeatures& f)
{
    using enum UploadStep;
    switch (step) {
    // build passes d + 1, so after Sonntag (d = 6) the count reaches 7 and the plan moves on to
    // the names.
    case SwitchingTimes: return day < kDays ? SwitchingTimes : MotorNames;
    // The push-button block only goes to a controller that has the
    // automatic: the download never read its records from any other.
    case MotorNames: return f.hasSensors() ? Reversing : f.PushButtonAutomatic ? PushButton : RandomSpread;
    case Reversing: return f.hasSensors() ? Shading : f.PushButtonAutomatic ? PushButton : RandomSpread;
    case IndoorOffset: return f.PushButtonAutomatic ? PushButton : RandomSpread;
    case ShadingHysteresis: return f.GroupControl ? GroupControl : AlarmSetup;
    case GroupControl: return AlarmSetup;
    case AlarmSetup: return f.Conservatory ? ProportionalTemperature : f.PushButtonAutomatic ? PushButton : RandomSpread;
    // Heating through Humidity are numbered outside the 0 ... 18 run, so they are chained
    // explicitly and then return to OutdoorTemperature.
    case IndoorTemperature: return f.Firmware >= kHeatingFirmware ? Heating : Humidity;
    case Heating: return HeatingHysteresis;
    case HeatingHysteresis: return Humidity;
    case Humidity: return OutdoorTemperature;
    case End: return End;
    // Shading ... OutdoorOffset, ProportionalTemperature, OutdoorTemperature,
    // ActiveProfile, PushButton, RandomSpread: the next number.
    default: return static_cast<UploadStep>(stepNumber(step) + 1);
    }
}

// Fills blocks in upload order as build walks nextStep. The copied image is flagged as it goes, so
// each block can be sized and closed without touching the caller's data.
struct PlanBuilder {
    SettingsImage image;   // a copy: closing records are flagged on it, not on the caller's
    const DeviceFeatures& f;
    Extent extent;
    std::vector<UploadBlock> blocks;

    // The returned reference points into blocks and is invalidated by the next emplace_back. Each
    // block must therefore be finished before the next begin.
    UploadBlock& begin(UploadStep step, std::string status)
    {
        UploadBlock& b = blocks.emplace_back();
        b.step = step;
        b.status = std::move(status);
        return b;
    }
    // records and keys grow together, so index i of each describes the same record; wire is their
    // concatenation.
    void add(UploadBlock& b, std::string line, RecordKey key)
    {
        b.wire += line;
        b.records.push_back(std::move(line));
        b.keys.push_back(std::move(key));
    }

    // Every slot adds 28 to progress whether it is sent or not. Only slots whose changed flag is 1
    // are written and recorded in flags.
    void day(int d)
    {
        UploadBlock& b = begin(UploadStep::SwitchingTimes, std::string("Tx Schaltzeiten ") + kUploadDayNames[d]);
        for (int m = 0; m < extent.motors; ++m)
            for (int k = 0; k < extent.times; ++k) {
                rec::Schaltzeit& t = image.Schaltzeit[d][m][k];
                // The day's last motor and last time are always flagged, so each day block ends
                // with that record whenever motors and times are nonzero.
                if (m == extent.motors - 1 && k == extent.times - 1)
                    t.Geaendert = 1;
                b.progress += 28;
                if (t.Geaendert != 1)
                    continue;
                const SwitchingTimeWire w = encodeSwitchingTime(t);
                // Day, motor and number go out 1-based, followed by the six codec fields. Day 0,
                // motor 0, number 0 with all-zero fields gives 1, 1, 1, 0 … 0 and a sum of 3.
                const int64_t values[] = {d + 1,    m + 1,      k + 1,   w.direction, w.hour,
                                          w.minute, w.duration, w.group, w.function};
                record(b, " rfs", values, {"sfs", d, m, k});
                b.flags.push_back({-1, d, m, k});
            }
    }

    // Appends the sum of all values as a final check field, after the values themselves.
    template <std::size_t N>
    void record(UploadBlock& b, const char* command, const int64_t (&values)[N], RecordKey key)
    {
        std::vector<std::string> fields;
        int64_t sum = 0;
        for (int64_t v : values) {
            fields.push_back(number(v));
            sum += v;
        }
        fields.push_back(number(sum));
        add(b, commandLine(command, fields), std::move(key));
    }

    // Builds one block for one automatic table. The profile goes out 0-based and the motor
    // 1-based, and both count in the check sum: profile 1, motor index 2, wire fields 5 and 7 give
    // "1", "3", "5", "7", "16".
    void automatic(std::size_t table)
    {
        const AutomaticCodec& c = automaticCodecs()[table];
        UploadBlock& b = begin(c.uploadStep, c.uploadStatus);
        for (int p = 0; p < kProfiles; ++p)
            for (int m = 0; m < extent.motors; ++m) {
                const RecordRef ref = c.record(image, p, m);
                // The last profile and last motor are always flagged, so the block closes with
                // that record.
                if (p == kProfiles - 1 && m == extent.motors - 1)
                    *ref.changed = 1;
                b.progress += c.progressStep;
                if (*ref.changed != 1)
                    continue;
                std::vector<std::string> fields{number(p), number(m + 1)};
                int64_t sum = p + m + 1;
                for (std::size_t i = 0; i < ref.fields.size(); ++i) {
                    // The record's pointers and the codec's conversions are paired by index; the
                    // loop follows the record's field count.
                    const int32_t v = toWire(c.fields[i], *ref.fields[i]);
                    fields.push_back(number(v));
                    sum += v;
                }
                fields.push_back(number(sum));
                add(b, commandLine(c.command, fields), {c.tag, p, m});
                b.flags.push_back({static_cast<int>(table), p, m});
            }
    }

    // The stored index plus offset is sent twice and carries no sum. Stored 3 with offset 1 sends
    // "4" and "4". Progress is fixed per block.
    void parameter(const ParameterCodec& p)
    {
        UploadBlock& b = begin(p.uploadStep, p.uploadStatus);
        const std::string v = number(int64_t(image.Parameter.*(p.member)) + p.offset);
        add(b, commandLine(p.command, {v, v}), {p.tag});
        b.progress = p.progress;
    }

    void build()
    {
        UploadStep step = UploadStep::SwitchingTimes;
        int d = 0;
        day(d);
        for (;;) {
            step = nextStep(step, d + 1, f);
            if (step == UploadStep::End)
                return;
            if (step == UploadStep::SwitchingTimes) {
                day(++d);
                continue;
            }
            if (step == UploadStep::MotorNames) {
                UploadBlock& b = begin(step, "Tx Motor-Namen");
                // Names cover every motor slot, not just the reported extent. Each name is sent
                // twice, at 22 progress per name.
                for (int m = 0; m < kMotors; ++m) {
                    const std::string name = nameField(image.MotorNamen[m]);
                    add(b, commandLine(" rmn", {number(m + 1), name, name}), {"smn", m});
                    b.progress += 22;
                }
            } else if (step == UploadStep::GroupControl) {
                UploadBlock& b = begin(step, "Tx GruppenZentralStrg.");
                const auto& g = image.GruppenZentralsteuerung.Gruppe;
                const int64_t values[] = {g[0], g[1], g[2], g[3]};
                record(b, " rgz", values, {"sgz"});
                b.progress = 8;
            } else if (step == UploadStep::AlarmSetup) {
                UploadBlock& b = begin(step, "Tx Alarm-Setup");
                for (int m = 0; m < extent.motors; ++m) {
                    const int64_t values[] = {m + 1, image.AlarmPattern[m]};
                    record(b, " ras", values, {"sas", m});
                }
                b.progress = 11;
            } else {
                // A step can open several blocks, one for each codec that names it. A step that no
                // codec names adds no block.
                for (std::size_t t = 0; t < automaticCodecs().size(); ++t)
                    if (automaticCodecs()[t].uploadStep == step)
                        automatic(t);
                for (const ParameterCodec& p : parameterCodecs())
                    if (p.uploadStep == step)
                        parameter(p);
            }
        }
    }
};

}  // namespace

// sent counts the blocks already sent. A first number of 0 means taken. Otherwise the failure
// names plan[sent].step, the block after the acknowledged one, or End once every block was sent:
// with 10 blocks and sent 3, the text uses the step of plan[3].
Acknowledgement acknowledge(const std::vector<UploadBlock>& plan, std::size_t sent, std::string_view payload)
{
    Acknowledgement a;
    std::string rest(payload);
    const ParsedNumbers parsed = ParseNumberList(rest);
    if (!parsed.ok) {
        a.badNumber = parsed.badText;
        return a;
    }
    a.parsed = true;
    a.taken = parsed.numbers[0] == 0;
    a.last = sent >= plan.size();
    if (!a.taken)
        a.failure = "Fehler " + std::to_string(stepNumber(a.last ? UploadStep::End : plan[sent].step));
    return a;
}

// The builder copies image, so the forced closing flags never reach the caller; the finished
// blocks are moved out.
std::vector<UploadBlock> uploadPlan(const SettingsImage& image, const DeviceFeatures& f)
{
    PlanBuilder builder{image, f, Extent::of(f), {}};
    builder.build();
    return std::move(builder.blocks);
}

}  // namespace lumivox::wire
