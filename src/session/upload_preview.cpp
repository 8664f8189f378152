/*
 * Describes what an upload would send, without sending it. Its steps: run wire::uploadPlan on a
 * copy of the image, turn each block into a title and records with text, changed flag and a
 * closing mark, and sum the records and characters. The time is estimated at 9600 baud and ten
 * bits per character. describe() renders the preview as German text. uploadBlockTitle() also names
 * refused blocks for the upload.
 */
#include "session/upload_preview.h"

#include <cstdio>

#include "core/record_tables.h"
#include "core/record_words.h"
#include "protocol/settings_wire.h"

namespace lumivox {

namespace {

constexpr double kBitsPerCharacter = 10;   // start bit, eight data bits, stop bit
constexpr double kBaud = 9600;

// One switching time as the time itself, then duration, day group and function, each through the
// record tables' field formatting.
std::string switchingValues(const rec::Schaltzeit& e)
{
    using tables::kSchaltzeitFields;
    return words::switchingTime(e) + ", " + words::fieldLabel("Schaltzeit", "Dauer") + " " +
           words::value(kSchaltzeitFields[2], e.Dauer) +
           ", Gruppe " + words::dayGroup(e.Gruppe) + ", Funktion " + words::value(kSchaltzeitFields[4], e.Funktion);
}

// The automatic whose record holds this changed flag, described; the flag
// says which table the upload read, whatever the order of its codecs.
std::string automaticText(const SettingsImage& image, const int32_t* changed, int p, int m)
{
    std::string text;
    forEachAutomaticKind([&](const auto& kind) {
        // Each automatic kind's record at the same profile and motor is tried; only the one whose
        // Geaendert lives at `changed` writes text, so no match leaves it empty.
        const auto& record = (image.*kind.records)[p][m];
        if (&record.Geaendert != changed)
            return;
        text = words::automaticPlace(kind.stem, image, p, m) + ":";
        const char* separator = " ";
        for (const auto& field : kind.fields) {
            text += separator;
            // The on/off field shows only its value; every other field is labelled.
            if (std::string_view(field.key) != "EinAus")
                text += words::fieldLabel(kind.stem, field.key) + " ";
            text += words::value(field, record.*field.member);
            separator = ", ";
        }
    });
    return text;
}

std::string nameText(const SettingsImage& image, int m)
{
    std::string sent = wire::nameField(image.MotorNamen[m]);
    // Trailing blanks of the sent field are trimmed; an all-blank field becomes empty, because
    // npos + 1 wraps to 0.
    sent.erase(sent.find_last_not_of(' ') + 1);
    std::string text = "Motor " + std::to_string(m + 1) + ": \"" + words::utf8(sent) + "\"";
    // A name longer than 12 characters adds its full form after the sent one.
    if (image.MotorNamen[m].size() > 12)
        text += " (gek\u00fcrzt aus \"" + words::utf8(image.MotorNamen[m]) + "\")";
    return text;
}

std::string groupsText(const SettingsImage& image)
{
    std::string text;
    // All four groups in one line, for example "Gruppe 1: …; Gruppe 2: …".
    for (int g = 0; g < 4; ++g)
        text += (g ? "; Gruppe " : "Gruppe ") + std::to_string(g + 1) + ": " +
                words::groupMembers(image.GruppenZentralsteuerung.Gruppe[g]);
    return text;
}

const tables::ParameterField* parameterField(wire::UploadStep step)
{
    // The first codec with this upload step decides; its member pointer then picks the table
    // field, or null if none matches.
    for (const wire::ParameterCodec& codec : wire::parameterCodecs()) {
        if (codec.uploadStep != step)
            continue;
        for (const tables::ParameterField& f : tables::kParameterFields)
            if (f.member == codec.member)
                return &f;
    }
    return nullptr;
}

std::string parameterText(const SettingsImage& image, wire::UploadStep step)
{
    const tables::ParameterField* f = parameterField(step);
    // No matching field gives an empty text.
    if (!f)
        return {};
    return words::fieldLabel(f->key) + " " +
           words::value(f->key, {Codec::Offset, f->offset}, f->items, image.Parameter.*f->member);
}

std::string seconds(double s)
{
    char text[32];
    // One decimal with a comma as separator: 3.0 becomes "3,0".
    std::snprintf(text, sizeof text, "%.1f", s);
    std::string german = text;
    for (char& c : german)
        if (c == '.')
            c = ',';
    return german;
}

std::string count(std::size_t n, const char* one, const char* many)
{
    // Only 1 takes the singular; 0 takes the plural form.
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string uploadBlockTitle(const wire::UploadBlock& block)
{
    // Names are tried in order: automatic kind by the first key's tag, parameter field by step,
    // the "sgz" group block, then the status text. A block without keys skips the tag tests.
    const std::string_view tag = block.keys.empty() ? std::string_view() : block.keys.front().tag;
    if (const wire::AutomaticCodec* c = wire::automaticCodec(tag))
        return words::kindTitle(c->stem);
    if (const tables::ParameterField* f = parameterField(block.step))
        return words::fieldLabel(f->key);
    if (tag == "sgz")
        return "Gruppen-Zentralsteuerung";
    // "Tx Schaltzeiten Montag    " -> "Schaltzeiten Montag"; "Motor-Namen", "Alarm-Setup".
    std::string title = block.status.rfind("Tx ", 0) == 0 ? block.status.substr(3) : block.status;
    title.erase(title.find_last_not_of(' ') + 1);
    return words::utf8(title);
}

UploadPreview previewUpload(const SettingsImage& original, const DeviceFeatures& features)
{
    // FlagRef points into an image it may write; this copy is never written.
    SettingsImage image = original;
    const wire::Extent extent = wire::Extent::of(features);
    UploadPreview preview;
    for (const wire::UploadBlock& block : wire::uploadPlan(image, features)) {
        PreviewBlock& b = preview.blocks.emplace_back();
        b.title = uploadBlockTitle(block);
        // Counted as the block's full wire text, records and framing alike.
        b.characters = block.wire.size();
        // A block without change flags is sent whole on every upload.
        b.alwaysSent = block.flags.empty();
        for (std::size_t i = 0; i < block.records.size(); ++i) {
            PreviewRecord& r = b.records.emplace_back();
            r.key = block.keys[i];
            r.wire = block.records[i];
            // Only flagged records are matched to their flag by index; the rest are described by
            // the block's step.
            if (i < block.flags.size()) {
                const wire::FlagRef& f = block.flags[i];
                r.changed = f.in(image) == 1;
                // A negative table marks a switching time; a record is the closing one when it has
                // the last motor index and the last time index of the extent.
                if (f.table < 0) {
                    r.text = words::switchingSlot(image, f.a, f.b, f.c) + ": " +
                             switchingValues(image.Schaltzeit[f.a][f.b][f.c]);
                    r.closing = f.b == extent.motors - 1 && f.c == extent.times - 1;
                } else {
                    // The flag's own address identifies which automatic kind the record belongs
                    // to.
                    r.text = automaticText(image, &f.in(image), f.a, f.b);
                    r.closing = f.a == kProfiles - 1 && f.b == extent.motors - 1;
                }
            } else if (block.step == wire::UploadStep::MotorNames) {
                // Here the record index is the motor index.
                r.text = nameText(image, static_cast<int>(i));
            } else if (block.step == wire::UploadStep::AlarmSetup) {
                r.text = words::motor(image, static_cast<int>(i)) + ": Alarm " +
                         words::alarmReaction(image.AlarmPattern[i]);
            } else if (block.step == wire::UploadStep::GroupControl) {
                r.text = groupsText(image);
            } else {
                r.text = parameterText(image, block.step);
            }
        }
        preview.records += b.records.size();
        preview.characters += b.characters;
    }
    // For example, 960 characters × 10 bits ÷ 9600 baud gives 1.0 s.
    preview.seconds = static_cast<double>(preview.characters) * kBitsPerCharacter / kBaud;
    return preview;
}

std::string describe(const UploadPreview& preview)
{
    std::string text;
    if (preview.unchanged)
        text = "Keine \u00c4nderungen: die Einstellungen im PC sind die der Steuerung. Gesendet w\u00fcrden "
               "trotzdem die Bl\u00f6cke ohne \u00c4nderungsmarke (Namen, Alarm-Setup, Gruppen, Parameter), die "
               "immer ganz gehen, und aus jedem anderen Block sein letzter Datensatz, mit dem die Steuerung den "
               "Block \u00fcbernimmt.\n\n";
    text += count(preview.blocks.size(), "Block", "Bl\u00f6cke") + ", " +
            count(preview.records, "Datensatz", "Datens\u00e4tze") + ", " +
            count(preview.characters, "Zeichen", "Zeichen") + ", bei 9600 Baud etwa " + seconds(preview.seconds) +
            " s\n" +
            "\"letzter des Blocks\": die Steuerung \u00fcbernimmt einen Block erst mit seinem letzten Datensatz; "
            "er geht darum immer mit, auch unver\u00e4ndert.\n";
    for (const PreviewBlock& b : preview.blocks) {
        text += "\n" + b.title + ": " + count(b.records.size(), "Datensatz", "Datens\u00e4tze") + ", " +
                count(b.characters, "Zeichen", "Zeichen") + (b.alwaysSent ? ", immer gesendet" : "") + "\n";
        for (const PreviewRecord& r : b.records)
            text += "  " + r.text + (r.closing && !r.changed ? "  (letzter des Blocks)" : "") + "\n";
    }
    return text;
}

}  // namespace lumivox
