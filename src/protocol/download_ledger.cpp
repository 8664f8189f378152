// What a download must bring, from the controller's features, and what
// became of each record: read, failed or never come.
#include <algorithm>

#include "core/record_tables.h"
#include "core/record_words.h"
#include "protocol/settings_wire.h"

namespace lumivox::wire {

DownloadLedger::DownloadLedger(const DeviceFeatures& f) : requests_(downloadRequests(f))
{
    const Extent e = Extent::of(f);
    const auto expect = [this](RecordKey key) { records_[std::move(key)].expected = true; };
    for (const std::string& tag : requests_) {
        if (automaticCodec(tag)) {
            for (int p = 0; p < kProfiles; ++p)
                for (int m = 0; m < e.motors; ++m)
                    expect({tag, p, m});
        } else if (tag == "sfs") {
            for (int d = 0; d < kDays; ++d)
                for (int m = 0; m < e.motors; ++m)
                    for (int k = 0; k < e.times; ++k)
                        expect({tag, d, m, k});
        } else if (tag == "smn" || tag == "sas") {
            for (int m = 0; m < e.motors; ++m)
                expect({tag, m});
        } else {
            expect({tag});
        }
    }
}

// A frame without a record is ignored. A key that was never expected gets an entry with expected
// false, which complete and unread disregard.
void DownloadLedger::note(const FrameResult& r)
{
    if (!r.record)
        return;
    Entry& entry = records_[*r.record];
    // Read is final: a later failed frame for the same key does not undo it.
    if (r.stored)
        entry.state = State::Read;
    else if (entry.state != State::Read)
        entry.state = State::Failed;
}

bool DownloadLedger::complete() const
{
    // An empty ledger counts as complete.
    return std::all_of(records_.begin(), records_.end(),
                       [](const auto& r) { return !r.second.expected || r.second.state == State::Read; });
}

DownloadLedger::State DownloadLedger::state(const RecordKey& key) const
{
    const auto it = records_.find(key);
    // Missing is returned only for keys never expected and never noted.
    return it == records_.end() ? State::Missing : it->second.state;
}

bool DownloadLedger::expected(const RecordKey& key) const
{
    const auto it = records_.find(key);
    return it != records_.end() && it->second.expected;
}

std::vector<RecordKey> DownloadLedger::unread() const
{
    std::vector<RecordKey> out;
    // lower_bound with the bare tag finds the first key of that tag. The output therefore follows
    // request order, and map order within each tag.
    for (const std::string& tag : requests_)
        for (auto it = records_.lower_bound({tag}); it != records_.end() && it->first.tag == tag; ++it)
            if (it->second.expected && it->second.state != State::Read)
                out.push_back(it->first);
    return out;
}

std::vector<std::string> DownloadLedger::repeatRequests() const
{
    std::vector<std::string> out;
    // unread groups keys by tag, so comparing with the last tag is enough. Example: sfs, sfs, smn
    // gives sfs, smn.
    for (const RecordKey& key : unread())
        if (out.empty() || out.back() != key.tag)
            out.push_back(key.tag);
    return out;
}

std::optional<RecordKey> DownloadLedger::lastRecordOf(const std::vector<std::string>& requests) const
{
    // A kind the controller has no record of (no switching times a day)
    // sends nothing: the answer before it is the last.
    for (auto tag = requests.rbegin(); tag != requests.rend(); ++tag) {
        std::optional<RecordKey> last;
        // Within one tag, the expected key that sorts last wins.
        for (auto it = records_.lower_bound({*tag}); it != records_.end() && it->first.tag == *tag; ++it)
            if (it->second.expected)
                last = it->first;
        if (last)
            return last;
    }
    return std::nullopt;
}

void copyRecord(SettingsImage& to, const SettingsImage& from, const RecordKey& key)
{
    if (const AutomaticCodec* c = automaticCodec(key.tag)) {
        // An invalid profile or motor copies nothing.
        if (!validProfile(key.a) || !validMotor(key.b))
            return;
        forEachAutomaticKind([&](const auto& kind) {
            if (std::string_view(kind.stem) == c->stem)
                (to.*kind.records)[key.a][key.b] = (from.*kind.records)[key.a][key.b];
        });
    } else if (key.tag == "sfs") {
        if (rec::Schaltzeit* t = to.switchingTime(key.a, key.b, key.c))
            *t = from.Schaltzeit[key.a][key.b][key.c];
    } else if (key.tag == "smn" && validMotor(key.a)) {
        to.MotorNamen[key.a] = from.MotorNamen[key.a];
    } else if (key.tag == "sas" && validMotor(key.a)) {
        to.AlarmPattern[key.a] = from.AlarmPattern[key.a];
    } else if (key.tag == "sgz") {
        to.GruppenZentralsteuerung = from.GruppenZentralsteuerung;
    } else if (const ParameterCodec* p = parameterCodec(key.tag)) {
        to.Parameter.*(p->member) = from.Parameter.*(p->member);
        // Copying the active profile also copies the edited profile.
        if (p->member == &rec::Parameter::AktivesProfil)
            to.BearbeitetesProfil = from.BearbeitetesProfil;
    }
}

std::string recordPlace(const RecordKey& key, const SettingsImage& image)
{
    if (const AutomaticCodec* c = automaticCodec(key.tag))
        return words::automaticPlace(c->stem, image, key.a, key.b);
    if (key.tag == "sfs")
        return words::switchingPlace(image, key.a, key.b, key.c);
    if (key.tag == "smn")
        return "Motor-Name, Motor " + std::to_string(key.a + 1);
    if (key.tag == "sas")
        return "Alarm, " + words::motor(image, key.a);
    if (key.tag == "sgz")
        return "Gruppen-Zentralsteuerung";
    if (const ParameterCodec* p = parameterCodec(key.tag))
        return "Parameter " + words::utf8(std::string_view(p->uploadStatus).substr(3));   // without "Tx "
    // An unknown tag is shown as the tag itself.
    return key.tag;
}

}  // namespace lumivox::wire
