// Page "Beschattung, Dämmerung": shading, morning and evening twilight.

#include <QGroupBox>
#include <QWidget>

#include "automation/automation_face.h"
#include "automation/editor_description.h"
#include "automation/page_parts.h"
#include "widgets/live_fields.h"

namespace lumivox {

namespace {

using P = Part;

// Hint of the live brightness fields, shared by all three editors.
constexpr const char* kBrightnessHint = "Durch Anklicken zwischen aktuellem und mittlerem Wert wechseln";
constexpr const char* kTwilightDurationHint = "Laufzeit des Motors bei Aktivierung";

// Labels above their selectors: a row of two-line captions, then the row of selectors.
constexpr int kLabelY = 58, kLabelH = 28, kValueY = 86;

// Columns leave 6-px gaps: 8 + 46 + 6 = 60, 188 + 6 = 194, 246 + 6 = 252, 314 + 6 = 320, and the
// last ends at 374, inside the 386-px group.
constexpr Control kShading[] = {
    {P::Label, "BA_Label1", {8, kLabelY, 46, kLabelH}, "ab T/°C"},
    {P::Selector, "BA_Temperatur", {8, kValueY, 46, 0}, nullptr, "Temperatur",
     "Beschattung nur, wenn diese Temperatur erreicht ist"},
    {P::Label, "BA_Label2", {60, kLabelY, 128, kLabelH}, "Beschattung ist aktiv im Zeitraum von - bis"},
    {P::Selector, "BA_von", {60, kValueY, 62, 0}, nullptr, "Von"},
    {P::Selector, "BA_Bis", {126, kValueY, 62, 0}, nullptr, "Bis"},
    {P::Label, "BA_Label3", {194, kLabelY, 52, kLabelH}, "Grenz- Lux-Wert"},
    {P::Selector, "BA_Lux", {194, kValueY, 52, 0}, nullptr, "Helligkeit", "Bei dieser Helligkeit wird beschattet"},
    {P::Label, "BA_Label4", {252, kLabelY, 62, kLabelH}, "Aktivie- rungszeit"},
    {P::Selector, "BA_Dauer", {252, kValueY, 62, 0}, nullptr, "Dauer", "Laufzeit des Antriebes bei Beschattung"},
    {P::Label, "BA_Label5", {320, kLabelY, 54, kLabelH}, "Lux mittel"},
    {P::Live, "BA_LuxAktuell", {320, kValueY, 54, 0}, "250", nullptr, kBrightnessHint},
};

// A pick on the first selector runs the rule on the von and Bis pair. The fourth entry is empty,
// matching rules whose mode argument is unnamed.
constexpr RuleRow kShadingRules[] = {
    {"BA_von", "BA_von", "BA_Bis", nullptr, rules::shadingWindowAfterVon},
    {"BA_Bis", "BA_von", "BA_Bis", nullptr, rules::shadingWindowAfterBis},
};

// Morning and evening differ only in names and texts.
#define TWILIGHT_CONTROLS(X, caption1, luxHint)                                                         \
    {P::Label, X "_Label1", {8, kLabelY, 150, kLabelH}, caption1},                                      \
    {P::Selector, X "_von", {8, kValueY, 62, 0}, nullptr, "Von"},                                       \
    {P::Label, X "_Label2", {164, kLabelY, 56, kLabelH}, "Grenz- Lux-Wert"},                            \
    {P::Selector, X "_Lux", {164, kValueY, 56, 0}, nullptr, "Helligkeit", luxHint},                     \
    {P::Label, X "_Label3", {226, kLabelY, 66, kLabelH}, "Aktivie- rungszeit"},                         \
    {P::Selector, X "_Dauer", {226, kValueY, 66, 0}, nullptr, "Dauer", kTwilightDurationHint},          \
    {P::Label, X "_Label4", {298, kLabelY, 54, kLabelH}, "Lux mittel"},                                 \
    {P::Live, X "_LuxAktuell", {298, kValueY, 54, 0}, "250", nullptr, kBrightnessHint}

// String-literal pasting builds the names, e.g. "DM" "_von" becomes "DM_von".
constexpr Control kMorning[] = {TWILIGHT_CONTROLS("DM", "Dämmerungsautomatik ist morgens aktiviert ab",
                                                  "Bei dieser Helligkeit wird der Rollladen geöffnet")};
constexpr Control kEvening[] = {TWILIGHT_CONTROLS("DA", "Dämmerungsautomatik ist abends aktiviert ab",
                                                  "Bei dieser Helligkeit wird der Rollladen geschlossen")};
#undef TWILIGHT_CONTROLS

// The lists start 6 px right of the editor groups' right edge (4 + 386 = 390). With a width of 403
// they end at 799, the same right edge as the Parameter page's right-hand groups.
constexpr int kListX = 396, kListW = 403;

// The three groups stand at y 0, 118 and 236, each 116 high, with 2-px gaps between them.
constexpr EditorDescription kShadingEditor{
    "BA", "Beschattung", "GroupBox_Beschattung", "Beschattungsautomatik", {4, 0, 386, 116},
    {"Label26", "BA_EIN_AUS", "Help_BA", "Motor- bzw. Raumname                                          EIN / AUS"},
    kShading,
    {"BA_Liste", "Label28",
     "Motor / Raum    Ein/Aus    T/°C        von      -       bis      bei Lux     Aktivierungszeit",
     {kListX, 2, kListW, 0}},
    &recordLine<&SettingsImage::Beschattung, &shadingLine>, kShadingRules};

// Morning and evening pass no rule table.
constexpr EditorDescription kMorningEditor{
    "DM", "DaemmerungMorgen", "GroupBox_DM", "Dämmerungsautomatik Morgen", {4, 118, 386, 116},
    {"DM_Label0", "DM_Ein_Aus", "Help_DM"}, kMorning,
    {"DM_Liste", "Label18", "Motor / Raum      Ein/Aus          ab        bei Lux     Aktivierungszeit",
     {kListX, 154, kListW, 0}},
    &recordLine<&SettingsImage::DaemmerungMorgen, &morningTwilightLine>};

constexpr EditorDescription kEveningEditor{
    "DA", "DaemmerungAbend", "GroupBox_DA", "Dämmerungsautomatik Abend", {4, 236, 386, 116},
    {"DA_Label0", "DA_Ein_Aus", "Help_DA"}, kEvening,
    {"DA_Liste", "Label19", "Motor / Raum     Ein/Aus          ab        bei Lux     Aktivierungszeit",
     {kListX, 308, kListW, 0}},
    &recordLine<&SettingsImage::DaemmerungAbend, &eveningTwilightLine>};

constexpr const EditorDescription* kEditors[] = {&kShadingEditor, &kMorningEditor, &kEveningEditor};

// The temperature groups start at y 356, 4 px under the evening group (236 + 116 = 352). Indoor
// spans x 4..154, outdoor 160..310, and the profile label 316..390, so its right edge lines up
// with the editor groups.
void decorate(QWidget* page, std::span<ListMaskEditor* const>, AutomationFace& face)
{
    const TemperatureFields indoor = makeIndoorTemperatureGroup(page, QString());
    const TemperatureFields outdoor = makeOutdoorTemperatureGroup(page, QString());
    compactLiveGroup(indoor.group, {4, 356, 150, 104});
    compactLiveGroup(outdoor.group, {160, 356, 150, 104});
    addTemperatureFields(face, indoor, outdoor);
    face.indoorGroup = indoor.group;
    face.profileLabels << profileLabel(page, "AP_Label1", {316, 372, 74, 60});
}

}  // namespace

const EditorPage& shadingPage()
{
    // A function-local static, built on the first call; every call returns the same object.
    static const EditorPage page{
        .page = "Beschattung_Maske", .widget = &AutomationPages::shading, .editors = kEditors, .decorate = &decorate};
    return page;
}

}  // namespace lumivox
