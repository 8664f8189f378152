// The settings download and upload against the simulated controller, whose
// memory holds the numbers as they travel: a conversion that is wrong in
// one direction shows up as a changed memory.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cstring>

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "session/settings_transfer.h"
#include "sim_link.h"

using namespace lumivox;
using lumivox::testing::drain;
using lumivox::testing::everything;
using K = virelta_sim::Kind;

namespace {

// Every setting of an image as text: all records flagged and planned for
// the largest controller, plus the edited profile.
int count(const QByteArray& bytes, const char* command)
{
    return static_cast<int>(bytes.count(command));
}

struct Transfer : ::testing::Test, lumivox::testing::SimLink {
    TransferWatch watch;
    std::unique_ptr<SettingsDownload> download;
    std::unique_ptr<SettingsUpload> upload;

    // identify: run the polls that read the controller's identity.
    void make(virelta_sim::Config config = {}, bool identify = true)
    {
        image.initialise();
        makeLink(std::move(config));
        link->setWritesPortFile(false);
        link->setSendsLogRestart(false);
        ASSERT_TRUE(link->openComPort(1));
        download = std::make_unique<SettingsDownload>(*link, watch);
        upload = std::make_unique<SettingsUpload>(*link, watch);
        if (!identify)
            return;
        comeUp();
        ASSERT_FALSE(link->state().LinkDown);
    }
    bool downloaded()
    {
        QSignalSpy done(download.get(), &SettingsDownload::finished);
        EXPECT_TRUE(download->start());
        drain();
        return done.size() == 1 && !download->running();
    }
    int uploaded()   // blocks rejected, or -1 when it did not finish
    {
        QSignalSpy done(upload.get(), &SettingsUpload::finished);
        port->written.clear();
        EXPECT_EQ(upload->start(), SettingsUpload::Start::Started);
        drain();
        return done.size() == 1 ? done.at(0).at(0).toInt() : -1;
    }
};

}  // namespace

TEST_F(Transfer, DownloadThenUploadLeavesEveryKindOfControllerAsItWas)
{
    const std::pair<K, int> kinds[] = {{K::Conservatory, 16}, {K::Shading, 0}, {K::Plain, 0}};
    for (const auto& [kind, heating] : kinds) {
        virelta_sim::Config config;
        config.kind = kind;
        make(config);
        const std::string before = memory().dump();
        ASSERT_TRUE(downloaded());
        EXPECT_EQ(link->panel(5), QString());

        // What arrived, at the indexes the editors use.
        EXPECT_EQ(image.MotorNamen[1], "K\xfc" "che       ");
        EXPECT_EQ(image.Schaltzeit[0][0][0].Uhrzeit, 8 * 60 + 10 + 1);   // 08:10
        EXPECT_EQ(image.Schaltzeit[6][7][7].Uhrzeit, 0);                // hour 24: none
        EXPECT_EQ(image.Schaltzeit[6][0][1].Gruppe, 2);
        EXPECT_EQ(image.Parameter.ZufallsZeitspanne, 28);
        if (kind != K::Plain) {
            EXPECT_EQ(image.Beschattung[0][0].Temperatur, 111 - 90);
            EXPECT_EQ(image.Beschattung[0][0].EinAus, 0);
            EXPECT_EQ(image.Wind[1][2].Geschwindigkeit, 5);
            EXPECT_EQ(image.AlarmPattern[2], 0);
            EXPECT_EQ(image.Parameter.OffsetAussentemperatur, 6);
        }
        if (kind == K::Conservatory) {
            EXPECT_EQ(image.AussenTemperatursteuerung[0][1].Richtung, 2);
            EXPECT_EQ(image.HeizungsSteuerung[0][0].TagNacht, 0);   // wire 1: Tag
            EXPECT_EQ(image.BearbeitetesProfil, 1);
            EXPECT_EQ(image.GruppenZentralsteuerung.Gruppe[3], 192);
        }

        ASSERT_EQ(uploaded(), 0);
        // Only the closing records, the heating records and the singles.
        const std::pair<const char*, int> sent[] = {
            {" rfs", 7}, {" rmn", 8}, {" rbp", kind == K::Plain ? 0 : 1}, {" rhp", heating},
            {" rap", kind == K::Conservatory ? 1 : 0}, {" rta ", kind == K::Conservatory ? 1 : 0}, {" rzz", 1},
        };
        for (const auto& [command, n] : sent)
            EXPECT_EQ(count(port->written, command), n) << command;
        EXPECT_TRUE(memory().dump() == before);
        EXPECT_EQ(link->panel(6), QString());
        EXPECT_FALSE(link->state().UploadActive);
    }
}

TEST_F(Transfer, AnEditSendsThatRecordAndARestoreFillsAFreshController)
{
    make();
    ASSERT_TRUE(downloaded());
    image.Beschattung[0][2].Temperatur = 20;
    image.Beschattung[0][2].Geaendert = 1;
    ASSERT_EQ(uploaded(), 0);
    EXPECT_EQ(count(port->written, " rbp"), 2);
    EXPECT_EQ(memory().records("sbp").at({0, 3})[1], 110);

    // The whole image into a controller that starts from other settings.
    const std::string wanted = memory().dump();
    SettingsImage saved = image;
    make();
    memory().load("smn 1,x\n");
    image = saved;
    image.markAllChanged();
    ASSERT_EQ(uploaded(), 0);
    EXPECT_TRUE(memory().dump() == wanted);
}

// A record that fails its check is asked for again with its kind; one that
// never comes right keeps the PC's value and is named.
TEST_F(Transfer, EveryRecordIsReadOrNamed)
{
    struct Case {
        const char* name;
        const char* badSum;   // TAG:N, sent wrong once
        const char* spoilt;   // a memory line replaced by one out of bounds for good
        const char* replacement;
        int sapRequests, sasRequests;
        QStringList unread;
    };
    const Case cases[] = {
        {"one bad frame is read again", "sap:3", nullptr, nullptr, 2, 1, {}},
        {"a bad last switching time", "sfs:448", nullptr, nullptr, 1, 1, {}},
        {"an alarm reaction out of bounds", nullptr, "sas 3,0,", "sas 3,7,", 1, 3,
         {QStringLiteral("Alarm, Motor 3 \"Bad\"")}},
    };
    for (const Case& c : cases) {
        virelta_sim::Config config;
        if (c.badSum) {
            const QStringList parts = QString::fromLatin1(c.badSum).split(QLatin1Char(':'));
            config.memoryFaults.badSumTag = parts[0].toStdString();
            config.memoryFaults.badSumFrame = parts[1].toInt();
        }
        make(config);
        if (c.spoilt) {
            std::string text = memory().dump();
            const std::size_t at = text.find(c.spoilt);
            ASSERT_NE(at, std::string::npos) << c.name;
            text.replace(at, std::strlen(c.spoilt), c.replacement);
            ASSERT_TRUE(memory().load(text)) << c.name;
        }
        image.AlarmPattern[2] = 1;
        const std::string wanted = memory().dump();
        port->written.clear();
        ASSERT_TRUE(downloaded()) << c.name;
        EXPECT_EQ(count(port->written, "sap"), c.sapRequests) << c.name;
        EXPECT_EQ(count(port->written, "sas"), c.sasRequests) << c.name;
        EXPECT_EQ(download->complete(), c.unread.isEmpty()) << c.name;
        EXPECT_EQ(download->unreadRecords(), c.unread) << c.name;
        if (c.unread.isEmpty()) {
            // What was read is the controller's: an upload changes nothing.
            EXPECT_EQ(image.AlarmPattern[2], 0) << c.name;
            ASSERT_EQ(uploaded(), 0) << c.name;
            EXPECT_TRUE(memory().dump() == wanted) << c.name;
        } else {
            EXPECT_EQ(image.AlarmPattern[2], 1) << c.name;   // the PC's own value stays
        }
    }
    // The failure of the first pass stays in panel 5.
    EXPECT_EQ(link->panel(5), QStringLiteral("Fehler Alarm-Setup"));
}

// Each frame's check number is spoilt at random, 1 in 100: the repeats
// still bring the controller's memory whole.
TEST_F(Transfer, ADownloadOverANoisyLineIsExact)
{
    make();
    ASSERT_TRUE(downloaded());
    const std::string clean = everything(image);
    for (unsigned seed : {1u, 2u, 3u}) {
        virelta_sim::Config config;
        config.seed = seed;
        config.memoryFaults.noise = 0.01;
        make(config);
        QSignalSpy repeats(download.get(), &SettingsDownload::repeating);
        ASSERT_TRUE(downloaded()) << seed;
        EXPECT_TRUE(download->complete()) << seed;
        EXPECT_GE(repeats.size(), 1) << seed;
        EXPECT_TRUE(everything(image) == clean) << seed;
    }
}

TEST_F(Transfer, NoUploadBeforeTheTimeSignalNorAStepWithoutOne)
{
    virelta_sim::Config config;
    config.timeSignal = false;
    make(config);
    port->written.clear();
    EXPECT_EQ(upload->start(), SettingsUpload::Start::NoTimeSignal);
    link->receive("start_stc0,ende_");
    drain();
    EXPECT_TRUE(port->written.isEmpty());
    EXPECT_FALSE(link->state().UploadActive);
}

// The link counts as up from the start, but until a poll has read the
// identity nothing is known of the controller: no transfer may start.
// Masks the group page's 32 boxes cannot hold come in as the boxes show
// them, so a save or an upload afterwards carries what the page shows.
TEST_F(Transfer, ADownloadTakesTheGroupMasksAsTheBoxesHoldThem)
{
    make();
    const std::string stored = "sgz 3,12,48,192,\n";
    std::string text = memory().dump();
    const std::size_t at = text.find(stored);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, stored.size(), "sgz 300,-5,256,7,\n");
    ASSERT_TRUE(memory().load(text));
    ASSERT_TRUE(downloaded());
    EXPECT_EQ(image.GruppenZentralsteuerung.Gruppe, (std::array<int32_t, 4>{255, 0, 255, 7}));
}

TEST_F(Transfer, NoTransferBeforeAControllerHasAnswered)
{
    make({}, false);
    const SettingsImage before = image;
    EXPECT_FALSE(download->start());
    EXPECT_EQ(upload->start(), SettingsUpload::Start::LinkDown);
    drain();
    EXPECT_TRUE(port->written.isEmpty());
    EXPECT_FALSE(link->state().DownloadActive || link->state().UploadActive);
    EXPECT_EQ(everything(image), everything(before));
}

TEST_F(Transfer, ADownloadThatDoesNotFinishLeavesTheImageAsItWas)
{
    struct Case {
        const char* name;
        bool cancel;   // else the last switching time never comes
        TransferEnd reason;
    };
    for (const Case& c : {Case{"stall", false, TransferEnd::TimedOut}, Case{"cancel", true, TransferEnd::Cancelled}}) {
        virelta_sim::Config config;
        config.memoryFaults.loseLastSchedule = !c.cancel;
        make(config);
        image.Schaltzeit[3][2][1].Uhrzeit = 77;
        const std::string before = everything(image);
        QSignalSpy aborted(download.get(), &SettingsDownload::aborted);
        port->setChunkSize(300);
        ASSERT_TRUE(download->start());
        if (c.cancel) {
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            watch.cancel();
        } else {
            drain();
            EXPECT_TRUE(download->running()) << c.name;
            watch.stallTimeout();
        }
        drain();   // late frames change nothing either
        ASSERT_EQ(aborted.size(), 1) << c.name;
        EXPECT_EQ(aborted.at(0).at(0).value<TransferEnd>(), c.reason) << c.name;
        EXPECT_EQ(everything(image), before) << c.name;
        EXPECT_EQ(link->panel(5), transferEndText(c.reason)) << c.name;
        EXPECT_FALSE(link->state().DownloadActive) << c.name;
    }
}

// The controller goes on answering a cancelled download: a new one waits
// until the line is quiet, so that an old answer does not end its pass.
TEST_F(Transfer, ADownloadRightAfterACancelWaitsForTheOldAnswers)
{
    make();
    ASSERT_TRUE(downloaded());
    const std::string clean = everything(image);
    image.initialise();
    port->setChunkSize(300);
    ASSERT_TRUE(download->start());
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    watch.cancel();
    port->written.clear();
    QSignalSpy done(download.get(), &SettingsDownload::finished), repeats(download.get(), &SettingsDownload::repeating);
    ASSERT_TRUE(download->start());
    EXPECT_TRUE(port->written.isEmpty());
    ASSERT_TRUE(lumivox::testing::waitUntil([&] { return done.size() == 1; }, 20000));
    EXPECT_EQ(count(port->written, "sbp"), 1);
    EXPECT_EQ(repeats.size(), 0);
    EXPECT_TRUE(download->complete());
    EXPECT_TRUE(everything(image) == clean);
}

TEST_F(Transfer, RejectedOrUnacknowledgedBlocksStayFlagged)
{
    virelta_sim::Config config;
    config.memoryFaults.rejectBlock = 10;   // 7 days, names, reversing, shading
    make(config);
    ASSERT_TRUE(downloaded());
    ASSERT_EQ(uploaded(), 1);
    EXPECT_EQ(link->panel(5), QStringLiteral("Fehler 4"));   // the step that came next
    EXPECT_EQ(image.Beschattung[1][7].Geaendert, 1);
    EXPECT_EQ(image.Reversierung[1][7].Geaendert, 0);
    EXPECT_EQ(image.HeizungsSteuerung[0][0].Geaendert, 1);

    config.memoryFaults = {};
    config.memoryFaults.noAckBlock = 3;
    make(config);
    ASSERT_TRUE(downloaded());
    image.Schaltzeit[4][0][0].Geaendert = 1;
    QSignalSpy aborted(upload.get(), &SettingsUpload::aborted);
    EXPECT_EQ(uploaded(), -1);
    EXPECT_TRUE(link->state().UploadActive);
    watch.stallTimeout();
    ASSERT_EQ(aborted.size(), 1);
    EXPECT_FALSE(link->state().UploadActive);
    EXPECT_EQ(link->panel(5), QStringLiteral("Zeitüberschreitung"));
    EXPECT_EQ(image.Schaltzeit[4][0][0].Geaendert, 1);
    EXPECT_EQ(link->pollTick().tick, ControllerLink::Tick::Up);   // polling again
}
