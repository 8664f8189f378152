// Page "Hand-, Tast-, Reversier-Autom.": the reversing and push-button
// editors below the room kept for the manual control of the motors.

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

#include "automation/automation_face.h"
#include "automation/editor_description.h"
#include "automation/list_mask_editor.h"
#include "automation/page_parts.h"

namespace lumivox {

namespace {

using P = Part;

// The group "Handsteuerung" takes the band above the editors.
constexpr int kTop = 148;

// Both reversing times in one column, whatever the width of their captions.
constexpr int kGapX = 212;

constexpr Control kReversing[] = {
    {P::Label, "RA_Label1", {8, 62, 340, 22}, "Rücklauf nach einer Aufwärtsbewegung               s"},
    {P::Selector, "RA_Auf", {kGapX, 0, 52, 0}, nullptr, "Bei_Auf", "Lamellen-Rücklaufzeit nach AUF", "RA_Label1"},
    {P::Label, "RA_Label2", {8, 88, 340, 22}, "Rücklauf nach einer Abwärtsbewegung                s"},
    {P::Selector, "RA_Ab", {kGapX, 0, 52, 0}, nullptr, "Bei_Ab", "Lamellen-Rücklaufzeit nach AB", "RA_Label2"},
};

constexpr Control kPushButton[] = {
    {P::Label, "Tast_Label1", {8, 62, 260, 22}, "Aktivierungszeit bei Auslösung des Bedientasters"},
    {P::Selector, "Tast_Dauer", {274, 62, 66, 0}, nullptr, "Dauer", "Laufzeit des Motors bei Aktivierung"},
};

constexpr EditorDescription kPushButtonEditor{
    "Tast", "TastAutomatik", "GroupBox_Tast_Automatik", "Tast-Automatik", {4, kTop + 154, 386, 100},
    {"Label17", "Tast_Ein_Aus", "Help_TA"}, kPushButton,
    {"Tast_Liste", "Tast_Label2", "Motor / Raum        Ein/Aus     Aktivierungszeit", {396, kTop + 154, 250, 0}},
    &recordLine<&SettingsImage::TastAutomatik, &pushButtonLine>};

constexpr EditorDescription kReversingEditor{
    "RA", "Reversierung", "GroupBox_Reversier", "Reversier-Automatik", {4, kTop, 386, 116},
    {"RA_Label0", "RA_Ein_Aus", "Help_Reversier"}, kReversing,
    {"RA_Liste", "Label51", "Motor / Raum        Ein/Aus     Rückl. nach Auf     Rückl. nach Ab",
     {396, kTop, 403, 0}},
    &recordLine<&SettingsImage::Reversierung, &reversingLine>};

// The page refresh runs push-button before reversing.
constexpr const EditorDescription* kEditors[] = {&kPushButtonEditor, &kReversingEditor};

// "Handsteuerung": one arrow list per motor, its name under it.
void decorate(QWidget* page, std::span<ListMaskEditor* const> editors, AutomationFace& face)
{
    auto* group = new QGroupBox(QStringLiteral("Handsteuerung"), page);
    group->setObjectName(QStringLiteral("Handsteuerung"));
    group->setGeometry(4, 0, 760, kTop - 24);
    face.manualGroup = group;
    for (int n = 1; n <= AutomationFace::kManualMotors; ++n) {
        const ArrowList built = arrowListBox(group, QStringLiteral("HS_%1").arg(n), 24 + (n - 1) * 92, 36, 90);
        face.manualLists[n - 1] = built.list;
        face.manualNames[n - 1] = built.name;
    }
    // A click on an arrow is sent at once, with no "PC --> Steuerung" in
    // between: say so above the lists, in a dark amber that warns without alarm.
    auto* notice = new QLabel(QStringLiteral("Handbetrieb: ein Klick fährt den Motor sofort"), group);
    notice->setObjectName(QStringLiteral("HS_Hinweis"));
    notice->setStyleSheet(QStringLiteral("QLabel { color: #9C5200; }"));
    notice->setGeometry(24, 18, 7 * 92 + 44, 16);
    // The help of manual control sits on the page, beside the group.
    helpButton(page, QStringLiteral("Help_HandStrg"))->setGeometry(772, 8, 22, 22);

    const ListMaskEditor& pushButton = editorOf(editors, kPushButtonEditor);
    face.pushButtonGroup = pushButton.group();
    face.pushButtonList = pushButton.list();
    face.pushButtonListHeader = pushButton.listHeader();
}

}  // namespace

const EditorPage& manualPage()
{
    static const EditorPage page{
        .page = "Handsteuerung_Maske", .widget = &AutomationPages::manual, .editors = kEditors, .decorate = &decorate};
    return page;
}

}  // namespace lumivox
