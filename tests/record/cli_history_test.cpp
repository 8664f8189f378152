// What lumivox-cli download and upload keep in the service record, and
// history, against virelta-sim on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cli/commands.h"
#include "core/text.h"
#include "file/settings_io.h"
#include "../link/sim_link.h"

using lumivox::testing::readFile;
using lumivox::testing::SimProcess;
using lumivox::testing::TemporaryWorkingDirectory;

namespace {

// Each test runs in its own working directory and its own data folder, so history records from
// different tests never mix.
struct CliHistory : ::testing::Test {
    TemporaryWorkingDirectory dir;
    QTemporaryDir data;
    // Read when the fixture is built, before SetUp replaces the variable, so TearDown restores the
    // run-wide folder that main set.
    QByteArray previousData = qgetenv("LUMIVOX_DATA_DIR");

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && data.isValid());
        qputenv("LUMIVOX_DATA_DIR", data.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("LUMIVOX_DATA_DIR", previousData); }

    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Starts the simulator with --baud 0.
    bool start(SimProcess& sim) const { return sim.start({QStringLiteral("--baud"), QStringLiteral("0")}); }

    // Runs a command; its exit code, with what it printed.
    struct Run {
        int rc;
        std::string out, err;
    };
    // Command is any callable that takes a QStringList and returns an int, such as runDownload or
    // runHistory. Stdout and stderr are captured only while it runs.
    template <class Command>
    Run run(Command command, const QStringList& args)
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int rc = command(args);
        // Both captures are taken back here, which also ends capturing before the next gtest
        // output.
        Run r{rc, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr()};
        return r;
    }
    // The lines history prints for a site.
    QStringList siteLines(const QString& site)
    {
        const Run r = run(lumivox::cli::runHistory, {"--site", site});
        EXPECT_EQ(r.rc, 0) << r.err;
        // Skipping empty parts drops the empty piece after the last newline, so each entry is one
        // line.
        return QString::fromStdString(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

}  // namespace

TEST_F(CliHistory, TwoDownloadsWithAChangeBetweenThem)
{
    SimProcess sim;
    ASSERT_TRUE(start(sim));
    const Run first = run(lumivox::cli::runDownload, {"--port", sim.path, "--out", file("first.vsz")});
    ASSERT_EQ(first.rc, 0) << first.err;
    // Nobody named the site: an automatic name, and the CLI says so.
    EXPECT_NE(first.err.find("mit --site NAME benennen"), std::string::npos) << first.err;

    // A change reaches the controller without a record of its own.
    lumivox::SettingsImage changed;
    changed.initialise();
    QString message;
    ASSERT_TRUE(lumivox::loadSettingsFile(file("first.vsz"), changed, &message));
    // Changes one name, index 7, to a value encoded in Windows-1252, so the second download
    // differs from the first in exactly one record.
    changed.MotorNamen[7] = lumivox::toWindows1252(QStringLiteral("Gästebad"));
    ASSERT_TRUE(lumivox::saveSettingsFile(file("changed.vsz"), changed, &message));
    // With --no-history the upload leaves no entry, so the site keeps only the two downloads.
    const Run upload = run(lumivox::cli::runUpload, {"--port", sim.path, "--in", file("changed.vsz"), "--no-history"});
    ASSERT_EQ(upload.rc, 0) << upload.err;

    // The second reading belongs to the same site: its names are its own.
    const Run second = run(lumivox::cli::runDownload, {"--port", sim.path, "--out", file("second.vsz")});
    ASSERT_EQ(second.rc, 0) << second.err;
    const Run sites = run(lumivox::cli::runHistory, {});
    const QStringList siteList = QString::fromStdString(sites.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(siteList.size(), 1) << sites.out;
    // The site name is the text before the first double blank of the listing line.
    const QString site = siteList[0].section(QStringLiteral("  "), 0, 0);
    EXPECT_TRUE(siteList[0].contains(QStringLiteral("2 Einträge"))) << sites.out;

    const QStringList lines = siteLines(site);
    ASSERT_EQ(lines.size(), 2) << sites.out;
    EXPECT_TRUE(lines[0].contains(QStringLiteral("gelesen"))) << lines[0].toStdString();
    // The newest entry comes first: the second reading shows one changed record compared with the
    // first.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("1 geändert"))) << lines[0].toStdString();
    // The first reading has nothing earlier to compare with, so its line ends in a dash.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("–"))) << lines[1].toStdString();

    // An export is the download's file, byte for byte.
    const QString id = lines[0].section(QLatin1Char(' '), 0, 0);
    const Run exported = run(lumivox::cli::runHistory, {"--export", id, file("export.vsz")});
    ASSERT_EQ(exported.rc, 0) << exported.err;
    EXPECT_EQ(readFile(file("export.vsz")), readFile(file("second.vsz")));
}

TEST_F(CliHistory, SiteNamedOnTheCommandLineAndUploadsKept)
{
    SimProcess sim;
    ASSERT_TRUE(start(sim));
    // The site name contains a comma, blanks and a slash, and has to come back unchanged through
    // both the record and the history lookup.
    ASSERT_EQ(run(lumivox::cli::runDownload, {"--port", sim.path, "--out", file("a.vsz"), "--site", "Müller, Hauptstr. 12/1"})
                  .rc,
              0);
    const Run sent = run(lumivox::cli::runUpload, {"--port", sim.path, "--in", file("a.vsz")});
    ASSERT_EQ(sent.rc, 0) << sent.err;
    // The upload found the site by the controller's names.
    EXPECT_NE(sent.err.find("Müller, Hauptstr. 12/1"), std::string::npos) << sent.err;
    const QStringList lines = siteLines(QStringLiteral("Müller, Hauptstr. 12/1"));
    // The upload adds a second entry; the newest line is the sending, with 0 changed because the
    // file equals what was read.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("gesendet")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("0 geändert"))) << lines[0].toStdString();
}

TEST_F(CliHistory, ARecordThatCannotBeWrittenNeverFailsTheDownload)
{
    QFile blocker(data.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The data folder now points at an ordinary file, so no history record can be created;
    // TearDown restores the variable.
    qputenv("LUMIVOX_DATA_DIR", blocker.fileName().toLocal8Bit());
    SimProcess sim;
    ASSERT_TRUE(start(sim));
    const Run r = run(lumivox::cli::runDownload, {"--port", sim.path, "--out", file("backup.vsz")});
    EXPECT_EQ(r.rc, 0) << r.err;
    // The backup must still be complete, more than 10000 bytes, even though keeping the record
    // failed.
    EXPECT_GT(readFile(file("backup.vsz")).size(), 10000);
    // Both the missing entry and the reason, that the path is a file, appear on stderr.
    EXPECT_NE(r.err.find("Kein Eintrag im Verlauf"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ist eine Datei"), std::string::npos) << r.err;
}

TEST_F(CliHistory, WrongCallsAndUnknownNames)
{
    const struct {
        QStringList args;
        int rc;
        const char* said;
    } cases[] = {
        {{"--site", "Niemand"}, 2, "Keine Anlage „Niemand“"},
        {{"--export", "abcdef", "x.vsz"}, 2, "Kein Eintrag mit der Kennung abcdef"},
        {{"--export", "abcdef"}, 64, "Aufruf: lumivox-cli history"},
        {{"x.vsz"}, 64, "Aufruf: lumivox-cli history"},
        {{"--site", "a", "--export", "abcdef", "x.vsz"}, 64, "Aufruf: lumivox-cli history"},
    };
    for (const auto& c : cases) {
        const Run r = run(lumivox::cli::runHistory, c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args.join(' ').toStdString();
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

// diff --port reads the controller without writing or keeping anything.
TEST_F(CliHistory, DiffAgainstTheController)
{
    SimProcess sim;
    ASSERT_TRUE(start(sim));
    // This download keeps no record, so the data folder can be checked as empty at the end.
    ASSERT_EQ(run(lumivox::cli::runDownload, {"--port", sim.path, "--out", file("backup.vsz"), "--no-history"}).rc, 0);
    lumivox::SettingsImage edited;
    edited.initialise();
    QString message;
    ASSERT_TRUE(lumivox::loadSettingsFile(file("backup.vsz"), edited, &message));
    // Raises the temperature of one shading record by 2, motor index 2, which the diff lists as
    // "Motor 3".
    edited.Beschattung[0][2].Temperatur += 2;
    ASSERT_TRUE(lumivox::saveSettingsFile(file("edited.vsz"), edited, &message));

    const struct {
        const char* what;
        QStringList args;
        int rc;
        const char* out;
    } cases[] = {
        {"the same", {"--port", sim.path, file("backup.vsz")}, 0, "Keine Unterschiede.\n"},
        {"one field", {"--port", sim.path, file("edited.vsz")}, 1, "Beschattung, Standard, Motor 3"},
        {"no such port", {"--port", file("kein-geraet"), file("backup.vsz")}, 2, ""},
        {"no file", {"--port", sim.path, file("fehlt.vsz")}, 2, ""},
        {"two files and a port", {"--port", sim.path, file("backup.vsz"), file("edited.vsz")}, 64, ""},
    };
    for (const auto& c : cases) {
        const Run r = run(lumivox::cli::runDiff, c.args);
        EXPECT_EQ(r.rc, c.rc) << c.what << r.err;
        // rfind at position 0 tests whether the output starts with the expected text; an empty
        // expectation therefore checks only the exit code.
        EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << c.what << r.out;
    }
    // Neither the diffs nor the download with --no-history may leave anything in the data folder.
    EXPECT_TRUE(QDir(data.path()).isEmpty());   // nothing kept

    SimProcess noisy;
    ASSERT_TRUE(noisy.start({QStringLiteral("--baud"), QStringLiteral("0"), QStringLiteral("--noise"), QStringLiteral("1")}));
    const Run unread = run(lumivox::cli::runDiff, {"--port", noisy.path, file("backup.vsz")});
    // The noisy simulator cannot be read; diff exits with 4, explains on stderr that nothing is
    // compared, and prints nothing to stdout.
    EXPECT_EQ(unread.rc, 4);
    EXPECT_NE(unread.err.find("es wird nichts verglichen"), std::string::npos) << unread.err;
    EXPECT_EQ(unread.out, "");
}
