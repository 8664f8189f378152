// Which parts of the settings a known controller type holds: the records a
// download reads from it (see downloadRequests). The rest would be printed
// for nothing the controller runs.

#include <algorithm>

#include "core/record_tables.h"
#include "core/record_words.h"
#include "report/report_sections.h"

namespace lumivox::report {

namespace {

using Holds = bool (*)(const DeviceFeatures&);

// Predicates that say whether a controller type holds a part of the settings; always is for parts
// that every type holds.
bool always(const DeviceFeatures&) { return true; }
bool sensors(const DeviceFeatures& f) { return f.hasSensors(); }
bool conservatory(const DeviceFeatures& f) { return f.Conservatory; }
bool heating(const DeviceFeatures& f) { return f.Heating(); }
bool pushButton(const DeviceFeatures& f) { return f.PushButtonAutomatic; }

struct KindRule {
    std::string_view stem;
    Holds holds;
};

// Maps an automatic kind's stem to the predicate that decides whether a known type holds it; a
// stem missing from this table is shown for every type.
constexpr KindRule kKindRules[] = {
    {"Beschattung", sensors},
    {"DaemmerungMorgen", sensors},
    {"DaemmerungAbend", sensors},
    {"Wind", sensors},
    {"Regen", sensors},
    {"Reversierung", sensors},
    {"ProportionaleTemperatursteuerung", conservatory},
    {"InnenTemperatursteuerung", conservatory},
    {"HeizungsSteuerung", heating},
    {"FeuchtigkeitsSteuerung", conservatory},
    {"AussenTemperatursteuerung", conservatory},
    {"TastAutomatik", pushButton},
};

struct ParameterRule {
    int32_t rec::Parameter::*member;
    Holds holds;
};

// The same rule keyed by a member pointer into rec::Parameter; a parameter that is not listed here
// stays shown.
constexpr ParameterRule kParameterRules[] = {
    {&rec::Parameter::ZufallsZeitspanne, always},
    {&rec::Parameter::BeschattungsHysterese, sensors},
    {&rec::Parameter::OffsetAussentemperatur, sensors},
    {&rec::Parameter::OffsetInnentemperatur, conservatory},
    {&rec::Parameter::AktivesProfil, conservatory},
    {&rec::Parameter::Heiz_Hysterese, heating},
};

}  // namespace

int shownMotors(const ReportInput& input)
{
    // A known type's motor count is clamped to 0..kMotors, so a count above kMotors still lists at
    // most kMotors motors and a negative count lists none.
    return input.features ? std::clamp(input.features->MotorCount, 0, kMotors) : kMotors;
}

int timesPerDay(const ReportInput& input)
{
    return input.features ? std::clamp(input.features->TimesPerDay, 0, kNumbers) : kNumbers;
}

// Without features every automatic is shown; with features, the first rule whose stem matches
// decides, and an unmatched stem is shown.
bool automaticShown(std::string_view stem, const ReportInput& input)
{
    if (!input.features)
        return true;
    for (const KindRule& rule : kKindRules)
        if (rule.stem == stem)
            return rule.holds(*input.features);
    return true;
}

bool parameterShown(const ReportInput& input, int32_t rec::Parameter::*member)
{
    if (!input.features)
        return true;
    // Compares member pointers, so only the exact field named in kParameterRules is governed by
    // its rule.
    for (const ParameterRule& rule : kParameterRules)
        if (rule.member == member)
            return rule.holds(*input.features);
    return true;
}

QStringList missingAutomatics(const ReportInput& input)
{
    QStringList missing;
    // Collects the titles of the kinds that automaticShown hides, in the order
    // forEachAutomaticKind visits them; the list is empty when no features are known.
    forEachAutomaticKind([&](const auto& kind) {
        if (!automaticShown(kind.stem, input))
            missing << QString::fromStdString(words::kindTitle(kind.stem));
    });
    return missing;
}

}  // namespace lumivox::report
