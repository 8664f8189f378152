// The logbook over a real line: virelta-sim on a pseudo-terminal, the link
// and lumivox-cli.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "session/logbook_session.h"
#include "sim_link.h"

using namespace lumivox;
using lumivox::testing::readFile;
using lumivox::testing::SimProcess;
using lumivox::testing::TemporaryWorkingDirectory;
using lumivox::testing::waitUntil;

namespace {

// Finds lumivox-cli in the same directory as the simulator binary whose path the VIRELTA_SIM_PATH
// macro gives.
QString cliPath()
{
    return QFileInfo(QStringLiteral(VIRELTA_SIM_PATH)).dir().filePath(QStringLiteral("lumivox-cli"));
}

}  // namespace

TEST(LogbookEndToEnd, ReadsInBlocksStartsAgainAndDeletes)
{
    TemporaryWorkingDirectory dir;
    SimProcess sim;
    // The simulator's log, sim.log, is what the failure message below prints if the erase never
    // arrives.
    ASSERT_TRUE(sim.start({QStringLiteral("--chunks"), QStringLiteral("--verbose")}));
    SettingsImage image;
    // Opens the link on the simulator's pseudo-terminal path through a real serial port object, so
    // the whole line path is exercised.
    ControllerLink link(image, std::make_unique<SerialLinePort>());
    ASSERT_TRUE(link.openDevice(sim.path)) << qPrintable(link.openError());
    LogbookSession session(link);
    // Starts a read and polls until the session is no longer busy. It returns false if waitUntil
    // gives up, and the ASSERTs then stop the test.
    auto readAndWait = [&](bool fromStart) {
        session.read(fromStart);
        return waitUntil([&] { return !session.busy(); });
    };

    ASSERT_TRUE(readAndWait(true));
    EXPECT_EQ(session.lines().at(0).substr(0, 7), "  250  ");
    EXPECT_EQ(session.lines().at(99).substr(0, 7), "  151  ");
    ASSERT_TRUE(readAndWait(false));
    EXPECT_EQ(session.lines().at(0).substr(0, 7), "  150  ");
    ASSERT_TRUE(readAndWait(false));
    EXPECT_EQ(session.lines().at(49).substr(0, 7), "    1  ");
    ASSERT_TRUE(readAndWait(true));
    EXPECT_EQ(session.lines().at(0).substr(0, 7), "  250  ");
    EXPECT_EQ(session.rejected(), 0);

    // erase clears every line at once, before the controller answers; only after the check does
    // the test wait for the simulator to have seen sll exactly once.
    session.erase();
    for (const std::string& line : session.lines())
        EXPECT_EQ(line, "");
    ASSERT_TRUE(waitUntil([&] { return sim.received("sll") == 1; })) << sim.log.constData();
    ASSERT_TRUE(readAndWait(true));
    // After the delete, a fresh read from the start finds no entries.
    EXPECT_EQ(session.logCount(), 0);
}

TEST(LogbookEndToEnd, CliPrintsAndSavesWithItsExitCodes)
{
    // The binary is optional, so its absence skips the test instead of failing it.
    if (!QFileInfo(cliPath()).isExecutable())
        GTEST_SKIP() << "lumivox-cli not built";
    TemporaryWorkingDirectory dir;
    struct Case {
        const char* name;
        QStringList simArgs;   // empty: no simulator, a missing device
        int exitCode;
        int lines;             // on stdout
        bool saved;            // the file exists afterwards
        const char* err;       // in stderr
    };
    // A good logbook prints one line per entry and saves the file. An empty one prints just the
    // end frame's line. A bad check number drops one of 20 lines and exits 4. A missing end frame
    // or a silent controller exits 2 and writes no file. A device that does not exist exits 1.
    const Case cases[] = {
        {"complete", {QStringLiteral("--log-entries"), QStringLiteral("120")}, 0, 120, true, "Logbuch: 120 Eintr"},
        {"empty logbook", {QStringLiteral("--log-entries"), QStringLiteral("0")}, 0, 1, true, ""},
        {"wrong check number",
         {QStringLiteral("--log-entries"), QStringLiteral("20"), QStringLiteral("--log-bad-check"), QStringLiteral("7")},
         4, 19, true, "LoBuFe 6"},
        {"no end frame", {QStringLiteral("--log-entries"), QStringLiteral("20"), QStringLiteral("--log-no-end")}, 2, 20,
         false, "Zeit\xc3\xbc" "berschreitung"},
        {"silent", {QStringLiteral("--silent-after"), QStringLiteral("0")}, 2, 0, false, "Keine Verbindung"},
        {"no device", {}, 1, 0, false, "/none: "},
    };
    for (const Case& c : cases) {
        SimProcess sim;
        if (!c.simArgs.isEmpty()) {
            ASSERT_TRUE(sim.start(c.simArgs + QStringList{QStringLiteral("--baud"), QStringLiteral("0")})) << c.name;
        }
        // Without a simulator, the device is a path in the temporary directory that is never
        // created, so opening it fails.
        const QString device = c.simArgs.isEmpty() ? dir.filePath(QStringLiteral("none")) : sim.path;
        // Each case saves to its own file named after it, with spaces turned to underscores, so
        // one case's file cannot make another case's check pass.
        const QString file = dir.filePath(QStringLiteral("%1.vlf").arg(QString::fromLatin1(c.name).replace(' ', '_')));
        QProcess run;
        run.start(cliPath(), {QStringLiteral("logbook"), QStringLiteral("--port"), device, QStringLiteral("--out"), file});
        // The silent and no-end cases end only when the tool gives up, so the wait allows a full
        // minute.
        ASSERT_TRUE(run.waitForFinished(60000)) << c.name;
        const QByteArray out = run.readAllStandardOutput();
        const QByteArray err = run.readAllStandardError();
        EXPECT_EQ(run.exitCode(), c.exitCode) << c.name << "\n" << err.constData();
        EXPECT_EQ(out.count('\n'), c.lines) << c.name << "\n" << out.constData();
        EXPECT_EQ(QFile::exists(file), c.saved) << c.name;
        // An empty expected text is contained in any output, so the empty-logbook case places no
        // demand on stderr.
        EXPECT_TRUE(err.contains(c.err)) << c.name << "\n" << err.constData();
    }
    // The file is the window's: header, every entry, the end frame's line.
    const QByteArray saved = readFile(dir.filePath(QStringLiteral("complete.vlf")));
    EXPECT_TRUE(saved.startsWith("Nr;Motor/Raum;Datum;Uhrzeit;Richtung;Ausgel\xF6st durch\r\n"));
    // 122 line ends: the header, the 120 entries and the end frame's line.
    EXPECT_EQ(saved.count("\r\n"), 122);
    EXPECT_TRUE(saved.endsWith("0;            ;00.00.;00:00;v;   Keine Logbucheintr\xE4ge gespeichert\r\n"));
}
