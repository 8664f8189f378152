/*
 * Exercises ControllerLink against a simulated controller behind SimLinePort, along with the
 * port-name helpers and the status text formatter. The Link fixture gets link, port, image, dir,
 * makeLink, tick and comeUp from SimLink. Each test drives the link through ticks, watchdog ticks
 * and raw receive() calls, then reads back what was written to the port, the panels, the typed
 * state and the records' Geaendert flags. Tests look for Lumivox.ini by relative path, so they
 * rely on running inside the fixture's temporary directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "serial/port_file.h"
#include "session/status_probe.h"
#include "sim_link.h"

using namespace lumivox;
using lumivox::testing::drain;
using lumivox::testing::SimLinePort;

namespace {

// Each test starts with a fresh link already opened on COM 1; calling make again replaces it with
// one built from another simulator configuration.
struct Link : ::testing::Test, lumivox::testing::SimLink {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        make({});
    }

    void make(virelta_sim::Config config)
    {
        makeLink(std::move(config));
        ASSERT_TRUE(link->openComPort(1));
    }
    // Counts every "slr" in all bytes written to the port so far. The tests use it to show the
    // logbook request goes out once per opened port, not once per reconnection.
    int slrSent() const { return static_cast<int>(port->written.count("slr")); }
    bool flagsAllClear()
    {
        bool clear = true;
        image.forEachAutomaticArray([&](auto& profiles) {
            for (auto& motors : profiles)
                for (auto& r : motors)
                    clear = clear && r.Geaendert == 0;
        });
        return clear;
    }
    // Zeroes the change flag of every record in every automatic array, so a test can see which
    // records a later event marks with 1.
    void clearAllFlags()
    {
        image.forEachAutomaticArray([](auto& profiles) {
            for (auto& motors : profiles)
                for (auto& r : motors)
                    r.Geaendert = 0;
        });
    }
};

}  // namespace

TEST_F(Link, ComesUpWritesPortFileAndSlrOnce)
{
    // Before any reply has arrived, panel 0 shows the no-link text.
    EXPECT_EQ(link->panel(0), kNoLinkText);
    EXPECT_EQ(tick(), ControllerLink::Tick::Down);
    EXPECT_TRUE(link->state().LinkDown);
    // The five queries are 4 bytes each including the carriage return, which is why panel 12 reads
    // TxD: 20.
    EXPECT_EQ(QString::fromLatin1(port->written), QStringLiteral("sfi\rsdt\rsti\rskd\rsmo\r"));
    EXPECT_EQ(link->panel(0), QStringLiteral("VWS 880 W 8 8STG"));
    EXPECT_EQ(link->panel(1), QStringLiteral("V5.509"));
    EXPECT_EQ(link->panel(13), QStringLiteral("smo  VWS 880 W 8 8STG"));
    EXPECT_EQ(link->panel(12), QStringLiteral("TxD: 20"));
    EXPECT_EQ(link->panel(11), QStringLiteral("RxD: %1").arg(link->state().RxDCount));
    // The port file is written only when the link comes up, never while it is down.
    EXPECT_FALSE(QFile::exists(QStringLiteral("Lumivox.ini")));

    // The second tick sees the replies. The firmware text "V5.509" becomes the number 5509.
    EXPECT_EQ(tick(), ControllerLink::Tick::Up);
    EXPECT_FALSE(link->state().LinkDown);
    EXPECT_TRUE(link->features().Conservatory);
    EXPECT_EQ(link->features().Firmware, 5509);
    QFile ini(QStringLiteral("Lumivox.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The number for older programs, then what the adapter is remembered by.
    EXPECT_EQ(ini.readAll(), "1\r\nAdapter=" + link->openIdentity().toUtf8() + "\r\n");
    ini.close();
    // The port file and the slr request both belong to the transition to up.
    EXPECT_EQ(slrSent(), 1);

    // With the file removed, a further tick while the link is up neither rewrites it nor sends slr
    // again.
    ini.remove();
    tick();
    EXPECT_FALSE(QFile::exists(QStringLiteral("Lumivox.ini")));
    EXPECT_EQ(slrSent(), 1);
}

// The link's state is held as types: a change of wording on the panels
// changes no behaviour, and the texts only show it.
TEST_F(Link, StateIsTypedNotReadFromThePanels)
{
    int ups = 0, downs = 0;
    // Counts linkUpChanged signals separately by direction, to show that panel writes emit none.
    QObject::connect(link.get(), &ControllerLink::linkUpChanged, [&](bool up) { (up ? ups : downs) += 1; });
    EXPECT_FALSE(link->linkUp());
    EXPECT_TRUE(link->identity().empty());
    ASSERT_EQ(comeUp(), ControllerLink::Tick::Up);
    EXPECT_TRUE(link->linkUp());
    EXPECT_EQ(link->identity(), "VWS 880 W 8 8STG");
    EXPECT_FALSE(link->clockUnset());
    EXPECT_EQ(link->failure().kind, FailureKind::None);

    // Texts on the panels are views: writing one changes no state.
    link->setPanel(Panel::Identity, kNoLinkText);
    link->setPanel(Panel::Date, QStringLiteral("01.01.00"));
    EXPECT_TRUE(link->linkUp());
    EXPECT_FALSE(link->clockUnset());

    // A malformed sfi frame is recorded as a typed failure, and its text is mirrored onto the
    // Failure panel.
    link->receive("start_sfi5.x06ende_");
    EXPECT_EQ(link->failure().kind, FailureKind::BadFirmware);
    EXPECT_EQ(link->failure().text, link->panel(Panel::Failure));

    // The first watchdog tick sets a mark. The second finds no bytes received since then and drops
    // the link.
    link->watchdogTick();
    link->watchdogTick();   // nothing came since the last one
    EXPECT_FALSE(link->linkUp());
    EXPECT_TRUE(link->identity().empty());
    EXPECT_EQ(link->panel(Panel::Identity), kNoLinkText);
    // Exactly one up and one down, despite the panel writes in between.
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 1);
}

TEST_F(Link, IdentityThatReadsLikeTheNoLinkTextIsStillALink)
{
    // Frames have the shape start_, a three-letter tag, the payload, then ende_. Here the tag is
    // smo and the payload is "Keine Verbindung".
    link->receive("start_smoKeine Verbindungende_");
    EXPECT_TRUE(link->linkUp());
    EXPECT_EQ(link->identity(), "Keine Verbindung");
}

TEST_F(Link, ClockUnsetOnlyWhileTheControllerReportsItsUnsetDate)
{
    // With no time signal, the simulator reports its unset date. clockUnset turns true only once
    // that date is known, and false when an sdt frame brings another date.
    make({.timeSignal = false});
    EXPECT_FALSE(link->clockUnset());   // no date known yet
    ASSERT_EQ(comeUp(), ControllerLink::Tick::Up);
    EXPECT_TRUE(link->clockUnset());
    link->receive("start_sdt13.12.26ende_");
    EXPECT_FALSE(link->clockUnset());
}

TEST_F(Link, SilenceLosesTheLinkAndItComesBackWithoutSecondWrites)
{
    ASSERT_EQ(comeUp(), ControllerLink::Tick::Up);
    // The tick in between produces traffic, so this watchdog tick finds bytes and keeps the link.
    link->watchdogTick();
    tick();
    EXPECT_FALSE(link->watchdogTick());

    // After the loss, the Beschattung and Schaltzeit records are marked changed again while
    // HeizungsSteuerung[0][0] stays 0. Loss re-marks only part of the image; a port change marks
    // HeizungsSteuerung too.
    clearAllFlags();
    image.Schaltzeit[6][7][7].Geaendert = 0;
    port->controller().setSilent(true);
    tick();
    EXPECT_TRUE(link->watchdogTick());
    EXPECT_EQ(link->panel(0), kNoLinkText);
    EXPECT_EQ(image.Beschattung[1][7].Geaendert, 1);
    EXPECT_EQ(image.Schaltzeit[6][7][7].Geaendert, 1);
    EXPECT_EQ(image.HeizungsSteuerung[0][0].Geaendert, 0);

    EXPECT_EQ(tick(), ControllerLink::Tick::Down);
    EXPECT_TRUE(link->state().LinkDown);
    // Panels 1 to 3 hold firmware, date and time, and are emptied while the link is down.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(link->panel(i), QString()) << i;

    // Coming back up on the same port writes no new port file and sends no second slr.
    QFile::remove(QStringLiteral("Lumivox.ini"));
    port->controller().setSilent(false);
    EXPECT_EQ(comeUp(), ControllerLink::Tick::Up);
    EXPECT_FALSE(link->state().LinkDown);
    EXPECT_EQ(slrSent(), 1);
    EXPECT_FALSE(QFile::exists(QStringLiteral("Lumivox.ini")));
}

TEST_F(Link, PortChangeClearsPanelsAndMarksEveryRecord)
{
    comeUp();
    clearAllFlags();
    // Changing the port reopens the device for COM 5, empties every panel but the no-link text,
    // and marks every record for sending.
    ASSERT_TRUE(link->changePort(5));
    EXPECT_EQ(port->opened.last(), deviceForComPort(5));
    EXPECT_EQ(link->comPort(), 5);
    EXPECT_EQ(link->panel(0), kNoLinkText);
    for (int i = 1; i < ControllerLink::kPanels; ++i)
        EXPECT_EQ(link->panel(i), QString()) << i;
    EXPECT_EQ(image.HeizungsSteuerung[1][7].Geaendert, 1);
    EXPECT_EQ(image.Wind[0][0].Geaendert, 1);

    // Refused numbers change nothing.
    EXPECT_FALSE(link->changePort(17));
    EXPECT_EQ(link->comPort(), 5);
}

TEST_F(Link, UnusableIdentitiesSkipTheTick)
{
    struct Case {
        const char* identity;
        ControllerLink::Tick tick;
    };
    // "VWS 880" is too short and "W x" is not a number, so both give BadIdentity with panel 5
    // text. "9STG" parses but is unsupported, and leaves panel 5 empty.
    const Case cases[] = {{"VWS 880", ControllerLink::Tick::BadIdentity},
                          {"VWS 880 W x 8STG", ControllerLink::Tick::BadIdentity},
                          {"VWS 880 W 8 9STG", ControllerLink::Tick::Unsupported}};
    for (const Case& c : cases) {
        virelta_sim::Config config;
        config.identity = c.identity;
        make(config);
        EXPECT_EQ(comeUp(), c.tick) << c.identity;
        EXPECT_EQ(link->panel(5), c.tick == ControllerLink::Tick::BadIdentity ? QStringLiteral("Fehler Kennung") : QString())
            << c.identity;
        // Neither outcome counts as up: no slr and no port file.
        EXPECT_EQ(slrSent(), 0) << c.identity;
        EXPECT_FALSE(QFile::exists(QStringLiteral("Lumivox.ini"))) << c.identity;
    }
}

TEST_F(Link, PortFileFailureIsReportedOnce)
{
    // The failure is reported only on the first poll tick. slr is still sent once, so the failed
    // write does not keep the link from coming up.
    QDir().mkdir(QStringLiteral("Lumivox.ini"));   // a directory cannot be replaced by the file
    tick();
    EXPECT_TRUE(link->pollTick().portFileFailed);
    drain();
    EXPECT_FALSE(link->pollTick().portFileFailed);
    EXPECT_EQ(slrSent(), 1);
}

TEST_F(Link, UploadSuspendsPollAndWatchdog)
{
    comeUp();
    // While UploadActive is set, the poll writes nothing. The watchdog neither fires nor moves
    // WatchdogMark, so the link stays up through a long upload.
    link->state().UploadActive = true;
    const QByteArray before = port->written;
    EXPECT_EQ(link->pollTick().tick, ControllerLink::Tick::Suspended);
    EXPECT_EQ(port->written, before);
    const long long mark = link->state().WatchdogMark;
    EXPECT_FALSE(link->watchdogTick());
    EXPECT_FALSE(link->watchdogTick());
    EXPECT_EQ(link->state().WatchdogMark, mark);
    EXPECT_NE(link->panel(0), kNoLinkText);
}

TEST_F(Link, EveryFrameOfAnEventIsHandledInOrder)
{
    // Two frames in one receive are both handled, and nothing is left in the receive buffer.
    link->receive("start_sdt01.01.00ende_start_sti12:00:00ende_");
    EXPECT_EQ(link->panel(2), QStringLiteral("01.01.00"));
    EXPECT_EQ(link->panel(3), QStringLiteral("12:00:00"));
    EXPECT_EQ(link->panel(13), QStringLiteral("sti  12:00:00"));
    EXPECT_TRUE(link->receiveBuffer().bytes().empty());

    // Stray bytes with an end marker: reported, the frame behind them kept.
    link->receive("start_xyzPAYende_junkende_start_sm");
    EXPECT_EQ(link->panel(13), QStringLiteral(" del PAY"));
    // The trailing "start_sm" waited in the buffer. These bytes complete it into an smo frame
    // whose identity is "ID".
    link->receive("oIDende_");
    EXPECT_EQ(link->panel(0), QStringLiteral("ID"));
    EXPECT_EQ(link->panel(13), QStringLiteral("smo  ID"));
}

TEST_F(Link, BadNumbersDropTheFrameButCountTheBytes)
{
    int live = 0;
    QObject::connect(link.get(), &ControllerLink::liveValuesReceived, [&] { ++live; });
    // The non-numeric "x" drops the whole skd frame: no liveValuesReceived, panel 5 names the bad
    // field, and RxD still counts all of its bytes.
    const QByteArray bad("start_skd1,2,x,ende_");
    link->receive(bad);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(link->panel(5), QStringLiteral("Datenfehler x"));
    EXPECT_EQ(link->panel(11), QStringLiteral("RxD: %1").arg(bad.size()));

    // An unreadable firmware string leaves firmware() at 0.
    link->receive("start_sfi5.x06ende_");
    EXPECT_EQ(link->panel(5), QStringLiteral("Fehler Firmware"));
    EXPECT_EQ(link->firmware(), 0);

    // The second and third fields, 21 and 5, give panel 10 its value 21,5°.
    link->receive("start_skd1,21,5,20,23,999,0,0,0,12,40,0,1,3,50,60,ende_");
    ASSERT_EQ(live, 1);
    EXPECT_EQ(link->panel(10), QStringLiteral("IT: 21,5\u00b0"));
    EXPECT_EQ(link->panel(9), QString());   // no outdoor sensor: panel 9 untouched
}

TEST_F(Link, SubscribersGetTheirTagsInOrderWhileTheyLive)
{
    std::vector<std::string> seen;
    long long rxSeenByUpload = -1;
    // Handlers for one tag run in subscription order. An AfterCounters handler runs after the
    // default-phase handlers of the whole receive, so the stc frame, though first in the bytes, is
    // handled last. By then RxDCount already includes every byte.
    Subscription first = link->subscribe({"sla", "smn"}, [&](const ReplyFrame& f) { seen.push_back("1" + f.tag + f.payload); });
    Subscription second = link->subscribe({"smn"}, [&](const ReplyFrame& f) { seen.push_back("2" + f.tag + f.payload); });
    Subscription upload = link->subscribe({"stc"}, [&](const ReplyFrame& f) {
        seen.push_back("stc" + f.payload);
        rxSeenByUpload = link->state().RxDCount;
    }, ControllerLink::Phase::AfterCounters);
    const QByteArray bytes("start_stc0,ende_start_sla7,ende_start_smn1,Ostende_start_Smo?ende_");
    link->receive(bytes);
    EXPECT_EQ(seen, (std::vector<std::string>{"1sla7,", "1smn1,Ost", "2smn1,Ost", "stc0,"}));
    EXPECT_EQ(rxSeenByUpload, bytes.size());
    // An unknown tag (case counts) is only shown.
    EXPECT_EQ(link->panel(13), QStringLiteral("Smo  ?"));
    EXPECT_EQ(link->panel(0), kNoLinkText);

    // An ended subscription gets nothing more, not even the frame at hand
    // when an earlier subscriber ends it; its object may be gone.
    seen.clear();
    first.reset();
    second.reset();
    Subscription victim;
    // ender was subscribed first, so it resets victim before victim's turn on the same frame.
    // victim gets nothing, and only ender is left on smn.
    Subscription ender = link->subscribe({"smn"}, [&](const ReplyFrame&) { victim.reset(); });
    victim = link->subscribe({"smn"}, [&](const ReplyFrame&) { seen.push_back("victim"); });
    link->receive("start_smn2,Westende_");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(link->subscribers("smn"), 1);

    // One that subscribes while a frame is handled gets the next one, in
    // either phase: a session started by a frame is not handed that frame.
    Subscription started;
    int lateCalls = 0;
    // The subscription made while smn3 is handled is not called for smn3, only for smn4.
    Subscription starter = link->subscribe({"smn"}, [&](const ReplyFrame&) {
        if (!started.active())
            started = link->subscribe({"smn"}, [&](const ReplyFrame&) { ++lateCalls; },
                                      ControllerLink::Phase::AfterCounters);
    });
    link->receive("start_smn3,Nordende_");
    EXPECT_EQ(lateCalls, 0);
    link->receive("start_smn4,Suedende_");
    EXPECT_EQ(lateCalls, 1);

    // A handler may end its own subscription while it runs.
    Subscription self;
    int calls = 0;
    // Resetting itself during the first sla frame keeps the second frame of the same receive from
    // reaching it.
    self = link->subscribe({"sla"}, [&](const ReplyFrame&) {
        ++calls;
        self.reset();
    });
    link->receive("start_sla1,ende_start_sla2,ende_");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(link->subscribers("sla"), 0);

    // A handle that outlives its link is inert.
    Subscription late = link->subscribe({"sla"}, [](const ReplyFrame&) {});
    link.reset();
    EXPECT_FALSE(late.active());
    late.reset();
}

TEST_F(Link, ChunkedRepliesBringTheLinkUpAlike)
{
    // Replies split into chunks of 1, 3 or 7 bytes must still bring the link up. Panel 3 ends with
    // the full eight-character time.
    for (int chunk : {1, 3, 7}) {
        make({});
        port->setChunkSize(chunk);
        EXPECT_EQ(comeUp(), ControllerLink::Tick::Up) << chunk;
        EXPECT_EQ(link->panel(3).size(), 8) << chunk;
    }
}

TEST_F(Link, LineFaultClosesThePortAndTheNextTickReopensIt)
{
    int errors = 0, closed = 0;
    QObject::connect(link.get(), &ControllerLink::lineError, [&] { ++errors; });
    QObject::connect(link.get(), &ControllerLink::portClosed, [&] { ++closed; });
    comeUp();
    // A fault that closes the port emits lineError and portClosed once each. The next tick reopens
    // the port, which adds one entry to opened.
    port->failLine(QStringLiteral("Input/output error"), true);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(port->isOpen());
    const int opens = port->opened.size();
    tick();
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(port->opened.size(), opens + 1);

    // A fault that leaves the port open is only reported.
    port->failLine(QStringLiteral("Write error"), false);
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(closed, 1);

    // A device that has ended for good is not reopened: its name may belong
    // to another terminal by now.
    port->failLine(QStringLiteral("Input/output error"), true);
    // After deviceGone, ticks no longer try to reopen the port.
    link->deviceGone();
    const int opensBefore = port->opened.size();
    tick();
    tick();
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(port->opened.size(), opensBefore);
}

TEST_F(Link, OpenFailureKeepsThePortsOwnText)
{
    // The port's own error text is kept verbatim in openError().
    port->setOpenError(QStringLiteral("Permission denied"));
    EXPECT_FALSE(link->changePort(2));
    EXPECT_EQ(link->openError(), QStringLiteral("Permission denied"));
    // Writes to the closed port go nowhere, the tick goes on.
    EXPECT_EQ(link->pollTick().tick, ControllerLink::Tick::Down);
    EXPECT_FALSE(port->pending());
}

TEST(PortNames, ComNumbersAndDevices)
{
    // Case and a space after COM are accepted for 1 to 16. Anything else, including COM17 or a
    // device path, gives 0.
    EXPECT_EQ(comPortNumber(QStringLiteral("COM3")), 3);
    EXPECT_EQ(comPortNumber(QStringLiteral("com 16")), 16);
    EXPECT_EQ(comPortNumber(QStringLiteral("COM17")), 0);
    EXPECT_EQ(comPortNumber(QStringLiteral("/dev/ttyUSB0")), 0);
#ifndef _WIN32
    // Off Windows, LUMIVOX_COMn maps a number to a device. It is unset right after, so it cannot
    // reach other tests.
    qputenv("LUMIVOX_COM4", "/dev/ttyUSB0");
    EXPECT_EQ(deviceForPortArgument(QStringLiteral("COM4")), QStringLiteral("/dev/ttyUSB0"));
    qunsetenv("LUMIVOX_COM4");
#endif
    // An argument that is not a COM name passes through as the device.
    EXPECT_EQ(deviceForPortArgument(QStringLiteral("/dev/pts/7")), QStringLiteral("/dev/pts/7"));
}

#ifdef _WIN32
// Windows names its ports itself: "COM n" is the system's COMn, two-digit
// numbers included, whatever adapters are plugged in.
TEST(PortNames, OnWindowsComNumbersAreTheSystemsPorts)
{
    const struct {
        const char* argument;
        const char* device;
    } cases[] = {
        {"COM1", "COM1"}, {"com 3", "COM3"}, {"COM9", "COM9"},   {"COM10", "COM10"},
        {"com16", "COM16"}, {"COM17", "COM17"}, {"\\\\.\\COM23", "\\\\.\\COM23"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deviceForPortArgument(QString::fromLatin1(c.argument)), QString::fromLatin1(c.device)) << c.argument;

    // comDevices lists kComPorts names, COM1 upward, in order.
    SettingsImage image;
    ControllerLink link(image, std::make_unique<SimLinePort>());
    const QStringList devices = link.comDevices();
    ASSERT_EQ(devices.size(), kComPorts);
    for (int n = 1; n <= kComPorts; ++n)
        EXPECT_EQ(devices.at(n - 1), QStringLiteral("COM%1").arg(n));
}

// The port file goes where the user may write, not beside the program.
TEST(PortNames, OnWindowsThePortFileLivesWithTheUsersData)
{
    // The path is compared as a QString, case-insensitively, and its directory must already exist.
    const QString file = QString::fromStdU16String(portFilePath().u16string());
    EXPECT_TRUE(file.endsWith(QStringLiteral("/AppData/Local/Lumivox/Lumivox.ini"), Qt::CaseInsensitive)) << file.toStdString();
    EXPECT_TRUE(QFileInfo(file).dir().exists());
}
#endif

TEST(StatusText, RepliesThatDidNotComeShowAsDash)
{
    // Only the identity is set, so every other line shows a dash. "VWS" alone cannot be read as an
    // identity, hence the Merkmale line.
    StatusReport report;
    report.outcome = StatusReport::Outcome::Answered;
    report.identity = QStringLiteral("VWS");
    const QString text = formatStatus(report);
    EXPECT_EQ(text, QStringLiteral("Kennung:                  VWS\n"
                                   "Firmware:                 -\n"
                                   "Datum:                    -\n"
                                   "Uhrzeit:                  -\n"
                                   "Merkmale:                 Kennung nicht lesbar\n"
                                   "Live-Werte:               -\n"));
}
