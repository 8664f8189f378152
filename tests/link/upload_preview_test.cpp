/*
 * Checks that the upload dry run matches the real upload. `previewUpload` builds a list of blocks
 * and records from the settings image and the link's features. A real `SettingsUpload` then has to
 * write exactly those record bytes, in the same order, and the simulated controller has to receive
 * the same command names. For each case the image is marked as sent after the link comes up, and
 * then one edit is applied. The second test runs `lumivox-cli upload --dry-run` against a
 * simulator process. It checks the exit codes and printed lines, and the simulator log shows which
 * commands arrived.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <functional>

#include "protocol/controller_link.h"
#include "session/settings_transfer.h"
#include "session/transfer_watch.h"
#include "session/upload_preview.h"
#include "sim_link.h"
#include "../unix_only.h"

using namespace lumivox;
using lumivox::testing::SimLink;
using lumivox::testing::SimProcess;
using lumivox::testing::SimLinePort;
using lumivox::testing::waitUntil;

namespace {

// The three letters of a record's command, as the controller names it.
std::string commandName(const std::string& wire)
{
    // Skips leading blanks and takes three characters, e.g. "  abc,1,2," gives "abc".
    return wire.substr(wire.find_first_not_of(' '), 3);
}

TEST(UploadPreview, TheDryRunListsExactlyWhatTheSimulatedControllerReceives)
{
    const struct {
        const char* what;
        virelta_sim::Kind kind;
        int motors, times;
        // Runs after markAllSent, so only what this function changes is flagged for upload;
        // markAllChanged flags everything.
        std::function<void(SettingsImage&)> edit;   // after a complete download
        const char* listed;                         // a line the list must hold
    } cases[] = {
        {"nothing edited", virelta_sim::Kind::Conservatory, 8, 8, [](SettingsImage&) {},
         "Heizung, Standard, Motor 1 \"Motor 1\": AUS, Tag / Nacht Tag"},
        {"nothing edited: a closing record is named so", virelta_sim::Kind::Conservatory, 8, 8,
         [](SettingsImage&) {}, "Gruppe -, Funktion -  (letzter des Blocks)\n"},
        {"one switching time", virelta_sim::Kind::Conservatory, 8, 8,
         [](SettingsImage& s) { s.Schaltzeit[1][1][2] = {1, 421, 39, 5, 2, 1}; },
         "Di, Motor 2 \"Motor 2\", Nr. 3: 07:00 \u2193, Schaltdauer 40s, Gruppe Mo - Fr, Funktion Zufall"},
        {"a shading record and a name", virelta_sim::Kind::Shading, 4, 6,
         [](SettingsImage& s) {
             s.Beschattung[0][2] = {0, 35, 5, 15, 144, 9, 1};
             s.MotorNamen[2] = "Bad";
         },
         "Beschattung, Standard, Motor 3 \"Bad\": EIN, Temperatur 25\u00b0C, von 10:00, bis 20:00, "
         "Grenz-Lux-Wert 244, Aktivierungszeit 10s"},
        {"a parameter, by its caption", virelta_sim::Kind::Conservatory, 8, 8,
         [](SettingsImage& s) { s.Parameter.OffsetAussentemperatur = 3; },
         "\nOffset Au\u00dfentemperatur: 1 Datensatz, 10 Zeichen, immer gesendet\n  Offset Au\u00dfentemperatur "},
        {"a settings file loaded: everything", virelta_sim::Kind::Plain, 2, 4,
         [](SettingsImage& s) { s.markAllChanged(); },
         "So, Motor 2 \"Motor 2\", Nr. 4: keine Zeit, Schaltdauer 40s, Gruppe -, Funktion -\n"},
    };
    for (const auto& c : cases) {
        virelta_sim::Config config;
        config.kind = c.kind;
        // Builds the controller identity from the case's kind and its motor and switching-time
        // counts, e.g. Shading with 4 and 6.
        config.identity = virelta_sim::makeIdentity(c.kind, c.motors, c.times);
        SimLink sim;
        sim.makeLink(config);
        SettingsImage& image = sim.image;
        ControllerLink& link = *sim.link;
        SimLinePort* port = sim.port;
        ASSERT_TRUE(link.openComPort(1));
        sim.comeUp();
        ASSERT_FALSE(link.state().LinkDown) << c.what;
        // Clears every flag that the download left, so the preview lists only the records that the
        // case's edit touched.
        image.markAllSent();
        c.edit(image);

        const UploadPreview preview = previewUpload(image, link.features());
        std::string listedWire;
        std::vector<std::string> listedNames;
        // Joins the records of all blocks in order; the result is the exact byte stream that the
        // upload must write.
        for (const PreviewBlock& b : preview.blocks)
            for (const PreviewRecord& r : b.records) {
                listedWire += r.wire;
                listedNames.push_back(commandName(r.wire));
            }
        ASSERT_FALSE(listedNames.empty()) << c.what;
        // On failure the whole description is printed, so a mismatch in wording shows beside the
        // expected line.
        EXPECT_NE(describe(preview).find(c.listed), std::string::npos) << c.what << "\n" << describe(preview);

        // The simulated controller takes the blocks and acknowledges each at
        // the closing record it expects; the upload ends only if every block
        // closed where the preview says.
        TransferWatch watch;
        watch.follow(link);
        SettingsUpload upload(link, watch);
        bool finished = false;
        // Counts the records the controller rejected; any nonzero value fails the case even though
        // the upload finished.
        QObject::connect(&upload, &SettingsUpload::finished, [&](int rejected) {
            EXPECT_EQ(rejected, 0) << c.what;
            finished = true;
        });
        // Only bytes written after this offset belong to the upload, so the link's start-up
        // traffic is left out of the comparison.
        const qsizetype before = port->written.size();
        // Empties what the simulated controller recorded while coming up, so the later call
        // returns only the upload's commands.
        port->controller().takeReceived();
        ASSERT_EQ(upload.start(), SettingsUpload::Start::Started) << c.what;
        ASSERT_TRUE(waitUntil([&] { return finished; })) << c.what;
        EXPECT_EQ(port->written.mid(before).toStdString(), listedWire) << c.what;
        EXPECT_EQ(port->controller().takeReceived(), listedNames) << c.what;
        // The preview's character count has to equal the total length of all listed wire strings.
        EXPECT_EQ(preview.characters, listedWire.size()) << c.what;
    }
}

TEST(UploadPreview, TheCommandLineDryRunAsksTheControllerWhatItIsAndSendsNothing)
{
    SKIP_ON_WINDOWS();
    // The command-line program is expected in the same folder as the simulator binary.
    const QString cli = QFileInfo(QStringLiteral(VIRELTA_SIM_PATH)).dir().filePath(QStringLiteral("lumivox-cli"));
    ASSERT_TRUE(QFileInfo(cli).isExecutable());
    SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--kind"), QStringLiteral("plain"), QStringLiteral("--motors"),
                           QStringLiteral("2"), QStringLiteral("--times"), QStringLiteral("2"),
                           QStringLiteral("--verbose")}));
    const QString file = QStringLiteral(LUMIVOX_TEST_DATA "/week_plan.vsz");
    // Exit 64 is expected when the file is given without --in, and exit 1 when the file does not
    // exist; both cases leave `out` empty.
    const struct {
        QStringList args;
        int exitCode;
        const char* out;
    } cases[] = {
        // A loaded file flags everything: seven days of 2 x 2 times, eight
        // names, the random span (a plain controller has no push-button block).
        {{QStringLiteral("--dry-run"), QStringLiteral("--port"), sim.path, QStringLiteral("--in"), file}, 0,
         "9 Bl\xc3\xb6" "cke, 37 Datens\xc3\xa4tze"},
        {{QStringLiteral("--dry-run"), QStringLiteral("--port"), sim.path, QStringLiteral("--in"), file}, 0,
         "  So, Motor 2 \"K\xc3\xbc" "che\", Nr. 2: 21:00 \xe2\x86\x93, Schaltdauer 40s, Gruppe Sa - So, "
         "Funktion Astro\n"},
        {{QStringLiteral("--dry-run"), QStringLiteral("--port"), sim.path, file}, 64, ""},
        {{QStringLiteral("--dry-run"), QStringLiteral("--port"), sim.path, QStringLiteral("--in"),
          file + QStringLiteral(".none")},
         1, ""},
    };
    for (const auto& c : cases) {
        QProcess run;
        run.start(cli, QStringList{QStringLiteral("upload")} + c.args);
        // Each run starts a new process and gets up to 30 s to finish.
        ASSERT_TRUE(run.waitForFinished(30000));
        const QByteArray out = run.readAllStandardOutput();
        EXPECT_EQ(run.exitCode(), c.exitCode) << out.constData() << run.readAllStandardError().constData();
        EXPECT_TRUE(out.contains(c.out)) << out.constData();
    }
    // Gives the simulator time to write its log before the log is checked.
    lumivox::testing::settle(200);
    EXPECT_TRUE(sim.log.contains(" smo\n")) << sim.log.constData();
    // None of these four commands may have reached the simulator during any of the dry runs.
    for (const char* command : {"rfs", "rmn", "rta", "rzz"})
        EXPECT_EQ(sim.received(command), 0) << command;
}

}  // namespace
