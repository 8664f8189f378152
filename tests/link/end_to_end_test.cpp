// The real serial code against virelta-sim on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <csignal>
#include <functional>

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "session/live_commands.h"
#include "session/status_probe.h"
#include "sim_port.h"

using namespace lumivox;
using lumivox::testing::settle;
using lumivox::testing::SimProcess;
using lumivox::testing::TemporaryWorkingDirectory;
using lumivox::testing::waitUntil;

namespace {

// Each test gets a fresh working directory, settings image and link over the real serial port
// class; lineErrors counts every lineError signal the link emits during the test.
struct EndToEnd : ::testing::Test {
    TemporaryWorkingDirectory dir;
    SettingsImage image;
    std::unique_ptr<ControllerLink> link = std::make_unique<ControllerLink>(image, std::make_unique<SerialLinePort>());
    int lineErrors = 0;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The counter lets a healthy run demand zero errors and lets a lost simulator be checked
        // for being reported without repeating.
        QObject::connect(link.get(), &ControllerLink::lineError, [this] { ++lineErrors; });
    }
    // Destroys the link before the fixture's members, so anything it emits while closing still
    // finds the counter that the lambda reaches through this.
    void TearDown() override { link.reset(); }
    // Polls the way the window does, only faster, until a tick finds the
    // link up. The deadline only guards against a hang.
    bool comeUp()
    {
        QElapsedTimer clock;
        clock.start();
        // A tick only sees replies that arrived before it, so several polls with pauses in between
        // are needed; the 30 s cap only ends a hang.
        while (clock.elapsed() < 30000) {
            if (link->pollTick().tick == ControllerLink::Tick::Up)
                return true;
            settle(150);
        }
        return false;
    }
    // Lets what is already on the line arrive: returns once a while passed
    // without a received character.
    void letTheLineDrain()
    {
        // Starting at -1 forces at least one 300 ms pause; the loop ends once the
        // received-character count stayed the same across a whole pause, or after 30 s.
        long long seen = -1;
        QElapsedTimer clock;
        clock.start();
        while (seen != link->state().RxDCount && clock.elapsed() < 30000) {
            seen = link->state().RxDCount;
            settle(300);
        }
    }
    bool anyRecordChanged()
    {
        bool changed = false;
        // Walks every record of every automatic array, profile by profile and motor by motor; once
        // one flag is nonzero the || stops reading further flags.
        image.forEachAutomaticArray([&](auto& profiles) {
            for (auto& motors : profiles)
                for (auto& r : motors)
                    changed = changed || r.Geaendert != 0;
        });
        return changed;
    }
};

}  // namespace

TEST_F(EndToEnd, FeaturesFollowTheThreeIdentities)
{
    struct Case {
        const char* kind;
        bool conservatory, shading, pushButton, group;
    };
    // Only the conservatory kind is expected to bring push-button automatic and group control, and
    // every kind reports 8 motors.
    const Case cases[] = {{"conservatory", true, true, true, true},
                          {"shading", false, true, false, false},
                          {"plain", false, false, false, false}};
    for (const Case& c : cases) {
        // A new simulator per case on its own pseudo-terminal; the one link is reopened on each
        // path.
        SimProcess sim;
        ASSERT_TRUE(sim.start({QStringLiteral("--kind"), QString::fromLatin1(c.kind), QStringLiteral("--chunks")}));
        ASSERT_TRUE(link->openDevice(sim.path)) << qPrintable(link->openError());
        ASSERT_TRUE(comeUp()) << c.kind;
        const DeviceFeatures& f = link->features();
        // Panel 0 shows the identity string the features were detected from.
        EXPECT_EQ(link->panel(0), QString::fromStdString(f.Identity)) << c.kind;
        EXPECT_EQ(f.Conservatory, c.conservatory) << c.kind;
        EXPECT_EQ(f.ShadingSensors, c.shading) << c.kind;
        EXPECT_EQ(f.PushButtonAutomatic, c.pushButton) << c.kind;
        EXPECT_EQ(f.GroupControl, c.group) << c.kind;
        EXPECT_EQ(f.MotorCount, 8) << c.kind;
        // Live numbers can arrive after the link is up, so they are waited for separately.
        EXPECT_TRUE(waitUntil([&] { return link->liveNumbers().has_value(); })) << c.kind;
        // Closing the port and clearing the panels makes the next case start with no link, so its
        // identity and features come from its own simulator.
        link->port().close();
        link->clearPanels();
    }
    EXPECT_EQ(lineErrors, 0);
}

TEST_F(EndToEnd, SilenceLosesTheLinkAndAnswersBringItBack)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--baud"), QStringLiteral("9600"), QStringLiteral("--verbose")}));
    ASSERT_TRUE(link->openDevice(sim.path));
    ASSERT_TRUE(comeUp());
    // After coming up the link has sent slr once; the second half checks that reconnecting does
    // not send it again.
    ASSERT_TRUE(waitUntil([&] { return sim.received("slr") == 1; })) << sim.log.constData();
    // The settings file is deleted now so that its absence at the end shows the reconnect did not
    // write it again.
    ASSERT_TRUE(QFile::remove(QStringLiteral("Lumivox.ini")));
    // With every flag cleared, any flag found set after the loss was set by losing the link.
    image.markAllSent();
    for (auto& motors : image.HeizungsSteuerung)
        for (auto& r : motors)
            r.Geaendert = 0;
    ASSERT_FALSE(anyRecordChanged());

    // The cable is pulled: nothing arrives between two watchdog ticks.
    ASSERT_TRUE(sim.toggleSilence());
    // Replies already in flight arrive first, so the watchdog window that follows sees only
    // silence.
    letTheLineDrain();
    // The first watchdog tick opens the window; the poll and pause give the silent simulator a
    // chance to answer, which it does not take.
    link->watchdogTick();
    link->pollTick();
    settle(300);
    // The second tick found no received character since the first and reports the loss.
    EXPECT_TRUE(link->watchdogTick());
    EXPECT_EQ(link->panel(0), kNoLinkText);
    // Losing the link marks shading and switching-time records changed, here checked at their last
    // entries, while heating records stay unchanged.
    EXPECT_EQ(image.Beschattung[1][7].Geaendert, 1);
    EXPECT_EQ(image.Schaltzeit[6][7][7].Geaendert, 1);
    EXPECT_EQ(image.HeizungsSteuerung[0][0].Geaendert, 0);
    // Once lost, polls report Down and the second panel is blank.
    EXPECT_EQ(link->pollTick().tick, ControllerLink::Tick::Down);
    EXPECT_TRUE(link->state().LinkDown);
    EXPECT_EQ(link->panel(1), QString());

    // Plugged in again: the link comes back; neither the port file nor
    // "slr" is written a second time.
    ASSERT_TRUE(sim.toggleSilence());
    ASSERT_TRUE(comeUp());
    EXPECT_FALSE(link->state().LinkDown);
    // Counted before the next poll, so a rise proves that poll's requests reached the simulator.
    const int polled = sim.received("smo");
    link->pollTick();   // its requests follow any "slr" of the tick before
    ASSERT_TRUE(waitUntil([&] { return sim.received("smo") > polled; }));
    // Because the smo requests follow any slr of the tick before, seeing smo rise means a second
    // slr would already have been logged.
    EXPECT_EQ(sim.received("slr"), 1);
    EXPECT_FALSE(QFile::exists(QStringLiteral("Lumivox.ini")));
    EXPECT_EQ(lineErrors, 0);
}

TEST_F(EndToEnd, SimulatorEndsAndARestartedOneIsFoundAgain)
{
    // A fixed path in the test directory lets a restarted simulator appear exactly where the link
    // last opened.
    const QString stable = dir.filePath(QStringLiteral("COM1"));
    auto sim = std::make_unique<SimProcess>();
    ASSERT_TRUE(sim->start({QStringLiteral("--link"), stable, QStringLiteral("--baud"), QStringLiteral("0")}));
    ASSERT_TRUE(link->openDevice(stable));
    ASSERT_TRUE(comeUp());

    // Ending the simulator makes the next poll fail on the line; the link reports it and closes
    // the port.
    sim->stop();
    link->pollTick();
    ASSERT_TRUE(waitUntil([&] { return lineErrors > 0; }));
    EXPECT_FALSE(link->port().isOpen());
    const int errors = lineErrors;
    // A further 200 ms without new errors shows the failure was reported once and not raised again
    // and again.
    settle(200);
    EXPECT_EQ(lineErrors, errors);   // reported, not in a loop
    // Two watchdog ticks with nothing received in between: the second reports the loss.
    link->watchdogTick();
    EXPECT_TRUE(link->watchdogTick());
    EXPECT_EQ(link->panel(0), kNoLinkText);

    sim = std::make_unique<SimProcess>();
    ASSERT_TRUE(sim->start({QStringLiteral("--link"), stable, QStringLiteral("--baud"), QStringLiteral("0")}));
    // No openDevice here: polling alone reopens the same path once the new simulator is there.
    ASSERT_TRUE(comeUp());
    EXPECT_TRUE(link->port().isOpen());
}

TEST_F(EndToEnd, NoisyLineStillBringsTheLinkUp)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--garbage"), QStringLiteral("--corrupt-every"), QStringLiteral("4"),
                           QStringLiteral("--chunks"), QStringLiteral("--seed"), QStringLiteral("7")}));
    ASSERT_TRUE(link->openDevice(sim.path));
    ASSERT_TRUE(comeUp());
    // The link can be up before a live-number reply has come through intact, so each attempt polls
    // again and waits 100 ms.
    EXPECT_TRUE(waitUntil([&] {
        link->pollTick();
        settle(100);
        return link->liveNumbers().has_value();
    }));
    // A small leftover shows the noise is dropped as frames are cut and does not pile up in the
    // buffer.
    EXPECT_LE(link->receiveBuffer().bytes().size(), 200u);
}

TEST_F(EndToEnd, StatusProbeReportsWhatAnswered)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--kind"), QStringLiteral("shading"), QStringLiteral("--no-time-signal")}));
    // probeStatus opens the device itself with a 30 s timeout, without using the fixture's link.
    const StatusReport report = probeStatus(sim.path, 30000);
    ASSERT_EQ(report.outcome, StatusReport::Outcome::Answered);
    EXPECT_EQ(report.identity, QStringLiteral("VSS 440 - 8 8S--"));
    EXPECT_EQ(report.firmware, 5509);
    EXPECT_EQ(report.date, QStringLiteral("01.01.00"));
    EXPECT_TRUE(report.features.ShadingSensors);
    ASSERT_TRUE(report.live.has_value());
    // 999 is the value for a missing sensor, and the formatted text shows it as kein Sensor.
    EXPECT_EQ((*report.live)[1], 999);   // no indoor sensor
    const QString text = formatStatus(report);
    EXPECT_TRUE(text.contains(QStringLiteral("N15 Relative Feuchte %"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("  N1  Innentemperatur             999 (kein Sensor)\n"))) << qPrintable(text);
    // Probing must not create the settings file.
    EXPECT_FALSE(QFile::exists(QStringLiteral("Lumivox.ini")));

    ASSERT_TRUE(sim.toggleSilence());
    // A silent device gives NoAnswer within the shorter 1.5 s timeout; a path that does not exist
    // fails at opening and carries an error message.
    EXPECT_EQ(probeStatus(sim.path, 1500).outcome, StatusReport::Outcome::NoAnswer);
    const StatusReport missing = probeStatus(dir.filePath(QStringLiteral("no-such-device")), 1500);
    EXPECT_EQ(missing.outcome, StatusReport::Outcome::OpenFailed);
    EXPECT_FALSE(missing.error.isEmpty());
}

TEST_F(EndToEnd, CliExitCodes)
{
    // lumivox-cli is looked for next to the simulator binary; without it the test is skipped
    // rather than failed.
    const QString cli = QFileInfo(QStringLiteral(VIRELTA_SIM_PATH)).dir().filePath(QStringLiteral("lumivox-cli"));
    if (!QFileInfo(cli).isExecutable())
        GTEST_SKIP() << "lumivox-cli not built";
    struct Case {
        QStringList simArgs;   // empty: no simulator, a missing device
        int exitCode;
        const char* out;       // in stdout
        const char* err;       // in stderr
    };
    // Exit code 0 when the controller answered, 2 when it stayed silent, 1 when the device could
    // not be opened, 3 for an identity the program does not support.
    const Case cases[] = {
        {{QStringLiteral("--baud"), QStringLiteral("0")}, 0, "Kennung:                  VWS 880 W 8 8STG\n", ""},
        {{QStringLiteral("--silent-after"), QStringLiteral("0")}, 2, "Keine Verbindung\n", ""},
        {{}, 1, "", "/none: "},   // the device, then the system's own text
        {{QStringLiteral("--identity"), QStringLiteral("MX512   W 8 9STG")}, 3, "nicht unterst\xc3\xbctzt",
         "         MX512, MX512P und MK512 verwendet werden.\n"},
    };
    for (const Case& c : cases) {
        SimProcess sim;
        if (!c.simArgs.isEmpty()) {
            ASSERT_TRUE(sim.start(c.simArgs));
        }
        // With no simulator the device is a path in the test directory that does not exist, and
        // stderr names it before the system's text.
        const QString device = c.simArgs.isEmpty() ? dir.filePath(QStringLiteral("none")) : sim.path;
        QProcess run;
        run.start(cli, {QStringLiteral("status"), QStringLiteral("--port"), device});
        ASSERT_TRUE(run.waitForFinished(30000));
        const QByteArray out = run.readAllStandardOutput();
        const QByteArray err = run.readAllStandardError();
        EXPECT_EQ(run.exitCode(), c.exitCode) << out.constData() << err.constData();
        // An empty expected string is contained in any output, so such a case checks only the
        // other stream.
        EXPECT_TRUE(out.contains(c.out)) << out.constData();
        EXPECT_TRUE(err.contains(c.err)) << err.constData();
    }
}

TEST_F(EndToEnd, LiveCommandsReachTheSimulatorAsSentAndTheLampEnds)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--baud"), QStringLiteral("9600"), QStringLiteral("--verbose"),
                           QStringLiteral("--dcf-seconds"), QStringLiteral("1")}));
    ASSERT_TRUE(link->openDevice(sim.path));
    LiveCommands live(*link);
    // Index 2 selects down, so the log must show motor 8, down and 123; the simulator log writes
    // each carriage return as \r.
    live.enterManualControl();
    live.manualControl(8, 2);
    live.leaveManualControl();
    // Once rhe is logged, the other entries are checked without further waiting.
    ASSERT_TRUE(waitUntil([&] { return sim.log.contains(" rhe\n"); })) << sim.log.constData();
    EXPECT_TRUE(sim.log.contains(" rhi\n"));
    EXPECT_TRUE(sim.log.contains(" rhb8\\rdown\\r123\\r\n")) << sim.log.constData();

    // The lamp: both states seen, then the simulator ends the indicator.
    int on = 0, off = 0;
    bool ended = false;
    // true counts as on and false as off; at least one off must be seen before the indicator ends.
    QObject::connect(&live, &LiveCommands::signalState, [&](bool receiving) { ++(receiving ? on : off); });
    QObject::connect(&live, &LiveCommands::timeSignalEnded, [&] { ended = true; });
    live.startTimeSignal();
    QTimer ticks;
    // timeSignalTick runs every 100 ms until timeSignalEnded fires.
    QObject::connect(&ticks, &QTimer::timeout, [&] { live.timeSignalTick(); });
    ticks.start(100);
    EXPECT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_GT(on + off, 0);
    EXPECT_GT(off, 0);
}
