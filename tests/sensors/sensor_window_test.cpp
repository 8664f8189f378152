// The window "Messwerte" on its own: a recording, scripted dialogs and a
// clock the test sets.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "help/help_panel.h"
#include "sensors/chart_layout.h"
#include "sensors/sensor_window.h"
#include "widgets/dialogs.h"
#include "widgets/scripted_dialogs.h"

namespace lumivox::sensors {
namespace {

constexpr int64_t kNow = 1748779385000;   // 2025-06-01 12:03:05 UTC

// Members are built in declaration order, so the recording, dialogs and now exist before the
// window takes references to them. The clock lambda reads now on every call, so a test moves the
// window's present just by changing now.
struct SensorWindowTest : ::testing::Test {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Recording recording;
    int64_t now = kNow;
    SensorWindow window{recording, dialogs,
                        [] {
                            // A plain callback with one fixed line: brightness above 150 for motor
                            // index 0. This construction keeps the motor selector hidden.
                            ChartThresholds t;
                            t.lines.push_back({.prefix = "BA", .axis = Axis::Brightness, .channel = Channel::BrightnessNow,
                                               .value = 150, .above = true, .label = "Beschattung 150",
                                               .motor = "Motor 1 \"Wohnen\"", .motorIndex = 0});
                            return t;
                        },
                        nullptr, [this] { return now; }};

    // One reply every 900 ms over the last two hours: bright in the
    // second half of each minute.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // 2 h at 900 ms steps gives 8001 replies ending exactly at kNow. The brightness depends on
        // the second within the minute, and every reply holds indoor 21,5 and outdoor 14,2.
        for (int64_t t = kNow - 2 * 3600 * 1000; t <= kNow; t += 900)
            recording.add(t, {static_cast<int32_t>(t / 1000 % 60 >= 30 ? 200 : 100), 21, 5, 19, 23, 14, 2, 9, 17, 12,
                              40, 0, 0, 3, 150, 55});
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QByteArray read(const QString& p) const
    {
        QFile f(p);
        // A file that cannot be opened reads as empty, so comparisons against expected content
        // fail instead of throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SensorWindowTest, TheRangeEndsNowAndFollowsTheClock)
{
    for (int i = 0; i < window.rangeSelector()->count(); ++i) {
        window.rangeSelector()->setCurrentIndex(i);
        const ChartView v = window.currentView();
        EXPECT_EQ(v.to, kNow);
        // Each entry of the range selector spans kRangeMinutes[i] minutes and ends at the clock's
        // current time.
        EXPECT_EQ(v.to - v.from, SensorWindow::kRangeMinutes[i] * 60000LL);
    }
    // Moving the clock a minute moves the view's end with no refresh, because currentView asks the
    // clock each time.
    now += 60000;
    EXPECT_EQ(window.currentView().to, kNow + 60000);
    ASSERT_EQ(window.currentView().thresholds.size(), 1u);
}

TEST_F(SensorWindowTest, TheMouseShowsTheValuesOfTheNearestReply)
{
    // A fixed size gives the plot a known width, so the middle x lies inside the shown time range.
    window.resize(1000, 600);
    window.refresh();
    ChartCanvas* canvas = window.canvas();
    canvas->pointAt(canvas->width() / 2.0);
    ASSERT_TRUE(canvas->cursor().has_value());
    // valuesAt formats the reply nearest to the cursor time, using offset 0, with temperatures in
    // the comma form.
    const QString text = valuesAt(recording, *canvas->cursor(), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Außen 14,2 °C"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Innen 21,5 °C"))) << qPrintable(text);
    // x = 2 lies left of the plot area, so no time is under the mouse and the cursor clears.
    canvas->pointAt(2);   // left of the plot
    EXPECT_FALSE(canvas->cursor().has_value());
    // After the last reply the values are unknown, not the last ones.
    EXPECT_TRUE(valuesAt(recording, kNow + 60000, 0).isEmpty());
}

TEST_F(SensorWindowTest, ExportsWriteTheRangeShown)
{
    // Index 0 is the 10 min range, so only the replies of the last 600000 ms are exported.
    window.rangeSelector()->setCurrentIndex(0);   // 10 min
    dialogs.setNextFileName(path("messwerte.csv"));
    window.exportCsv();
    const QList<QByteArray> lines = read(path("messwerte.csv")).split('\n');
    // Header, 10 min of replies every 0.9 s, and the empty rest after the last line end.
    EXPECT_TRUE(lines.front().startsWith("\xEF\xBB\xBFZeit;Helligkeit aktuell;"));
    // 600 / 0.9 ≈ 666.7 replies fit in the range. Whether 666 or 667 land inside depends on where
    // the edges fall, so a tolerance of 2 is allowed.
    EXPECT_NEAR(lines.size() - 2, 600 / 0.9, 2);
    EXPECT_TRUE(lines[1].contains(";21,5;19;23;14,2;9;17;")) << lines[1].constData();
    EXPECT_EQ(dialogs.notices.size(), 1);

    struct Picture {
        const char* name;
        QByteArray magic;
    };
    // The export type follows the file extension, and each file is checked by its leading magic
    // bytes.
    for (const Picture& p : {Picture{"bild.png", QByteArray("\x89PNG")}, Picture{"bild.pdf", QByteArray("%PDF")}}) {
        dialogs.setNextFileName(path(p.name));
        window.exportPicture();
        EXPECT_TRUE(read(path(p.name)).startsWith(p.magic)) << p.name;
    }
}

TEST_F(SensorWindowTest, AnExportThatCannotBeWrittenSaysSoAndKeepsWhatWasThere)
{
    QFile old(path("alt.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("alt");
    old.close();
    dialogs.setNextFileName(path("alt.csv"));
    // The scripted dialog refuses the overwrite question, so the existing file must keep its three
    // bytes.
    dialogs.setNextAnswer(false);   // do not overwrite
    window.exportCsv();
    EXPECT_EQ(read(path("alt.csv")), QByteArray("alt"));
    // Clearing the dialog log puts the next two messages at indexes 0 and 1.
    dialogs.shown.clear();

    // A folder that does not exist makes the CSV export fail with a message.
    dialogs.setNextFileName(path("fehlt/messwerte.csv"));
    window.exportCsv();
    // An extension other than .png or .pdf is refused with a message naming both, and no file is
    // created.
    dialogs.setNextFileName(path("bild.jpg"));
    window.exportPicture();
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.shown[0].contains(QStringLiteral("können nicht gespeichert werden")));
    EXPECT_TRUE(dialogs.shown[1].contains(QStringLiteral(".png oder .pdf")));
    EXPECT_FALSE(QFile::exists(path("bild.jpg")));
}

// The window's own motor choice: it starts at the motor the page shows and
// then alone decides whose thresholds are drawn.
TEST_F(SensorWindowTest, TheMotorChoiceDecidesWhoseThresholdsAreDrawn)
{
    QStringList names;
    for (int m = 1; m <= 8; ++m)
        names << QStringLiteral("Motor %1").arg(m);
    int pageMotor = 2;
    // Unlike the fixed callback, a ThresholdSource supplies motor names, the motor the page shows
    // and the lines for any chosen motor. Motor m's line lies at 100 + 10·m.
    const ThresholdSource source{
        .motorNames = [&] { return names; },
        .pageMotor = [&] { return pageMotor; },
        .lines = [](int motor) {
            ChartThresholds t;
            t.lines.push_back({.prefix = "BA", .axis = Axis::Brightness, .channel = Channel::BrightnessNow,
                               .value = 100.0 + 10 * motor, .above = true, .label = "Beschattung",
                               .motor = "Motor " + std::to_string(motor + 1), .motorIndex = motor});
            return t;
        }};
    SensorWindow chosen(recording, dialogs, source, nullptr, [this] { return now; });
    QComboBox* motor = chosen.motorSelector();
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->objectName(), QStringLiteral("MW_Motor"));
    EXPECT_FALSE(motor->isHidden());
    ASSERT_EQ(motor->count(), 8);
    // The selector starts at the page's motor, index 2 of 8.
    EXPECT_EQ(motor->currentIndex(), 2);
    // Refreshes and returns the motor index of the single drawn line, or -1 if there is not
    // exactly one.
    auto drawn = [&] {
        chosen.refresh();
        const std::vector<ThresholdLine>& lines = chosen.canvas()->view().thresholds;
        return lines.size() == 1 ? lines.front().motorIndex : -1;
    };
    EXPECT_EQ(drawn(), 2);
    motor->setCurrentIndex(5);
    EXPECT_EQ(drawn(), 5);
    // Motor 5 gives 100 + 10·5 = 150, which shows the lines come from the chosen motor.
    EXPECT_DOUBLE_EQ(chosen.canvas()->view().thresholds.front().value, 150);
    // Another motor on a page, or a renamed one, leaves the choice alone.
    pageMotor = 0;
    names[5] = QStringLiteral("Motor 6 \"Markise\"");
    EXPECT_EQ(drawn(), 5);
    EXPECT_EQ(motor->itemText(5), names[5]);
    // Fixed lines have no choice to offer.
    EXPECT_TRUE(window.motorSelector()->isHidden());
}

TEST_F(SensorWindowTest, TheHelpButtonShowsItsSectionOrNothing)
{
    const QString file = path("Lumivox.hlp");
    QFile help(file);
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    // A help file with one section for the window and an end marker, written into the temporary
    // folder.
    help.write("[Messwerte]\nDer Verlauf der Messwerte.\n[Ende Dokument]\n");
    help.close();
    window.help()->setHelpFile(file);
    auto* button = window.findChild<QAbstractButton*>(QStringLiteral("Help_Messwerte"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("?"));
    window.show();
    button->click();
    // The section is in the topics once the help file has it; until then the click does nothing.
    const bool known = helpTopicFor("Help_Messwerte") != nullptr;
    EXPECT_EQ(window.help()->box()->isVisible(), known);
    EXPECT_EQ(window.help()->box()->parentWidget(), &window);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << qPrintable(dialogs.shown.join(QLatin1Char('\n')));
}

// A stay above that began before the range counts as a crossing; stays
// shorter than a minute are given in seconds.
TEST(ThresholdText, CountAndTimeOfTheRangeShown)
{
    const ThresholdLine line{.prefix = "BA", .axis = Axis::Brightness, .channel = Channel::BrightnessNow,
                             .value = 150, .above = true, .label = "Beschattung 150", .motor = "Motor 1",
                             .motorIndex = 0};
    struct Case {
        const char* what;
        int brightFrom, brightTo;   // seconds before kNow, replies every second over the last 3 minutes
        const char* text;
    };
    const Case cases[] = {
        {"above since before the range", 170, 0, "Beschattung 150: 1-mal überschritten, 1 min"},
        {"45 s inside", 50, 5, "Beschattung 150: 1-mal überschritten, 45 s"},
        {"never", -1, -1, "Beschattung 150: 0-mal überschritten, 0 s"},
    };
    for (const Case& c : cases) {
        Recording r;
        for (int s = 180; s >= 0; --s)
            r.add(kNow - s * 1000LL, {s <= c.brightFrom && s > c.brightTo ? 200 : 100, 21, 5, 19, 23, 14, 2, 9, 17, 12,
                                      40, 0, 0, 3, 150, 55});
        ChartView v;
        v.from = kNow - 60000;
        v.to = kNow;
        EXPECT_EQ(chart::thresholdText(r, line, v, false), QString::fromUtf8(c.text)) << c.what;
    }
}

// Builds a line that is crossed from below, with prefix "BA" and motor index 0. Only axis,
// channel, value, label and motor text vary.
ThresholdLine lineOf(Axis axis, Channel channel, double value, const char* label, const char* motor = "Motor 1")
{
    return {.prefix = "BA", .axis = axis, .channel = channel, .value = value, .above = true, .label = label,
            .motor = motor, .motorIndex = 0};
}

// The titles, labels and time marks of every strip in the sizes the chart
// is drawn at: none covers another, each stays inside the picture, and a
// label beside its lines stays in its strip.
TEST_F(SensorWindowTest, LabelsCoverNeitherEachOtherNorTheTitles)
{
    using A = Axis;
    using C = Channel;
    const std::vector<ThresholdLine> everything = {
        lineOf(A::Brightness, C::BrightnessNow, 180, "Beschattung 180"),
        lineOf(A::Brightness, C::BrightnessNow, 20, "Dämmerung morgens 20"),
        lineOf(A::Brightness, C::BrightnessNow, 15, "Dämmerung abends 15"),
        lineOf(A::Wind, C::Wind, 35, "Wind 35 km/h"),
        lineOf(A::Temperature, C::Outdoor, 25, "Beschattung ab 25 °C"),
        lineOf(A::Temperature, C::Indoor, 24, "Proportional Soll 24 °C"),
        lineOf(A::Temperature, C::Indoor, 10, "Innen Schwelle 1 10 °C"),
        lineOf(A::Temperature, C::Indoor, 15, "Innen Schwelle 2 15 °C"),
        lineOf(A::Temperature, C::Outdoor, 0, "Außen Schwelle 1 0 °C"),
        lineOf(A::Temperature, C::Outdoor, 21, "Außen Schwelle 2 21 °C"),
        lineOf(A::Temperature, C::Indoor, 21.5, "Heizung Tag 21,5 °C"),
        lineOf(A::Temperature, C::Indoor, 18, "Heizung Nacht 18 °C"),
        lineOf(A::Humidity, C::Humidity, 75, "Feuchte Schwelle 1 75 %"),
        lineOf(A::Humidity, C::Humidity, 60, "Feuchte Schwelle 2 60 %"),
    };
    // Entries 4 to 10 of everything, the seven temperature lines.
    const std::vector<ThresholdLine> sevenTemperatures(everything.begin() + 4, everything.begin() + 11);
    struct Set {
        const char* what;
        std::vector<ThresholdLine> lines;
    };
    const Set sets[] = {
        {"every automatic of a motor", everything},
        {"seven temperatures", sevenTemperatures},
        {"brightness near the top", {lineOf(A::Brightness, C::BrightnessNow, 244, "Beschattung 244")}},
        {"two lines half a degree apart",
         {lineOf(A::Temperature, C::Indoor, 21, "Heizung Nacht 21 °C"),
          lineOf(A::Temperature, C::Indoor, 21.5, "Heizung Tag 21,5 °C")}},
        {"one a strip, of two motors",
         {lineOf(A::Brightness, C::BrightnessNow, 255, "Beschattung 255", "Motor 1 \"Wohnzimmer Südseite links\""),
          lineOf(A::Wind, C::Wind, 0, "Wind 0 km/h", "Motor 2 \"Wintergarten Dach\""),
          lineOf(A::Temperature, C::Indoor, 40, "Innen Schwelle 1 40 °C", "Motor 2 \"Wintergarten Dach\""),
          lineOf(A::Humidity, C::Humidity, 100, "Feuchte Schwelle 1 100 %", "Motor 2 \"Wintergarten Dach\"")}},
    };
    struct Size {
        const char* what;
        QRectF area;
        int64_t span;
    };
    const Size sizes[] = {
        {"the smallest window", QRectF(0, 0, 640, 420), 60000},
        {"the window", QRectF(0, 0, 988, 626), 600000},
        {"PNG", QRectF(0, 0, 1600, 1000), 3600000},
        {"PDF", QRectF(0, 0, 1400, 960), 86400000},
    };
    for (const Set& set : sets) {
        for (const Size& size : sizes) {
            SCOPED_TRACE(std::string(set.what) + ", " + size.what);
            ChartView v;
            v.to = kNow;
            v.from = kNow - size.span;
            v.thresholds = set.lines;
            // chartBoxes lays out the rectangles of titles, labels, time marks, strips and legend
            // for an area without painting, so overlaps can be checked directly.
            const ChartBoxes b = chartBoxes(size.area, recording, v);
            ASSERT_EQ(b.labels.size(), set.lines.size());
            // One title per curve axis, whatever the number of lines.
            ASSERT_EQ(b.titles.size(), std::size_t{kCurveAxes});
            for (std::size_t i = 0; i < b.labels.size(); ++i) {
                const QRectF& label = b.labels[i];
                EXPECT_FALSE(label.isEmpty()) << i;
                EXPECT_TRUE(size.area.contains(label)) << i;
                for (std::size_t j = i + 1; j < b.labels.size(); ++j)
                    EXPECT_FALSE(label.intersects(b.labels[j])) << set.lines[i].label << " / " << set.lines[j].label;
                for (const QRectF& title : b.titles)
                    EXPECT_FALSE(label.intersects(title)) << set.lines[i].label;
                for (const QRectF& mark : b.timeLabels)
                    EXPECT_FALSE(label.intersects(mark)) << set.lines[i].label;
                // Strips are indexed by the axis value. Without a legend a label must stay in its
                // own axis's strip, and with one it must stay inside the legend.
                const QRectF& room = b.legend.isEmpty() ? b.strips[static_cast<int>(set.lines[i].axis)] : b.legend;
                EXPECT_TRUE(room.contains(label)) << set.lines[i].label;
            }
            EXPECT_GE(b.timeLabels.size(), 2u);
            // Time marks go left to right and never touch each other.
            for (std::size_t i = 0; i + 1 < b.timeLabels.size(); ++i)
                EXPECT_LT(b.timeLabels[i].right(), b.timeLabels[i + 1].left());
        }
    }
    // A line or two a strip stand beside their lines; a crowd goes to the legend.
    ChartView v;
    v.to = kNow;
    v.from = kNow - 600000;
    v.thresholds = sets[2].lines;
    // A single brightness line fits beside its line even in the smallest window, while seven
    // temperature lines in the normal window go to the legend.
    EXPECT_TRUE(chartBoxes(QRectF(0, 0, 640, 420), recording, v).legend.isEmpty());
    v.thresholds = sevenTemperatures;
    EXPECT_FALSE(chartBoxes(QRectF(0, 0, 988, 626), recording, v).legend.isEmpty());
}

}  // namespace
}  // namespace lumivox::sensors
