// A second start hands its file to the window already open, through a
// socket only this user can reach; anything but a full path of an existing
// file is turned away.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <future>

#include "app/instance_handover.h"

using namespace lumivox;

namespace {

// The sending side blocks, as a second program does; the window's side
// answers from this thread's event loop meanwhile.
bool handOverWhileServing(const QString& name, const QString& path)
{
    auto sent = std::async(std::launch::async, [name, path] { return InstanceHandover::handOver(name, path, 2000); });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return sent.get();
}

// Raw bytes as a broken or hostile client would send them.
void sendRaw(const QString& name, const QByteArray& bytes)
{
    auto sent = std::async(std::launch::async, [name, bytes] {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(2000))
            return;
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
        socket.waitForReadyRead(300);
    });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

struct Handover : ::testing::Test {
    QTemporaryDir dir;
    QString name;
    QString file;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        name = handoverName(dir.path());
        file = dir.filePath(QStringLiteral("Küche Süd.vsz"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

TEST_F(Handover, TheFirstWindowTakesTheFileOfALaterStart)
{
    EXPECT_FALSE(InstanceHandover::handOver(name, file, 300));   // nobody listens yet
    InstanceHandover first(name);
    ASSERT_TRUE(first.listen());
    QSignalSpy requested(&first, &InstanceHandover::fileRequested);
    EXPECT_TRUE(handOverWhileServing(name, file));
    QCoreApplication::processEvents();
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), file);

    // A second window does not take the name away from the first.
    InstanceHandover second(name);
    EXPECT_FALSE(second.listen());
    EXPECT_TRUE(first.isListening());
}

TEST_F(Handover, ADataFolderOfItsOwnIsAWindowOfItsOwn)
{
    QTemporaryDir other;
    EXPECT_NE(handoverName(other.path()), name);
    EXPECT_EQ(handoverName(dir.path()), name);
}

TEST_F(Handover, AnythingButAFullPathOfAnExistingFileIsTurnedAway)
{
    InstanceHandover window(name);
    ASSERT_TRUE(window.listen());
    QSignalSpy requested(&window, &InstanceHandover::fileRequested);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a relative path", QByteArrayLiteral("Küche.vsz\n")},
        {"a missing file", (dir.filePath(QStringLiteral("fehlt.vsz")).toUtf8() + '\n')},
        {"a folder", (dir.path().toUtf8() + '\n')},
        {"no line end", file.toUtf8()},
        {"not UTF-8", QByteArray("/tmp/\xff\xfe.vsz\n")},
        {"an endless line", QByteArray(InstanceHandover::kMaxPathBytes * 2, '/')},
        {"an empty line", QByteArrayLiteral("\n")},
    };
    for (const auto& c : cases) {
        sendRaw(name, c.bytes);
        EXPECT_EQ(requested.size(), 0) << c.what;
    }
    // Still serving after all of them.
    EXPECT_TRUE(handOverWhileServing(name, file));
    QCoreApplication::processEvents();
    EXPECT_EQ(requested.size(), 1);
}

#ifdef Q_OS_UNIX
// A window that crashed leaves its socket file behind; the next one takes
// its place instead of believing another window is open.
TEST_F(Handover, ASocketLeftByACrashedWindowIsTakenOver)
{
    QFile stale(name);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    InstanceHandover window(name);
    EXPECT_TRUE(window.listen());
    QSignalSpy requested(&window, &InstanceHandover::fileRequested);
    EXPECT_TRUE(handOverWhileServing(name, file));
    QCoreApplication::processEvents();
    EXPECT_EQ(requested.size(), 1);
}
#endif

}  // namespace
