/*
 * Compares two settings images record by record and lists each differing field as a
 * SettingsDifference, which carries a readable line and a take callback that copies that change
 * across. compareSettings runs names, switching times, automatics, then alarm, parameters and
 * groups in that fixed order, so the list follows it. Every compare function appends through one
 * Collector into the caller's vector. Each take closure captures only indices or member pointers,
 * never the images, so it can later be applied to any pair of images. changedRecords then counts
 * distinct group and place pairs.
 */
#include "file/settings_diff.h"

#include <set>
#include <utility>

#include "core/record_tables.h"
#include "core/record_words.h"

namespace lumivox {

namespace {

constexpr const char* kArrow = " \u2192 ";

using Take = std::function<void(SettingsImage&, const SettingsImage&)>;

class Collector {
public:
    explicit Collector(std::vector<SettingsDifference>& out) : out_(out) {}

    void add(const std::string& group, const std::string& place, const std::string& label, const std::string& before,
             const std::string& after, Take take)
    {
        // Without a label the before value follows the place directly. With place "Motor 4", label
        // "Name", before "\"Küche\"" and after "\"Essen\"", the text reads Motor 4: Name "Küche" →
        // "Essen".
        const std::string shown = label.empty() ? before : label + " " + before;
        out_.push_back({group, place + ": " + shown + kArrow + after, place, label, before, after, std::move(take)});
    }

    // stem names the mask whose captions the fields take; record reaches
    // the record in an image (const or not).
    template <typename Record, typename Reach>
    void fields(const std::string& group, std::string_view stem, const std::string& place,
                std::span<const FieldSpec<Record>> specs, const Record& before, const Record& after, Reach record)
    {
        for (const FieldSpec<Record>& f : specs) {
            // Fields are compared as stored integers through the member pointer, not by the words
            // shown for them.
            const int32_t a = before.*f.member;
            const int32_t b = after.*f.member;
            if (a != b)
                add(group, place, words::fieldLabel(stem, f.key), words::value(f, a), words::value(f, b),
                    [record, member = f.member](SettingsImage& into, const SettingsImage& from) {
                        // record accepts a mutable or a const image because its parameter is
                        // auto&; setting Geaendert flags the whole record for the next upload.
                        Record& target = record(into);
                        target.*member = record(from).*member;
                        target.Geaendert = 1;
                    });
        }
    }

private:
    // A reference to the caller's vector, so the Collector must not outlive it; compareSettings
    // keeps both in one scope.
    std::vector<SettingsDifference>& out_;
};

void compareNames(Collector& c, const SettingsImage& a, const SettingsImage& b)
{
    // Places here are plain "Motor n", not built from the before name that is itself being
    // compared.
    for (int m = 0; m < kMotors; ++m)
        if (a.MotorNamen[m] != b.MotorNamen[m])
            c.add("Motor-Namen", "Motor " + std::to_string(m + 1), "Name", "\"" + words::utf8(a.MotorNamen[m]) + "\"",
                  "\"" + words::utf8(b.MotorNamen[m]) + "\"",
                  [m](SettingsImage& into, const SettingsImage& from) { into.MotorNamen[m] = from.MotorNamen[m]; });
}

// Time and direction read as one list cell; the other fields one by one.
void compareSwitchingTimes(Collector& c, const SettingsImage& a, const SettingsImage& b)
{
    const std::string group = "Schaltzeiten";
    for (int d = 0; d < kDays; ++d)
        for (int m = 0; m < kMotors; ++m)
            for (int n = 0; n < kNumbers; ++n) {
                const rec::Schaltzeit& x = a.Schaltzeit[d][m][n];
                const rec::Schaltzeit& y = b.Schaltzeit[d][m][n];
                const std::string place = words::switchingPlace(a, d, m, n);
                const std::string cellBefore = words::switchingTime(x);
                const std::string cellAfter = words::switchingTime(y);
                // One generic reacher serves both the cell take and c.fields, returning the entry
                // at d, m, n of whichever image it gets.
                const auto record = [d, m, n](auto& image) -> auto& { return image.Schaltzeit[d][m][n]; };
                if (cellBefore != cellAfter)
                    c.add(group, place, "", cellBefore, cellAfter, [record](SettingsImage& into, const SettingsImage& from) {
                        rec::Schaltzeit& target = record(into);
                        const rec::Schaltzeit& source = record(from);
                        target.Uhrzeit = source.Uhrzeit;
                        target.Richtung = source.Richtung;
                        target.Geaendert = 1;
                    });
                // Two entries without a time still carry a direction the upload sends.
                std::span<const FieldSpec<rec::Schaltzeit>> rest(tables::kSchaltzeitFields);
                // When the cell already reports a change, the first two specs are skipped so that
                // time and direction, which the cell take copies, are not listed twice. This needs
                // kSchaltzeitFields to start with those two.
                if (cellBefore != cellAfter)
                    rest = rest.subspan(2);
                c.fields(group, "Schaltzeit", place, rest, x, y, record);
            }
}

void compareAutomatics(Collector& c, const SettingsImage& a, const SettingsImage& b)
{
    // Called once per automatic kind; each kind gives its stem, field table and a member pointer
    // to its profile-by-motor array.
    forEachAutomaticKind([&](const auto& kind) {
        const std::string group = words::kindTitle(kind.stem);
        for (int p = 0; p < kProfiles; ++p)
            for (int m = 0; m < kMotors; ++m)
                c.fields(group, kind.stem, words::automaticPlace(kind.stem, a, p, m), kind.fields,
                         (a.*kind.records)[p][m], (b.*kind.records)[p][m],
                         [records = kind.records, p, m](auto& image) -> auto& { return (image.*records)[p][m]; });
    });
}

void compareSingles(Collector& c, const SettingsImage& a, const SettingsImage& b)
{
    for (int m = 0; m < kMotors; ++m)
        if (a.AlarmPattern[m] != b.AlarmPattern[m])
            c.add("Alarm", words::motor(a, m), "", words::alarmReaction(a.AlarmPattern[m]),
                  words::alarmReaction(b.AlarmPattern[m]),
                  [m](SettingsImage& into, const SettingsImage& from) { into.AlarmPattern[m] = from.AlarmPattern[m]; });
    for (const tables::ParameterField& f : tables::kParameterFields) {
        const int32_t x = a.Parameter.*f.member;
        const int32_t y = b.Parameter.*f.member;
        // An Offset conversion is built from each parameter field's offset so its value can be
        // shown in the editors' words.
        const Conversion conversion{Codec::Offset, f.offset};
        if (x != y)
            c.add("Parameter", "Parameter", words::fieldLabel(f.key), words::value(f.key, conversion, f.items, x),
                  words::value(f.key, conversion, f.items, y),
                  [member = f.member](SettingsImage& into, const SettingsImage& from) {
                      into.Parameter.*member = from.Parameter.*member;
                  });
    }
    for (int g = 0; g < 4; ++g) {
        const int32_t x = a.GruppenZentralsteuerung.Gruppe[g];
        const int32_t y = b.GruppenZentralsteuerung.Gruppe[g];
        if (x != y)
            c.add("Gruppen-Zentralsteuerung", "Gruppe " + std::to_string(g + 1), "", words::groupMembers(x),
                  words::groupMembers(y), [g](SettingsImage& into, const SettingsImage& from) {
                      into.GruppenZentralsteuerung.Gruppe[g] = from.GruppenZentralsteuerung.Gruppe[g];
                  });
    }
}

}  // namespace

std::vector<SettingsDifference> compareSettings(const SettingsImage& before, const SettingsImage& after)
{
    std::vector<SettingsDifference> out;
    Collector c(out);
    compareNames(c, before, after);
    compareSwitchingTimes(c, before, after);
    compareAutomatics(c, before, after);
    compareSingles(c, before, after);
    return out;
}

int changedRecords(const std::vector<SettingsDifference>& differences)
{
    // Differences are keyed by group and place: two changed fields of one switching entry share
    // both, so they count as one record.
    std::set<std::pair<std::string, std::string>> records;
    for (const SettingsDifference& d : differences)
        records.emplace(d.group, d.place);
    return static_cast<int>(records.size());
}

}  // namespace lumivox
