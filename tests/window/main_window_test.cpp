/*
 * Checks the main window built on its own with scripted dialogs: its caption and fixed size, the
 * menu bar, the eight pages and their captions, the status-bar panels, the timers and the header
 * controls. It also covers start-up through FormActivate, which runs only on the first activation,
 * and the window's wiring between pages, such as the schedule page's timeline redrawing the
 * heating week. Every test constructs a fresh TVirelta from the fixture, so no state passes
 * between tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QAction>
#include <QProgressBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <functional>


#include "schedule/schedule_editor.h"
#include "widgets/dialogs.h"
#include "widgets/scripted_dialogs.h"
#include "window/main_window.h"
#include "widgets/widgets.h"

using namespace lumivox;

namespace {

// Member order matters: the window keeps a pointer to dialogs, and members are built in
// declaration order and destroyed in reverse, so dialogs outlives the window.
struct Window : ::testing::Test {
    ScriptedDialogs dialogs;
    TVirelta window{&dialogs};
};

}  // namespace

// The form keeps its designed size; the menu bar comes on top of it.
static QSize designedSize(TVirelta& window)
{
    // 822 × 589 is the form's designed area. A menu bar whose size hint is 25 px high gives 822 ×
    // 614.
    return QSize(822, 589 + window.menuBar()->sizeHint().height());
}

TEST_F(Window, CaptionAndSize)
{
    // Two blanks separate the name from the version, and the comparison is exact.
    EXPECT_EQ(window.shownTitle(), QStringLiteral("Lumivox  V5.509.09"));
    EXPECT_EQ(window.size(), designedSize(window));
    EXPECT_GT(window.menuBar()->sizeHint().height(), 0);
}

// The title names where the settings came from and the site.
TEST_F(Window, TitleNamesSourceAndSite)
{
    const QString base = QStringLiteral("Lumivox  V5.509.09");
    // Site and file name are set independently. Only the file's base name is shown
    // ("/tmp/kunden/garten.vsz" gives "garten.vsz"), and it comes before the site; an empty site
    // drops its " - " part.
    window.showSite(QStringLiteral("Müller, Hauptstr. 12/1"));
    EXPECT_EQ(window.shownTitle(), base + QStringLiteral(" - Müller, Hauptstr. 12/1"));
    window.showFileName(QStringLiteral("/tmp/kunden/garten.vsz"));
    EXPECT_EQ(window.shownTitle(), base + QStringLiteral(" - garten.vsz - Müller, Hauptstr. 12/1"));
    window.showSite(QString());
    EXPECT_EQ(window.shownTitle(), base + QStringLiteral(" - garten.vsz"));
}

// Every menu the later commands join is there, with its accelerator.
TEST_F(Window, MenuBar)
{
    QStringList titles;
    for (QAction* a : window.menuBar()->actions())
        titles << a->text();
    // Top-level menus in this order; "&" marks the accelerator letter.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"), QStringLiteral("&Anlage"),
                                   QStringLiteral("E&xtras"), QStringLiteral("&Hilfe")}));
    // findChild() searches the whole object tree, so these actions may sit in any menu.
    for (const char* name : {"Menu_Verlauf", "Menu_AnlageWaehlen", "Menu_Oeffnen", "Menu_Speichern"})
        EXPECT_NE(window.findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(Window, EightPagesInOrderWithTheirCaptions)
{
    const std::pair<const char*, QString> expected[] = {
        {"Schaltzeit_Maske", QStringLiteral("Schaltzeiten")},
        {"Beschattung_Maske", QStringLiteral("Beschattung, Dämmerung")},
        {"Wind_Regen_Maske", QStringLiteral("Wind-, Regen-, Feuchte")},
        {"Wintergarten_Maske", QStringLiteral("Temperatur-Steuerung")},
        {"Heizung_Maske", QStringLiteral("Heizung")},
        {"Handsteuerung_Maske", QStringLiteral("Hand-, Tast-, Reversier-Autom.")},
        {"Alarm_Logbuch_Maske", QStringLiteral("Logbuch")},
        {"Parameter", QStringLiteral(" Parameter")},
    };
    QTabWidget* pages = control<QTabWidget>(&window, QStringLiteral("Parameter_Maske"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 8);
    // The tabs sit below the pages.
    EXPECT_EQ(pages->tabPosition(), QTabWidget::South);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), QString::fromLatin1(expected[i].first));
        // The Parameter caption starts with a blank and is compared exactly.
        EXPECT_EQ(pages->tabText(i), expected[i].second);
    }
}

TEST_F(Window, StatusBarHasFourteenPanels)
{
    // widths[i] and centred[i] describe panel i. Both arrays hold 14 entries, matching the loop
    // over kPanels.
    const int widths[] = {100, 50, 60, 60, 0, 80, 185, 70, 60, 65, 65, 50, 50, 50};
    const bool centred[] = {true, true, true, true, false, false, true, true, true, true, true, false, false, false};
    auto* bar = control<PanelStatusBar>(&window, QStringLiteral("StatusBar1"));
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < PanelStatusBar::kPanels; ++i) {
        EXPECT_EQ(bar->panelWidth(i), widths[i]) << i;
        EXPECT_EQ(bool(bar->panelAlignment(i) & Qt::AlignHCenter), centred[i]) << i;
    }
    EXPECT_EQ(bar->panelText(0), QStringLiteral("Keine Verbindung"));
    // Index 14 is one past the last panel and yields an empty string.
    EXPECT_EQ(bar->panelText(14), QString());   // no such panel, no crash
}

// What the line and the transfers show while the window runs must not widen
// it: a reconnect once left it 37 px wider than designed.
TEST_F(Window, KeepsItsSizeWhateverTheLineShows)
{
    // Shown, so that layouts and size hints are in effect when measured.
    window.show();
    // 17 characters repeated 8 times gives 136 per panel, far wider than any panel.
    const QString longText = QStringLiteral("VWS 880 W 8 8STG ").repeated(8);
    struct Change { const char* what; std::function<void()> apply; };
    const Change changes[] = {
        {"line failure", [&] { control<QLabel>(&window, QStringLiteral("Label21"))->setText(QStringLiteral("Fehler RS232")); }},
        {"transfer bar", [&] { control(&window, QStringLiteral("ProgressBar"))->show(); }},
        {"no link", [&] { control(&window, QStringLiteral("KeineVerbindung_Label"))->show(); }},
        {"long panel texts", [&] {
             for (int i = 0; i < PanelStatusBar::kPanels; ++i)
                 window.statusBar1()->setPanelText(i, longText);
         }},
    };
    for (const Change& change : changes) {
        change.apply();
        // Lets the layout react to the change before the sizes are read.
        QApplication::processEvents();
        // A minimum size hint above 822 would let the layout force the window wider than designed.
        EXPECT_LE(window.minimumSizeHint().width(), 822) << change.what;
        EXPECT_EQ(window.size(), designedSize(window)) << change.what;
    }
}

TEST_F(Window, TimersIntervalsAndStates)
{
    struct Case { const char* name; int interval; bool running; };
    // Timer1 (900 ms) and Timer3 (2500 ms) run from construction; DCF77_LED_Timer (100 ms) only
    // runs while the lamp blinks.
    for (const Case& c : {Case{"Timer1", 900, true}, Case{"Timer3", 2500, true}, Case{"DCF77_LED_Timer", 100, false}}) {
        auto* timer = window.findChild<QTimer*>(QString::fromLatin1(c.name));
        ASSERT_NE(timer, nullptr) << c.name;
        EXPECT_EQ(timer->interval(), c.interval) << c.name;
        EXPECT_EQ(timer->isActive(), c.running) << c.name;
    }
}

TEST_F(Window, HeaderControls)
{
    for (const char* name : {"Label9", "URL_Label", "Label10", "Label11", "Label12", "KeineVerbindung_Label"})
        EXPECT_NE(control<QLabel>(&window, QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(control<QLabel>(&window, QStringLiteral("Label9"))->text(), QStringLiteral("Virelta"));
    EXPECT_EQ(control<QLabel>(&window, QStringLiteral("Label11"))->text(), QStringLiteral("Wintergartensteuerungen"));
    for (const char* name : {"Dot", "Shape1", "Shape2", "Shape3", "Shape4"}) {
        auto* shape = control<ShapeWidget>(&window, QString::fromLatin1(name));
        ASSERT_NE(shape, nullptr) << name;
        EXPECT_EQ(shape->size(), QSize(9, 9));
    }
    // A freshly built window shows the dot red.
    EXPECT_EQ(window.dot()->color(), QColor(Qt::red));
    EXPECT_TRUE(window.helpBox()->isHidden());
}

TEST_F(Window, StartUpRunsOnceAndSetsTheStartState)
{
    // The first activation runs the start-up.
    window.FormActivate();
    EXPECT_TRUE(window.startedUp());
    EXPECT_EQ(window.pageControl()->currentIndex(), 0);
    EXPECT_TRUE(window.pageContext().LuxMittel);
    EXPECT_EQ(window.model().BearbeitetesProfil, 0);
    // Filters use the "description|pattern" form.
    EXPECT_EQ(window.saveDialog1().filter, QStringLiteral("Virelta Schaltzeiten (*.vsz)|*.vsz"));
    EXPECT_EQ(window.saveDialog1().defaultSuffix, QStringLiteral("vsz"));
    EXPECT_EQ(window.openDialog1().filter, QStringLiteral("Virelta Schaltzeiten (*.vsz)|*.vsz"));
    EXPECT_EQ(window.saveDialogLogbuch().filter, QStringLiteral("Virelta Logbuch-File (*.vlf)|*.vlf"));
    EXPECT_EQ(window.saveDialogLogbuch().defaultSuffix, QStringLiteral("vlf"));
    // The progress bar is checked only if the window has one.
    if (auto* bar = control<QProgressBar>(&window, QStringLiteral("ProgressBar"))) {
        EXPECT_TRUE(bar->isHidden());
    }

    // A second activation (a dialog closing) repeats nothing.
    window.model().Beschattung[0][0].EinAus = 0;
    window.model().BearbeitetesProfil = 1;
    window.pageContext().LuxMittel = false;
    window.FormActivate();
    EXPECT_EQ(window.model().Beschattung[0][0].EinAus, 0);
    EXPECT_EQ(window.model().BearbeitetesProfil, 1);
    EXPECT_FALSE(window.pageContext().LuxMittel);
}

TEST_F(Window, PageChangeHidesTheHelpBox)
{
    window.helpBox()->show();
    window.pageControl()->setCurrentIndex(2);
    EXPECT_TRUE(window.helpBox()->isHidden());
}

// The pages do not know each other; the window joins them.
TEST_F(Window, DrawingTheDayTimelineRedrawsTheHeatingWeek)
{
    window.FormActivate();
    SettingsImage& image = window.model();
    auto* raum = control<QComboBox>(&window, QStringLiteral("Heiz_Raum"));
    auto* monday = control<QLabel>(&window, QStringLiteral("Mo2"));
    ASSERT_TRUE(raum && monday);
    // The room combo's current index picks the motor whose switch times the heating week shows.
    const int motor = raum->currentIndex();
    ASSERT_GE(motor, 0);
    // Two switch-time entries in profile 0 for that motor, filled through the record's aggregate
    // fields.
    image.Schaltzeit[0][motor][0] = {0, 361, 39, 1, 0, 1};
    image.Schaltzeit[0][motor][1] = {1, 1201, 39, 1, 0, 1};
    // Only the schedule page is redrawn here; the label on the heating page changes because the
    // window passes the redraw on.
    window.schedule().drawTimeline();
    EXPECT_EQ(monday->text(), QStringLiteral("06:00"));
}
