/*
 * Drives the automation editors through their widgets, the way a user would, and checks both what
 * the masks show and what lands in the settings image. The fixture builds a page area with six
 * named pages and initialises the image in its constructor; `SetUp` then calls `startUp`, so every
 * test begins with freshly started editors. The helpers find controls by object name and send the
 * same signals a click, double-click or drop-down pick would send. The image and `pages.context`
 * are shared by the editors and the test, so a test can change a record directly and then watch
 * how entering a page or clicking a list picks up that change.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include "../widgets/page_area.h"
#include "automation/automation_editors.h"
#include "widgets/widgets.h"

using namespace lumivox;

namespace {

// The automation pages built from an image and a parent widget.
struct Editors : ::testing::Test {
    // Each name is passed to `pages.page` below, so a mask's editor finds its controls under that
    // page. The members are initialised in declaration order, so `pages` must come before
    // `window`, `model` and `editors`, which all reach into it.
    lumivox::testing::PageArea pages{"Beschattung_Maske", "Wind_Regen_Maske", "Wintergarten_Maske", "Heizung_Maske",
                            "Handsteuerung_Maske", "Parameter"};
    QWidget& window = pages.area;
    SettingsImage& model = pages.image;
    AutomationEditors editors{pages.context,
                              {
                                  .shading = pages.page("Beschattung_Maske"),
                                  .windRain = pages.page("Wind_Regen_Maske"),
                                  .conservatory = pages.page("Wintergarten_Maske"),
                                  .heating = pages.page("Heizung_Maske"),
                                  .manual = pages.page("Handsteuerung_Maske"),
                                  .parameter = pages.page("Parameter"),
                              }};

    // The constructor body runs after every member is built, so `editors` already exists when the
    // image is initialised. `startUp` runs later, in `SetUp`, so it reads the initialised values.
    Editors() { model.initialise(); }
    void SetUp() override { editors.startUp(); }

    // Searches `window` by object name. A missing control is reported as a failure that carries
    // the name, and the test then goes on with the returned pointer.
    template <typename T = QWidget>
    T* get(const char* name)
    {
        T* w = control<T>(&window, QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A pick in a drop-down, as the mouse makes it.
    void pick(const char* name, int index)
    {
        auto* combo = get<QComboBox>(name);
        // In Qt, `setCurrentIndex` alone does not emit `activated`, which is only sent for user
        // interaction. The helper emits it itself so the editors see a real pick rather than just
        // a changed index.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Setting the current row is what a single click does; the editors react to that row change.
    void click(const char* list, int row) { get<QListWidget>(list)->setCurrentRow(row); }
    void doubleClick(const char* list, int row)
    {
        auto* l = get<QListWidget>(list);
        // Sends the double-click signal with the row's item, the path the editors use to switch a
        // record on or off.
        emit l->itemDoubleClicked(l->item(row));
    }
    QString line(const char* list, int row) { return get<QListWidget>(list)->item(row)->text(); }
    // Same call the page switch makes, so the masks reload from the image, starting at each list's
    // selected line.
    void enter(const char* page) { editors.pageEntered(pages.page(page)); }
    // Zeroes `Geaendert` in every record of every profile of every automatic array, so a test can
    // tell exactly which records a single action flags.
    void clearFlags()
    {
        model.forEachAutomaticArray([](auto& records) {
            for (auto& profile : records)
                for (auto& r : profile)
                    r.Geaendert = 0;
        });
    }
};

// Object names of one mask's controls, used by the start-up test and the layout test.
struct EditorNames {
    const char* list;
    const char* motor;
    const char* onOff;
    const char* aValueControl;   // hidden while "AUS"
    const char* caption;
    const char* help;
};

// Twelve masks, one row each: list, motor selector, on/off selector, a control that hides while
// on/off shows "AUS", the group caption, and the "?" button.
constexpr EditorNames kEditors[] = {
    {"BA_Liste", "BA_Raum", "BA_EIN_AUS", "BA_LuxAktuell", "Label26", "Help_BA"},
    {"DM_Liste", "DM_Raum", "DM_Ein_Aus", "DM_Label4", "DM_Label0", "Help_DM"},
    {"DA_Liste", "DA_Raum", "DA_Ein_Aus", "DA_Dauer", "DA_Label0", "Help_DA"},
    {"EW_Liste", "EW_Raum", "EW_Ein_Aus", "EW_Label3", "EW_Label0", "Help_EW"},
    {"ER_Liste", "ER_Raum", "ER_Ein_Aus", "ER_Richtung", "ER_Label0", "Help_ER"},
    {"RelF_Liste", "RelF_Raum", "RelF_Ein_Aus", "RelF_Ab_Auf", "Label29", "Help_Feuchte"},
    {"RA_Liste", "RA_Raum", "RA_Ein_Aus", "RA_Label2", "RA_Label0", "Help_Reversier"},
    {"Tast_Liste", "Tast_Raum", "Tast_Ein_Aus", "Tast_Dauer", "Label17", "Help_TA"},
    {"PT_Liste", "PT_Raum", "PT_Ein_Aus", "PT_Schritte", "PT_Label_0", "Help_PT"},
    {"IT_Liste", "IT_Raum", "IT_Ein_Aus", "IT_Ab_Auf", "IT_Label_0", "Help_IT"},
    {"AT_Liste", "AT_Raum", "AT_Ein_Aus", "AT_Label_4", "AT_Label_0", "Help_AT"},
    {"Heiz_Liste", "Heiz_Raum", "Heiz_Ein_Aus", "Heiz_Nacht_Temperatur", "Label25", "Help_Heiz"},
};

}  // namespace

// After `startUp`, every list has eight lines with row 0 current, motor "Motor 1", and "AUS". The
// read-only derived fields already show the comparison and arrow that follow from the default
// records. The brightness captions and fields start in the "Lux mittel" mode with "250".
TEST_F(Editors, StartUpSelectsFirstLineMotorOneAndOffWithValuesHidden)
{
    for (const EditorNames& e : kEditors) {
        EXPECT_EQ(get<QListWidget>(e.list)->currentRow(), 0) << e.list;
        EXPECT_EQ(get<QComboBox>(e.motor)->currentText(), QStringLiteral("Motor 1")) << e.motor;
        EXPECT_EQ(get<QComboBox>(e.onOff)->currentText(), QStringLiteral("AUS")) << e.onOff;
        EXPECT_TRUE(get(e.aValueControl)->isHidden()) << e.aValueControl;
        EXPECT_EQ(get<QListWidget>(e.list)->count(), 8) << e.list;
    }
    EXPECT_EQ(get<QLineEdit>("RelF_kl_gr")->text(), QStringLiteral("F<"));
    EXPECT_EQ(get<QLineEdit>("RelF_Ab_Auf")->text(), arrowItemsUpDown()[1]);
    const std::pair<const char*, QString> derived[] = {
        {"IT_kl_gr", QStringLiteral("T<")}, {"IT_Ab_Auf", arrowItemsUpDown()[1]}, {"AT_gr_kl", QStringLiteral("T<")},
        {"AT_kl_gr", QStringLiteral("T>")}, {"AT_Ab_Auf", arrowItemsUpDown()[0]},
    };
    for (const auto& [name, text] : derived)
        EXPECT_EQ(get<QLineEdit>(name)->text(), text) << name;
    for (const char* label : {"BA_Label5", "DM_Label4", "DA_Label4"})
        EXPECT_EQ(get<QLabel>(label)->text(), QStringLiteral("Lux mittel"));
    for (const char* field : {"BA_LuxAktuell", "DM_LuxAktuell", "DA_LuxAktuell"})
        EXPECT_EQ(get<QLineEdit>(field)->text(), QStringLiteral("250"));
}

// Row 3 is switched on with a stored `Temperatur` index of 20, which the combo shows as "10".
// Clicking the row only reads the record into the mask: the motor selector follows to index 3, the
// value controls show, and no record is flagged.
TEST_F(Editors, ListClickLoadsTheMaskAndFlagsNothing)
{
    model.Beschattung[0][3].EinAus = 0;
    model.Beschattung[0][3].Temperatur = 20;
    clearFlags();
    click("BA_Liste", 3);
    EXPECT_EQ(get<QComboBox>("BA_Raum")->currentIndex(), 3);
    EXPECT_EQ(get<QComboBox>("BA_Temperatur")->currentText(), QStringLiteral("10"));
    EXPECT_FALSE(get("BA_Temperatur")->isHidden());
    for (int m = 0; m < kMotors; ++m)
        EXPECT_EQ(model.Beschattung[0][m].Geaendert, 0) << m;
}

// A motor pick in the evening mask flags only that motor's `DaemmerungAbend` record and moves the
// list to that row. The morning record of the same motor stays unflagged.
TEST_F(Editors, MotorPickFlagsOnlyThatMotorsRecord)
{
    clearFlags();
    pick("DA_Raum", 5);
    for (int m = 0; m < kMotors; ++m)
        EXPECT_EQ(model.DaemmerungAbend[0][m].Geaendert, m == 5 ? 1 : 0) << m;
    EXPECT_EQ(get<QListWidget>("DA_Liste")->currentRow(), 5);
    EXPECT_EQ(model.DaemmerungMorgen[0][5].Geaendert, 0);
}

// Default records are off (`EinAus` 1). The first double-click sets `EinAus` to 0 ("EIN"), flags
// the record, selects motor 3, shows the values and fills the line with them. The second
// double-click sets it back and cuts the line to "AUS".
TEST_F(Editors, DoubleClickTogglesAndShowsOrHidesTheValues)
{
    enter("Beschattung_Maske");
    clearFlags();
    doubleClick("DM_Liste", 2);
    EXPECT_EQ(model.DaemmerungMorgen[0][2].EinAus, 0);
    EXPECT_EQ(model.DaemmerungMorgen[0][2].Geaendert, 1);
    EXPECT_EQ(get<QComboBox>("DM_Raum")->currentIndex(), 2);
    EXPECT_FALSE(get("DM_von")->isHidden());
    EXPECT_FALSE(get("DM_LuxAktuell")->isHidden());
    EXPECT_EQ(line("DM_Liste", 2), QStringLiteral("Motor 3       EIN    08:00   110      40s"));

    doubleClick("DM_Liste", 2);
    EXPECT_EQ(model.DaemmerungMorgen[0][2].EinAus, 1);
    EXPECT_TRUE(get("DM_von")->isHidden());
    EXPECT_EQ(line("DM_Liste", 2), QStringLiteral("Motor 3       AUS"));

    // Push-button and reversing are separate records of the same motor.
    doubleClick("Tast_Liste", 1);
    // Switching on push-button motor 2 leaves the `Reversierung` record at index 1 off and
    // unflagged.
    EXPECT_EQ(model.TastAutomatik[0][1].EinAus, 0);
    EXPECT_EQ(model.Reversierung[0][1].EinAus, 1);
    EXPECT_EQ(model.Reversierung[0][1].Geaendert, 0);
}

// Row 3 is switched on before the flags are cleared, so only the pick can set `Geaendert`. Index
// 12 in the down selector is stored as `Bei_Ab` 12 and shown in the line as "1,2s", next to the
// default up time "0,4s".
TEST_F(Editors, ValuePickStoresAndCommits)
{
    doubleClick("RA_Liste", 3);
    clearFlags();
    pick("RA_Ab", 12);
    EXPECT_EQ(model.Reversierung[0][3].Bei_Ab, 12);
    EXPECT_EQ(model.Reversierung[0][3].Geaendert, 1);
    EXPECT_EQ(line("RA_Liste", 3), QStringLiteral("Motor 4       EIN      0,4s          1,2s"));
}

// With `BearbeitetesProfil` 1, edits go to profile index 1 and the alternative-profile labels
// show. The standard record at index 0 is compared field by field with a copy taken before the
// edit. Going back to profile 0 and re-entering the page hides the labels again and shows the
// untouched standard record as "AUS".
TEST_F(Editors, AlternativeProfileNeverTouchesStandard)
{
    const rec::Beschattung standard = model.Beschattung[0][1];
    model.BearbeitetesProfil = 1;
    enter("Beschattung_Maske");
    EXPECT_FALSE(get("AP_Label1")->isHidden());
    EXPECT_FALSE(get("AP_Label2")->isHidden());
    doubleClick("BA_Liste", 1);
    pick("BA_Lux", 10);
    EXPECT_EQ(model.Beschattung[1][1].EinAus, 0);
    EXPECT_EQ(model.Beschattung[1][1].Helligkeit, 10);
    EXPECT_EQ(model.Beschattung[0][1].EinAus, standard.EinAus);
    EXPECT_EQ(model.Beschattung[0][1].Helligkeit, standard.Helligkeit);
    EXPECT_EQ(model.Beschattung[0][1].Geaendert, standard.Geaendert);

    model.BearbeitetesProfil = 0;
    enter("Beschattung_Maske");
    EXPECT_TRUE(get("AP_Label1")->isHidden());
    EXPECT_EQ(get<QComboBox>("BA_EIN_AUS")->currentText(), QStringLiteral("AUS"));
    EXPECT_TRUE(line("BA_Liste", 1).endsWith(QStringLiteral("AUS")));
}

// Hour index n here is (5 + n):00: index 3 is 08:00 and index 17 is 22:00. Picking Von 22:00 while
// Bis is 08:00 ends with Von 21:00 and Bis 22:00, so Von stays before Bis.
TEST_F(Editors, ShadingWindowRuleThroughTheMask)
{
    doubleClick("BA_Liste", 0);
    pick("BA_Bis", 3);    // 08:00, Von 10:00 moves to 07:00
    EXPECT_EQ(model.Beschattung[0][0].Von, 2);
    pick("BA_von", 17);   // 22:00
    EXPECT_EQ(get<QComboBox>("BA_von")->currentText(), QStringLiteral("21:00"));
    EXPECT_EQ(get<QComboBox>("BA_Bis")->currentText(), QStringLiteral("22:00"));
    EXPECT_EQ(model.Beschattung[0][0].Von, 16);
    EXPECT_EQ(model.Beschattung[0][0].Bis, 17);
}

// Wind records have no direction of their own; the wind mask reads and writes `Regen[..].Richtung`
// of its motor. The rain mask is left on motor 4, and its record is flagged by the wind pick while
// keeping its direction 0 and its selection. Direction 1 shows as 'v' and 0 as '^' at the end of
// both list lines.
TEST_F(Editors, WindAndRainShareTheDirectionOfTheRainRecord)
{
    model.Wind[0][2].EinAus = 0;
    model.Regen[0][2].EinAus = 0;
    model.Regen[0][4].Richtung = 0;
    enter("Wind_Regen_Maske");
    click("EW_Liste", 2);
    click("ER_Liste", 4);
    clearFlags();

    pick("EW_Richtung", 1);
    EXPECT_EQ(model.Regen[0][2].Richtung, 1);
    EXPECT_EQ(model.Wind[0][2].Geaendert, 1);
    EXPECT_EQ(model.Regen[0][2].Geaendert, 1);
    EXPECT_EQ(model.Regen[0][4].Geaendert, 1);
    EXPECT_EQ(model.Regen[0][4].Richtung, 0);
    EXPECT_TRUE(line("EW_Liste", 2).endsWith(QLatin1Char('v')));
    EXPECT_TRUE(line("ER_Liste", 2).endsWith(QLatin1Char('v')));
    EXPECT_EQ(get<QComboBox>("ER_Raum")->currentIndex(), 4);
    EXPECT_EQ(get<QComboBox>("ER_Richtung")->currentIndex(), 0);
    EXPECT_EQ(get<QListWidget>("ER_Liste")->currentRow(), 4);

    // Both masks on one motor: a pick in either selector shows in the other.
    click("ER_Liste", 2);
    pick("ER_Richtung", 0);
    EXPECT_EQ(model.Regen[0][2].Richtung, 0);
    EXPECT_EQ(get<QComboBox>("EW_Richtung")->currentIndex(), 0);
    EXPECT_TRUE(line("EW_Liste", 2).endsWith(QLatin1Char('^')));
}

// Humidity index n means (n + 1)%, so index 49 is 50%. With both thresholds at 50%, switching the
// comparison pushes threshold 2 one step up, to index 50 or 51%. The derived fields then show the
// reversed sign and arrow.
TEST_F(Editors, HumidityRulesAndDerivedFields)
{
    doubleClick("RelF_Liste", 0);
    pick("RelF_Schwelle_1", 49);
    pick("RelF_Schwelle_2", 40);
    model.FeuchtigkeitsSteuerung[0][0].Schwelle2 = 49;   // both 50%
    click("RelF_Liste", 0);
    pick("RelF_gr_kl", 1);
    EXPECT_EQ(get<QComboBox>("RelF_Schwelle_2")->currentText(), QStringLiteral("51%"));
    EXPECT_EQ(model.FeuchtigkeitsSteuerung[0][0].Schwelle2, 50);
    EXPECT_EQ(get<QLineEdit>("RelF_kl_gr")->text(), QStringLiteral("F>"));
    EXPECT_NE(get<QLineEdit>("RelF_Ab_Auf")->text(), arrowItemsUpDown()[1]);

    pick("RelF_von", 8);
    // Von index 8 and Bis index 6: Von follows Bis down to 6. Equal hours make the line read
    // "ganztägig" instead of a time range.
    pick("RelF_bis", 6);   // 06:00 before 08:00: von follows
    EXPECT_EQ(model.FeuchtigkeitsSteuerung[0][0].Von, 6);
    EXPECT_TRUE(line("RelF_Liste", 0).contains(QStringLiteral("ganztägig")));

    // Another motor's settings reach the derived fields on a list click.
    click("RelF_Liste", 5);
    EXPECT_EQ(get<QLineEdit>("RelF_kl_gr")->text(), QStringLiteral("F<"));
    EXPECT_EQ(get<QLineEdit>("RelF_Ab_Auf")->text(), arrowItemsUpDown()[1]);
}

// Index 99 lies outside the temperature items. The combo shows no selection (index -1), and the
// line leaves the value column blank but keeps the columns after it. A pick in another control
// writes only that control's field, so the stored 99 survives.
TEST_F(Editors, StoredIndexOutsideTheItemsShowsNothingAndIsKept)
{
    model.Beschattung[0][0].EinAus = 0;
    model.Beschattung[0][0].Temperatur = 99;
    enter("Beschattung_Maske");
    EXPECT_EQ(get<QComboBox>("BA_Temperatur")->currentIndex(), -1);
    EXPECT_TRUE(line("BA_Liste", 0).startsWith(QStringLiteral("Motor 1       EIN    °C  10:00")));
    pick("BA_Lux", 0);
    EXPECT_EQ(model.Beschattung[0][0].Temperatur, 99);
    EXPECT_EQ(model.Beschattung[0][0].Helligkeit, 0);
}

// One press event is reused for both sends. A press on any of the three brightness fields flips
// the shared `LuxMittel` flag and relabels all three captions at once.
TEST_F(Editors, BrightnessClickTogglesAllThreeCaptions)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(get("DA_LuxAktuell"), &press);
    EXPECT_FALSE(pages.context.LuxMittel);
    for (const char* label : {"BA_Label5", "DM_Label4", "DA_Label4"})
        EXPECT_EQ(get<QLabel>(label)->text(), QStringLiteral("Lux aktuell"));
    QApplication::sendEvent(get("BA_LuxAktuell"), &press);
    EXPECT_TRUE(pages.context.LuxMittel);
    EXPECT_EQ(get<QLabel>("DM_Label4")->text(), QStringLiteral("Lux mittel"));
}

TEST_F(Editors, MotorNamesFollowTheModel)
{
    // The stored name is a byte string. The combo shows it converted, and the list line cuts it to
    // twelve characters ("Küche mit Es").
    model.MotorNamen[0] = "K\xFC" "che mit Essplatz";
    emit pages.context.motorNamesChanged();
    EXPECT_EQ(get<QComboBox>("Tast_Raum")->itemText(0), QStringLiteral("Küche mit Essplatz"));
    EXPECT_EQ(line("RelF_Liste", 0), QStringLiteral("Küche mit Es  AUS"));
    model.MotorNamen[1] = "";
    enter("Handsteuerung_Maske");
    // An empty name keeps the columns: twelve blanks for the name, two before "AUS".
    EXPECT_EQ(line("RA_Liste", 1), QStringLiteral("              AUS      "));
}

// The record of the selected row 6 is changed behind the editor's back. Entering the page reloads
// row 6, not row 0, and `Dauer` 189 shows as "999s" in both the combo and the line.
TEST_F(Editors, PageRefreshStartsFromTheSelectedLine)
{
    click("Tast_Liste", 6);
    model.TastAutomatik[0][6].EinAus = 0;
    model.TastAutomatik[0][6].Dauer = 189;
    enter("Handsteuerung_Maske");
    EXPECT_EQ(get<QComboBox>("Tast_Raum")->currentIndex(), 6);
    EXPECT_EQ(get<QComboBox>("Tast_Dauer")->currentText(), QStringLiteral("999s"));
    EXPECT_TRUE(line("Tast_Liste", 6).endsWith(QStringLiteral("999s")));
}

// The head of every mask: caption, motor, on/off and "?" side by side, none
// covering another, all inside the group's frame.
TEST_F(Editors, MaskHeadControlsDoNotOverlap)
{
    for (const EditorNames& e : kEditors) {
        QWidget* help = get(e.help);
        const QRect frame = help->parentWidget()->contentsRect();
        const QRect helpAt = help->geometry();
        EXPECT_TRUE(frame.contains(helpAt)) << e.help;
        for (const char* other : {e.caption, e.motor, e.onOff})
            EXPECT_FALSE(helpAt.intersects(get(other)->geometry())) << e.help << " covers " << other;
        EXPECT_FALSE(get(e.motor)->geometry().intersects(get(e.onOff)->geometry())) << e.motor;
        // "EIN / AUS" stands over the on/off selector, inside the caption.
        auto* caption = get<QLabel>(e.caption);
        // The caption ends with "EIN / AUS", drawn so that it starts at the on/off selector's x.
        // Its width in the caption's font, added to that x, must not pass the caption's right
        // edge.
        const int titleEnd = get(e.onOff)->x() + caption->fontMetrics().horizontalAdvance(QStringLiteral("EIN / AUS"));
        EXPECT_LE(titleEnd, caption->geometry().right()) << e.caption;
        EXPECT_EQ(caption->text().right(9), QStringLiteral("EIN / AUS")) << e.caption;
    }
}

// Temperature index n means (n − 9)°, so the defaults 31 and 29 are 22° and 20°. Switching to the
// other comparison keeps threshold 1 at 31 and moves threshold 2 to 32 (23°).
TEST_F(Editors, TemperatureRulesThroughTheMasks)
{
    doubleClick("IT_Liste", 0);   // T>, 22° over 20°
    pick("IT_gr_kl", 1);
    EXPECT_EQ(get<QComboBox>("IT_Schwelle_2")->currentText(), QStringLiteral("23°"));
    EXPECT_EQ(model.InnenTemperatursteuerung[0][0].Gr_KL, 1);
    EXPECT_EQ(model.InnenTemperatursteuerung[0][0].Schwelle1, 31);
    EXPECT_EQ(model.InnenTemperatursteuerung[0][0].Schwelle2, 32);
    EXPECT_EQ(get<QLineEdit>("IT_kl_gr")->text(), QStringLiteral("T>"));
    pick("IT_Auf_Ab", 1);
    EXPECT_EQ(get<QLineEdit>("IT_Ab_Auf")->text(), arrowItemsUpDown()[0]);
    pick("IT_Schwelle_2", 0);   // -9° under T<: threshold 2 -8°, threshold 1 -9°
    EXPECT_EQ(model.InnenTemperatursteuerung[0][0].Schwelle1, 0);
    EXPECT_EQ(model.InnenTemperatursteuerung[0][0].Schwelle2, 1);

    doubleClick("PT_Liste", 1);
    // Proportional hours use index n for n:00.
    pick("PT_von", 12);   // Bis 22:00 stays
    // Von 12:00 follows Bis down to 08:00. Unlike the humidity line, equal hours here still show
    // as "08:00 - 08:00".
    pick("PT_bis", 8);    // Von follows to 08:00
    EXPECT_EQ(model.ProportionaleTemperatursteuerung[0][1].Von, 8);
    EXPECT_EQ(model.ProportionaleTemperatursteuerung[0][1].Bis, 8);
    EXPECT_TRUE(line("PT_Liste", 1).contains(QStringLiteral("08:00 - 08:00")));

    doubleClick("AT_Liste", 2);   // 2° below 5°
    // Threshold 2 at index 10 (1°) would reach threshold 1 at 11 (2°), so threshold 1 moves down
    // to 9 (0°).
    pick("AT_Schwelle_2", 10);    // 1°: threshold 1 moves to 0°
    EXPECT_EQ(model.AussenTemperatursteuerung[0][2].Schwelle1, 9);
    EXPECT_EQ(model.AussenTemperatursteuerung[0][2].Schwelle2, 10);
}

// Direction index 2 hides the whole second threshold group, and the line ends at "deaktiv! ". The
// `Stellzeit` chosen before, index 190 or "Dauer", is kept and reappears when direction 0 is
// picked again.
TEST_F(Editors, OutdoorDeaktivHidesThresholdTwoAndKeepsItsValues)
{
    doubleClick("AT_Liste", 0);
    pick("AT_Stellzeit", 190);
    pick("AT_Auf_Ab", 2);
    const char* secondHalf[] = {"AT_Schwelle_2", "AT_Stellzeit", "AT_kl_gr", "AT_Ab_Auf", "AT_Label_3", "AT_Label_4"};
    for (const char* name : secondHalf)
        EXPECT_TRUE(get(name)->isHidden()) << name;
    for (const char* name : {"AT_Schwelle_1", "AT_Auf_Ab", "AT_gr_kl", "AT_Label_1", "AT_Label_2"})
        EXPECT_FALSE(get(name)->isHidden()) << name;
    EXPECT_TRUE(line("AT_Liste", 0).endsWith(QStringLiteral("C        deaktiv! ")));

    pick("AT_Auf_Ab", 0);
    for (const char* name : secondHalf)
        EXPECT_FALSE(get(name)->isHidden()) << name;
    EXPECT_EQ(get<QLineEdit>("AT_Ab_Auf")->text(), arrowItemsUpDown()[1]);
    EXPECT_EQ(get<QComboBox>("AT_Stellzeit")->currentText(), QStringLiteral("Dauer"));
    EXPECT_TRUE(line("AT_Liste", 0).endsWith(QStringLiteral("C v  Dauer")));

    doubleClick("AT_Liste", 0);   // off hides everything, whatever the direction
    EXPECT_TRUE(get("AT_Schwelle_1")->isHidden());
}

// Entering the page fills the derived arrow and comparison fields from the stored `Richtung` and
// `Gr_KL`, not only after a pick.
TEST_F(Editors, PageEntryShowsTheDerivedFieldsOfTheRecord)
{
    model.InnenTemperatursteuerung[0][0].Richtung = 1;
    model.InnenTemperatursteuerung[0][0].Gr_KL = 1;
    model.AussenTemperatursteuerung[0][0].Richtung = 0;
    enter("Wintergarten_Maske");
    EXPECT_EQ(get<QLineEdit>("IT_Ab_Auf")->text(), arrowItemsUpDown()[0]);
    EXPECT_EQ(get<QLineEdit>("IT_kl_gr")->text(), QStringLiteral("T>"));
    EXPECT_EQ(get<QLineEdit>("AT_Ab_Auf")->text(), arrowItemsUpDown()[1]);
}

// Unlike the shading list, a click on a heating line flags that motor's record. `TagNacht` is
// stored but not part of the line, so the line text stays as it was. Day temperature index 0 shows
// as "4,0°C".
TEST_F(Editors, HeatingClickFlagsAndDayNightLeavesTheLine)
{
    clearFlags();
    click("Heiz_Liste", 4);
    EXPECT_EQ(model.HeizungsSteuerung[0][4].Geaendert, 1);
    EXPECT_EQ(model.HeizungsSteuerung[0][3].Geaendert, 0);

    doubleClick("Heiz_Liste", 4);
    EXPECT_FALSE(get("Heiz_Tag_Nacht")->isHidden());
    const QString before = line("Heiz_Liste", 4);
    pick("Heiz_Tag_Nacht", 1);
    EXPECT_EQ(model.HeizungsSteuerung[0][4].TagNacht, 1);
    EXPECT_EQ(line("Heiz_Liste", 4), before);
    pick("Heiz_Tag_Temperatur", 0);
    EXPECT_EQ(line("Heiz_Liste", 4), QStringLiteral("Motor 5       EIN   Heizbetrieb      4,0°C     18,0°C"));
}

// The week overview is a 605-pixel strip per day for one motor. Each bar starts at a switching
// time in minutes scaled by 605/1440. Worked example: 361 gives 151 and 1201 gives 504, so Mo2 is
// 353 wide. Red marks the heating mode and cyan the mode picked at index 1.
TEST_F(Editors, WeekOverviewFollowsTheHeatingEditorAndTheSwitchingTimes)
{
    auto* overview = get<QGroupBox>("WochenUebersicht");
    auto colour = [&](const char* bar) { return get<QLabel>(bar)->palette().color(QPalette::Window); };
    // Motor 3 on Monday: up at 06:00, down at 20:00.
    model.Schaltzeit[0][2][0] = {0, 361, 39, 1, 0, 1};
    model.Schaltzeit[0][2][1] = {1, 1201, 39, 1, 0, 1};
    // Changes to `Schaltzeit` only show after this redraw.
    editors.redrawWeekOverview();   // as each drawing of the day timeline does
    // The heating record of motor 3 is still off, so the overview stays hidden.
    EXPECT_TRUE(overview->isHidden());   // "AUS"

    doubleClick("Heiz_Liste", 2);
    EXPECT_FALSE(overview->isHidden());
    EXPECT_EQ(overview->title(), QStringLiteral("Wochenübersicht Tag-/ Nacht-Temperatur für Motor 3"));
    EXPECT_EQ(get<QLabel>("Mo2")->text(), QStringLiteral("06:00"));
    EXPECT_EQ(colour("Mo2"), QColor(Qt::red));
    EXPECT_EQ(get<QLabel>("Mo2")->width(), 1201 * 605 / 1440 - 361 * 605 / 1440);
    EXPECT_NE(colour("Mo3"), QColor(Qt::red));
    for (int bar = 1; bar <= 9; ++bar)   // Tuesday has no time: an empty strip
        EXPECT_EQ(get<QLabel>(qPrintable(QStringLiteral("Di%1").arg(bar)))->width(), 0) << bar;

    pick("Heiz_Betriebsart", 1);
    EXPECT_EQ(colour("Mo2"), QColor(Qt::cyan));

    // A changed switching time shows with the next drawing of the timeline.
    model.Schaltzeit[0][2][1].Uhrzeit = 0;
    editors.redrawWeekOverview();   // as each drawing of the day timeline does
    // With the second time at 0 there is no later time that day, so the bar runs to the strip's
    // end at 605.
    EXPECT_EQ(get<QLabel>("Mo2")->x() + get<QLabel>("Mo2")->width(), 605);

    pick("Heiz_Ein_Aus", 1);
    EXPECT_TRUE(overview->isHidden());
}
