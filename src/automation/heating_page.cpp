// Page "Heizung": the heating editor, its week overview of day and night
// temperature, the live temperatures and a note on how day and night switch.

#include "automation/heating_page.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QWidget>

#include "automation/automation_face.h"
#include "automation/editor_description.h"
#include "automation/list_mask_editor.h"
#include "automation/page_parts.h"
#include "schedule/week_overview.h"
#include "widgets/widgets.h"

namespace lumivox {

namespace {

using P = Part;

// Labels stand 20 pixels above their selectors (62 against 82).
constexpr int kLabelY = 62, kValueY = 82;

// The selector that picks day or night temperature for the overview.
constexpr const char* kHeatingMode = "Heiz_Betriebsart";

// The heating mask as label and selector pairs, laid out left to right. Each selector names the
// HeizungsSteuerung field it edits, and kHeatingMode's selector is the one redrawWeekOverview
// reads.
constexpr Control kHeating[] = {
    {P::Label, "Heiz_Label_1", {8, kLabelY, 58, 18}, "Tag / Nacht"},
    {P::Selector, "Heiz_Tag_Nacht", {8, kValueY, 58, 0}, nullptr, "TagNacht",
     "Auswahl der Schalt-Temperatur: Wird durch \"Schaltzeiten\" umgestellt."},
    {P::Label, "Heiz_Label_2", {70, kLabelY, 92, 18}, "Betriebsart"},
    {P::Selector, kHeatingMode, {70, kValueY, 92, 0}, nullptr, "Betriebsart"},
    {P::Label, "Heiz_Label_3", {166, kLabelY, 80, 18}, "Tag-Temperatur"},
    {P::Selector, "Heiz_Tag_Temperatur", {166, kValueY, 76, 0}, nullptr, "TagTemperatur",
     "Festlegung der Tag-Temperatur"},
    {P::Label, "Heiz_Label_4", {246, kLabelY, 92, 18}, "Nacht-Temperatur"},
    {P::Selector, "Heiz_Nacht_Temperatur", {246, kValueY, 80, 0}, nullptr, "NachtTemperatur",
     "Festlegung der Nacht-Temperatur"},
};

// The prefix "Heiz" is what AutomationEditors looks up to wire the week overview. There are no
// rules, derived fields or hides, and the final true makes a click on a list line commit, which
// redraws the overview for that motor.
constexpr EditorDescription kHeatingEditor{
    "Heiz", "HeizungsSteuerung", "GroupBox_Heizung", "Heizungs-Steuerung", {4, 0, 340, 116},
    {"Label25", "Heiz_Ein_Aus", "Help_Heiz"}, kHeating,
    {"Heiz_Liste", "Label38",
     "Motor / Raum      Ein/Aus         Betriebsart        Tag-Temperatur      Nacht-Temperatur",
     {350, 0, 449, 0}},
    &recordLine<&SettingsImage::HeizungsSteuerung, &heatingLine>, {}, {}, {}, true};

constexpr const EditorDescription* kEditors[] = {&kHeatingEditor};

constexpr int kOverviewY = 150;
// The side column starts 6 pixels right of the overview, which sits at x 4, and ends at x 799. If
// kWidth were 400, kSideX would be 410 and kSideW 389.
constexpr int kSideX = 4 + WeekOverview::kWidth + 6, kSideW = 799 - kSideX;

void decorate(QWidget* page, std::span<ListMaskEditor* const>, AutomationFace& face)
{
    // Created with page as its parent, so the page owns it; the face only keeps the pointer.
    face.weekOverview = new WeekOverview(page);
    face.weekOverview->move(4, kOverviewY);
    // The outdoor group sits at the top of the side column and the indoor group 60 pixels lower,
    // each 56 high, which leaves a 4-pixel gap.
    const TemperatureFields outdoor =
        temperatureRowGroup(page, QStringLiteral("Außentemperatur"),
                            {"GroupBoxAussentemperatur3", "AT_Min3", "AT_Aktuell3", "AT_Max3"},
                            {kSideX, kOverviewY, kSideW, 56});
    const TemperatureFields indoor =
        temperatureRowGroup(page, QStringLiteral("Innentemperatur"),
                            {"GroupBoxInnentemperatur3", "IT_Min3", "IT_Aktuell3", "IT_Max3"},
                            {kSideX, kOverviewY + 60, kSideW, 56});
    // This page's indoor and outdoor fields join the face's live-value lists next to those of
    // other pages.
    addTemperatureFields(face, indoor, outdoor);
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setPlainText(QStringLiteral("Hinweis:\n\nDie Umschaltung \nzwischen Tag- \nTemperatur und \n"
                                      "Nacht-Temperatur \nerfolgt über die \nProgrammierung \nvon \"Schaltzeiten\"\n "));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Starts at 150 + 122 = 272, 6 pixels below the indoor group's bottom at 150 + 60 + 56 = 266.
    memo->setGeometry(kSideX, kOverviewY + 122, kSideW, 168);
}

}  // namespace

const EditorPage& heatingPage()
{
    // A function-local static, built on the first call and returned on every later one.
    static const EditorPage page{
        .page = "Heizung_Maske", .widget = &AutomationPages::heating, .editors = kEditors, .decorate = &decorate};
    return page;
}

void redrawWeekOverview(const SettingsImage& image, WeekOverview& overview, const ListMaskEditor& heating)
{
    // Without the mode selector nothing is drawn, and the overview keeps its visibility.
    QComboBox* mode = heating.selector(QString::fromLatin1(kHeatingMode));
    if (!mode)
        return;
    // The overview is shown only while the on/off selector stands at its first item.
    overview.setVisible(heating.onOffSelector()->currentIndex() == 0);
    // Draws from the switching times for the mask motor's index; the flag is true only while the
    // mode selector stands at its second item.
    overview.draw(image.Schaltzeit, heating.motorSelector()->currentIndex(), mode->currentIndex() == 1);
}

void connectWeekOverview(const SettingsImage& image, WeekOverview& overview, ListMaskEditor& heating)
{
    // The lambda keeps references to image, overview and heating, so all three must outlive the
    // editor's after-commit hook.
    heating.setAfterCommit([&image, &overview, &heating] {
        // The caption is set before the redraw, from the motor selector's current text.
        overview.setTitle(QStringLiteral("Wochenübersicht Tag-/ Nacht-Temperatur für ")
                          + heating.motorSelector()->currentText());
        redrawWeekOverview(image, overview, heating);
    });
}

}  // namespace lumivox
