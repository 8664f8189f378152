// The service record on disk: keeping, listing, and what a user or a fault
// may have done to the folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <set>

#include "core/text.h"
#include "file/settings_io.h"
#include "record/service_record.h"

using namespace lumivox;
using namespace lumivox::record;

namespace {

// Exercises ServiceRecord in a fresh temporary folder per test, through a fixture whose settings
// image has a first motor name converted with toWindows1252 and whose keep helper stores that
// image under a site and an ISO time. Tests read the store back through sites, snapshots, snapshot
// by id and match, after renaming, removing, or changing the folder behind the store with stray
// files or a file in place of its root. Keeping from two processes at once is covered by
// TwoProcessesKeepingAtOnceLoseNone, which starts this test program twice with a filter for
// RecordChild.Keeps and passes the shared folder in LUMIVOX_RECORD_CHILD; without that variable
// the child test skips.
struct Record : ::testing::Test {
    QTemporaryDir dir;
    // Members are built in declaration order, so the store is made after dir exists and gets its
    // path; declared above dir it would be handed the path of an unbuilt folder.
    ServiceRecord store{dir.path()};
    SettingsImage image;

    void SetUp() override
    {
        // Without a valid temporary folder every keep below would fail for that reason instead of
        // the one a test is about.
        ASSERT_TRUE(dir.isValid());
        image.initialise();
        image.MotorNamen[0] = toWindows1252(QStringLiteral("Küche"));
    }
    // Fixes the controller facts (identity, firmware, port) so that keeps differ only in site,
    // time and kind; a time like "2026-12-13T11:56:02" is parsed with Qt::ISODate.
    ServiceRecord::Keep at(const char* site, const char* time, SnapshotKind kind = SnapshotKind::Read)
    {
        return {.kind = kind, .identity = "RS 8", .firmware = 5506, .port = QStringLiteral("COM 1"),
                .site = QString::fromUtf8(site), .when = QDateTime::fromString(QString::fromLatin1(time), Qt::ISODate)};
    }
    Snapshot keep(const char* site, const char* time, SnapshotKind kind = SnapshotKind::Read)
    {
        QString error;
        // The error text is filled only on failure and goes into the test's failure message.
        const std::optional<Snapshot> s = store.keep(image, at(site, time, kind), &error);
        EXPECT_TRUE(s) << error.toStdString();
        // A failed keep still yields an empty Snapshot, so the test records the failure and goes
        // on instead of stopping at the first one.
        return s.value_or(Snapshot{});
    }
};

}  // namespace

TEST_F(Record, KeepsEachTransferWithItsFactsAndCountsTheChange)
{
    const Snapshot first = keep("Müller, Hauptstr. 12/1", "2026-12-13T11:56:02");
    image.MotorNamen[1] = "Bad";
    image.Beschattung[0][2].Helligkeit += 1;
    const Snapshot second = keep("Müller, Hauptstr. 12/1", "2026-12-13T12:10:00", SnapshotKind::Sent);

    // The file name is the time with colons turned into dashes plus the kind word, so a read at
    // 11:56:02 becomes "2026-12-13 11-56-02 gelesen.vsz"; in the folder name the slash of "12/1"
    // becomes an underscore.
    EXPECT_EQ(QFileInfo(first.vszPath).fileName(), QStringLiteral("2026-12-13 11-56-02 gelesen.vsz"));
    EXPECT_EQ(QFileInfo(second.factsPath).fileName(), QStringLiteral("2026-12-13 12-10-00 gesendet.txt"));
    EXPECT_EQ(QFileInfo(first.vszPath).dir().dirName(), QStringLiteral("Müller, Hauptstr. 12_1"));
    // The first snapshot of a site has nothing earlier to compare with, so its count of changed
    // records is -1; the second changed one motor name and one shading brightness, which counts as
    // 2.
    EXPECT_EQ(first.facts.changed, -1);
    EXPECT_EQ(second.facts.changed, 2);
    EXPECT_NE(first.id(), second.id());

    const std::vector<Site> sites = store.sites();
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0].name, QStringLiteral("Müller, Hauptstr. 12/1"));   // the real name, not the folder's
    EXPECT_EQ(sites[0].snapshots, 2);
    // lastVisit is the newest snapshot's time, written with a space between date and time and
    // colons kept.
    EXPECT_EQ(sites[0].lastVisit, QStringLiteral("2026-12-13 12:10:00"));
    const std::vector<Snapshot> list = store.snapshots(sites[0]);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id(), second.id());   // newest first
    // The firmware number 5506 given to keep is listed as "5.506".
    EXPECT_EQ(list[0].facts.firmware, "5.506");

    // The kept file is a settings file with what was kept.
    SettingsImage back;
    back.initialise();
    QString message;
    ASSERT_TRUE(loadSettingsFile(list[0].vszPath, back, &message)) << message.toStdString();
    EXPECT_EQ(back.MotorNamen[1], "Bad");
    // The first snapshot is still found by its id after a second one was kept beside it.
    EXPECT_EQ(store.snapshot(first.id())->vszPath, first.vszPath);
}

TEST_F(Record, IdsStayWhenOthersGoAndSitesAreApart)
{
    const Snapshot a = keep("Meier", "2026-12-01T08:00:00");
    const Snapshot b = keep("Meier", "2026-12-02T08:00:00");
    const Snapshot c = keep("Schulz", "2026-12-03T08:00:00");
    QString error;
    // Removing a snapshot must leave the ids of the others in the same and the other site usable.
    ASSERT_TRUE(store.removeSnapshot(a, &error)) << error.toStdString();
    EXPECT_FALSE(store.snapshot(a.id()));
    EXPECT_EQ(store.snapshot(b.id())->vszPath, b.vszPath);
    EXPECT_EQ(store.snapshot(c.id())->site, QStringLiteral("Schulz"));
    // The second of one second gets a name of its own.
    const Snapshot same = keep("Schulz", "2026-12-03T08:00:00");
    // c was kept at the same second and site, so the new file gets " (2)" before its extension
    // instead of replacing c.
    EXPECT_EQ(QFileInfo(same.vszPath).fileName(), QStringLiteral("2026-12-03 08-00-00 gelesen (2).vsz"));
    EXPECT_EQ(store.snapshots(*store.site(QStringLiteral("Schulz"))).size(), 2u);
}

TEST_F(Record, NamesThatNoFolderTakesStayTheSitesNames)
{
    // "CON" is a name Windows reserves for a device, "a/b" turns into the same folder name as
    // "a_b", and "Haus. " loses its trailing blank, yet each is found again by its trimmed name
    // with one snapshot.
    for (const char* name : {"CON", "a/b", "a_b", "Haus. "}) {
        keep(name, "2026-12-01T08:00:00");
        const std::optional<Site> site = store.site(QString::fromUtf8(name).trimmed());
        ASSERT_TRUE(site) << name;
        EXPECT_EQ(site->snapshots, 1) << name;
    }
    // "a/b" and "a_b" share no folder.
    EXPECT_EQ(store.sites().size(), 4u);
}

TEST_F(Record, RenameAndDeleteASite)
{
    keep("Meier", "2026-12-01T08:00:00");
    keep("Meier", "2026-12-02T08:00:00");
    keep("Schulz", "2026-12-03T08:00:00");
    QString error;
    // Renaming onto a site name that exists fails, and the error says the name is taken.
    EXPECT_FALSE(store.renameSite(*store.site(QStringLiteral("Meier")), QStringLiteral("Schulz"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("gibt es schon")));
    ASSERT_TRUE(store.renameSite(*store.site(QStringLiteral("Meier")), QStringLiteral("Meier: Gartenhaus"), &error));
    const std::optional<Site> renamed = store.site(QStringLiteral("Meier: Gartenhaus"));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->snapshots, 2);
    // The colon in the new name cannot stand in a folder name and becomes an underscore.
    EXPECT_EQ(QFileInfo(renamed->folder).fileName(), QStringLiteral("Meier_ Gartenhaus"));
    ASSERT_TRUE(store.removeSite(*renamed, &error));
    // Removing the renamed site takes both its snapshots and leaves only Schulz.
    EXPECT_EQ(store.sites().size(), 1u);
}

TEST_F(Record, MatchesOnlyTheLatestCompleteSnapshot)
{
    keep("Meier", "2026-12-01T08:00:00");
    const std::string identity = "RS 8";
    // One site of identity "RS 8" whose latest state has these motor names gives a sure match
    // naming that site.
    EXPECT_EQ(store.match(identity, motorNames(image)).kind, SiteMatch::Kind::Sure);
    EXPECT_EQ(store.match(identity, motorNames(image)).likeliest, QStringLiteral("Meier"));
    // An incomplete reading never counts as the site's state.
    SettingsImage renamed = image;
    renamed.MotorNamen[3] = "Neu";
    ServiceRecord::Keep partial = at("Meier", "2026-12-02T08:00:00");
    // A keep marked incomplete is stored, but match must go on using the site's latest complete
    // snapshot: the new names are not sure, the earlier ones still are.
    partial.complete = false;
    QString error;
    ASSERT_TRUE(store.keep(renamed, partial, &error));
    EXPECT_NE(store.match(identity, motorNames(renamed)).kind, SiteMatch::Kind::Sure);
    EXPECT_EQ(store.match(identity, motorNames(image)).kind, SiteMatch::Kind::Sure);
}

TEST_F(Record, UnreadableFilesAreNamedAndTheRestIsListed)
{
    const Snapshot good = keep("Meier", "2026-12-01T08:00:00");
    const QDir folder = QFileInfo(good.vszPath).dir();
    // Three stray files in the site's folder: a facts file with no valid content, a settings file
    // with no facts file beside it, and a valid facts file naming a settings file that is not
    // there.
    const struct {
        const char* file;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"2026-01-01 00-00-00 gelesen.txt", "kaputt", "keine Angaben-Datei"},
        {"fremd.vsz", "irgendwas", "ohne Angaben-Datei"},
        {"2026-01-02 00-00-00 gelesen.txt",
         QByteArray::fromStdString(formatFacts({.id = "zzzzzz", .time = "2026-01-02 00:00:00", .file = "weg.vsz"})),
         "weg.vsz fehlt"},
    };
    for (const auto& c : cases) {
        QFile f(folder.filePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
    }
    std::vector<Problem> problems;
    const std::vector<Site> sites = store.sites(&problems);
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0].snapshots, 1);
    // Each stray file gives exactly one problem, naming its path and saying what is wrong, while
    // the one good snapshot is still listed.
    ASSERT_EQ(problems.size(), std::size(cases));
    for (const auto& c : cases) {
        const bool named = std::any_of(problems.begin(), problems.end(), [&c](const Problem& p) {
            return p.path.endsWith(QString::fromLatin1(c.file)) && p.text.contains(QString::fromLatin1(c.says));
        });
        EXPECT_TRUE(named) << c.file;
    }
    // Keeping goes on beside them, with ids of its own.
    const Snapshot next = keep("Meier", "2026-12-02T08:00:00");
    // The id written in the stray facts file is not the one given to the next keep.
    EXPECT_NE(next.id(), QStringLiteral("zzzzzz"));
}

TEST_F(Record, AFolderThatCannotBeWrittenSaysWhy)
{
    // The data folder is a file.
    QFile blocker(dir.filePath(QStringLiteral("Lumivox")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ServiceRecord blocked(blocker.fileName());
    QString error;
    EXPECT_FALSE(blocked.keep(image, at("Meier", "2026-12-01T08:00:00"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ist eine Datei"))) << error.toStdString();
    // Listing sites under such a root gives an empty list.
    EXPECT_TRUE(blocked.sites().empty());
}

// Two programs keeping at once, each in the same seconds: none is lost.
TEST_F(Record, TwoProcessesKeepingAtOnceLoseNone)
{
#ifdef _WIN32
    GTEST_SKIP() << "a second process of the test program is not started under wine";
#endif
    // In a child process this test skips, so a child never starts children of its own.
    if (qEnvironmentVariableIsSet("LUMIVOX_RECORD_CHILD"))
        GTEST_SKIP();
    // Must match the 15 keeps of the child's loop, since the parent expects twice this many
    // snapshots.
    constexpr int kEach = 15;
    QProcess children[2];
    for (QProcess& child : children) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMIVOX_RECORD_CHILD"), dir.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=RecordChild.Keeps")});
    }
    for (QProcess& child : children) {
        // Each child has at most 60 seconds to finish; its standard output is shown when it fails.
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    }
    const std::vector<Snapshot> all = store.snapshots(*store.site(QStringLiteral("Meier")));
    EXPECT_EQ(all.size(), 2u * kEach);
    std::set<QString> ids;
    for (const Snapshot& s : all)
        ids.insert(s.id());
    // Thirty snapshots with thirty distinct ids show that no keep of one process overwrote or took
    // the id of one from the other.
    EXPECT_EQ(ids.size(), all.size());
}

// The child's part of the test above.
TEST(RecordChild, Keeps)
{
    const QString root = qEnvironmentVariable("LUMIVOX_RECORD_CHILD");
    if (root.isEmpty())
        GTEST_SKIP();
    ServiceRecord store(root);
    SettingsImage image;
    image.initialise();
    // i / 3 gives the seconds 0 to 4, three keeps each, so across both processes six keeps share
    // each second and must still get files of their own.
    for (int i = 0; i < 15; ++i) {
        QString error;
        ServiceRecord::Keep how{.identity = "RS 8", .site = QStringLiteral("Meier"),
                                .when = QDateTime(QDate(2026, 12, 1), QTime(8, 0, i / 3))};
        ASSERT_TRUE(store.keep(image, how, &error)) << error.toStdString();
    }
}
