/*
 * Exercises saving and loading settings files on disk, and the check and normalize commands, each
 * test in a fresh temporary folder through the SettingsIo fixture. On non-Windows systems,
 * FileSizeLimit lowers the process file-size limit so a save fails partway, and a FIFO and a
 * folder serve as save targets. These tests cover the exact bytes written, what a failed save
 * leaves in the folder, that a failed load leaves the image as it was, and the commands' exit
 * codes and messages.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "cli/commands.h"
#include "file/settings_io.h"
#include "file_test_support.h"

using namespace lumivox;
using namespace lumivox::filetest;

namespace {

// entries() lists hidden files too, so a leftover temporary from a save would be counted.
struct SettingsIo : ::testing::Test {
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    static void put(const QString& file, const std::string& bytes) { writeBytes(file.toStdString(), bytes); }
    static std::string get(const QString& file) { return readBytes(file.toStdString()); }

    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

#ifndef _WIN32
// Writes to regular files fail beyond `bytes` while it lives.
class FileSizeLimit {
public:
    // The constructor saves the current limit, then ignores SIGXFSZ before lowering the soft
    // limit. A write past the limit then fails with EFBIG instead of the signal ending the test
    // process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The destructor restores the limit and the handler in the reverse order of setting them.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    // The whole limit pair is kept, so the hard limit is put back unchanged along with the soft
    // one.
    rlimit saved_{};
    // This holds the SIGXFSZ handler that was in place before, restored on destruction.
    void (*previous_)(int) = nullptr;
};
#endif

}  // namespace

// The saved bytes must match the stored fixture exactly, and reading them back must reproduce the
// image.
TEST_F(SettingsIo, SavedFileLoadsBackIntoTheSameImage)
{
    ASSERT_TRUE(saveSettingsFile(path("a.vsz"), variedImage(), nullptr));
    EXPECT_TRUE(get(path("a.vsz")) == fixture("varied.vsz"));
    SettingsImage image;
    QString message;
    ASSERT_TRUE(loadSettingsFile(path("a.vsz"), image, &message)) << message.toStdString();
    EXPECT_EQ(differences(image, variedImage()), std::vector<std::string>{});
}

// A placeholder is overwritten with the defaults. The folder then holds only a.vsz, so no
// temporary of the save remains.
TEST_F(SettingsIo, SaveReplacesAnExistingFileAndLeavesNoTemporaryBehind)
{
    put(path("a.vsz"), "old");
    ASSERT_TRUE(saveSettingsFile(path("a.vsz"), SettingsImage(), nullptr));
    EXPECT_TRUE(get(path("a.vsz")) == fixture("defaults.vsz"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a.vsz")});
}

#ifndef _WIN32
// A 4096-byte limit makes the save fail partway. The old contents must survive, the folder must
// hold nothing new, and the message must carry the system's EFBIG text.
TEST_F(SettingsIo, ASaveThatFailsWhileWritingKeepsTheOldFile)
{
    put(path("a.vsz"), "old contents");
    QString message;
    bool saved = true;
    {
        FileSizeLimit limit(4096);   // far below the 64 KB of a settings file
        saved = saveSettingsFile(path("a.vsz"), SettingsImage(), &message);
    }
    EXPECT_FALSE(saved);
    // Qt leaves a short write without a reason; the message must name it.
    EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << message.toStdString();
    EXPECT_EQ(get(path("a.vsz")), "old contents");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a.vsz")});
}

#endif
// The target's folder does not exist. The message starts with the native path, and the test folder
// stays empty.
TEST_F(SettingsIo, ASaveWhereNoFileCanBeCreatedReportsIt)
{
    QString message;
    EXPECT_FALSE(saveSettingsFile(path("missing/a.vsz"), SettingsImage(), &message));
    EXPECT_TRUE(message.startsWith(QDir::toNativeSeparators(path("missing/a.vsz")))) << message.toStdString();
    EXPECT_TRUE(entries().isEmpty());
}

#ifndef _WIN32
// The save must refuse both the FIFO and the folder with the same message. Afterwards both still
// exist as the same kind of entry and nothing stands beside them. QDir::System is in the filter so
// the FIFO is listed.
TEST_F(SettingsIo, ASaveNeverReplacesAPipeOrAFolder)
{
    const QString pipe = path("pipe.vsz");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.vsz")));
    for (const QString& target : {pipe, path("folder.vsz")}) {
        QString message;
        EXPECT_FALSE(saveSettingsFile(target, SettingsImage(), &message));
        EXPECT_EQ(message, QDir::toNativeSeparators(target) +
                               QStringLiteral(" ist ein Ordner oder Gerät, keine Datei, und wird nicht überschrieben."));
    }
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(QFileInfo(path("folder.vsz")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("folder.vsz"), QStringLiteral("pipe.vsz")}));
}

#endif
// A missing file and a folder both report "File not found". A bad value names its line, and an
// oversized or empty file names the path.
TEST_F(SettingsIo, FailedLoadsLeaveTheImageAlone)
{
    put(path("bad.vsz"), fixture("varied.vsz") + "[Wind_Motor1_Profil1]\r\nGeschwindigkeit=viel\r\n");
    QDir(dir.path()).mkdir(QStringLiteral("folder.vsz"));
    put(path("empty.vsz"), "");
    // Adding kMaxSettingsFileBytes newlines to the defaults puts the file past the size limit,
    // whatever the length of the defaults.
    put(path("huge.vsz"), fixture("defaults.vsz") + std::string(kMaxSettingsFileBytes, '\n'));
    const struct {
        const char* file;
        QString message;
    } cases[] = {
        {"none.vsz", QStringLiteral("File not found")},
        {"folder.vsz", QStringLiteral("File not found")},
        {"bad.vsz", QStringLiteral("'viel' ist kein gültiger Integerwert (Zeile 4900)")},
        {"huge.vsz", QDir::toNativeSeparators(path("huge.vsz")) + QStringLiteral(" ist zu groß für eine Einstellungsdatei.")},
        {"empty.vsz", QDir::toNativeSeparators(path("empty.vsz")) + QStringLiteral(" ist keine Einstellungsdatei.")},
    };
    for (const auto& c : cases) {
        SettingsImage image;
        // Marking everything as sent makes the starting image differ from a fresh one, so a load
        // that reset it or partly filled it would show.
        image.markAllSent();
        const SettingsImage before = image;
        QString message;
        EXPECT_FALSE(loadSettingsFile(path(QString::fromLatin1(c.file)), image, &message)) << c.file;
        EXPECT_EQ(message, c.message) << c.file;
        EXPECT_EQ(differences(image, before), std::vector<std::string>{}) << c.file;
    }
}

// check exits with 0 for a complete file, and with 3 for a readable but cut-off one, naming the
// last section read on standard error. It exits with 1 for a file that does not load or is not a
// settings file.
TEST_F(SettingsIo, CheckCommandSummarisesOrPointsAtTheFault)
{
    put(path("bad.vsz"), "[Parameter_]\r\nOffset_AT=x\r\n");
    // Motor9 is counted as skipped. The switching-time section lacks its closing key, so the file
    // ends early.
    put(path("odd.vsz"), "[Motor-Namen_]\r\nMotor9=x\r\n[Schaltzeit_Mo_Motor1_Nr1]\r\nStunde=6\r\nFunktion=Normal\r\n");
    put(path("notes.txt"), "# Notizen\r\n\r\nNichts=hier\r\n");
    // Not "nul.vsz": Windows reserves that name for its null device.
    put(path("controls.vsz"), std::string("[Parameter_]\r\nOffset_AT=1\0\x1B[2J\r\n", 32));
    const std::string varied = fixture("varied.vsz");
    // The copy is cut right before the first wind section.
    put(path("cut.vsz"), varied.substr(0, varied.find("[Wind_Motor1_Profil1]")));
    const struct {
        const char* file;
        int exitCode;
        std::string out;
        std::string err;
    } cases[] = {
        {"varied.vsz", 0, "ok: 4898 Zeilen, 666 Werte gespeichert, 447 Schaltzeiten gesetzt, aktives Profil 2\n", ""},
        {"odd.vsz", 3,
         "unvollständig: 5 Zeilen, 1 Werte gespeichert, 1 Schaltzeiten gesetzt, aktives Profil 1, "
         "1 Abschnitte oder Zeilen ohne gültigen Motor, Tag, Nummer oder Profil übersprungen\n",
         "odd.vsz endet vorzeitig; der zuletzt gelesene Abschnitt ist [Schaltzeit_Mo_Motor1_Nr1]\n"},
        {"cut.vsz", 3, "unvollständig: 3914 Zeilen, 504 Werte gespeichert, 447 Schaltzeiten gesetzt, aktives Profil 1\n",
         "cut.vsz endet vorzeitig; der zuletzt gelesene Abschnitt ist [DaemmerungAbend_Motor8_Profil2]\n"},
        {"bad.vsz", 1, "", "bad.vsz: 'x' ist kein gültiger Integerwert (Zeile 2)\n"},
        {"none.vsz", 1, "", "none.vsz: Datei nicht gefunden\n"},
        {"notes.txt", 1, "", "/notes.txt ist keine Einstellungsdatei.\n"},
        {"controls.vsz", 1, "", "controls.vsz: '1␀␛[2J' ist kein gültiger Integerwert (Zeile 2)\n"},
    };
    for (const auto& c : cases) {
        // varied.vsz is read from the fixtures, and every other file from the test folder.
        const QString file = c.file == std::string("varied.vsz") ? QString::fromStdString(fixturePath(c.file))
                                                                  : path(QString::fromLatin1(c.file));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = cli::runCheck({file});
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.exitCode) << c.file;
        EXPECT_EQ(out, c.out) << c.file;
        // Only the end of standard error is compared, in native separators, because the message
        // may begin with the full path.
        if (c.err.empty())
            EXPECT_EQ(err, "") << c.file;
        else
            EXPECT_TRUE(err.ends_with(QDir::toNativeSeparators(QString::fromStdString(c.err)).toStdString())) << err;
        // A message names the file once.
        EXPECT_LE(QString::fromLocal8Bit(err).count(QString::fromLatin1(c.file)), 1) << err;
    }
}

// The output must equal writeSettingsFile of an image built by hand from the two sections present.
TEST_F(SettingsIo, NormalizeWritesWhatTheProgramWouldSave)
{
    // Untidy but valid: LF line ends, no blank lines, sections missing.
    put(path("in.vsz"), "[Motor-Namen_]\nMotor2=Ost\n[Beschattung_Motor1_Profil2]\nEinAus=Ein\nDauer=5\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(cli::runNormalize({path("in.vsz"), path("out.vsz")}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    SettingsImage expected;
    SettingsImage& e = expected;
    e.MotorNamen[1] = "Ost";
    e.Beschattung[1][0] = {0, 0 + 10, -5, -5, -100, 4, 1};
    EXPECT_TRUE(get(path("out.vsz")) == writeSettingsFile(expected));

    // A file that does not load leaves the target alone.
    put(path("broken.vsz"), "[Wind_Motor1_Profil1]\nGeschwindigkeit=schnell\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(cli::runNormalize({path("broken.vsz"), path("out.vsz")}), 1);
    // This ends the capture begun above, and its text is not checked.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(get(path("out.vsz")) == writeSettingsFile(expected));
}
