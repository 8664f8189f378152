// The window "Messwerte" on its own: a recording, scripted dialogs and a
// clock the test sets.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include "sensors/sensor_window.h"
#include "widgets/dialogs.h"
#include "widgets/scripted_dialogs.h"

namespace lumivox::sensors {
namespace {

constexpr int64_t kNow = 1748779385000;   // 2025-06-01 12:03:05 UTC

struct SensorWindowTest : ::testing::Test {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Recording recording;
    int64_t now = kNow;
    SensorWindow window{recording, dialogs,
                        [] {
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
        for (int64_t t = kNow - 2 * 3600 * 1000; t <= kNow; t += 900)
            recording.add(t, {static_cast<int32_t>(t / 1000 % 60 >= 30 ? 200 : 100), 21, 5, 19, 23, 14, 2, 9, 17, 12,
                              40, 0, 0, 3, 150, 55});
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QByteArray read(const QString& p) const
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SensorWindowTest, TheRangeEndsNowAndFollowsTheClock)
{
    for (int i = 0; i < window.rangeSelector()->count(); ++i) {
        window.rangeSelector()->setCurrentIndex(i);
        const ChartView v = window.currentView();
        EXPECT_EQ(v.to, kNow);
        EXPECT_EQ(v.to - v.from, SensorWindow::kRangeMinutes[i] * 60000LL);
    }
    now += 60000;
    EXPECT_EQ(window.currentView().to, kNow + 60000);
    ASSERT_EQ(window.currentView().thresholds.size(), 1u);
}

TEST_F(SensorWindowTest, TheMouseShowsTheValuesOfTheNearestReply)
{
    window.resize(1000, 600);
    window.refresh();
    ChartCanvas* canvas = window.canvas();
    canvas->pointAt(canvas->width() / 2.0);
    ASSERT_TRUE(canvas->cursor().has_value());
    const QString text = valuesAt(recording, *canvas->cursor(), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Außen 14,2 °C"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Innen 21,5 °C"))) << qPrintable(text);
    canvas->pointAt(2);   // left of the plot
    EXPECT_FALSE(canvas->cursor().has_value());
    // After the last reply the values are unknown, not the last ones.
    EXPECT_TRUE(valuesAt(recording, kNow + 60000, 0).isEmpty());
}

TEST_F(SensorWindowTest, ExportsWriteTheRangeShown)
{
    window.rangeSelector()->setCurrentIndex(0);   // 10 min
    dialogs.setNextFileName(path("messwerte.csv"));
    window.exportCsv();
    const QList<QByteArray> lines = read(path("messwerte.csv")).split('\n');
    // Header, 10 min of replies every 0.9 s, and the empty rest after the last line end.
    EXPECT_TRUE(lines.front().startsWith("\xEF\xBB\xBFZeit;Helligkeit aktuell;"));
    EXPECT_NEAR(lines.size() - 2, 600 / 0.9, 2);
    EXPECT_EQ(dialogs.notices.size(), 1);

    struct Picture {
        const char* name;
        QByteArray magic;
    };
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
    dialogs.setNextAnswer(false);   // do not overwrite
    window.exportCsv();
    EXPECT_EQ(read(path("alt.csv")), QByteArray("alt"));
    dialogs.shown.clear();

    dialogs.setNextFileName(path("fehlt/messwerte.csv"));
    window.exportCsv();
    dialogs.setNextFileName(path("bild.jpg"));
    window.exportPicture();
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.shown[0].contains(QStringLiteral("können nicht gespeichert werden")));
    EXPECT_TRUE(dialogs.shown[1].contains(QStringLiteral(".png oder .pdf")));
    EXPECT_FALSE(QFile::exists(path("bild.jpg")));
}

}  // namespace
}  // namespace lumivox::sensors
