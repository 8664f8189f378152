/*
 * Formats one text line per motor for each automation list, from a settings record and the motor's
 * name. Every line starts with head(): a fixed-width name column, the on/off item and an
 * editor-specific tail. Value columns follow only when that item is "EIN", so lines of
 * switched-off entries stay short. Each value is an index into an item list and becomes text
 * through itemOrEmpty. The columns line up through fixed runs of blanks and padLeft.
 */
#include "automation/list_lines.h"

#include "automation/mask_rules.h"
#include "core/item_lists.h"

namespace lumivox {

namespace {

using items::itemOrEmpty;

// A run of n blanks, used for the fixed gaps between columns.
std::string spaces(size_t n) { return std::string(n, ' '); }

// Right-aligns text in width characters; longer texts stay whole.
std::string padLeft(const std::string& text, size_t width)
{
    // For example, "5" in width 3 gives "  5", while "1234" stays "1234".
    return text.size() < width ? spaces(width - text.size()) + text : text;
}

// Any nonzero direction prints "v", not only 1.
std::string direction(int32_t richtung) { return richtung == 0 ? "^" : "v"; }

// Name column, two blanks, the on/off text and the editor's fixed tail. The
// value columns follow only when the on/off text is "EIN" (an index outside
// the on/off items gives no text, so no values either).
struct Head {
    std::string line;
    bool on;
};

Head head(const std::string& name, int32_t einAus, const char* tail = "")
{
    const std::string& onOff = itemOrEmpty(items::onOff(), einAus);
    // on is false for an empty text, so an index outside the on/off items also suppresses the
    // value columns.
    return {motorNameColumn(name) + "  " + onOff + tail, onOff == "EIN"};
}

std::string twilightLine(const rec::Daemmerung& r, const std::string& name, const ItemList& hours,
                         size_t blanksBeforeHour)
{
    // Morning and evening lines share this format. Only the hour items and the blanks before the
    // hour differ (4 against 3).
    Head h = head(name, r.EinAus);
    if (!h.on)
        return h.line;
    return h.line + spaces(blanksBeforeHour) + itemOrEmpty(hours, r.Von) + "   " +
           itemOrEmpty(items::twilightBrightness(), r.Helligkeit) + spaces(6) +
           itemOrEmpty(items::durationsWithDauer(), r.Dauer);
}

// "von - bis", or "ganztägig" when both hours are the same item (hours
// outside the items stay empty).
std::string hourWindow(int32_t von, int32_t bis)
{
    const std::string& from = itemOrEmpty(items::hours(), von);
    const std::string& to = itemOrEmpty(items::hours(), bis);
    // Two empty hours are equal but fail the non-empty test, so they give "   - " instead of the
    // whole-day text.
    return from == to && !from.empty() ? "    ganzt\xE4gig  " : "  " + from + " - " + to;
}

}  // namespace

// Longer names are cut to twelve characters: "Wohnzimmer links" becomes "Wohnzimmer l".
std::string motorNameColumn(const std::string& name)
{
    // Always twelve wide, so an empty name keeps the columns behind it.
    return (name + spaces(12)).substr(0, 12);
}

std::string shadingLine(const rec::Beschattung& r, const std::string& name)
{
    Head h = head(name, r.EinAus);
    if (!h.on)
        return h.line;
    // The temperature is right-aligned in three characters, so one- and two-digit values end in
    // the same column before the unit.
    return h.line + " " + padLeft(itemOrEmpty(items::shadingTemperatures(), r.Temperatur), 3) + "\xB0" "C  " +
           itemOrEmpty(items::shadingHours(), r.Von) + " - " + itemOrEmpty(items::shadingHours(), r.Bis) + "  " +
           itemOrEmpty(items::shadingBrightness(), r.Helligkeit) + spaces(6) +
           itemOrEmpty(items::durations(), r.Dauer);
}

std::string morningTwilightLine(const rec::Daemmerung& r, const std::string& name)
{
    return twilightLine(r, name, items::morningHours(), 4);
}

std::string eveningTwilightLine(const rec::Daemmerung& r, const std::string& name)
{
    return twilightLine(r, name, items::eveningHours(), 3);
}

std::string windLine(const rec::Wind& r, int32_t regenRichtung, const std::string& name)
{
    // The wind record has no direction of its own, so the rain direction of the same profile and
    // motor is passed in as regenRichtung.
    Head h = head(name, r.EinAus, "    ");
    if (!h.on)
        return h.line;
    return h.line + itemOrEmpty(items::windSpeeds(), r.Geschwindigkeit) + "km/h    " + direction(regenRichtung);
}

std::string rainLine(const rec::Regen& r, const std::string& name)
{
    Head h = head(name, r.EinAus, "      ");
    return h.on ? h.line + direction(r.Richtung) : h.line;
}

std::string humidityLine(const rec::FeuchtigkeitsSteuerung& r, const std::string& name)
{
    Head h = head(name, r.EinAus);
    if (!h.on)
        return h.line;
    std::string line = h.line + hourWindow(r.Von, r.Bis);
    // The comparison item comes first, and threshold 1 follows it with no gap.
    line += "  " + itemOrEmpty(items::humidityComparisons(), r.Gr_KL);
    line += itemOrEmpty(items::humidities(), r.Schwelle1) + " ";
    // The second threshold shows the other comparison sign: Gr_KL 0 prints "<" here, and any other
    // value prints ">".
    line += std::string("^    F") + (r.Gr_KL == 0 ? "<" : ">");
    line += itemOrEmpty(items::humidities(), r.Schwelle2) + " ";
    // humidityMovesDownAtSecond decides from comparison and duration whether "v" appears;
    // otherwise "-" marks no movement at the second threshold.
    line += humidityMovesDownAtSecond(r.Gr_KL, r.Dauer) ? "v " : "- ";
    line += padLeft(itemOrEmpty(items::durationsWithDauer(), r.Dauer), 6);
    return line;
}

std::string reversingLine(const rec::Reversierung& r, const std::string& name)
{
    Head h = head(name, r.EinAus, "      ");
    if (!h.on)
        return h.line;
    return h.line + itemOrEmpty(items::reversingTimes(), r.Bei_Auf) + "s" + spaces(10) +
           itemOrEmpty(items::reversingTimes(), r.Bei_Ab) + "s";
}

std::string pushButtonLine(const rec::TastAutomatik& r, const std::string& name)
{
    Head h = head(name, r.EinAus, "      ");
    return h.on ? h.line + itemOrEmpty(items::durations(), r.Dauer) : h.line;
}

std::string proportionalLine(const rec::ProportionaleTemperatursteuerung& r, const std::string& name)
{
    Head h = head(name, r.EinAus);
    if (!h.on)
        return h.line;
    // The set temperature is right-aligned in 3 characters and the maximum run time in 5, so the
    // columns after them stay in place.
    return h.line + "  " + itemOrEmpty(items::hours(), r.Von) + " - " + itemOrEmpty(items::hours(), r.Bis) + "  " +
           padLeft(itemOrEmpty(items::setTemperatures(), r.SollTemperatur), 3) + "C  " + direction(r.Richtung) + "  " +
           itemOrEmpty(items::controlRanges(), r.Regelbereich) + "C  " +
           padLeft(itemOrEmpty(items::durations(), r.MaxStellzeit), 5) + "    " + itemOrEmpty(items::steps(), r.Schritte);
}

std::string indoorLine(const rec::InnenTemperatursteuerung& r, const std::string& name)
{
    Head h = head(name, r.EinAus);
    if (!h.on)
        return h.line;
    const ItemList& t = items::thresholdTemperatures();
    // The second threshold works the other way round: opposite comparison,
    // opposite direction.
    return h.line + hourWindow(r.Von, r.Bis) + "  " + itemOrEmpty(items::temperatureComparisons(), r.Gr_KL) +
           itemOrEmpty(t, r.Schwelle1) + "C " + direction(r.Richtung) + "   T" + (r.Gr_KL == 0 ? "<" : ">") +
           itemOrEmpty(t, r.Schwelle2) + "C " + direction(r.Richtung == 0 ? 1 : 0) +
           padLeft(itemOrEmpty(items::durationsWithDauer(), r.Dauer), 6);
}

std::string outdoorLine(const rec::AussenTemperatursteuerung& r, const std::string& name)
{
    Head h = head(name, r.EinAus);
    if (!h.on)
        return h.line;
    const ItemList& t = items::thresholdTemperatures();
    // Threshold 1 is always shown; what follows depends on Richtung.
    std::string line = h.line + "   T<" + itemOrEmpty(t, r.Schwelle1) + "C ";
    if (r.Richtung == 2)   // blocked below threshold 1: nothing happens above threshold 2
        return line + "       deaktiv! ";
    // Richtung 0 gives "^" then "v", and Richtung 1 gives "v" then "^"; the duration is added only
    // in this branch.
    return line + direction(r.Richtung) + "   T>" + itemOrEmpty(t, r.Schwelle2) + "C " +
           direction(r.Richtung == 1 ? 0 : 1) + "  " + itemOrEmpty(items::durationsWithDauer(), r.Dauer);
}

std::string heatingLine(const rec::HeizungsSteuerung& r, const std::string& name)
{
    Head h = head(name, r.EinAus);
    if (!h.on)
        return h.line;
    // Both temperatures right-aligned in columns of 11.
    return h.line + "   " + itemOrEmpty(items::heatCool(), r.Betriebsart) + " " +
           padLeft(itemOrEmpty(items::heatingTemperatures(), r.TagTemperatur), 10) + " " +
           padLeft(itemOrEmpty(items::heatingTemperatures(), r.NachtTemperatur), 10);
}

std::string windListLine(const SettingsImage& s, int p, int m)
{
    // An out-of-range profile or motor gives an empty line before any array is indexed.
    if (!validProfile(p) || !validMotor(m))
        return {};
    // The direction comes from the Regen record of the same profile and motor, as windLine
    // expects.
    return windLine(s.Wind[p][m], s.Regen[p][m].Richtung, s.MotorNamen[m]);
}

}  // namespace lumivox
