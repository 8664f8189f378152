// Page "Temperatur-Steuerung": proportional, indoor and outdoor temperature
// control, with the live temperatures beside the outdoor list.

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

#include "automation/automation_face.h"
#include "automation/editor_description.h"
#include "automation/list_mask_editor.h"
#include "automation/page_parts.h"
#include "widgets/widgets.h"

namespace lumivox {

namespace {

using P = Part;

// The mask group boxes start at x 4 and are kMaskW wide, so they end at 344, and the lists begin 6
// pixels further at kListX; 350 + 449 puts the right edge of the two wide lists at 799, the same
// edge decorate gives the live temperature groups.
constexpr int kMaskW = 340;
constexpr int kListX = 350, kListW = 449;
// Shared hint texts: kRunTimeHint serves both run-time selectors, and kTriggerHint serves the
// indoor comparison selector and the fixed outdoor comparison.
constexpr const char* kRunTimeHint = "Laufzeit des Antriebs: 1 ... 99s bzw. Dauerbetrieb (z.B. für Ventilatoren)";
constexpr const char* kTriggerHint = "Auslösung bei Über- bzw. Unterschreiten der Schwelle 1";

// Captions above their selectors: the hour window in one row, then a row
// of two-line captions over the row of selectors.
constexpr int kLabelY = 84, kLabelH = 28, kValueY = 112;

// Each selector takes the x of the caption above it, and the captions step to the right, the last
// ending at 318 inside the 340-pixel mask; the hour window has its own row at y 60.
constexpr Control kProportional[] = {
    {P::Label, "PT_Label_1", {8, 60, 110, 22}, "aktiviert von - bis"},
    {P::Selector, "PT_von", {120, 60, 62, 0}, nullptr, "Von"},
    {P::Selector, "PT_bis", {186, 60, 62, 0}, nullptr, "Bis"},
    {P::Label, "PT_Label_2", {8, kLabelY, 56, kLabelH}, "Soll- Temperatur"},
    {P::Selector, "PT_Soll_Temp", {8, kValueY, 56, 0}, nullptr, "SollTemperatur",
     "Beim Überschreiten dieser Innen-Temperatur wird die Proportionale Temperatursteuerung aktiviert"},
    {P::Label, "PT_Label_3", {70, kLabelY, 56, kLabelH}, "Aktivier.- Richtung"},
    {P::Selector, "PT_Richtung", {70, kValueY, 44, 0}, nullptr, "Richtung",
     "Laufrichtung, beim Überschreiten der Soll-Temperatur"},
    {P::Label, "PT_Label_4", {132, kLabelY, 48, kLabelH}, "Regel- Bereich"},
    {P::Selector, "PT_Bereich", {132, kValueY, 48, 0}, nullptr, "Regelbereich",
     "Temperaturdifferenz Soll-Ist bei max. Öffnung"},
    {P::Label, "PT_Label_5", {188, kLabelY, 62, kLabelH}, "Max. Stellzeit"},
    {P::Selector, "PT_Stellzeit", {188, kValueY, 62, 0}, nullptr, "MaxStellzeit",
     "Laufzeit des Antriebs von der Null-Lage bis zur max. Öffnung"},
    {P::Label, "PT_Label_6", {258, kLabelY, 60, kLabelH}, "Anzahl Schritte"},
    {P::Selector, "PT_Schritte", {258, kValueY, 44, 0}, nullptr, "Schritte", "Anzahl Öffnungspositionen"},
};

// Both hour rows pass the same pair PT_von and PT_bis, differ only in the rule, and name no
// comparison control.
constexpr RuleRow kProportionalRules[] = {
    {"PT_von", "PT_von", "PT_bis", nullptr, rules::hoursAfterVon},
    {"PT_bis", "PT_von", "PT_bis", nullptr, rules::hoursAfterBis},
};

// The indoor threshold row reads: comparison, threshold 1, direction, the
// opposite comparison, threshold 2, the opposite direction, run time.
constexpr Control kIndoor[] = {
    {P::Label, "IT_Label_1", {8, 60, 110, 22}, "aktiviert von - bis"},
    {P::Selector, "IT_von", {120, 60, 62, 0}, nullptr, "Von"},
    {P::Selector, "IT_bis", {186, 60, 62, 0}, nullptr, "Bis"},
    {P::Label, "IT_Label_2", {8, kLabelY, 40, kLabelH}, "größer kleiner"},
    {P::Selector, "IT_gr_kl", {8, kValueY, 40, 0}, nullptr, "Gr_KL", kTriggerHint},
    {P::Label, "IT_Label_3", {52, kLabelY, 60, kLabelH}, "Temperatur- Schwelle 1"},
    {P::Selector, "IT_Schwelle_1", {52, kValueY, 56, 0}, nullptr, "Schwelle1",
     "Grenz-Temperatur, deren Über- bzw. Unterschreiten zur Auslösung führt"},
    {P::Label, "IT_Label_4", {112, kLabelY, 40, kLabelH}, "Auf Ab"},
    {P::Selector, "IT_Auf_Ab", {112, kValueY, 40, 0}, nullptr, "Richtung",
     "Aktivierungsrichtung, wenn Temperaturschwelle 1 über- bzw. unterschritten wird"},
    {P::Derived, "IT_kl_gr", {156, kValueY, 26, 0}, "T<"},
    {P::Label, "IT_Label_5", {186, kLabelY, 60, kLabelH}, "Temperatur- Schwelle 2"},
    {P::Selector, "IT_Schwelle_2", {186, kValueY, 56, 0}, nullptr, "Schwelle2", "Zweite Temperaturschwelle"},
    {P::Derived, "IT_Ab_Auf", {246, kValueY, 22, 0}},
    {P::Label, "IT_Label_6", {272, kLabelY, 60, kLabelH}, "Stellzeit"},
    {P::Selector, "IT_Stellzeit", {272, kValueY, 60, 0}, nullptr, "Dauer", kRunTimeHint},
};

// The rows for the comparison selector and for threshold 1 share indoorAfterFirst and hand it the
// same three controls, so a change to either reaches one rule; threshold 2 has its own rule.
constexpr RuleRow kIndoorRules[] = {
    {"IT_von", "IT_von", "IT_bis", nullptr, rules::hoursAfterVon},
    {"IT_bis", "IT_von", "IT_bis", nullptr, rules::hoursAfterBis},
    {"IT_gr_kl", "IT_Schwelle_1", "IT_Schwelle_2", "IT_gr_kl", rules::indoorAfterFirst},
    {"IT_Schwelle_1", "IT_Schwelle_1", "IT_Schwelle_2", "IT_gr_kl", rules::indoorAfterFirst},
    {"IT_Schwelle_2", "IT_Schwelle_1", "IT_Schwelle_2", "IT_gr_kl", rules::indoorAfterSecond},
};

// The outdoor direction: up, down, or the motor blocked below threshold 1.
const QStringList& upDownOff()
{
    // The static list is built once, on the first call. Its first two items are the arrows of
    // arrowItemsUpDown, so indices 0 and 1 mean the same as in the indoor direction selector.
    // Index 2 is "deaktiv", the value the hide rows test.
    static const QStringList items{arrowItemsUpDown()[0], arrowItemsUpDown()[1], QStringLiteral("deaktiv")};
    return items;
}

// With no hour row, the outdoor captions sit 26 pixels higher than kLabelY (84 - 58), while the
// selectors stay kLabelH (28) below them, as on the other two masks.
constexpr int kOutdoorLabelY = 58, kOutdoorValueY = 86;
// Both comparisons are fixed texts here, "T<" before threshold 1 and "T>" before threshold 2,
// since no selector sets them; only the direction selector takes its items from upDownOff.
constexpr Control kOutdoor[] = {
    {P::Label, "AT_Label_1", {8, kOutdoorLabelY, 78, kLabelH}, "Temperatur- Schwelle 1"},
    {P::Derived, "AT_gr_kl", {8, kOutdoorValueY, 24, 0}, "T<", nullptr, kTriggerHint},
    {P::Selector, "AT_Schwelle_1", {34, kOutdoorValueY, 52, 0}, nullptr, "Schwelle1",
     "Grenz-Temperatur, deren Unterschreiten zur Auslösung führt"},
    {P::Label, "AT_Label_2", {90, kOutdoorLabelY, 70, kLabelH}, "Auf, Ab, deaktiv"},
    {P::Selector, "AT_Auf_Ab", {90, kOutdoorValueY, 70, 0}, nullptr, "Richtung",
     "Festlegung der Aktivierungsrichtung bzw. Deaktivierung des Antriebs beim Unterschreiten der "
     "Temperaturschwelle 1",
     nullptr, &upDownOff},
    {P::Label, "AT_Label_3", {164, kOutdoorLabelY, 78, kLabelH}, "Temperatur- Schwelle 2"},
    {P::Derived, "AT_kl_gr", {164, kOutdoorValueY, 24, 0}, "T>"},
    {P::Selector, "AT_Schwelle_2", {190, kOutdoorValueY, 52, 0}, nullptr, "Schwelle2", "Zweite Temperaturschwelle"},
    {P::Derived, "AT_Ab_Auf", {246, kOutdoorValueY, 22, 0}},
    {P::Label, "AT_Label_4", {272, kOutdoorLabelY, 60, kLabelH}, "Stellzeit"},
    {P::Selector, "AT_Stellzeit", {272, kOutdoorValueY, 60, 0}, nullptr, "Dauer", kRunTimeHint},
};

// No comparison control is passed (the third entry is nullptr), because the outdoor comparison
// cannot be chosen.
constexpr RuleRow kOutdoorRules[] = {
    {"AT_Schwelle_1", "AT_Schwelle_1", "AT_Schwelle_2", nullptr, rules::outdoorAfterFirst},
    {"AT_Schwelle_2", "AT_Schwelle_1", "AT_Schwelle_2", nullptr, rules::outdoorAfterSecond},
};

// While the motor is blocked ("deaktiv") threshold 2 means nothing.
constexpr HideRow kOutdoorHides[] = {
    {"AT_Schwelle_2", "AT_Auf_Ab", 2}, {"AT_Stellzeit", "AT_Auf_Ab", 2}, {"AT_kl_gr", "AT_Auf_Ab", 2},
    {"AT_Ab_Auf", "AT_Auf_Ab", 2},     {"AT_Label_3", "AT_Auf_Ab", 2},   {"AT_Label_4", "AT_Auf_Ab", 2},
};

// Threshold 2 works the other way round: the opposite comparison and the
// opposite direction. "deaktiv" (or no selection) leaves the field as it is.
QString oppositeComparison(int grKl, int)
{
    // The second argument is ignored. Example: grKl 0 gives "T<", 1 gives "T>", and -1 or any
    // other index gives an empty QString.
    return grKl == 0 ? QStringLiteral("T<") : grKl == 1 ? QStringLiteral("T>") : QString();
}
QString oppositeArrow(int richtung, int)
{
    // The index is mirrored by 1 - richtung: 0 picks arrowItemsUpDown()[1] and 1 picks [0]; the 2
    // of "deaktiv" and the -1 of no selection give an empty QString.
    return richtung == 0 || richtung == 1 ? arrowItemsUpDown()[1 - richtung] : QString();
}

// Each row names the derived field, its source selector and no second source, which matches
// functions that ignore their second int.
constexpr DerivedRow kIndoorDerived[] = {
    {"IT_kl_gr", "IT_gr_kl", nullptr, oppositeComparison},
    {"IT_Ab_Auf", "IT_Auf_Ab", nullptr, oppositeArrow},
};
// Outdoor derives only the opposite arrow; its two comparison fields keep their fixed texts.
constexpr DerivedRow kOutdoorDerived[] = {
    {"AT_Ab_Auf", "AT_Auf_Ab", nullptr, oppositeArrow},
};

// The three group boxes are stacked 4 pixels apart: the proportional one spans y 0 to 142, the
// indoor one starts at 146 and is 150 high, and the outdoor one starts at 146 + 150 + 4 = 300.
constexpr EditorDescription kProportionalEditor{
    "PT", "ProportionaleTemperatursteuerung", "GroupBox_PT", "Proportionale Temperatursteuerung", {4, 0, kMaskW, 142},
    {"PT_Label_0", "PT_Ein_Aus", "Help_PT"}, kProportional,
    {"PT_Liste", "Label67", "Motor / Raum      Ein/Aus     von      -       bis       Temp.", {kListX, 0, kListW, 0}},
    &recordLine<&SettingsImage::ProportionaleTemperatursteuerung, &proportionalLine>, kProportionalRules};

constexpr EditorDescription kIndoorEditor{
    "IT", "InnenTemperatursteuerung", "GroupBox_IT", "Innen-Temperatursteuerung", {4, 146, kMaskW, 150},
    {"IT_Label_0", "IT_Ein_Aus", "Help_IT"}, kIndoor,
    {"IT_Liste", "Label68",
     "Motor / Raum      Ein/Aus     von      -       bis         Schwelle 1        Schwelle 2    Stellzeit",
     {kListX, 148, kListW, 0}},
    &recordLine<&SettingsImage::InnenTemperatursteuerung, &indoorLine>, kIndoorRules, kIndoorDerived};

// The outdoor list is narrower than the other two so that the live temperature groups fit to its
// right: decorate places them at 350 + 330 + 6 = 686, leaving 799 - 686 = 113 pixels.
constexpr int kOutdoorListW = 330;
constexpr EditorDescription kOutdoorEditor{
    "AT", "AussenTemperatursteuerung", "GroupBox_AT", "Außen-Temperatursteuerung", {4, 300, kMaskW, 118},
    {"AT_Label_0", "AT_Ein_Aus", "Help_AT"}, kOutdoor,
    {"AT_Liste", "Label52", "Motor / Raum      Ein/Aus     Schwelle 1        Schwelle 2    Stellzeit",
     {kListX, 296, kOutdoorListW, 0}},
    &recordLine<&SettingsImage::AussenTemperatursteuerung, &outdoorLine>, kOutdoorRules, kOutdoorDerived,
    kOutdoorHides};

// decorate finds an editor through editorOf with its description, not by its index in this array.
constexpr const EditorDescription* kEditors[] = {&kProportionalEditor, &kIndoorEditor, &kOutdoorEditor};

void decorate(QWidget* page, std::span<ListMaskEditor* const> editors, AutomationFace& face)
{
    // The PT header goes on after "Temp." with the two arrows and the rest.
    QLabel* header = editorOf(editors, kProportionalEditor).listHeader();
    // x lies 6 pixels after the end of the header text, measured in the header's own font.
    // Example: with a text 300 pixels wide, x is 656, the arrows take 656 to 678, the rest starts
    // at 684, and the header is cut to 306 pixels.
    const int x = kListX + QFontMetrics(header->font()).horizontalAdvance(header->text()) + 6;
    // The arrows are joined with no separator, so both fit side by side in the 22-pixel label.
    auto* arrows = new QLabel(arrowItemsUpDown().join(QString()), page);
    arrows->setObjectName(QStringLiteral("Label100"));
    arrows->setGeometry(x, header->y(), 22, header->height());
    auto* rest = new QLabel(QStringLiteral("Bereich  Stellzeit  Schritte"), page);
    rest->setObjectName(QStringLiteral("Label101"));
    rest->setGeometry(x + 28, header->y(), 160, header->height());
    // Shrinking the header so it ends at x keeps its label from lying under the two new ones.
    header->resize(x - kListX, header->height());

    constexpr int liveX = kListX + kOutdoorListW + 6, liveW = 799 - liveX;
    // The outdoor group is 56 high at y 296; the indoor group follows at 354 (296 + 56 + 2) and
    // the profile label at 412 (354 + 56 + 2).
    const TemperatureFields outdoor =
        temperatureRowGroup(page, QStringLiteral("Außentemperatur"),
                            {"GroupBoxAussentemperatur2", "AT_min2", "AT_Aktuell2", "AT_Max2"}, {liveX, 296, liveW, 56});
    const TemperatureFields indoor =
        temperatureRowGroup(page, QStringLiteral("Innentemperatur"),
                            {"GroupBoxInnentemperatur2", "IT_Min2", "IT_Aktuell2", "IT_Max2"}, {liveX, 354, liveW, 56});
    // addTemperatureFields takes indoor before outdoor, the reverse of the order in which the
    // groups are built.
    addTemperatureFields(face, indoor, outdoor);
    face.indoorGroup2 = indoor.group;
    face.profileLabels << profileLabel(page, "AP_Label3", {liveX, 412, liveW, 30});
}

}  // namespace

// The page is built on the first call, and the same object is returned on every later call.
const EditorPage& temperaturePage()
{
    static const EditorPage page{
        .page = "Wintergarten_Maske", .widget = &AutomationPages::conservatory, .editors = kEditors, .decorate = &decorate};
    return page;
}

}  // namespace lumivox
