// Manual control, the time-signal lamp and the wind reset, from the window's
// controls through the link to the simulated controller.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>

#include "automation/automation_editors.h"
#include "sim_window.h"

using namespace lumivox;
using lumivox::testing::drain;

namespace {

// Each test starts from a window opened on the simulated controller, started up, with its timers
// stopped and both the bytes written and the text the controller received cleared. Each assertion
// then sees only the traffic its own steps cause.
struct LiveControlsTest : lumivox::testing::SimWindow {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SimWindow::SetUp());
        virelta_sim::Config config;
        // The simulator keeps the time-signal indicator on for 5 s. The lamp test relies on this:
        // the signal started at now = 10 has ended by now = 20.
        config.timeSignalSeconds = 5;
        open(config);
        window->FormActivate();
        // With the timers stopped, no poll writes to the port between steps; the tests call timer
        // slots by hand where they need a tick.
        stopTimers();
        drain();
        // Cleared only after drain(), so that start-up traffic still in the queue does not turn up
        // in a test's expectations.
        port->written.clear();
        port->controller().takeReceivedText();
    }

    // Looks a control up by its object name. A missing one is recorded as a failure naming it, and
    // the result, possibly null, is still returned.
    template <typename T = QWidget>
    T* get(const QString& name)
    {
        T* w = control<T>(window.get(), name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }
    void showPage(const char* name) { window->pageControl()->setCurrentWidget(window->page(QString::fromLatin1(name))); }
    // A click on a row of a manual-control list.
    void clickRow(int motor, int row)
    {
        auto* list = get<QListWidget>(QStringLiteral("HS_%1").arg(motor));
        list->setCurrentRow(row);
        // setCurrentRow() alone does not emit itemClicked, and the window reacts to the click, so
        // the signal is emitted as a user's click would.
        emit list->itemClicked(list->item(row));
    }
    std::vector<std::string> received()
    {
        // Drained first, so the simulated controller has handled everything written before its
        // received text is taken. takeReceivedText() empties it, so a second call sees only what
        // came later.
        drain();
        return port->controller().takeReceivedText();
    }
};

}  // namespace

TEST_F(LiveControlsTest, ManualControlSendsTheMotorAndDirectionAndEndsOnLeavingThePage)
{
    showPage("Handsteuerung_Maske");
    EXPECT_EQ(get<QLabel>(QStringLiteral("HS_8_Label"))->text(), QStringLiteral("Motor 8"));
    for (int n = 1; n <= 8; ++n)   // every list starts at stop
        EXPECT_EQ(get<QListWidget>(QStringLiteral("HS_%1").arg(n))->currentRow(), 1) << n;
    // As the sent texts show, row 2 is down, row 0 up and row 1 off. Only the first click of a
    // session sends "rhi"; the clicks below do not repeat it.
    clickRow(8, 2);
    EXPECT_EQ(port->written, QByteArray(" rhi\r rhb8\rdown\r123\r + sti\r"));
    EXPECT_EQ(received(), (std::vector<std::string>{"rhi", "rhb8\rdown\r123\r", "sti"}));

    port->written.clear();
    clickRow(3, 0);
    clickRow(3, 1);
    EXPECT_EQ(port->written, QByteArray(" rhb3\rup\r123\r + sti\r rhb3\roff\r123\r + sti\r"));

    port->written.clear();
    // Only one " rhe\r" is written although the page changes twice: leaving manual control ends it
    // once, and the second change sends nothing.
    showPage("Parameter");
    showPage("Schaltzeit_Maske");
    EXPECT_EQ(port->written, QByteArray(" rhe\r"));
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(get<QListWidget>(QStringLiteral("HS_%1").arg(n))->currentRow(), 1) << n;
}

TEST_F(LiveControlsTest, TimeSignalLampBlinksUntilTheControllerEndsIt)
{
    showPage("Parameter");
    auto* lamp = get<ShapeWidget>(QStringLiteral("DCF_LED"));
    EXPECT_TRUE(lamp->isHidden());
    // The poll timer is started so the click can be seen to stop it while the lamp timer takes
    // over.
    window->timer1()->start();
    port->setNow(10);   // the simulator ends the indicator 5 s on
    get<QAbstractButton>(QStringLiteral("DCF77Button"))->click();
    EXPECT_EQ(port->written, QByteArray(" sdr"));
    EXPECT_FALSE(window->timer1()->isActive());
    EXPECT_TRUE(window->dcf77LedTimer()->isActive());
    EXPECT_FALSE(lamp->isHidden());

    struct Tick {
        double now;
        QColor colour;
    };
    // The simulated signal pulses at the start of each second.
    for (const Tick& t : {Tick{10.05, QColor(0x00, 0xFF, 0x00)}, Tick{10.5, QColor(0x00, 0x80, 0x00)},
                          Tick{12.1, QColor(0x00, 0xFF, 0x00)}}) {
        port->written.clear();
        port->setNow(t.now);
        // The slot is called directly instead of waiting 100 ms, so each tick runs at the
        // simulated time just set. Bright green early in a second (10.05, 12.1) and dark green at
        // 10.5 follow the pulse.
        window->DCF77_LED_TimerTimer();
        EXPECT_EQ(port->written, QByteArray(" sti sds")) << t.now;
        drain();
        EXPECT_EQ(lamp->color(), t.colour) << t.now;
    }
    // Once the controller reports the end, the lamp timer stops, the lamp is hidden and polling
    // resumes.
    port->setNow(20);   // past the simulator's end of the indicator: "sts"
    window->DCF77_LED_TimerTimer();
    drain();
    EXPECT_TRUE(window->timer1()->isActive());
    EXPECT_FALSE(window->dcf77LedTimer()->isActive());
    EXPECT_TRUE(lamp->isHidden());
}

TEST_F(LiveControlsTest, LeavingTheParameterPageEndsTheLampAndResumesPolling)
{
    showPage("Parameter");
    get<QAbstractButton>(QStringLiteral("DCF77Button"))->click();
    // Any page change away from Parameter while the lamp runs ends it in the same way as the
    // controller's end does.
    showPage("Heizung_Maske");
    EXPECT_TRUE(window->timer1()->isActive());
    EXPECT_FALSE(window->dcf77LedTimer()->isActive());
    EXPECT_TRUE(get(QStringLiteral("DCF_LED"))->isHidden());

    // Without the lamp running, leaving the page starts no poll (a download
    // may have stopped it).
    window->timer1()->stop();
    showPage("Parameter");
    showPage("Alarm_Logbuch_Maske");
    EXPECT_FALSE(window->timer1()->isActive());
}

TEST_F(LiveControlsTest, MaxWindClickResetsTheHighestWind)
{
    // TxDCount counts the bytes sent. "swl" is 3 bytes, hence sent + 3 below.
    const long long sent = window->link().controller().state().TxDCount;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The window reacts to the mouse press on MaxWind; no release or click is needed.
    QApplication::sendEvent(get(QStringLiteral("MaxWind")), &press);
    EXPECT_EQ(port->written, QByteArray("swl"));
    EXPECT_EQ(window->link().controller().state().TxDCount, sent + 3);
    EXPECT_EQ(received(), std::vector<std::string>{"swl"});
}

// Nothing on the parameter page talks to the controller until an upload.
TEST_F(LiveControlsTest, ParameterPageSendsNothing)
{
    showPage("Parameter");
    for (const char* name : {"ZufallsZeitspanne", "BeschattungsHysterese", "OffsetAussentemperatur",
                             "OffsetInnentemperatur", "AktivesProfil", "Heiz_Hysterese"}) {
        auto* combo = get<QComboBox>(QString::fromLatin1(name));
        // setCurrentIndex() does not emit activated(), so the signal is emitted by hand as a
        // user's choice would.
        combo->setCurrentIndex(1);
        emit combo->activated(1);
    }
    get<QListWidget>(QStringLiteral("AS_5"))->setCurrentRow(2);
    get<QCheckBox>(QStringLiteral("CheckBox7"))->setChecked(true);
    get<QAbstractButton>(QStringLiteral("Profil_Kopieren"))->click();
    // Both sides are checked: nothing written to the port and nothing arrived at the controller.
    EXPECT_TRUE(port->written.isEmpty()) << port->written.constData();
    EXPECT_TRUE(received().empty());
}
