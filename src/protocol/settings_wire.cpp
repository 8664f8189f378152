/*
 * Moves settings between the image and the controller's comma-separated number frames. Tables give
 * each automatic and parameter tag its texts, upload step and field conversions. applyFrame picks
 * a frame kind by tag, parses the numbers and calls that kind's store function. The store function
 * checks profile or motor, the sum check number and the selectable lists before it writes into the
 * image, and it reports in a FrameResult. toWire and fromWire map list indexes to wire values and
 * back. downloadRequests and the estimates choose the tags to request and the progress bar's
 * length.
 */
#include "protocol/settings_wire.h"

#include <algorithm>
#include <array>

#include "core/record_tables.h"
#include "core/record_words.h"
#include "protocol/framing.h"

namespace lumivox::wire {

namespace {

using namespace rec;
using C = Codec;
using Step = UploadStep;

// The direction of a switching time travels with this two-way conversion.
constexpr Field kTwoWay{C::TwoWay};
constexpr Field off(int k) { return {C::Offset, k}; }

// A record's fields in the order of its table, which is the order on the
// wire after profile and motor.
template <typename R, PerProfileMotor<R> SettingsImage::*Records, const auto& Fields>
RecordRef refOf(SettingsImage& image, int profile, int motor)
{
    // The ref holds pointers into this image's record, so writes through it change the image
    // directly; they stay valid only while that image lives.
    R& r = (image.*Records)[profile][motor];
    RecordRef ref{{}, &r.Geaendert};
    for (const FieldSpec<R>& field : Fields)
        ref.fields.push_back(&(r.*field.member));
    return ref;
}

template <typename R, std::size_t N>
std::vector<Field> wireOf(const FieldSpec<R> (&fields)[N])
{
    // Same order as refOf's fields, so conversion i belongs to field i.
    std::vector<Field> conversions;
    for (const FieldSpec<R>& field : fields)
        conversions.push_back(field.wire);
    return conversions;
}

using S = SettingsImage;
using PT = ProportionaleTemperatursteuerung;
using IT = InnenTemperatursteuerung;
using HS = HeizungsSteuerung;
using FS = FeuchtigkeitsSteuerung;
using AT = AussenTemperatursteuerung;

// Texts are Windows-1252 bytes, as the status bar's other texts.
const std::vector<AutomaticCodec> kAutomatics = {
    {"sbp", " rbp", "Beschattungsparameter", "Fehler Beschatt.", "BA", "Beschattung", Step::Shading, "Tx Beschattungsparameter", 30,
     wireOf(tables::kBeschattungFields), &refOf<Beschattung, &S::Beschattung, tables::kBeschattungFields>},
    {"sdm", " rdm", "D\xe4mmerungssteuerung Morgen", "Fehler D\xe4mmMorgen", "DM", "DaemmerungMorgen", Step::DuskMorning,
     "Tx D\xe4mmerungssteuerung Morgen", 23, wireOf(tables::kDaemmerungMorgenFields), &refOf<Daemmerung, &S::DaemmerungMorgen, tables::kDaemmerungMorgenFields>},
    {"sda", " rda", "D\xe4mmerungssteuerung Abend", "Fehler D\xe4mmAbend", "DA", "DaemmerungAbend", Step::DuskEvening, "Tx D\xe4mmerungssteuerung Abend",
     23, wireOf(tables::kDaemmerungAbendFields), &refOf<Daemmerung, &S::DaemmerungAbend, tables::kDaemmerungAbendFields>},
    {"swp", " rwp", "Einfahren bei Wind", "Fehler Wind", "EW", "Wind", Step::Wind, "Tx Wind-Parameter", 18,
     wireOf(tables::kWindFields), &refOf<Wind, &S::Wind, tables::kWindFields>},
    {"srp", " rrp", "Einfahren bei Regen", "Fehler Regen", "ER", "Regen", Step::Rain, "Tx Regen-Parameter", 15, wireOf(tables::kRegenFields), &refOf<Regen, &S::Regen, tables::kRegenFields>},
    {"sjp", " rjp", "Reversier-Automatik", "Fehler Reversier", "RA", "Reversierung", Step::Reversing, "Tx Jalousie-Parameter", 19,
     wireOf(tables::kReversierungFields), &refOf<Reversierung, &S::Reversierung, tables::kReversierungFields>},
    {"sta", " rta ", "Tast-Automatik", "Fehler Tast-Automatik", "Tast", "TastAutomatik", Step::PushButton, "Tx Tast-Automatik-Parameter", 12,
     wireOf(tables::kTastAutomatikFields), &refOf<TastAutomatik, &S::TastAutomatik, tables::kTastAutomatikFields>},
    {"spp", " rpp", "Proportionale Temp.-Steuerung", "Fehler Prop.T.-Strg", "PT", "ProportionaleTemperatursteuerung", Step::ProportionalTemperature,
     "Tx Proportionale Temperatur-Strg.", 37, wireOf(tables::kProportionalFields), &refOf<PT, &S::ProportionaleTemperatursteuerung, tables::kProportionalFields>},
    {"sip", " rip", "Innentemperatur-Steuerung", "Fehler InnenTemp.-Strg", "IT", "InnenTemperatursteuerung", Step::IndoorTemperature, "Tx Innentemperatur-Strg.", 28,
     wireOf(tables::kInnenFields), &refOf<IT, &S::InnenTemperatursteuerung, tables::kInnenFields>},
    // TagNacht travels as every other two-way choice: wire 1 is "Tag".
    {"shp", " rhp", "Heizungs-Steuerung", "Fehler Heizungs-Steuerung", "Heiz", "HeizungsSteuerung", Step::Heating, "Tx Heizungs-Steuerung", 18,
     wireOf(tables::kHeizungFields), &refOf<HS, &S::HeizungsSteuerung, tables::kHeizungFields>},
    {"sfp", " rfp", "Luftfeuchtigkeits-Steuerung", "Fehler Feuchte-Strg", "RelF", "FeuchtigkeitsSteuerung", Step::Humidity, "Tx Luftfeuchtigkeit", 20,
     wireOf(tables::kFeuchteFields), &refOf<FS, &S::FeuchtigkeitsSteuerung, tables::kFeuchteFields>},
    {"sap", " rap", "Au\xdf" "entemperatur-Steuerung", "Fehler Au\xdf" "enTemp.-Strg", "AT", "AussenTemperatursteuerung", Step::OutdoorTemperature,
     "Tx Au\xdf" "entemperatur-Strg.", 28, wireOf(tables::kAussenFields), &refOf<AT, &S::AussenTemperatursteuerung, tables::kAussenFields>},
};

// The fourth column is the offset the wire adds, which storeParameter subtracts. For "soa", wire
// value 95 stores index 0.
const std::vector<ParameterCodec> kParameters = {
    {"szz", " rzz", &Parameter::ZufallsZeitspanne, 2, Step::RandomSpread, "Tx Zufalls-Zeitspanne", 10},
    {"sbh", " rbh", &Parameter::BeschattungsHysterese, 2, Step::ShadingHysteresis, "Tx Beschattungs-Hysterese", 10},
    {"soa", " roa", &Parameter::OffsetAussentemperatur, 95, Step::OutdoorOffset, "Tx Offset Au\xdf" "entemperatur", 12},
    {"soi", " roi", &Parameter::OffsetInnentemperatur, 95, Step::IndoorOffset, "Tx Offset Innentemp.", 8},
    {"shh", " rhh", &Parameter::Heiz_Hysterese, 1, Step::HeatingHysteresis, "Tx Heiz-Hysterese", 8},
    {"ssp", " rsp", &Parameter::AktivesProfil, 0, Step::ActiveProfile, "Tx Profil", 8},
};

constexpr const char* kDayAbbreviations[kDays] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

// The line's numbers are untrusted: no conversion may overflow.
int32_t saturatedAdd(int32_t a, int64_t b)
{
    // Summed in 64 bits before saturated narrows it back to 32, so a large number plus an offset
    // is never formed in 32 bits.
    return saturated(int64_t(a) + b);
}

// A value no selector offers would reach every list and editor that indexes
// with it, so a frame that brings one stores nothing (its check number may
// be right: a newer firmware, or a damaged controller memory).
bool inItems(int32_t index, const ItemList& (*items)())
{
    // A field without a list accepts any value.
    return !items || (index >= 0 && static_cast<std::size_t>(index) < items().size());
}

bool automaticInItems(SettingsImage& image, int profile, int motor, const int32_t* changed)
{
    bool ok = true;
    // The caller only has the record's flag address, so the kind is found by matching that
    // address. Then every field of that record is checked against its list.
    forEachAutomaticKind([&](const auto& kind) {
        const auto& record = (image.*kind.records)[profile][motor];
        if (&record.Geaendert == changed)
            for (const auto& field : kind.fields)
                ok = ok && inItems(record.*field.member, field.items);
    });
    return ok;
}

int64_t sumOf(const PayloadNumbers& n, int count)
{
    // 64-bit sum, so sixteen large slots cannot overflow before the compare.
    int64_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += n[i];
    return sum;
}

}  // namespace

int32_t toWire(Field field, int32_t index)
{
    // Offset adds k (index 0 with k = 95 gives 95). The two-way codecs send 1 for index 0 and 0
    // for anything else. UpDownOff sends 1, 0, or 2 for every other index. WindSpeed sends 5 km/h
    // steps: index 0 gives 5 and index 3 gives 20.
    switch (field.codec) {
    case C::Offset:
        return saturatedAdd(index, field.offset);
    case C::TwoWay:
    case C::HeatMode:
        return index == 0 ? 1 : 0;
    case C::UpDownOff:
        return index == 0 ? 1 : index == 1 ? 0 : 2;   // anything else: deactivated
    case C::WindSpeed:
        return saturated((int64_t(index) + 1) * 5);
    }
    // Reached only for a codec value outside the enum's cases.
    return 0;
}

int32_t fromWire(Field field, int32_t wire)
{
    // The inverse of toWire, but the codecs differ on unexpected input. TwoWay reads any wire
    // value but 1 as index 1, while HeatMode reads any value but 0 as 0. UpDownOff passes values
    // other than 0 and 1 through unchanged. WindSpeed divides with truncation, so 20 and 23 both
    // give 3.
    switch (field.codec) {
    case C::Offset:
        return saturatedAdd(wire, -field.offset);
    case C::TwoWay:
        return wire == 1 ? 0 : 1;
    case C::HeatMode:
        return wire == 0 ? 1 : 0;
    case C::UpDownOff:
        return wire == 1 ? 0 : wire == 0 ? 1 : wire;
    case C::WindSpeed:
        return saturatedAdd(wire / 5, -1);
    }
    return 0;
}

const std::vector<AutomaticCodec>& automaticCodecs()
{
    return kAutomatics;
}

const AutomaticCodec* automaticCodec(std::string_view tag)
{
    // Exact, linear match. Unknown tags give nullptr, which applyFrame's kind table uses to tell
    // automatic frames apart.
    for (const AutomaticCodec& c : kAutomatics)
        if (tag == c.tag)
            return &c;
    return nullptr;
}

const std::vector<ParameterCodec>& parameterCodecs()
{
    return kParameters;
}

const ParameterCodec* parameterCodec(std::string_view tag)
{
    for (const ParameterCodec& p : kParameters)
        if (tag == p.tag)
            return &p;
    return nullptr;
}

Extent Extent::of(const DeviceFeatures& f)
{
    // Clamped, so counts from the identity can never size a loop past the image's motors or slots.
    return {std::clamp(f.MotorCount, 0, kMotors), std::clamp(f.TimesPerDay, 0, kNumbers)};
}

int32_t& FlagRef::in(SettingsImage& image) const
{
    // A negative table means a switching time, with a, b, c as its three indexes. Otherwise table
    // picks an automatic kind, and a, b are profile and motor.
    if (table < 0)
        return image.Schaltzeit[a][b][c].Geaendert;
    return *kAutomatics[table].record(image, a, b).changed;
}

std::string downloadListLine(const std::string& status)
{
    return std::string(kDownloadListText) + "   " + status;
}

std::optional<MotorName> motorName(std::string_view payload)
{
    const std::size_t comma = payload.find(',');
    const char digit = payload.empty() ? '\0' : payload[0];
    // The first character picks motor 1 ... 8 as index 0 ... 7. The name is everything after the
    // first comma, commas included: "3,Flur" gives motor index 2, name "Flur".
    if (digit < '1' || digit > '8' || comma == std::string_view::npos)
        return std::nullopt;
    return MotorName{digit - '1', std::string(payload.substr(comma + 1))};
}

namespace {

// One received frame on its way into the image: the numbers parsed, the
// record it speaks for found, checked and stored by the row of its kind.
struct Frame {
    // References into applyFrame's locals, valid only during one store call.
    SettingsImage& image;
    std::string_view tag;
    const PayloadNumbers& n;
    Extent extent;
    FrameResult& r;
};

void storeAutomatic(Frame& f)
{
    // Never null: storeAutomatic runs only for tags whose row matched automaticCodec.
    const AutomaticCodec& c = *automaticCodec(f.tag);
    f.r.list = c.list;
    // Profile and motor come first, then the fields, then the check number at index k. The check
    // number covers N0 ... N(k-1).
    const int k = 2 + static_cast<int>(c.fields.size());
    const int profile = f.n[0], motor = f.n[1] - 1;
    // With no valid profile or motor there is no record to name, so only the failure text is set.
    if (!validProfile(profile) || !validMotor(motor)) {
        f.r.failure = c.failure;
        return;
    }
    f.r.record = RecordKey{c.tag, profile, motor};
    if (sumOf(f.n, k) != f.n[k]) {
        f.r.failure = c.failure;
        f.r.badCheck = true;
        return;
    }
    const RecordRef ref = c.record(f.image, profile, motor);
    // The new values are written first because automaticInItems reads them from the image. On a
    // rejection they are restored from before, so a refused frame changes nothing.
    std::vector<int32_t> before;
    for (std::size_t i = 0; i < ref.fields.size(); ++i) {
        before.push_back(*ref.fields[i]);
        *ref.fields[i] = fromWire(c.fields[i], f.n[2 + i]);
    }
    if (!automaticInItems(f.image, profile, motor, ref.changed)) {
        for (std::size_t i = 0; i < ref.fields.size(); ++i)
            *ref.fields[i] = before[i];
        f.r.failure = c.failure;
        return;
    }
    f.r.stored = true;
}

}  // namespace

SwitchingTimeWire encodeSwitchingTime(const rec::Schaltzeit& t)
{
    // Uhrzeit counts minutes after midnight plus one, with 0 sent as 24:00. For example, 436 gives
    // 435 minutes, which is 7:15. Dauer is sent one higher.
    const int32_t hour = t.Uhrzeit == 0 ? 24 : (t.Uhrzeit - 1) / 60;
    const int32_t minute = t.Uhrzeit == 0 ? 0 : (t.Uhrzeit - 1) - 60 * hour;
    return {toWire(kTwoWay, t.Richtung), hour, minute, int64_t(t.Dauer) + 1, t.Gruppe, t.Funktion};
}

rec::Schaltzeit decodeSwitchingTime(const rec::Schaltzeit& base, const SwitchingTimeWire& w)
{
    // Starting from base keeps every field that does not travel on the wire.
    rec::Schaltzeit next = base;
    next.Richtung = fromWire(kTwoWay, saturated(w.direction));
    // The reverse: hour 24 reads as 0 whatever the minute, and 7:15 reads as 7 * 60 + 15 + 1 =
    // 436.
    next.Uhrzeit = w.hour == 24 ? 0 : saturated(w.hour * 60 + w.minute + 1);
    next.Dauer = saturated(w.duration - 1);
    next.Gruppe = saturated(w.group);
    next.Funktion = saturated(w.function);
    return next;
}

namespace {

void storeSwitchingTime(Frame& f)
{
    const PayloadNumbers& n = f.n;
    const int day = n[0] - 1, motor = n[1] - 1, num = n[2] - 1;
    // The frame for the last day, the last motor and the last time of this controller ends the
    // stream. It is flagged even if it is then rejected.
    f.r.lastFrame = n[0] == kDays && n[1] == f.extent.motors && n[2] == f.extent.times;
    // switchingTime gives null for an index outside the image. The record key and badCheck are set
    // only when a slot exists.
    rec::Schaltzeit* t = f.image.switchingTime(day, motor, num);
    if (t)
        f.r.record = RecordKey{"sfs", day, motor, num};
    f.r.badCheck = t && sumOf(n, 9) != n[9];
    if (!t || f.r.badCheck) {
        // The same failure text stands for a missing slot, a wrong sum and a value outside its
        // list.
        f.r.failure = "Fehler Raumnamen";
        return;
    }
    const rec::Schaltzeit next = decodeSwitchingTime(*t, {n[3], n[4], n[5], n[6], n[7], n[8]});
    // The decoded record is checked in full before it replaces the slot, so a rejected frame
    // leaves the slot unchanged.
    for (const auto& field : tables::kSchaltzeitFields)
        if (!inItems(next.*field.member, field.items)) {
            f.r.failure = "Fehler Raumnamen";
            return;
        }
    *t = next;
    f.r.stored = true;
}

void storeAlarm(Frame& f)
{
    const int motor = f.n[0] - 1;
    // A frame for a motor that does not exist is dropped with no failure and no record key.
    if (!validMotor(motor))
        return;
    f.r.record = RecordKey{"sas", motor};
    // Up, stop, down: anything else would select no item of its list.
    if (f.n[1] < 0 || f.n[1] > 2) {
        f.r.failure = "Fehler Alarm-Setup";
        return;
    }
    f.image.AlarmPattern[motor] = f.n[1];
    f.r.motor = motor;
    f.r.stored = f.r.alarm = true;
}

void storeGroups(Frame& f)
{
    f.r.record = RecordKey{"sgz"};
    // Four group numbers in N0 ... N3, with their sum in N4.
    if (sumOf(f.n, 4) != f.n[4]) {
        f.r.failure = "Fehler Gruppenzentralsteuerung";
        f.r.badCheck = true;
        return;
    }
    std::copy(f.n.begin(), f.n.begin() + 4, f.image.GruppenZentralsteuerung.Gruppe.begin());
    f.r.stored = f.r.groups = true;
}

void storeParameter(Frame& f)
{
    const ParameterCodec& p = *parameterCodec(f.tag);
    f.r.record = RecordKey{p.tag};
    const int32_t value = saturatedAdd(f.n[0], -p.offset);
    // A value outside its list is dropped silently: no failure text and nothing stored.
    for (const auto& field : tables::kParameterFields)
        if (field.member == p.member && !inItems(value, field.items))
            return;
    // A profile other than the two would address records that do not exist.
    if (p.member == &Parameter::AktivesProfil) {
        // The profile is tested on the raw wire number. For "ssp" the offset is 0, so that is also
        // the stored value, and it becomes the edited profile too.
        if (!validProfile(f.n[0]))
            return;
        f.image.BearbeitetesProfil = f.n[0];
        f.r.profile = true;
    }
    f.image.Parameter.*(p.member) = value;
    f.r.stored = f.r.parameters = true;
}

// The number frames of a download, one row a kind: which tags, panel 6
// while they arrive, and how a frame is checked and stored.
struct FrameKind {
    // is selects the tags, status gives panel 6's text, and store checks and writes.
    bool (*is)(std::string_view tag);
    std::string (*status)(std::string_view tag, const PayloadNumbers& n);
    void (*store)(Frame& f);
};

// applyFrame uses the first row whose is matches the tag.
const FrameKind kFrameKinds[] = {
    {.is = [](std::string_view tag) { return automaticCodec(tag) != nullptr; },
     .status = [](std::string_view tag, const PayloadNumbers&) { return std::string(automaticCodec(tag)->status); },
     .store = storeAutomatic},
    {.is = [](std::string_view tag) { return tag == "sfs"; },
     .status = [](std::string_view, const PayloadNumbers& n) {
         // A day outside 1 ... kDays leaves the text without a day.
         return std::string("Schaltzeiten ") + (n[0] >= 1 && n[0] <= kDays ? kDayAbbreviations[n[0] - 1] : "");
     },
     .store = storeSwitchingTime},
    {.is = [](std::string_view tag) { return tag == "sas"; },
     .status = [](std::string_view, const PayloadNumbers&) { return std::string("Alarm Setup"); },
     .store = storeAlarm},
    {.is = [](std::string_view tag) { return tag == "sgz"; },
     .status = [](std::string_view, const PayloadNumbers&) { return std::string("Gruppen-Zentralsteuerung"); },
     .store = storeGroups},
    {.is = [](std::string_view tag) { return parameterCodec(tag) != nullptr; },
     .status = [](std::string_view, const PayloadNumbers&) { return std::string(); },
     .store = storeParameter},
};

}  // namespace

FrameResult applyFrame(SettingsImage& image, std::string_view tag, std::string_view payload, Extent extent)
{
    FrameResult r;
    // Motor names carry text, not a number list, so they skip the parsing. A malformed name frame
    // still counts as handled but stores nothing.
    if (tag == "smn") {
        r.handled = true;
        r.status = "Motor-Namen";
        const std::optional<MotorName> name = motorName(payload);
        if (!name)
            return r;
        r.motor = name->motor;
        r.record = RecordKey{"smn", name->motor};
        image.MotorNamen[r.motor] = name->name;
        r.stored = r.names = true;
        return r;
    }
    const auto kind = std::find_if(std::begin(kFrameKinds), std::end(kFrameKinds),
                                   [tag](const FrameKind& k) { return k.is(tag); });
    // A tag of no kind leaves handled false.
    if (kind == std::end(kFrameKinds))
        return r;
    r.handled = true;
    // ParseNumberList consumes what it parses, so it works on a copy.
    std::string rest(payload);
    const ParsedNumbers parsed = ParseNumberList(rest);
    // The status is set even when a number is bad. Slots after the bad text stay 0, so an "sfs"
    // status then shows no day.
    r.status = kind->status(tag, parsed.numbers);
    // Nothing is stored and store is never called when a number is bad.
    if (!parsed.ok) {
        r.badNumber = parsed.badText;
        return r;
    }
    Frame frame{image, tag, parsed.numbers, extent, r};
    kind->store(frame);
    return r;
}

std::vector<std::string> downloadRequests(const DeviceFeatures& f)
{
    std::vector<std::string> out;
    const auto add = [&](std::initializer_list<const char*> tags) { out.insert(out.end(), tags.begin(), tags.end()); };
    // Groups by feature, always ending with names, the random spread and the switching times. A
    // controller with no flags requests just "smn", "szz", "sfs".
    if (f.hasSensors())
        add({"sbp", "sdm", "sda", "swp", "srp", "sjp", "soa", "sbh", "sas"});
    if (f.GroupControl)
        add({"sgz"});
    if (f.Conservatory)
        add({"spp", "sip", "shp", "sfp", "sap", "ssp", "soi", "shh"});
    if (f.PushButtonAutomatic)
        add({"sta"});
    add({"smn", "szz", "sfs"});
    return out;
}

namespace {

// A transfer's length in characters as the controller's tools always
// estimated it: so much per switching-time slot (number and motor), plus a
// base by the controller's kind for everything else.
struct ProgressEstimate {
    int perSlot;
    int shadingSensors, conservatory, plain;

    int of(const DeviceFeatures& f) const
    {
        // Shading sensors win over conservatory when both are set. With 8 motors, 4 times and
        // sensors, the download gives 4 * 8 * 296 + 3941 = 13413.
        return f.TimesPerDay * f.MotorCount * perSlot +
               (f.ShadingSensors ? shadingSensors : f.Conservatory ? conservatory : plain);
    }
};

constexpr ProgressEstimate kDownloadEstimate{.perSlot = 296, .shadingSensors = 3941, .conservatory = 6113, .plain = 270};
// A plain controller's upload has no base beyond its switching-time slots.
constexpr ProgressEstimate kUploadEstimate{.perSlot = 203, .shadingSensors = 2298, .conservatory = 3832, .plain = 0};

}  // namespace

int downloadMaximum(const DeviceFeatures& f)
{
    return kDownloadEstimate.of(f);
}

int answerEstimate(const std::vector<std::string>& requests, const DeviceFeatures& f)
{
    // Uses the clamped extent, while the two maximums use the raw counts.
    const Extent e = Extent::of(f);
    int characters = 0;
    for (const std::string& tag : requests) {
        // For example, "smn" and "sas" add 28 per motor, 112 with four motors. Each parameter and
        // "sgz" adds a flat 20.
        if (tag == "sfs")
            characters += kDays * e.motors * e.times * 42;
        else if (automaticCodec(tag))
            characters += kProfiles * e.motors * 45;
        else if (tag == "smn" || tag == "sas")
            characters += e.motors * 28;
        else
            characters += 20;
    }
    return characters;
}

int uploadMaximum(const DeviceFeatures& f)
{
    return kUploadEstimate.of(f);
}

}  // namespace lumivox::wire
