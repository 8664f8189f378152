// lumivox-cli download and upload against virelta-sim on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QFile>

#include "cli/commands.h"
#include "sim_port.h"

using lumivox::testing::SimProcess;
using lumivox::testing::TemporaryWorkingDirectory;

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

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
    ASSERT_TRUE(write(file("empty.mem"), "smn 1,x\n"));
    SimProcess fresh;
    ASSERT_TRUE(start(fresh, {QStringLiteral("--memory"), file("empty.mem"), QStringLiteral("--dump"), file("fresh.mem")}));
    EXPECT_EQ(lumivox::cli::runUpload({"--port", fresh.path, "--in", file("backup.vsz"), "--verify"}), 0);
    fresh.stop();
    const QByteArray a = contents(file("first.mem")), b = contents(file("fresh.mem"));
    EXPECT_GT(a.size(), 10000);
    EXPECT_TRUE(a == b);
}

TEST_F(Cli, ExitCodesNameWhatWentWrong)
{
    ASSERT_TRUE(dir.isValid());
    {
        SimProcess sim;
        ASSERT_TRUE(start(sim, {}));
        ASSERT_EQ(lumivox::cli::runDownload({"--port", sim.path, "--out", file("backup.vsz")}), 0);
    }
    ASSERT_TRUE(write(file("empty.mem"), "smn 1,x\n"));
    struct Case {
        const char* name;
        QStringList simArgs;
        QStringList extra;   // after upload --port P --in backup.vsz
        int expected;
    };
    const Case cases[] = {
        {"a block failed", {"--reject", "3"}, {}, 4},
        {"a record did not take", {"--drop-record", "70", "--memory", file("empty.mem")}, {"--verify"}, 4},
        {"no acknowledgement", {"--no-ack", "2"}, {}, 2},
        {"no time signal yet", {"--no-time-signal"}, {}, 2},
        {"no controller", {"--silent-after", "0"}, {}, 2},
        {"no such file", {}, {"--in", "missing.vsz"}, 1},
    };
    for (const Case& c : cases) {
        SimProcess sim;
        ASSERT_TRUE(start(sim, c.simArgs)) << c.name;
        QStringList args = {"--port", sim.path, "--in", file("backup.vsz")};
        if (c.extra.contains(QStringLiteral("--in")))
            args = {"--port", sim.path, "--in", file("missing.vsz")};
        else
            args << c.extra;
        EXPECT_EQ(lumivox::cli::runUpload(args), c.expected) << c.name;
    }
    EXPECT_EQ(lumivox::cli::runDownload({"--port", file("no-such-device"), "--out", file("x.vsz")}), 1);
    EXPECT_EQ(lumivox::cli::runDownload({"--port", "/dev/null"}), 64);
}
