// The recorded live values in the window: every reply kept, the window
// "Messwerte" opened from the header and the status bar, and its threshold
// lines from the records the automation editors show.

#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "automation/automation_editors.h"
#include "automation/list_mask_editor.h"
#include "automation/parameter_page.h"
#include "sim_window.h"
#include "window/sensor_view.h"

using namespace lumivox;

namespace {

struct SensorViewTest : lumivox::testing::SimWindow {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SimWindow::SetUp());
        open();
        window->FormActivate();
        stopTimers();
    }
    SensorView& view() { return window->sensors(); }
};

TEST_F(SensorViewTest, EveryLiveReplyIsKeptWithItsNumbers)
{
    comeUp();
    for (int i = 0; i < 3; ++i)
        tick();
    const sensors::Recording& r = view().recording();
    ASSERT_GE(r.size(), 3u);
    ASSERT_TRUE(link().liveNumbers().has_value());
    EXPECT_EQ(r.last().numbers, *link().liveNumbers());
    for (std::size_t i = 1; i < r.size(); ++i)
        EXPECT_LE(r.at(i - 1).msecs, r.at(i).msecs);
}

TEST_F(SensorViewTest, TheButtonAndAClickOnALivePanelOpenTheWindowBesideTheMainWindow)
{
    EXPECT_EQ(view().messwerte(), nullptr);
    click("Messwerte_Button");
    ASSERT_NE(view().messwerte(), nullptr);
    EXPECT_TRUE(view().messwerte()->isVisible());
    EXPECT_FALSE(view().messwerte()->isModal());
    view().messwerte()->close();

    comeUp();   // the panels get their texts and tooltips
    for (Panel panel : SensorView::kLivePanels) {
        QLabel* label = window->statusBar1()->panel(static_cast<int>(panel));
        EXPECT_TRUE(label->toolTip().contains(QStringLiteral("Klicken zeigt den Verlauf der Messwerte")))
            << static_cast<int>(panel);
    }
    QTest::mouseClick(window->statusBar1()->panel(static_cast<int>(Panel::Wind)), Qt::LeftButton);
    EXPECT_TRUE(view().messwerte()->isVisible());
}

// Each automatic with a threshold: the record of motor 6 in the edited
// profile gets a value and is switched on; the lines of motor 6 carry it
// under the motor's name, those of another motor or profile do not.
struct Row {
    const char* prefix;
    std::function<void(SettingsImage&, int profile, int motor)> set;
    const char* label;
};

TEST_F(SensorViewTest, ThresholdLinesComeFromTheRecordsOfTheMotorAsked)
{
    const Row rows[] = {
        {"BA", [](SettingsImage& s, int p, int m) { s.Beschattung[p][m].EinAus = 0; s.Beschattung[p][m].Helligkeit = 90; }, "Beschattung 190"},
        {"DM", [](SettingsImage& s, int p, int m) { s.DaemmerungMorgen[p][m].EinAus = 0; s.DaemmerungMorgen[p][m].Helligkeit = 29; }, "Dämmerung morgens 30"},
        {"DA", [](SettingsImage& s, int p, int m) { s.DaemmerungAbend[p][m].EinAus = 0; s.DaemmerungAbend[p][m].Helligkeit = 39; }, "Dämmerung abends 40"},
        {"EW", [](SettingsImage& s, int p, int m) { s.Wind[p][m].EinAus = 0; s.Wind[p][m].Geschwindigkeit = 7; }, "Wind 40 km/h"},
        {"PT", [](SettingsImage& s, int p, int m) { s.ProportionaleTemperatursteuerung[p][m].EinAus = 0; s.ProportionaleTemperatursteuerung[p][m].SollTemperatur = 25; }, "Proportional Soll 26 °C"},
        {"IT", [](SettingsImage& s, int p, int m) { s.InnenTemperatursteuerung[p][m].EinAus = 0; s.InnenTemperatursteuerung[p][m].Schwelle1 = 37; }, "Innen Schwelle 1 28 °C"},
        {"AT", [](SettingsImage& s, int p, int m) { s.AussenTemperatursteuerung[p][m].EinAus = 0; s.AussenTemperatursteuerung[p][m].Schwelle2 = 33; }, "Außen Schwelle 2 24 °C"},
        {"Heiz", [](SettingsImage& s, int p, int m) { s.HeizungsSteuerung[p][m].EinAus = 0; s.HeizungsSteuerung[p][m].TagTemperatur = 160; }, "Heizung Tag 20 °C"},
        {"RelF", [](SettingsImage& s, int p, int m) { s.FeuchtigkeitsSteuerung[p][m].EinAus = 0; s.FeuchtigkeitsSteuerung[p][m].Schwelle1 = 79; }, "Feuchte Schwelle 1 80 %"},
    };
    SettingsImage& image = window->model();
    image.MotorNamen[5] = "Markise S\xfc" "d";
    window->automation().parameterPage().AktivesProfilClick(1);
    ASSERT_EQ(image.BearbeitetesProfil, 1);
    auto has = [&](int motor, const char* label) {
        for (const sensors::ThresholdLine& line : view().thresholds(motor).lines)
            if (line.label == label)
                return true;
        return false;
    };
    for (const Row& row : rows) {
        row.set(image, 1, 5);
        EXPECT_TRUE(has(5, row.label)) << row.label;
        for (const sensors::ThresholdLine& line : view().thresholds(5).lines)
            EXPECT_EQ(line.motor, "Motor 6 \"Markise S\xc3\xbc" "d\"");
        // The same record in the other profile, or of another motor, is not asked for.
        row.set(image, 0, 4);
        EXPECT_FALSE(has(4, row.label)) << row.prefix;
    }
    EXPECT_TRUE(view().thresholds(5).source.contains(QStringLiteral("Alternativ")));
}

// The window's motor choice starts at the motor the page shown selects,
// names the motors as the pages do, and then alone decides what is drawn.
TEST_F(SensorViewTest, TheWindowsMotorChoiceStartsAtThePageShown)
{
    SettingsImage& image = window->model();
    image.MotorNamen[5] = "Markise S\xfc" "d";
    const int profile = image.BearbeitetesProfil;
    image.Beschattung[profile][2] = {.EinAus = 0, .Temperatur = 35, .Helligkeit = 90};
    image.Beschattung[profile][6] = {.EinAus = 0, .Temperatur = 35, .Helligkeit = 50};
    ListMaskEditor* shading = window->automation().editor(QStringLiteral("BA"));
    ListMaskEditor* wind = window->automation().editor(QStringLiteral("EW"));
    ASSERT_TRUE(shading && wind);
    // The wind page is shown, not the shading page.
    QTabWidget* pages = window->pageControl();
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(wind->group()))
            pages->setCurrentIndex(i);
    shading->listClicked(3);
    wind->listClicked(2);
    ASSERT_TRUE(wind->group()->isVisibleTo(window.get()));
    ASSERT_FALSE(shading->group()->isVisibleTo(window.get()));
    ASSERT_EQ(wind->maskMotor(), 2);
    EXPECT_EQ(view().pageMotor(), 2);

    click("Messwerte_Button");
    sensors::SensorWindow* messwerte = view().messwerte();
    ASSERT_NE(messwerte, nullptr);
    QComboBox* motor = messwerte->motorSelector();
    ASSERT_EQ(motor->count(), kMotors);
    EXPECT_EQ(motor->itemText(5), QStringLiteral("Motor 6 \"Markise Süd\""));
    EXPECT_EQ(motor->currentIndex(), 2);
    auto labels = [&] {
        QStringList texts;
        for (const sensors::ThresholdLine& line : messwerte->currentView().thresholds)
            texts << QString::fromStdString(line.label);
        return texts;
    };
    EXPECT_TRUE(labels().contains(QStringLiteral("Beschattung 190")));
    motor->setCurrentIndex(6);
    EXPECT_TRUE(labels().contains(QStringLiteral("Beschattung 150")));
    // A page's choice afterwards is its own.
    wind->listClicked(4);
    EXPECT_EQ(motor->currentIndex(), 6);
    EXPECT_TRUE(labels().contains(QStringLiteral("Beschattung 150")));
}

}  // namespace
