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

struct CliHistory : ::testing::Test {
    TemporaryWorkingDirectory dir;
    QTemporaryDir data;
    QByteArray previousData = qgetenv("LUMIVOX_DATA_DIR");

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && data.isValid());
        qputenv("LUMIVOX_DATA_DIR", data.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("LUMIVOX_DATA_DIR", previousData); }

    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    bool start(SimProcess& sim) const { return sim.start({QStringLiteral("--baud"), QStringLiteral("0")}); }

    // Runs a command; its exit code, with what it printed.
    struct Run {
        int rc;
        std::string out, err;
    };
    template <class Command>
    Run run(Command command, const QStringList& args)
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int rc = command(args);
        Run r{rc, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr()};
        return r;
    }
    // The lines history prints for a site.
    QStringList siteLines(const QString& site)
    {
        const Run r = run(lumivox::cli::runHistory, {"--site", site});
        EXPECT_EQ(r.rc, 0) << r.err;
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
    changed.MotorNamen[7] = lumivox::toWindows1252(QStringLiteral("Gästebad"));
    ASSERT_TRUE(lumivox::saveSettingsFile(file("changed.vsz"), changed, &message));
    const Run upload = run(lumivox::cli::runUpload, {"--port", sim.path, "--in", file("changed.vsz"), "--no-history"});
    ASSERT_EQ(upload.rc, 0) << upload.err;

    // The second reading belongs to the same site: its names are its own.
    const Run second = run(lumivox::cli::runDownload, {"--port", sim.path, "--out", file("second.vsz")});
    ASSERT_EQ(second.rc, 0) << second.err;
    const Run sites = run(lumivox::cli::runHistory, {});
    const QStringList siteList = QString::fromStdString(sites.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(siteList.size(), 1) << sites.out;
    const QString site = siteList[0].section(QStringLiteral("  "), 0, 0);
    EXPECT_TRUE(siteList[0].contains(QStringLiteral("2 Einträge"))) << sites.out;

    const QStringList lines = siteLines(site);
    ASSERT_EQ(lines.size(), 2) << sites.out;
    EXPECT_TRUE(lines[0].contains(QStringLiteral("gelesen"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("1 geändert"))) << lines[0].toStdString();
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
    ASSERT_EQ(run(lumivox::cli::runDownload, {"--port", sim.path, "--out", file("a.vsz"), "--site", "Müller, Hauptstr. 12/1"})
                  .rc,
              0);
    const Run sent = run(lumivox::cli::runUpload, {"--port", sim.path, "--in", file("a.vsz")});
    ASSERT_EQ(sent.rc, 0) << sent.err;
    // The upload found the site by the controller's names.
    EXPECT_NE(sent.err.find("Müller, Hauptstr. 12/1"), std::string::npos) << sent.err;
    const QStringList lines = siteLines(QStringLiteral("Müller, Hauptstr. 12/1"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("gesendet")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("0 geändert"))) << lines[0].toStdString();
}

TEST_F(CliHistory, ARecordThatCannotBeWrittenNeverFailsTheDownload)
{
    QFile blocker(data.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("LUMIVOX_DATA_DIR", blocker.fileName().toLocal8Bit());
    SimProcess sim;
    ASSERT_TRUE(start(sim));
    const Run r = run(lumivox::cli::runDownload, {"--port", sim.path, "--out", file("backup.vsz")});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_GT(readFile(file("backup.vsz")).size(), 10000);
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
        {{"--export", "abcdef", "x.vsz"}, 2, "Keinen Eintrag mit der Kennung abcdef"},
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
