// The logbook read, save and delete against the simulated controller,
// in-process.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "session/logbook_session.h"
#include "sim_link.h"

using namespace lumivox;
using lumivox::testing::drain;
using lumivox::testing::readFile;
using lumivox::testing::waitUntil;
using lumivox::testing::writeFile;
using End = LogbookSession::End;

namespace {

// The text the end frame's line shows in the window.
const std::string kNoEntries = "   Keine Logbucheintr\xE4ge gespeichert";

// Each test gets an in-process simulated link from SimLink and a session on it. ends records every
// finished signal in order, so a test can check how many runs ended and how.
struct Logbook : ::testing::Test, lumivox::testing::SimLink {
    std::unique_ptr<LogbookSession> session;
    std::vector<End> ends;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        make({});
    }
    // The old session is dropped before makeLink replaces the link it refers to, so a session
    // never outlives its link. Tests that need another simulator configuration call this again.
    void make(virelta_sim::Config config)
    {
        session.reset();
        makeLink(std::move(config));
        ASSERT_TRUE(link->openDevice(QStringLiteral("sim")));
        session = std::make_unique<LogbookSession>(*link);
        QObject::connect(session.get(), &LogbookSession::finished, [this](End end) { ends.push_back(end); });
    }
    const std::string& line(int i) const { return session->lines().at(static_cast<std::size_t>(i)); }
    // Counts non-empty lines; cleared lines are empty strings, not removed.
    int filledLines() const
    {
        int n = 0;
        for (const std::string& l : session->lines())
            n += !l.empty();
        return n;
    }
};

}  // namespace

TEST_F(Logbook, TwoHundredFiftyEntriesInThreeReadsAndFromTheStartAgain)
{
    session->read(true);
    // The read from the start writes all its commands at once, before any answer has been drained.
    EXPECT_EQ(port->written, QByteArray("smnslaslrsld"));
    EXPECT_EQ(session->mode(), LogbookSession::Mode::Reading);
    drain();
    ASSERT_EQ(ends, std::vector<End>{End::Complete});
    EXPECT_EQ(session->logCount(), 250);
    // 101 lines: a page of 100 plus one for the end frame.
    ASSERT_EQ(session->lines().size(), 101u);
    // The newest entry first, with the highest display number; a restart
    // shows neither name nor direction.
    EXPECT_EQ(line(0), "  250               24.01.   22:33          Neustart nach Anlagen-Reset");
    EXPECT_EQ(line(99).substr(0, 7), "  151  ");
    // The end frame goes behind the full block instead of clearing it.
    EXPECT_EQ(line(100), kNoEntries);
    EXPECT_EQ(session->selectedLine(), 0);
    EXPECT_EQ(session->lastLogEntry(), 100);

    session->read(false);
    drain();
    // The controller's name of motor 6, from its answer to "smn"; the
    // settings keep theirs.
    EXPECT_EQ(line(0), "  150  Kind 2       15.01.   10:13          Abbruch durch Vorrang des Bedienschalters");
    EXPECT_EQ(image.MotorNamen[5], "Motor 6");
    // All 101 lines stay filled: the second page, 150 down to 51, with the end frame's line behind
    // it.
    EXPECT_EQ(filledLines(), 101);

    session->read(false);
    drain();
    EXPECT_EQ(line(49).substr(0, 7), "    1  ");
    EXPECT_EQ(line(50), kNoEntries);
    EXPECT_EQ(filledLines(), 51);   // entry 201 cleared the list

    // Reading from the start again resends the same commands as the first read.
    session->read(true);
    drain();
    EXPECT_EQ(line(0).substr(0, 7), "  250  ");
    EXPECT_EQ(ends.size(), 4u);
    EXPECT_TRUE(port->written.endsWith("smnslaslrsld"));
    EXPECT_EQ(link->panel(6), QString());
}

TEST_F(Logbook, DeleteEmptiesTheListAtOnce)
{
    session->read(true);
    drain();
    // erase clears the list before draining, so the checks below see the state before any answer
    // arrives.
    session->erase();
    EXPECT_TRUE(port->written.endsWith("sll"));
    EXPECT_EQ(filledLines(), 0);   // before the controller answers anything
    EXPECT_EQ(session->lines().size(), 101u);
    EXPECT_EQ(session->lastLogEntry(), 1);
    drain();
    EXPECT_EQ(port->controller().logbook().size(), 0u);

    session->read(true);
    drain();
    EXPECT_EQ(session->logCount(), 0);
    // After the delete, the end frame's text is the only filled line.
    EXPECT_EQ(line(1), kNoEntries);
    EXPECT_EQ(filledLines(), 1);
}

TEST_F(Logbook, EntryWithAWrongCheckNumberIsLeftOutAndTheReadGoesOn)
{
    virelta_sim::Config config;
    config.faults.logbook.badCheckAt = 5;
    make(config);
    session->read(true);
    drain();
    EXPECT_EQ(link->panel(5), QStringLiteral("LoBuFe 4"));
    EXPECT_EQ(session->rejected(), 1);
    EXPECT_EQ(line(4), "");
    EXPECT_EQ(line(5).substr(0, 7), "  245  ");
    EXPECT_EQ(ends, std::vector<End>{End::Complete});
}

TEST_F(Logbook, SaveWritesTheWholeLogbookAsTheFixture)
{
    virelta_sim::Config config;
    config.logbookEntries = 30;
    make(config);
    // The controller's names go into the file, not the settings' ones.
    image.MotorNamen[0] = "Wohnen";
    // The controller's name table is replaced whole, including a byte above 127 under key 1, so
    // the fixture comparison also covers how that byte is written.
    auto& names = port->controller().memory().names();
    names.clear();
    names[1] = "K\xFC" "che";
    for (int m = 2; m <= 8; ++m)
        names[m] = "Motor " + std::to_string(m);
    const QString file = dir.filePath(QStringLiteral("logbook.vlf"));
    ASSERT_TRUE(writeFile(file, "an older logbook\r\n"));
    ASSERT_TRUE(session->save(file));
    // save returns once the request is sent; the file is written only when the frames have
    // arrived.
    EXPECT_EQ(port->written, QByteArray("smnslaslf"));
    // Until the end frame the previous file stands.
    EXPECT_EQ(readFile(file), QByteArray("an older logbook\r\n"));
    drain();
    ASSERT_EQ(ends, std::vector<End>{End::Complete});
    EXPECT_EQ(readFile(file), readFile(QStringLiteral(LUMIVOX_TEST_DATA "/logbook.vlf")));
    // No other file is left in the directory after the save.
    EXPECT_EQ(QDir(dir.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("logbook.vlf")});
    EXPECT_EQ(image.MotorNamen[0], "Wohnen");
}

TEST_F(Logbook, SaveThatDoesNotEndLeavesThePreviousFile)
{
    virelta_sim::Config config;
    config.faults.logbook.noEndFrame = true;
    make(config);
    const QString file = dir.filePath(QStringLiteral("logbook.vlf"));
    ASSERT_TRUE(writeFile(file, "an older logbook\r\n"));

    // A 50 ms stall interval lets the missing end frame end the save as Stalled quickly.
    session->watch().setStallInterval(50);
    ASSERT_TRUE(session->save(file));
    ASSERT_TRUE(waitUntil([&] { return !session->busy(); }));
    EXPECT_EQ(ends, std::vector<End>{End::Stalled});
    EXPECT_EQ(link->panel(5), QStringLiteral("Zeit\u00fcberschreitung"));

    // The normal interval is restored so that the second save ends by cancel, not by a stall.
    session->watch().setStallInterval(TransferWatch::kStallMs);
    ASSERT_TRUE(session->save(file));
    session->watch().cancel();
    drain();   // the frames that still come write nothing
    EXPECT_EQ(ends.back(), End::Cancelled);
    EXPECT_EQ(link->panel(5), QStringLiteral("\u00dcbertragung abgebrochen"));

    // Neither the stalled save nor the cancelled one touched the earlier file.
    EXPECT_EQ(readFile(file), QByteArray("an older logbook\r\n"));
    EXPECT_EQ(QDir(dir.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("logbook.vlf")});
}

#ifndef _WIN32
// A disk that fills up after this many bytes of any file of this process,
// while it lives.
class FullDisk {
public:
    // Ignores SIGXFSZ first, then lowers the soft RLIMIT_FSIZE for the whole process. A write past
    // the limit therefore fails with an error instead of the signal ending the test. The
    // destructor restores the limit and then the handler.
    explicit FullDisk(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // Not copyable, so the limit and handler are restored exactly once.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    void (*oldHandler_)(int);
    rlimit previous_{};
};

TEST_F(Logbook, SaveThatCannotWriteLeavesThePreviousFile)
{
    const QString file = dir.filePath(QStringLiteral("logbook.vlf"));
    ASSERT_TRUE(writeFile(file, "an older logbook\r\n"));
    {
        const FullDisk disk(2048);   // no file of this process may grow past 2 KB
        ASSERT_TRUE(session->save(file));
        // drain runs the whole read inside the limit. save had already returned true, so the
        // header fit under 2048 bytes and the entries' writes are what fail.
        drain();
    }

    // The failure ends the run as WriteFailed and keeps the earlier file in place.
    EXPECT_EQ(ends, std::vector<End>{End::WriteFailed});
    EXPECT_FALSE(session->errorText().isEmpty());
    EXPECT_EQ(readFile(file), QByteArray("an older logbook\r\n"));
    EXPECT_EQ(QDir(dir.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("logbook.vlf")});
}

TEST_F(Logbook, SaveWhoseHeaderCannotBeWrittenIsRefusedAndSendsNothing)
{
    const QString file = dir.filePath(QStringLiteral("logbook.vlf"));
    ASSERT_TRUE(writeFile(file, "an older logbook\r\n"));
    int started = 0;
    QObject::connect(session.get(), &LogbookSession::started, [&] { ++started; });
    bool saving = true;
    {
        const FullDisk disk(0);   // not one byte more
        saving = session->save(file);
    }

    // With even the header refused, save returns false before sending anything: the port saw no
    // bytes, and no started or finished signal fired.
    EXPECT_FALSE(saving);
    EXPECT_FALSE(session->errorText().isEmpty());
    EXPECT_FALSE(session->busy());
    EXPECT_EQ(port->written, QByteArray());
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(readFile(file), QByteArray("an older logbook\r\n"));
    EXPECT_EQ(QDir(dir.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("logbook.vlf")});
}

#endif
TEST_F(Logbook, FileThatCannotBeCreatedSendsNothing)
{
    int started = 0;
    QObject::connect(session.get(), &LogbookSession::started, [&] { ++started; });
    // The directory does not exist, so the file cannot be created and nothing goes to the
    // controller.
    EXPECT_FALSE(session->save(dir.filePath(QStringLiteral("missing/logbook.vlf"))));
    EXPECT_FALSE(session->errorText().isEmpty());
    EXPECT_EQ(port->written, QByteArray());
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(session->busy());
}

TEST_F(Logbook, RecordsNobodyAskedForChangeNothing)
{
    // An entry frame and an end frame arrive while no read or save runs. The lines stay empty, no
    // finished signal fires and lastLogEntry stays 0.
    link->receive("start_sld1,1,1,5,3,1,7,4,0,23,ende_start_slf9999,0,0,0,0,0,0,0,0,9999,ende_");
    EXPECT_TRUE(session->lines().empty());
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(session->lastLogEntry(), 0);
}
