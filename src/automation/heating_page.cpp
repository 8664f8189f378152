// Page "Heizung": the heating editor, its week overview of day and night
// temperature, the live temperatures and a note on how day and night switch.

#include "automation/heating_page.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QWidget>

#include "automation/editor_description.h"
#include "automation/list_mask_editor.h"
#include "automation/page_parts.h"
#include "schedule/week_overview.h"
#include "widgets/widgets.h"

namespace lumivox {

namespace {

using P = Part;

constexpr int kLabelY = 62, kValueY = 82;

constexpr Control kHeating[] = {
    {P::Label, "Heiz_Label_1", {8, kLabelY, 58, 18}, "Tag / Nacht"},
    {P::Selector, "Heiz_Tag_Nacht", {8, kValueY, 58, 0}, nullptr, "TagNacht",
     "Auswahl der Schalt-Temperatur: Wird durch \"Schaltzeiten\" umgestellt."},
    {P::Label, "Heiz_Label_2", {70, kLabelY, 92, 18}, "Betriebsart"},
    {P::Selector, "Heiz_Betriebsart", {70, kValueY, 92, 0}, nullptr, "Betriebsart"},
    {P::Label, "Heiz_Label_3", {166, kLabelY, 80, 18}, "Tag-Temperatur"},
    {P::Selector, "Heiz_Tag_Temperatur", {166, kValueY, 76, 0}, nullptr, "TagTemperatur",
     "Festlegung der Tag-Temperatur"},
    {P::Label, "Heiz_Label_4", {246, kLabelY, 92, 18}, "Nacht-Temperatur"},
    {P::Selector, "Heiz_Nacht_Temperatur", {246, kValueY, 80, 0}, nullptr, "NachtTemperatur",
     "Festlegung der Nacht-Temperatur"},
};

constexpr EditorDescription kHeatingEditor{
    "Heiz", "HeizungsSteuerung", "GroupBox_Heizung", "Heizungs-Steuerung", {4, 0, 340, 116},
    {"Label25", "Heiz_Ein_Aus", "Help_Heiz"}, kHeating,
    {"Heiz_Liste", "Label38",
     "Motor / Raum      Ein/Aus         Betriebsart        Tag-Temperatur      Nacht-Temperatur",
     {350, 0, 449, 0}},
    &recordLine<&SettingsImage::HeizungsSteuerung, &heatingLine>, {}, {}, {}, true};

constexpr const EditorDescription* kEditors[] = {&kHeatingEditor};

constexpr int kOverviewY = 150;
constexpr int kSideX = 4 + WeekOverview::kWidth + 6, kSideW = 799 - kSideX;

void decorate(QWidget* page)
{
    auto* overview = new WeekOverview(page);
    overview->move(4, kOverviewY);
    temperatureRowGroup(page, QStringLiteral("Außentemperatur"),
                        {"GroupBoxAussentemperatur3", "AT_Min3", "AT_Aktuell3", "AT_Max3"},
                        {kSideX, kOverviewY, kSideW, 56});
    temperatureRowGroup(page, QStringLiteral("Innentemperatur"),
                        {"GroupBoxInnentemperatur3", "IT_Min3", "IT_Aktuell3", "IT_Max3"},
                        {kSideX, kOverviewY + 60, kSideW, 56});
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setPlainText(QStringLiteral("Hinweis:\n\nDie Umschaltung \nzwischen Tag- \nTemperatur und \n"
                                      "Nacht-Temperatur \nerfolgt über die \nProgrammierung \nvon \"Schaltzeiten\"\n "));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setGeometry(kSideX, kOverviewY + 122, kSideW, 168);
}

}  // namespace

const EditorPage& heatingPage()
{
    static const EditorPage page{"Heizung_Maske", kEditors, &decorate};
    return page;
}

void redrawWeekOverview(const SettingsImage& image, QWidget* page)
{
    auto* overview = control<WeekOverview>(page, QStringLiteral("WochenUebersicht"));
    auto* raum = control<QComboBox>(page, QStringLiteral("Heiz_Raum"));
    auto* onOff = control<QComboBox>(page, QStringLiteral("Heiz_Ein_Aus"));
    auto* mode = control<QComboBox>(page, QStringLiteral("Heiz_Betriebsart"));
    if (!overview || !raum || !onOff || !mode)
        return;
    overview->setVisible(onOff->currentIndex() == 0);
    overview->draw(image.Schaltzeit, raum->currentIndex(), mode->currentIndex() == 1);
}

void connectWeekOverview(const SettingsImage& image, QWidget* page, ListMaskEditor& heating)
{
    heating.setAfterCommit([&image, page] {
        auto* overview = control<WeekOverview>(page, QStringLiteral("WochenUebersicht"));
        auto* raum = control<QComboBox>(page, QStringLiteral("Heiz_Raum"));
        if (overview && raum)
            overview->setTitle(QStringLiteral("Wochenübersicht Tag-/ Nacht-Temperatur für ") + raum->currentText());
        redrawWeekOverview(image, page);
    });
}

}  // namespace lumivox
