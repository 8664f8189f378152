// The journal of unsaved edits: its text brings settings, flags and the
// editing profile back exactly, anything cut off or damaged is refused, a
// journal whose window still runs is not offered, and one left by a killed
// process is.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#ifndef _WIN32
#include <signal.h>
#endif

#include "file/settings_file.h"
#include "record/edit_journal.h"
#include "../file/file_test_support.h"

using namespace lumivox;
using lumivox::filetest::differences;
using lumivox::filetest::variedImage;

namespace {

// Every flag set in a pattern no upload step would leave, so that a flag
// lost or shifted by one shows.
void patternFlags(SettingsImage& image, int seed)
{
    int i = seed;
    for (auto& day : image.Schaltzeit)
        for (auto& motor : day)
            for (auto& entry : motor)
                entry.Geaendert = (i++ % 3) == 0;
    image.forEachAutomaticArray([&i](auto& array) {
        for (auto& profile : array)
            for (auto& record : profile)
                record.Geaendert = (i++ % 5) < 2;
    });
}

JournalContent varied(int seed)
{
    JournalContent content{variedImage(), "2026-12-13T11:56:02", 14};
    patternFlags(content.image, seed);
    content.image.BearbeitetesProfil = 1;
    content.image.Schaltzeit[2][3][4].Uhrzeit = 600 + seed;
    return content;
}

// Names whose bytes the settings file alone would not bring back: UTF-8
// look-alikes (the whole file then reads as UTF-8) and a line break.
JournalContent awkwardNames()
{
    JournalContent content{SettingsImage(), "2027-01-02T03:04:05", 1};
    content.image.MotorNamen[0] = "Bad \xC3\xA4";
    content.image.MotorNamen[1] = "Zwei\nZeilen";
    content.image.MotorNamen[2] = "  ";
    content.image.markAllSent();
    return content;
}

void put(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void expectSame(const JournalContent& got, const JournalContent& want, const char* what)
{
    EXPECT_EQ(differences(got.image, want.image), std::vector<std::string>{}) << what;
    EXPECT_TRUE(got.image == want.image) << what;
    EXPECT_TRUE(writeSettingsFile(got.image) == writeSettingsFile(want.image)) << what;
    EXPECT_EQ(got.time, want.time) << what;
    EXPECT_EQ(got.changedRecords, want.changedRecords) << what;
}

// A body with a header that fits it: what the checksum lets through
// must still be a journal.
std::string sealed(const std::string& body)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char c : body)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return "Lumivox-Sitzung 1 " + std::to_string(body.size()) + " " + digits + "\n" + body;
}

std::string bodyOf(const std::string& journal)
{
    return journal.substr(journal.find('\n') + 1);
}

}  // namespace

TEST(JournalText, BringsBackSettingsFlagsAndProfileExactly)
{
    const struct {
        const char* what;
        JournalContent content;
    } cases[] = {
        {"varied settings, flags in a pattern, the second profile", varied(0)},
        {"names the settings file would change", awkwardNames()},
    };
    for (const auto& c : cases) {
        std::string fault;
        const std::optional<JournalContent> back = decodeJournal(encodeJournal(c.content), &fault);
        ASSERT_TRUE(back) << c.what << ": " << fault;
        expectSame(*back, c.content, c.what);
    }
}

TEST(JournalText, CutOffOrDamagedIsRefusedWithTheReason)
{
    const std::string good = encodeJournal(varied(1));
    const std::string body = bodyOf(good);
    auto flipped = [&good](std::size_t at) {
        std::string bytes = good;
        bytes[at] ^= 0x20;
        return bytes;
    };
    auto replaced = [&body](const std::string& from, const std::string& to) {
        std::string b = body;
        b.replace(b.find(from), from.size(), to);
        return sealed(b);
    };
    const std::string firstFlag = body.substr(body.find("Geaendert="), 12);   // "Geaendert=0,"
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "keine Sitzungsdatei"},
        {"some other file", "[Motor-Namen_]\r\nMotor1=Wohnen\r\n", "keine Sitzungsdatei"},
        {"the header alone", good.substr(0, good.find('\n') + 1), "unvollständig"},
        {"cut in the header", good.substr(0, 25), "unvollständig"},
        {"cut in the flags", good.substr(0, good.find("Geaendert=") + 40), "unvollständig"},
        {"one byte short", good.substr(0, good.size() - 1), "unvollständig"},
        {"a byte more", good + "x", "beschädigt"},
        {"a byte changed in the settings", flipped(good.size() - 200), "beschädigt"},
        {"a byte changed in a name", flipped(good.find("Motor1=") + 8), "beschädigt"},
        {"a length of letters", "Lumivox-Sitzung 1 zwei 0000000000000000\n", "beschädigt"},
        {"too large", std::string(kMaxJournalBytes + 1, 'x'), "zu groß"},
        // Sealed again: the check passes, the content must still hold.
        {"a flag missing", replaced(firstFlag, "Geaendert="), "beschädigt"},
        {"a flag too many", replaced("Geaendert=", "Geaendert=1,"), "beschädigt"},
        {"a flag that is no number", replaced(firstFlag, "Geaendert=x,"), "beschädigt"},
        {"a third profile", replaced("BearbeitetesProfil=1", "BearbeitetesProfil=2"), "beschädigt"},
        {"a name of odd hex", replaced("Motor1=", "Motor1=4"), "beschädigt"},
        {"the settings cut off", sealed(body.substr(0, body.size() - 300)), "beschädigt"},
        {"a key out of order", replaced("Datensaetze=14\nBearbeitetesProfil=1\n",
                                        "BearbeitetesProfil=1\nDatensaetze=14\n"), "beschädigt"},
    };
    for (const auto& c : cases) {
        std::string fault;
        EXPECT_FALSE(decodeJournal(c.bytes, &fault)) << c.what;
        EXPECT_NE(fault.find(c.says), std::string::npos) << c.what << ": " << fault;
    }
    // Wherever it was cut, nothing half is taken.
    for (std::size_t length = 0; length < good.size(); length += 997)
        EXPECT_FALSE(decodeJournal(good.substr(0, length))) << length;
}

namespace {

struct Journals : ::testing::Test {
    QTemporaryDir dir;
    QString folder() const { return dir.filePath(QStringLiteral("Sitzungen")); }
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
};

}  // namespace

TEST_F(Journals, ARunningWindowsJournalIsNotOfferedAndALeftOneIs)
{
    const JournalContent content = varied(2);
    QString path;
    {
        EditJournal running(folder());
        QString error;
        ASSERT_TRUE(running.write(content, &error)) << error.toStdString();
        path = running.path();
        EditJournal beside(folder());
        EXPECT_NE(beside.path(), path);
        EXPECT_TRUE(beside.leftBehind().empty());
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    // Gone without clearing: the journal stays, its lock is free.
    EditJournal next(folder());
    std::vector<LeftJournal> left = next.leftBehind();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].path(), path);
    QString fault;
    const std::optional<JournalContent> back = left[0].read(&fault);
    ASSERT_TRUE(back) << fault.toStdString();
    expectSame(*back, content, "left behind");
    // While one start deals with it, another is not offered it too.
    EXPECT_TRUE(EditJournal(folder()).leftBehind().empty());
    EXPECT_TRUE(left[0].remove());
    EXPECT_EQ(files(), QStringList{});
}

TEST_F(Journals, ClearTakesTheJournalAndItsLock)
{
    EditJournal journal(folder());
    ASSERT_TRUE(journal.write(varied(3)));
    ASSERT_TRUE(journal.write(varied(4)));   // replaced, not added to
    EXPECT_EQ(files().size(), 2u) << files().join(QLatin1Char(' ')).toStdString();   // the journal and its lock
    journal.clear();
    EXPECT_EQ(files(), QStringList{});
    ASSERT_TRUE(journal.write(varied(5)));   // the next edit locks it again
    EXPECT_TRUE(EditJournal(folder()).leftBehind().empty());
}

TEST_F(Journals, ALockWithoutAJournalIsTidiedAway)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    // A lock file cut off by a power loss an hour ago: it names no process.
    const QString lock = folder() + QStringLiteral("/Sitzung-20260101-000000-4711-1.lock");
    put(lock, "");
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_TRUE(EditJournal(folder()).leftBehind().empty());
    EXPECT_EQ(files(), QStringList{});
}

TEST_F(Journals, ADamagedOneIsSetAsideAndOnlyTheNewestFewAreKept)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    const int count = EditJournal::kKeptDefective + 2;
    for (int i = 0; i < count; ++i)
        put(folder() + QStringLiteral("/Sitzung-%1.journal").arg(i), "Lumivox-Sitzung 1 10 00");
    std::vector<LeftJournal> left = EditJournal(folder()).leftBehind();
    ASSERT_EQ(left.size(), static_cast<std::size_t>(count));
    for (LeftJournal& journal : left) {
        QString fault;
        EXPECT_FALSE(journal.read(&fault));
        const QString aside = journal.setAside();
        EXPECT_EQ(aside, journal.path() + QStringLiteral(".defekt"));
    }
    left.clear();
    const QStringList kept = files();
    EXPECT_EQ(kept.size(), EditJournal::kKeptDefective) << kept.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(name.endsWith(QStringLiteral(".journal.defekt"))) << name.toStdString();
}

// A process killed while it keeps writing its journal: what the next start
// finds is one whole journal, exactly as written, and is offered only once
// the process is gone.
TEST_F(Journals, AKilledWriterLeavesAWholeJournal)
{
#ifdef _WIN32
    GTEST_SKIP() << "no SIGKILL, and no second process of the test program under wine";
#else
    if (qEnvironmentVariableIsSet("LUMIVOX_JOURNAL_CHILD"))
        GTEST_SKIP();
    for (const int killAfterMs : {0, 20, 60, 110, 170, 250, 400}) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMIVOX_JOURNAL_CHILD"), folder());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=JournalChild.Writes")});
        ASSERT_TRUE(child.waitForStarted(30000));
        // The child says when its first journal is complete.
        while (!child.readAllStandardOutput().contains("geschrieben"))
            ASSERT_TRUE(child.waitForReadyRead(30000)) << killAfterMs;
        EXPECT_TRUE(EditJournal(folder()).leftBehind().empty()) << "offered while its writer runs";
        QThread::msleep(killAfterMs);
        ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
        ASSERT_TRUE(child.waitForFinished(30000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

        std::vector<LeftJournal> left = EditJournal(folder()).leftBehind();
        ASSERT_EQ(left.size(), 1u) << killAfterMs;
        QString fault;
        const std::optional<JournalContent> back = left[0].read(&fault);
        ASSERT_TRUE(back) << killAfterMs << ": " << fault.toStdString();
        // The first or the second of what it kept writing, never a mix.
        const JournalContent want = varied(back->image.Schaltzeit[2][3][4].Uhrzeit == 600 ? 0 : 1);
        expectSame(*back, want, "after SIGKILL");
        left[0].remove();
        EXPECT_EQ(files(), QStringList{}) << killAfterMs;
    }
#endif
}

// The child's part of the test above: writes two journals in turn until
// it is killed.
TEST(JournalChild, Writes)
{
    const QString folder = qEnvironmentVariable("LUMIVOX_JOURNAL_CHILD");
    if (folder.isEmpty())
        GTEST_SKIP();
    EditJournal journal(folder);
    const JournalContent contents[] = {varied(0), varied(1)};
    QString error;
    ASSERT_TRUE(journal.write(contents[0], &error)) << error.toStdString();
    std::printf("geschrieben\n");
    std::fflush(stdout);
    for (int i = 1; i < 100000; ++i)
        ASSERT_TRUE(journal.write(contents[i % 2], &error)) << error.toStdString();
}
