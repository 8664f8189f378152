/*
 * Encodes and decodes the settings records exchanged with the controller. Tables pair each reply
 * tag with its upload command, status texts, upload step and progress weight, and, for automatics,
 * with per-field codecs and a record accessor built by refOf. applyFrame decodes one download
 * frame into the image after checking its trailing checksum and that every decoded value is one
 * its selector offers, and leaves the record unchanged otherwise. For uploads, nextStep orders the
 * steps by device features and PlanBuilder turns a copy of the image into blocks of command lines,
 * sending only records flagged as changed. toWire and fromWire convert between editor indices and
 * wire values.
 */
#include "link/settings_wire.h"

#include <algorithm>
#include <array>

#include "core/record_tables.h"
#include "link/framing.h"

namespace lumivox::wire {

namespace {

using namespace rec;
using C = Codec;

// Field shorthands: a two-way choice, or a value sent with a fixed offset added.
constexpr Field kTwoWay{C::TwoWay};
constexpr Field off(int k) { return {C::Offset, k}; }

// Returns pointers to the named members of one record, in the order given, plus its Geaendert
// flag; that order must match the codec's fields list, since applyFrame and PlanBuilder pair the
// two by position.
template <typename R, PerProfileMotor<R> SettingsImage::*Records, int32_t R::*... Members>
RecordRef refOf(SettingsImage& image, int profile, int motor)
{
    R& r = (image.*Records)[profile][motor];
    return {{&(r.*Members)...}, &r.Geaendert};
}

using S = SettingsImage;
using PT = ProportionaleTemperatursteuerung;
using IT = InnenTemperatursteuerung;
using HS = HeizungsSteuerung;
using FS = FeuchtigkeitsSteuerung;
using AT = AussenTemperatursteuerung;

// Texts are Windows-1252 bytes, as the status bar's other texts.
const std::vector<AutomaticCodec> kAutomatics = {
    {"sbp", " rbp", "Beschattungsparameter", "Fehler Beschatt.", "BA", 3, "Tx Beschattungsparameter", 30,
     {kTwoWay, off(90), off(5), off(5), off(100), off(1)},
     &refOf<Beschattung, &S::Beschattung, &Beschattung::EinAus, &Beschattung::Temperatur, &Beschattung::Von,
            &Beschattung::Bis, &Beschattung::Helligkeit, &Beschattung::Dauer>},
    {"sdm", " rdm", "D\xe4mmerungssteuerung Morgen", "Fehler D\xe4mmMorgen", "DM", 4,
     "Tx D\xe4mmerungssteuerung Morgen", 23, {kTwoWay, off(3), off(1), off(1)},
     &refOf<Daemmerung, &S::DaemmerungMorgen, &Daemmerung::EinAus, &Daemmerung::Von, &Daemmerung::Helligkeit,
            &Daemmerung::Dauer>},
    {"sda", " rda", "D\xe4mmerungssteuerung Abend", "Fehler D\xe4mmAbend", "DA", 5, "Tx D\xe4mmerungssteuerung Abend",
     23, {kTwoWay, off(14), off(1), off(1)},
     &refOf<Daemmerung, &S::DaemmerungAbend, &Daemmerung::EinAus, &Daemmerung::Von, &Daemmerung::Helligkeit,
            &Daemmerung::Dauer>},
    {"swp", " rwp", "Einfahren bei Wind", "Fehler Wind", "EW", 6, "Tx Wind-Parameter", 18,
     {kTwoWay, {C::WindSpeed}}, &refOf<Wind, &S::Wind, &Wind::EinAus, &Wind::Geschwindigkeit>},
    {"srp", " rrp", "Einfahren bei Regen", "Fehler Regen", "ER", 7, "Tx Regen-Parameter", 15, {kTwoWay, kTwoWay},
     &refOf<Regen, &S::Regen, &Regen::EinAus, &Regen::Richtung>},
    {"sjp", " rjp", "Reversier-Automatik", "Fehler Reversier", "RA", 2, "Tx Jalousie-Parameter", 19,
     {kTwoWay, off(0), off(0)},
     &refOf<Reversierung, &S::Reversierung, &Reversierung::EinAus, &Reversierung::Bei_Auf, &Reversierung::Bei_Ab>},
    {"sta", " rta ", "Tast-Automatik", "Fehler Tast-Automatik", "Tast", 16, "Tx Tast-Automatik-Parameter", 12,
     {kTwoWay, off(1)}, &refOf<TastAutomatik, &S::TastAutomatik, &TastAutomatik::EinAus, &TastAutomatik::Dauer>},
    {"spp", " rpp", "Proportionale Temp.-Steuerung", "Fehler Prop.T.-Strg", "PT", 11,
     "Tx Proportionale Temperatur-Strg.", 37, {kTwoWay, off(0), off(0), off(101), kTwoWay, off(1), off(1), off(2)},
     &refOf<PT, &S::ProportionaleTemperatursteuerung, &PT::EinAus, &PT::Von, &PT::Bis, &PT::SollTemperatur,
            &PT::Richtung, &PT::Regelbereich, &PT::MaxStellzeit, &PT::Schritte>},
    {"sip", " rip", "Innentemperatur-Steuerung", "Fehler InnenTemp.-Strg", "IT", 12, "Tx Innentemperatur-Strg.", 28,
     {kTwoWay, kTwoWay, off(91), kTwoWay, off(91), off(1), off(0), off(0)},
     &refOf<IT, &S::InnenTemperatursteuerung, &IT::EinAus, &IT::Gr_KL, &IT::Schwelle1, &IT::Richtung, &IT::Schwelle2,
            &IT::Dauer, &IT::Von, &IT::Bis>},
    // TagNacht travels as every other two-way choice: wire 1 is "Tag".
    {"shp", " rhp", "Heizungs-Steuerung", "Fehler Heizungs-Steuerung", "Heiz", 121, "Tx Heizungs-Steuerung", 18,
     {kTwoWay, kTwoWay, {C::HeatMode}, off(0), off(0)},
     &refOf<HS, &S::HeizungsSteuerung, &HS::EinAus, &HS::TagNacht, &HS::Betriebsart, &HS::TagTemperatur,
            &HS::NachtTemperatur>},
    {"sfp", " rfp", "Luftfeuchtigkeits-Steuerung", "Fehler Feuchte-Strg", "RelF", 123, "Tx Luftfeuchtigkeit", 20,
     {kTwoWay, kTwoWay, off(1), off(1), off(1), off(0), off(0)},
     &refOf<FS, &S::FeuchtigkeitsSteuerung, &FS::EinAus, &FS::Gr_KL, &FS::Schwelle1, &FS::Schwelle2, &FS::Dauer,
            &FS::Von, &FS::Bis>},
    {"sap", " rap", "Au\xdf" "entemperatur-Steuerung", "Fehler Au\xdf" "enTemp.-Strg", "AT", 13,
     "Tx Au\xdf" "entemperatur-Strg.", 28, {kTwoWay, off(91), {C::UpDownOff}, off(91), off(1)},
     &refOf<AT, &S::AussenTemperatursteuerung, &AT::EinAus, &AT::Schwelle1, &AT::Richtung, &AT::Schwelle2,
            &AT::Dauer>},
};

const std::vector<ParameterCodec> kParameters = {
    {"szz", " rzz", &Parameter::ZufallsZeitspanne, 2, 17, "Tx Zufalls-Zeitspanne", 10},
    {"sbh", " rbh", &Parameter::BeschattungsHysterese, 2, 9, "Tx Beschattungs-Hysterese", 10},
    {"soa", " roa", &Parameter::OffsetAussentemperatur, 95, 8, "Tx Offset Au\xdf" "entemperatur", 12},
    {"soi", " roi", &Parameter::OffsetInnentemperatur, 95, 15, "Tx Offset Innentemp.", 8},
    {"shh", " rhh", &Parameter::Heiz_Hysterese, 1, 122, "Tx Heiz-Hysterese", 8},
    {"ssp", " rsp", &Parameter::AktivesProfil, 0, 14, "Tx Profil", 8},
};

// Indexed by day number minus one for the download status text.
constexpr const char* kDayAbbreviations[kDays] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
// Monday is sent by the start; every later day name is ten characters.
constexpr const char* kUploadDayNames[kDays] = {"Montag    ", "Dienstag  ", "Mittwoch  ", "Donnerstag",
                                                "Freitag   ", "Samstag   ", "Sonntag   "};

// The line's numbers are untrusted: no conversion may overflow.
int32_t saturatedAdd(int32_t a, int64_t b)
{
    // The sum is done in 64 bits and then narrowed by saturated.
    return saturated(int64_t(a) + b);
}

// A value no selector offers would reach every list and editor that indexes
// with it, so a frame that brings one stores nothing (its check number may
// be right: a newer firmware, or a damaged controller memory).
bool inItems(int32_t index, const ItemList& (*items)())
{
    // A field without an item list takes any value.
    return !items || (index >= 0 && static_cast<std::size_t>(index) < items().size());
}

// Checks only the automatic kind whose record at this profile and motor owns the given Geaendert
// flag, field by field against its item list.
bool automaticInItems(SettingsImage& image, int profile, int motor, const int32_t* changed)
{
    bool ok = true;
    forEachAutomaticKind([&](const auto& kind) {
        const auto& record = (image.*kind.records)[profile][motor];
        if (&record.Geaendert == changed)
            for (const auto& field : kind.fields)
                ok = ok && inItems(record.*field.member, field.items);
    });
    return ok;
}

// Adds the first count numbers in 64 bits; frames carry this sum as the number right after them.
int64_t sumOf(const PayloadNumbers& n, int count)
{
    int64_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += n[i];
    return sum;
}

std::string number(int64_t n)
{
    return std::to_string(n);
}

}  // namespace

// Worked values: Offset 90 with index 5 gives 95; TwoWay and HeatMode send 1 for index 0 and 0
// otherwise; UpDownOff sends 1, 0 or 2; WindSpeed index 2 gives (2 + 1) * 5 = 15.
int32_t toWire(Field field, int32_t index)
{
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
    return 0;
}

// The reverse of toWire: 95 with offset 90 gives 5, wind 15 gives 15 / 5 - 1 = 2 (17 also gives
// 2). UpDownOff passes values other than 0 and 1 through unchanged, and the item check then
// decides on them.
int32_t fromWire(Field field, int32_t wire)
{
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
    for (const AutomaticCodec& c : kAutomatics)
        if (tag == c.tag)
            return &c;
    return nullptr;
}

const std::vector<ParameterCodec>& parameterCodecs()
{
    return kParameters;
}

Extent Extent::of(const DeviceFeatures& f)
{
    // Clamps the feature counts to the array sizes, so extent never indexes past kMotors or
    // kNumbers.
    return {std::clamp(f.MotorCount, 0, kMotors), std::clamp(f.TimesPerDay, 0, kNumbers)};
}

int32_t& FlagRef::in(SettingsImage& image) const
{
    // A negative table marks a switching-time flag addressed by day, motor and time number;
    // otherwise table indexes kAutomatics with a as profile and b as motor.
    if (table < 0)
        return image.Schaltzeit[a][b][c].Geaendert;
    return *kAutomatics[table].record(image, a, b).changed;
}

std::string downloadListLine(const std::string& status)
{
    return std::string(kDownloadListText) + "   " + status;
}

FrameResult applyFrame(SettingsImage& image, std::string_view tag, std::string_view payload, Extent extent)
{
    FrameResult r;
    // Motor names: a digit 1 to 8, a comma, then the name, stored as its raw bytes; "3,Name" fills
    // motor index 2.
    if (tag == "smn") {
        r.handled = true;
        r.status = "Motor-Namen";
        const std::size_t comma = payload.find(',');
        const char digit = payload.empty() ? '\0' : payload[0];
        // A malformed names frame counts as handled but stores nothing and sets no failure.
        if (digit < '1' || digit > '8' || comma == std::string_view::npos)
            return r;
        r.motor = digit - '1';
        image.MotorNamen[r.motor] = std::string(payload.substr(comma + 1));
        r.stored = r.names = true;
        return r;
    }

    const AutomaticCodec* automatic = automaticCodec(tag);
    const ParameterCodec* parameter = nullptr;
    for (const ParameterCodec& p : kParameters)
        if (tag == p.tag)
            parameter = &p;
    const bool schedule = tag == "sfs";
    const bool alarm = tag == "sas";
    const bool groups = tag == "sgz";
    if (!automatic && !parameter && !schedule && !alarm && !groups)
        return r;
    r.handled = true;

    std::string rest(payload);
    // Numbers are read up to each comma; text after the last comma stays in rest and is not used.
    const ParsedNumbers parsed = ParseNumberList(rest);
    const PayloadNumbers& n = parsed.numbers;
    // The status is set before the parse check, so the panel names the frame whose number was bad.
    if (automatic)
        r.status = automatic->status;
    else if (schedule)
        r.status = std::string("Schaltzeiten ") + (n[0] >= 1 && n[0] <= kDays ? kDayAbbreviations[n[0] - 1] : "");
    else if (alarm)
        r.status = "Alarm Setup";
    else if (groups)
        r.status = "Gruppen-Zentralsteuerung";
    if (!parsed.ok) {
        r.badNumber = parsed.badText;
        return r;
    }

    if (automatic) {
        r.list = automatic->list;
        // Layout: profile, motor, one number per field, then the checksum at n[k]; for "swp" with
        // two fields that is n[0] to n[3] and the sum in n[4].
        const int k = 2 + static_cast<int>(automatic->fields.size());
        // Motors are counted from 1 on the wire and from 0 in the image.
        const int profile = n[0], motor = n[1] - 1;
        if (!validProfile(profile) || !validMotor(motor) || sumOf(n, k) != n[k]) {
            r.failure = automatic->failure;
            return r;
        }
        const RecordRef ref = automatic->record(image, profile, motor);
        std::vector<int32_t> before;
        // Fields are decoded in place and the old values kept, so a failed item check can put them
        // back.
        for (std::size_t i = 0; i < ref.fields.size(); ++i) {
            before.push_back(*ref.fields[i]);
            *ref.fields[i] = fromWire(automatic->fields[i], n[2 + i]);
        }
        if (!automaticInItems(image, profile, motor, ref.changed)) {
            for (std::size_t i = 0; i < ref.fields.size(); ++i)
                *ref.fields[i] = before[i];
            r.failure = automatic->failure;
            return r;
        }
        r.stored = true;
        return r;
    }
    if (schedule) {
        // Layout: day, motor, time number (all from 1), direction, hour, minute, duration plus
        // one, group, function, and the sum of these nine in n[9].
        const int day = n[0] - 1, motor = n[1] - 1, num = n[2] - 1;
        // Computed before any check, so the frame for the last day, motor and time ends the
        // download even when its data is refused.
        r.lastFrame = n[0] == kDays && n[1] == extent.motors && n[2] == extent.times;
        // A null result means the indices lie outside the table, which counts as a failed frame.
        rec::Schaltzeit* t = image.switchingTime(day, motor, num);
        if (!t || sumOf(n, 9) != n[9]) {
            r.failure = "Fehler Raumnamen";
            return r;
        }
        // Decoded into a copy, so the stored record changes only once every field has passed its
        // item check.
        rec::Schaltzeit next = *t;
        next.Richtung = fromWire(kTwoWay, n[3]);
        // Hour 24 stands for 0; otherwise hour * 60 + minute + 1, so 07:30 gives 451.
        next.Uhrzeit = n[4] == 24 ? 0 : saturated(int64_t(n[4]) * 60 + n[5] + 1);
        next.Dauer = saturatedAdd(n[6], -1);
        next.Gruppe = n[7];
        next.Funktion = n[8];
        for (const auto& field : tables::kSchaltzeitFields)
            if (!inItems(next.*field.member, field.items)) {
                r.failure = "Fehler Raumnamen";
                return r;
            }
        *t = next;
        r.stored = true;
        return r;
    }
    if (alarm) {
        // Alarm frames carry no checksum; a motor out of range is dropped without a failure text.
        const int motor = n[0] - 1;
        if (!validMotor(motor))
            return r;
        image.AlarmPattern[motor] = n[1];
        r.motor = motor;
        r.stored = r.alarm = true;
        return r;
    }
    if (groups) {
        // The four group masks must add up to the fifth number.
        if (sumOf(n, 4) != n[4]) {
            r.failure = "Fehler Gruppenzentralsteuerung";
            return r;
        }
        std::copy(n.begin(), n.begin() + 4, image.GruppenZentralsteuerung.Gruppe.begin());
        r.stored = r.groups = true;
        return r;
    }
    // The wire value minus the offset: "soa" with offset 95 turns 100 into 5. A value its selector
    // does not offer is dropped without a failure text.
    const int32_t value = saturatedAdd(n[0], -parameter->offset);
    for (const auto& field : tables::kParameterFields)
        if (field.member == parameter->member && !inItems(value, field.items))
            return r;
    // A profile other than the two would address records that do not exist.
    if (parameter->member == &Parameter::AktivesProfil) {
        // The profile is checked on the raw number; "ssp" has offset 0, so it equals value and
        // also becomes the edited profile.
        if (!validProfile(n[0]))
            return r;
        image.BearbeitetesProfil = n[0];
        r.profile = true;
    }
    image.Parameter.*(parameter->member) = value;
    r.stored = r.parameters = true;
    return r;
}

std::vector<std::string> downloadRequests(const DeviceFeatures& f)
{
    std::vector<std::string> out;
    const auto add = [&](std::initializer_list<const char*> tags) { out.insert(out.end(), tags.begin(), tags.end()); };
    // Requests are grouped by feature; motor names, "szz" and the switching times go to every
    // controller, last.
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

int progressBase(const DeviceFeatures& f, int sensors, int conservatory, int plain)
{
    // Shading sensors take precedence over the conservatory when choosing the base.
    return f.ShadingSensors ? sensors : f.Conservatory ? conservatory : plain;
}

}  // namespace

int downloadMaximum(const DeviceFeatures& f)
{
    // The maximum grows with the number of switching times, plus a base chosen by features.
    return f.TimesPerDay * f.MotorCount * 296 + progressBase(f, 3941, 6113, 270);
}

int uploadMaximum(const DeviceFeatures& f)
{
    return f.TimesPerDay * f.MotorCount * 203 + progressBase(f, 2298, 3832, 0);
}

std::string commandLine(std::string_view command, const std::vector<std::string>& fields)
{
    // Every field ends with a CR: " rzz" with fields "12" and "12" gives " rzz12\r12\r".
    std::string out(command);
    for (const std::string& field : fields)
        out += field + '\r';
    return out;
}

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

// The next upload step after step; day is the number of days already sent. With every feature the
// order is 0 seven times, then 1, 2, 3 to 8, 9, 91, 10, 11, 12, 121, 122, 123, 13 to 17; without
// sensors, 1 jumps straight to 16 or 17.
int nextStep(int step, int day, const DeviceFeatures& f)
{
    switch (step) {
    case 0: return day < kDays ? 0 : 1;
    // The push-button block only goes to a controller that has the
    // automatic: the download never read its records from any other.
    case 1:
    case 2: return f.hasSensors() ? step + 1 : f.PushButtonAutomatic ? 16 : 17;
    case 15: return f.PushButtonAutomatic ? 16 : 17;
    case 9: return f.GroupControl ? 91 : 10;
    case 91: return 10;
    case 10: return f.Conservatory ? 11 : f.PushButtonAutomatic ? 16 : 17;
    // Steps 121 and 122 are taken only when f.Firmware reaches 5507; otherwise 12 goes straight to
    // 123.
    case 12: return f.Firmware >= 5507 ? 121 : 123;
    case 121: return 122;
    case 122: return 123;
    case 123: return 13;
    default: return step + 1;   // 3 ... 8, 11, 13 ... 17
    }
}

struct PlanBuilder {
    SettingsImage image;   // a copy: closing records are flagged on it, not on the caller's
    const DeviceFeatures& f;
    Extent extent;
    std::vector<UploadBlock> blocks;

    UploadBlock& begin(int step, std::string status)
    {
        UploadBlock& b = blocks.emplace_back();
        b.step = step;
        b.status = std::move(status);
        return b;
    }
    void add(UploadBlock& b, std::string line)
    {
        b.wire += line;
        b.records.push_back(std::move(line));
    }

    void day(int d)
    {
        UploadBlock& b = begin(0, std::string("Tx Schaltzeiten ") + kUploadDayNames[d]);
        for (int m = 0; m < extent.motors; ++m)
            for (int k = 0; k < extent.times; ++k) {
                rec::Schaltzeit& t = image.Schaltzeit[d][m][k];
                // The day's last record is forced to flag 1, so the block gets at least that line
                // whenever extent covers a motor and a time.
                if (m == extent.motors - 1 && k == extent.times - 1)
                    t.Geaendert = 1;
                // Progress counts every record of the day, sent or not.
                b.progress += 28;
                if (t.Geaendert != 1)
                    continue;
                // The reverse of the download's encoding: 451 gives (451 - 1) / 60 = 7 and 450 -
                // 420 = 30; 0 gives 24:00.
                const int32_t hour = t.Uhrzeit == 0 ? 24 : (t.Uhrzeit - 1) / 60;
                const int32_t minute = t.Uhrzeit == 0 ? 0 : (t.Uhrzeit - 1) - 60 * hour;
                const int64_t values[] = {d + 1, m + 1, k + 1, toWire(kTwoWay, t.Richtung), hour, minute,
                                          int64_t(t.Dauer) + 1, t.Gruppe, t.Funktion};
                record(b, " rfs", values);
                // The flag reference lets a rejected block's records be flagged again on the
                // caller's image.
                b.flags.push_back({-1, d, m, k});
            }
    }

    template <std::size_t N>
    void record(UploadBlock& b, const char* command, const int64_t (&values)[N])
    {
        // The sum of all values goes last, the same check applyFrame makes with sumOf on a
        // download.
        std::vector<std::string> fields;
        int64_t sum = 0;
        for (int64_t v : values) {
            fields.push_back(number(v));
            sum += v;
        }
        fields.push_back(number(sum));
        add(b, commandLine(command, fields));
    }

    void automatic(std::size_t table)
    {
        const AutomaticCodec& c = kAutomatics[table];
        UploadBlock& b = begin(c.uploadStep, c.uploadStatus);
        for (int p = 0; p < kProfiles; ++p)
            for (int m = 0; m < extent.motors; ++m) {
                const RecordRef ref = c.record(image, p, m);
                // As with days, the last profile's last motor is forced to flag 1.
                if (p == kProfiles - 1 && m == extent.motors - 1)
                    *ref.changed = 1;
                b.progress += c.progressStep;
                if (*ref.changed != 1)
                    continue;
                std::vector<std::string> fields{number(p), number(m + 1)};
                // The sum starts with the profile and the 1-based motor sent ahead of the fields.
                int64_t sum = p + m + 1;
                for (std::size_t i = 0; i < ref.fields.size(); ++i) {
                    const int32_t v = toWire(c.fields[i], *ref.fields[i]);
                    fields.push_back(number(v));
                    sum += v;
                }
                fields.push_back(number(sum));
                add(b, commandLine(c.command, fields));
                b.flags.push_back({static_cast<int>(table), p, m});
            }
    }

    void parameter(const ParameterCodec& p)
    {
        UploadBlock& b = begin(p.uploadStep, p.uploadStatus);
        // Sent as value plus offset, twice and without a sum, with a fixed progress weight.
        const std::string v = number(int64_t(image.Parameter.*(p.member)) + p.offset);
        add(b, commandLine(p.command, {v, v}));
        b.progress = p.progress;
    }

    void build()
    {
        // The first day goes before the loop; d + 1 is then the count of days sent that nextStep
        // checks.
        int step = 0;
        int d = 0;
        day(d);
        for (;;) {
            step = nextStep(step, d + 1, f);
            if (step == kUploadEndStep)
                return;
            if (step == 0) {
                day(++d);
                continue;
            }
            if (step == 1) {
                UploadBlock& b = begin(1, "Tx Motor-Namen");
                // Names go for all kMotors, not just extent.motors, each padded name twice.
                for (int m = 0; m < kMotors; ++m) {
                    const std::string name = nameField(image.MotorNamen[m]);
                    add(b, commandLine(" rmn", {number(m + 1), name, name}));
                    b.progress += 22;
                }
            } else if (step == 91) {
                UploadBlock& b = begin(91, "Tx GruppenZentralStrg.");
                const auto& g = image.GruppenZentralsteuerung.Gruppe;
                const int64_t values[] = {g[0], g[1], g[2], g[3]};
                record(b, " rgz", values);
                b.progress = 8;
            } else if (step == 10) {
                UploadBlock& b = begin(10, "Tx Alarm-Setup");
                for (int m = 0; m < extent.motors; ++m) {
                    const int64_t values[] = {m + 1, image.AlarmPattern[m]};
                    record(b, " ras", values);
                }
                b.progress = 11;
            } else {
                // Any other step yields one block per automatic or parameter whose uploadStep
                // matches it, or no block when none does.
                for (std::size_t t = 0; t < kAutomatics.size(); ++t)
                    if (kAutomatics[t].uploadStep == step)
                        automatic(t);
                for (const ParameterCodec& p : kParameters)
                    if (p.uploadStep == step)
                        parameter(p);
            }
        }
    }
};

}  // namespace

// sent is the number of blocks already sent; the first number 0 means the block was taken. With
// five blocks and sent = 3, a refusal gives "Fehler" with plan[3].step.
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
        a.failure = "Fehler " + std::to_string(a.last ? kUploadEndStep : plan[sent].step);
    return a;
}

std::vector<UploadBlock> uploadPlan(const SettingsImage& image, const DeviceFeatures& f)
{
    // The builder holds its own copy of the image, so the flags it forces never reach the
    // caller's.
    PlanBuilder builder{image, f, Extent::of(f), {}};
    builder.build();
    return std::move(builder.blocks);
}

}  // namespace lumivox::wire
