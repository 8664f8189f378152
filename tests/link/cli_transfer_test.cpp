// lumivox-cli download and upload against virelta-sim on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QFile>

#include "cli/commands.h"
#include "sim_link.h"

using lumivox::testing::readFile;
using lumivox::testing::SimProcess;
using lumivox::testing::TemporaryWorkingDirectory;
using lumivox::testing::writeFile;

namespace {

struct Cli : ::testing::Test {
    TemporaryWorkingDirectory dir;
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // An unpaced simulator: the tests need no line time.
    bool start(SimProcess& sim, QStringList args) const
    {
        args << QStringLiteral("--baud") << QStringLiteral("0");
        return sim.start(args);
    }
};

}  // namespace

TEST_F(Cli, BackupAndRestoreIntoAFreshController)
{
    ASSERT_TRUE(dir.isValid());
    SimProcess first;
    ASSERT_TRUE(start(first, {QStringLiteral("--dump"), file("first.mem")}));
    ASSERT_EQ(lumivox::cli::runDownload({"--port", first.path, "--out", file("backup.vsz")}), 0);
    first.stop();

    // A controller that holds next to nothing.
    ASSERT_TRUE(writeFile(file("empty.mem"), "smn 1,x\n"));
    SimProcess fresh;
    ASSERT_TRUE(start(fresh, {QStringLiteral("--memory"), file("empty.mem"), QStringLiteral("--dump"), file("fresh.mem")}));
    EXPECT_EQ(lumivox::cli::runUpload({"--port", fresh.path, "--in", file("backup.vsz"), "--verify"}), 0);
    fresh.stop();
    const QByteArray a = readFile(file("first.mem")), b = readFile(file("fresh.mem"));
    EXPECT_GT(a.size(), 10000);
    EXPECT_TRUE(a == b);
}

// A script's look at a controller changes nothing the window keeps: no
// port file, and the controller's logbook pointer stays where it was.
TEST_F(Cli, ACommandLeavesThePortFileAndTheLogbookPointerAlone)
{
    ASSERT_TRUE(dir.isValid());
    SimProcess sim;
    ASSERT_TRUE(start(sim, {QStringLiteral("--verbose")}));
    ASSERT_EQ(lumivox::cli::runDownload({"--port", sim.path, "--out", file("backup.vsz")}), 0);
    // The log comes through the event loop: wait for the polls in it.
    ASSERT_TRUE(lumivox::testing::waitUntil([&] { return sim.received("smo") > 0; })) << sim.log.constData();
    EXPECT_EQ(sim.received("slr"), 0) << sim.log.constData();
    EXPECT_FALSE(QFile::exists(file("Lumivox.ini")));
}

TEST_F(Cli, ExitCodesNameWhatWentWrong)
{
    ASSERT_TRUE(dir.isValid());
    {
        SimProcess sim;
        ASSERT_TRUE(start(sim, {}));
        ASSERT_EQ(lumivox::cli::runDownload({"--port", sim.path, "--out", file("backup.vsz")}), 0);
    }
    ASSERT_TRUE(writeFile(file("empty.mem"), "smn 1,x\n"));
    // Each ends with its reason and what to do, in German, in the words of
    // the window.
    struct Case {
        const char* name;
        QStringList simArgs;
        QStringList extra;   // after upload --port P --in backup.vsz
        int expected;
        const char* said;    // on standard error
    };
    const Case cases[] = {
        {"a block failed", {"--reject", "3"}, {}, 4,
         "Die Steuerung hat 1 von 28 Bl\u00f6cken nicht angenommen: Schaltzeiten Mittwoch (Fehler 0) \u2013 erneut "
         "\u00fcbertragen"},
        {"a record did not take", {"--drop-record", "70", "--memory", file("empty.mem")}, {"--verify"}, 4,
         "Datens\u00e4tze abweichend, 1 nicht gepr\u00fcft"},
        {"no acknowledgement", {"--no-ack", "2"}, {}, 2,
         "Zeit\u00fcberschreitung: die Steuerung antwortet nicht mehr \u2013 Kabel pr\u00fcfen und erneut "
         "\u00fcbertragen; 1 von 28 Bl\u00f6cken hatte sie \u00fcbernommen"},
        {"no time signal yet", {"--no-time-signal"}, {}, 2, "Bitte warten Sie, bis das Funk-Zeitsignal (DCF77)"},
        {"no controller", {"--silent-after", "0"}, {}, 2, "(5 s ohne Antwort) \u2013 Kabel und Port pr\u00fcfen"},
        {"no such file", {}, {"--in", "missing.vsz"}, 1, "missing.vsz: Datei nicht gefunden"},
    };
    for (const Case& c : cases) {
        SimProcess sim;
        ASSERT_TRUE(start(sim, c.simArgs)) << c.name;
        QStringList args = {"--port", sim.path, "--in", file("backup.vsz")};
        if (c.extra.contains(QStringLiteral("--in")))
            args = {"--port", sim.path, "--in", file("missing.vsz")};
        else
            args << c.extra;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(lumivox::cli::runUpload(args), c.expected) << c.name;
        ::testing::internal::GetCapturedStdout();
        const QString err = QString::fromLocal8Bit(::testing::internal::GetCapturedStderr());
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.said))) << c.name << "\n" << err.toStdString();
    }
    EXPECT_EQ(lumivox::cli::runDownload({"--port", file("no-such-device"), "--out", file("x.vsz")}), 1);
    EXPECT_EQ(lumivox::cli::runDownload({"--port", "/dev/null"}), 64);
}

// A backup is the controller's memory or nothing: a record that cannot be
// read leaves an older file of that name as it was.
TEST_F(Cli, ADownloadWritesOnlyWhatItRead)
{
    ASSERT_TRUE(dir.isValid());
    const QByteArray older("an older backup\r\n");
    struct Case {
        const char* name;
        QStringList simArgs;
        QStringList extra;
        int expected;
        bool written;
    };
    const Case cases[] = {
        {"one garbled frame is read again", {"--bad-sum", "sbp:3"}, {}, 0, true},
        {"records that never come right", {"--noise", "1"}, {}, 4, false},
        {"--partial writes them anyway", {"--noise", "1"}, {"--partial"}, 4, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(file("backup.vsz"), older));
        SimProcess sim;
        ASSERT_TRUE(start(sim, c.simArgs)) << c.name;
        ::testing::internal::CaptureStderr();
        const int rc = lumivox::cli::runDownload(QStringList{"--port", sim.path, "--out", file("backup.vsz")} + c.extra);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, c.expected) << c.name;
        EXPECT_EQ(readFile(file("backup.vsz")) != older, c.written) << c.name;
        // The records are named in the editors' words.
        EXPECT_EQ(err.find("nicht gelesen: Beschattung, Standard, Motor 1 \"Wohnzimmer\"") != std::string::npos,
                  c.expected == 4)
            << c.name << err;
    }
}

// --verify reads everything back into a fresh image: a record that did not
// take is "abweichend", one that did not come back "nicht geprüft".
TEST_F(Cli, VerifyNamesEveryRecordItCouldNotConfirm)
{
    ASSERT_TRUE(dir.isValid());
    {
        SimProcess sim;
        ASSERT_TRUE(start(sim, {QStringLiteral("--dump"), file("memory.mem")}));
        ASSERT_EQ(lumivox::cli::runDownload({"--port", sim.path, "--out", file("backup.vsz")}), 0);
    }
    // A controller whose shading record of profile 0, motor 3 differs from
    // the backup: only an upload that takes makes them equal again.
    QByteArray memory = readFile(file("memory.mem"));
    const int at = memory.indexOf("\nsbp 0,3,");
    ASSERT_GE(at, 0);
    const int end = memory.indexOf('\n', at + 1);
    memory.replace(at + 1, end - at - 1, "sbp 0,3,0,111,6,22,101,2,");
    ASSERT_TRUE(writeFile(file("other.mem"), memory));

    const std::string place = "Beschattung, Standard, Motor 3 \"Bad\"";
    struct Case {
        const char* name;
        QStringList simArgs;
        int expected;
        std::string named;   // on stdout
    };
    const Case cases[] = {
        {"every record took", {}, 0, ""},
        {"a late acknowledgement during the read-back", {"--late-ack"}, 0, ""},
        {"acknowledged but not stored", {"--drop-record", "sbp:3"}, 4, "abweichend: " + place},
        {"not stored, its read-back garbled once", {"--drop-record", "sbp:3", "--bad-sum", "sbp:3"}, 4,
         "abweichend: " + place},
        {"the read-back garbled for good", {"--drop-record", "sbp:3", "--noise", "1"}, 4, "nicht geprüft: " + place},
    };
    for (const Case& c : cases) {
        SimProcess sim;
        ASSERT_TRUE(start(sim, QStringList{"--memory", file("other.mem")} + c.simArgs)) << c.name;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int rc = lumivox::cli::runUpload({"--port", sim.path, "--in", file("backup.vsz"), "--verify"});
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, c.expected) << c.name << err;
        if (c.named.empty())
            EXPECT_NE(err.find("Alle Daten übertragen und geprüft"), std::string::npos) << c.name << err;
        else
            EXPECT_NE(out.find(c.named), std::string::npos) << c.name << out;
        // A difference reads as the mask shows it, not as the wire carries it.
        if (c.named.starts_with("abweichend")) {
            EXPECT_NE(out.find("Grenz-Lux-Wert"), std::string::npos) << c.name << out;
            EXPECT_EQ(out.find(" rbp"), std::string::npos) << c.name << out;
        }
    }
}
