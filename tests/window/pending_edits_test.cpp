// Edits neither saved nor sent, in the real window: the journal within a
// second, the start after a crash bringing them back exactly, what keeps
// them elsewhere clearing it, a damaged journal that does not stop the
// start, a second window beside a running one, the close questions and the
// title's mark.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <functional>

#ifndef _WIN32
#include <signal.h>
#endif

#include "file/settings_file.h"
#include "record/edit_journal.h"
#include "tracking/pending_edits.h"
#include "window/file_actions.h"
#include "window/settings_transfer_view.h"
#include "../file/file_test_support.h"
#include "sim_window.h"

using namespace lumivox;
using lumivox::filetest::differences;
using lumivox::testing::drain;
using lumivox::testing::waitUntil;

// Lets gtest print a QString in failure messages as its quoted text.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The close questions as shown; ClosingAsksWhatWouldBeLost picks the expected button list by which
// of these was asked.
const QString kSaveQuestion = QStringLiteral("Änderungen speichern?");
const QString kSendQuestion = QStringLiteral("Änderungen wurden nicht an die Steuerung gesendet.");
const QString kTransferQuestion = QStringLiteral("Eine Übertragung läuft. Trotzdem beenden?");
// Button texts in the order the dialogs offer them.
const QStringList kSaveButtons{QStringLiteral("Speichern…"), QStringLiteral("Verwerfen"),
                               QStringLiteral("Abbrechen")};
const QStringList kSendButtons{QStringLiteral("Senden"), QStringLiteral("Schließen"), QStringLiteral("Abbrechen")};
const QStringList kTransferButtons{QStringLiteral("Beenden"), QStringLiteral("Abbrechen")};
const QStringList kRestoreButtons{QStringLiteral("Wiederherstellen"), QStringLiteral("Verwerfen")};

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first. The ASSERT on open() returns from this helper only, and the
// calling test goes on with the failure recorded.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each test gets its own data folder through LUMIVOX_DATA_DIR; journals are looked for in its
// "Sitzungen" subfolder. edits counts the calls to edit(), so each of them changes the model.
struct Pending : lumivox::testing::SimWindow {
    QTemporaryDir data;
    // Captured when the fixture is built, before SetUp() changes the variable, and put back in
    // TearDown().
    QByteArray previousData = qgetenv("LUMIVOX_DATA_DIR");
    int edits = 0;

    void SetUp() override
    {
        SimWindow::SetUp();
        ASSERT_TRUE(data.isValid());
        qputenv("LUMIVOX_DATA_DIR", data.path().toLocal8Bit());
    }
    void TearDown() override
    {
        // The window is destroyed while LUMIVOX_DATA_DIR still points at the test folder.
        window.reset();
        qputenv("LUMIVOX_DATA_DIR", previousData);
    }

    QString sessions() const { return data.filePath(QStringLiteral("Sitzungen")); }
    QStringList files(const QString& pattern = QStringLiteral("*")) const
    {
        // Files only, sorted by name; a missing folder gives an empty list.
        return QDir(sessions()).entryList({pattern}, QDir::Files, QDir::Name);
    }
    // The one journal there is, or empty.
    QString journal() const
    {
        const QStringList found = files(QStringLiteral("*.journal"));
        // Two or more journals also give an empty string, so a test expecting exactly one fails.
        return found.size() == 1 ? sessions() + QLatin1Char('/') + found[0] : QString();
    }

    // A window started as the program starts it; the poll then ticks by hand.
    void make(bool linkUp = false)
    {
        open();
        // Closing the window in a test must not end the application's event loop.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        window->show();
        drain();   // the start's question, if any
        // Stopped after drain(), so the start's own events have run first.
        stopTimers();
        if (linkUp) {
            comeUp();
            ASSERT_FALSE(link().state().LinkDown);
        }
    }
    // A click somewhere neutral: what changed before it is a step.
    void finishEdit()
    {
        // The click ends the current edit step, and processEvents() lets the window handle it at
        // once.
        QTest::mouseClick(window->statusBar1(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void edit()
    {
        // ++edits runs before the %: the 1st call sets 21, the 9th 29 and the 10th 20, so each
        // call gives a value different from the one before.
        window->model().Beschattung[0][1].Temperatur = 20 + ++edits % 10;
        // Flags the record as changed, as an edit through the page would.
        window->model().Beschattung[0][1].Geaendert = 1;
        finishEdit();
    }
    bool journalWithinASecond()
    {
        // Polls for at most 1000 ms; the journal is written after a delay, not at once.
        return waitUntil([this] { return !journal().isEmpty(); }, 1000);
    }
    void editAndKeep()
    {
        edit();
        ASSERT_TRUE(journalWithinASecond());
    }
    void save(const char* name = "a.vsz")
    {
        // The scripted file dialog answers the save with this path.
        dialogs.setNextFileName(dir.filePath(QString::fromLatin1(name)));
        window->files().SaveToDisk_ButtonClick();
    }
    void transfer(const char* button)
    {
        // Drains the link, then runs two rounds of events, so that work posted while the first
        // round is handled also runs.
        click(button);
        drain();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The window goes as in a crash: its journal stays, its lock is free.
    void crash()
    {
        // The journal's bytes are read before the window goes and written back after, which leaves
        // the file as a killed process would.
        const QString path = journal();
        ASSERT_FALSE(path.isEmpty());
        const QByteArray bytes = bytesOf(path);
        window.reset();
        put(path, bytes);
    }
    QString shownTitle() const { return window->windowHandle()->title(); }
    QAction* action(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
};

}  // namespace

TEST_F(Pending, EditsAreKeptWithinASecondAndComeBackExactlyAfterACrash)
{
    make();
    window->model().markAllSent();   // flags as after an upload: no step, yet kept
    window->model().Schaltzeit[0][0][1] = {1, 421, 5, 2, 0, 1};
    window->model().Beschattung[1][2].Temperatur = 28;
    window->model().Beschattung[1][2].Geaendert = 1;
    // The literal is split so that the hex escape ends after \xFC and the following 'c' is not
    // read as a further hex digit.
    window->model().MotorNamen[3] = "K\xFC" "che";
    window->model().BearbeitetesProfil = 1;
    finishEdit();
    // Checked straight after the edit: the journal does not exist yet.
    EXPECT_TRUE(files().isEmpty());   // not at once: steady typing is not a write per key
    ASSERT_TRUE(journalWithinASecond());
    EXPECT_TRUE(window->isWindowModified());
    // Kept to compare the restored model with.
    const SettingsImage edited = window->model();
    // The crashed window's journal; the restoring window writes its own under another name, as
    // checked below.
    const QString left = journal();
    crash();

    // Scripted answer to the restore question the next start asks.
    dialogs.setNextButton(QStringLiteral("Wiederherstellen"));
    make();
    ASSERT_EQ(dialogs.buttonsOffered, QList<QStringList>{kRestoreButtons});
    // The journal was written just now, so its date is today's in dd.MM.yyyy.
    EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("Nicht gespeicherte Änderungen vom %1, ")
                                                .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))))
        << dialogs.shown[0].toStdString();
    EXPECT_TRUE(dialogs.shown[0].endsWith(QStringLiteral(" Datensätze wurden geändert.")))
        << dialogs.shown[0].toStdString();
    // Three views of the same check: a readable list of differing fields, operator==, and the
    // bytes of the settings file each model would write.
    EXPECT_EQ(differences(window->model(), edited), std::vector<std::string>{});
    EXPECT_TRUE(window->model() == edited);
    EXPECT_TRUE(writeSettingsFile(window->model()) == writeSettingsFile(edited));
    // Still kept nowhere else: marked, in this window's own journal, one step to undo.
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(files(QStringLiteral("*.journal")).size(), 1);
    EXPECT_NE(journal(), left);
    EXPECT_TRUE(action("Menu_Rueckgaengig")->text().endsWith(QStringLiteral("Wiederherstellen")))
        << action("Menu_Rueckgaengig")->text().toStdString();

    // They were never this controller's: the upload asks, and says why.
    comeUp();
    dialogs.shown.clear();
    transfer("Read_Button_WS");   // "PC --> Steuerung"; no answer: "Abbrechen"
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].contains(QStringLiteral("sie wurden nach einem Absturz wiederhergestellt")))
        << dialogs.shown[0].toStdString();
}

// The whole way: a window with an edit pending is killed; the next start
// brings it back exactly, flags included.
TEST_F(Pending, AWindowKilledWithEditsPendingGetsThemBackAtTheNextStart)
{
#ifdef _WIN32
    GTEST_SKIP() << "no SIGKILL, and no second process of the test program under wine";
#else
    // The child process runs this binary as well; the variable marks it, and this test then skips
    // there.
    if (qEnvironmentVariableIsSet("LUMIVOX_PENDING_CHILD"))
        GTEST_SKIP();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Passes the data folder to the child and marks it as the child.
    env.insert(QStringLiteral("LUMIVOX_PENDING_CHILD"), data.path());
    child.setProcessEnvironment(env);
    // The filter makes the child run only the test that edits and then waits.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PendingChild.EditsUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(30000));
    QByteArray said;
    // Reads the child's output until it prints "geschrieben", which it does only after its journal
    // exists and the expected image is on disk.
    while (!said.contains("geschrieben")) {
        ASSERT_TRUE(child.waitForReadyRead(30000)) << said.toStdString();
        said += child.readAllStandardOutput();
    }
    // SIGKILL ends the child without destructors or close handling, so its journal stays as
    // written.
    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
    ASSERT_TRUE(child.waitForFinished(30000));
    // The child wrote its model with the same encoder, so decoding gives the image the restore
    // must reproduce.
    const QByteArray kept = bytesOf(data.filePath(QStringLiteral("erwartet")));
    const std::optional<JournalContent> expected = decodeJournal(std::string_view(kept.constData(), kept.size()));
    ASSERT_TRUE(expected);

    dialogs.setNextButton(QStringLiteral("Wiederherstellen"));
    make();
    ASSERT_EQ(dialogs.buttonsOffered, QList<QStringList>{kRestoreButtons});
    EXPECT_EQ(differences(window->model(), expected->image), std::vector<std::string>{});
    EXPECT_TRUE(window->model() == expected->image);
    EXPECT_TRUE(writeSettingsFile(window->model()) == writeSettingsFile(expected->image));
#endif
}

// The child's part of the test above: the edit, then nothing until it is killed.
TEST(PendingChild, EditsUntilKilled)
{
    // In a normal run the variable is unset and this test skips; it works only when started by the
    // test above.
    const QString data = qEnvironmentVariable("LUMIVOX_PENDING_CHILD");
    if (data.isEmpty())
        GTEST_SKIP();
    qputenv("LUMIVOX_DATA_DIR", data.toLocal8Bit());
    // Its own working folder, so nothing it writes lands beside the parent's files.
    lumivox::testing::TemporaryWorkingDirectory dir;
    ScriptedDialogs dialogs;
    TVirelta window(&dialogs);
    window.show();
    drain();
    // Both timers are stopped so no poll changes anything after the edit.
    window.timer1()->stop();
    window.timer3()->stop();
    window.model().markAllSent();
    window.model().Schaltzeit[6][7][7] = {1, 1000, 3, 7, 2, 1};
    window.model().MotorNamen[7] = "Dachfenster";
    window.model().TastAutomatik[1][7].Dauer = 12;
    QTest::mouseClick(window.statusBar1(), Qt::LeftButton);
    const QDir sessions(data + QStringLiteral("/Sitzungen"));
    ASSERT_TRUE(waitUntil([&sessions] { return !sessions.entryList({QStringLiteral("*.journal")}).isEmpty(); }));
    // Only the image matters for the comparison; the time and the count of 0 are not checked.
    const std::string expected = encodeJournal({window.model(), "2026-12-13T11:56:00", 0});
    put(data + QStringLiteral("/erwartet"), QByteArray(expected.data(), static_cast<qsizetype>(expected.size())));
    std::printf("geschrieben\n");
    std::fflush(stdout);
    // Never returns; only the parent's kill ends it.
    for (;;)
        QTest::qWait(1000);
}

TEST_F(Pending, TheStartAsksWithTheJournalsTimeAndCount)
{
    const struct {
        int changed;
        const char* answer;
        const char* says;
        bool restored;
    } cases[] = {
        {14, "Wiederherstellen", "14 Datensätze wurden geändert.", true},
        {1, "Verwerfen", "1 Datensatz wurde geändert.", false},
        {1, nullptr, "1 Datensatz wurde geändert.", true},   // Escape: nothing is lost
    };
    for (const auto& c : cases) {
        // The journal's time is shown to the minute, without seconds; a count of 1 is worded in
        // the singular, other counts in the plural.
        JournalContent content{SettingsImage(), "2026-12-13T11:56:40", c.changed};
        // One field that differs from the defaults shows whether the restore took place.
        content.image.Wind[0][4].Geschwindigkeit = 9;
        const std::string bytes = encodeJournal(content);
        const QString left = sessions() + QStringLiteral("/Sitzung-alt.journal");
        put(left, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        // Fresh dialogs each round, so shown holds only this start's messages and earlier scripted
        // answers are not left over.
        dialogs = ScriptedDialogs();
        if (c.answer)
            dialogs.setNextButton(QString::fromUtf8(c.answer));
        make();
        EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Nicht gespeicherte Änderungen vom 13.12.2026, 11:56 "
                                                            "wiederherstellen?\n\n") +
                                             QString::fromUtf8(c.says)});
        // The default value, expected when the edits were discarded.
        const int32_t before = SettingsImage().Wind[0][4].Geschwindigkeit;
        EXPECT_EQ(window->model().Wind[0][4].Geschwindigkeit, c.restored ? 9 : before) << c.changed;
        EXPECT_EQ(window->isWindowModified(), c.restored);
        // Verwerfen leaves nothing; a restore leaves this window's own journal only.
        EXPECT_FALSE(QFileInfo::exists(left));
        EXPECT_EQ(files(QStringLiteral("*.journal")).size(), c.restored ? 1 : 0);
        // Destroyed before the next round so make() starts a new window on that round's journal.
        window.reset();
    }
}

TEST_F(Pending, ADamagedJournalIsSetAsideAndTheStartGoesOn)
{
    const std::string good = encodeJournal({SettingsImage(), "2026-12-13T11:56:40", 2});
    std::string flipped = good;
    // Flipping the low bit of the middle byte keeps the length, so the file reads as complete but
    // damaged. The first third reads as incomplete, and a PNG signature as no session file.
    flipped[flipped.size() / 2] ^= 0x01;
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"cut off", good.substr(0, good.size() / 3), "die Datei ist unvollständig"},
        {"garbage", "\x89PNG\r\n\x1A\n", "die Datei ist keine Sitzungsdatei von Lumivox"},
        {"a bit flipped", flipped, "die Datei ist beschädigt"},
    };
    for (const auto& c : cases) {
        const QString path = sessions() + QStringLiteral("/Sitzung-1.journal");
        put(path, QByteArray(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())));
        dialogs = ScriptedDialogs();
        make();
        // No buttons: the start only tells, it does not ask.
        EXPECT_TRUE(dialogs.buttonsOffered.isEmpty()) << c.what;
        ASSERT_EQ(dialogs.shown.size(), 1) << c.what;
        EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("Nicht gespeicherte Änderungen vom ")));
        EXPECT_TRUE(dialogs.shown[0].contains(QStringLiteral(" können nicht wiederhergestellt werden: ") +
                                              QString::fromUtf8(c.says)))
            << c.what << ": " << dialogs.shown[0].toStdString();
        // The damaged file is renamed with ".defekt", and the message names the new path with the
        // platform's separators.
        EXPECT_TRUE(dialogs.shown[0].contains(QDir::toNativeSeparators(path + QStringLiteral(".defekt")))) << c.what;
        EXPECT_EQ(files(), QStringList{QStringLiteral("Sitzung-1.journal.defekt")}) << c.what;
        // The start goes on with default settings.
        EXPECT_TRUE(sameSettings(window->model(), SettingsImage())) << c.what;
        EXPECT_FALSE(window->isWindowModified()) << c.what;
        // Offered once: the next start says nothing.
        dialogs = ScriptedDialogs();
        make();
        EXPECT_TRUE(dialogs.shown.isEmpty()) << c.what;
        window.reset();
        // Cleared, so the next case finds only its own journal.
        QDir(sessions()).removeRecursively();
    }
}

TEST_F(Pending, ASecondWindowIsNotOfferedTheRunningOnesJournalAndKeepsItsOwn)
{
    make();
    editAndKeep();
    const QString first = journal();
    ScriptedDialogs otherDialogs;
    // A second window in the same process while the first still runs; its start must not offer the
    // first window's journal.
    TVirelta second(&otherDialogs);
    second.setAttribute(Qt::WA_QuitOnClose, false);
    second.show();
    drain();
    EXPECT_TRUE(otherDialogs.shown.isEmpty()) << otherDialogs.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(first));
    second.model().Wind[1][2].EinAus = 0;
    QTest::mouseClick(second.statusBar1(), Qt::LeftButton);
    // Each window keeps a journal of its own, so there are two.
    EXPECT_TRUE(waitUntil([this] { return files(QStringLiteral("*.journal")).size() == 2; }, 1000));
    EXPECT_TRUE(QFileInfo::exists(first));
}

// Saved, sent, loaded or read: kept elsewhere, so no journal and no mark; the
// next edit is pending again, and an undo back to where it was kept is not.
TEST_F(Pending, WhatKeepsTheSettingsElsewhereClearsTheJournal)
{
    make(true);
    const struct {
        const char* what;
        std::function<void()> keep;
    } ways[] = {
        {"a save", [this] { save(); }},
        {"a load", [this] { ASSERT_TRUE(window->files().loadFile(QStringLiteral(LUMIVOX_TEST_DATA "/varied.vsz"))); }},
        {"an upload",
         [this] {
             dialogs.setNextButton(QStringLiteral("Überschreiben"));   // the file's settings were never its own
             transfer("Read_Button_WS");
         }},
        {"a download", [this] { transfer("Send_Button_WS"); }},
    };
    for (const auto& way : ways) {
        // For each way: an edit and its journal, then the settings are kept; no files and no mark
        // remain. A new edit is pending again, and undoing it returns to the kept state, which
        // clears both.
        editAndKeep();
        ASSERT_TRUE(window->isWindowModified()) << way.what;
        way.keep();
        EXPECT_EQ(files(), QStringList{}) << way.what;
        EXPECT_FALSE(window->isWindowModified()) << way.what;
        edit();
        EXPECT_TRUE(window->isWindowModified()) << way.what;
        ASSERT_TRUE(journalWithinASecond()) << way.what;
        action("Menu_Rueckgaengig")->trigger();
        EXPECT_FALSE(window->isWindowModified()) << way.what;
        EXPECT_EQ(files(), QStringList{}) << way.what;
    }
}

TEST_F(Pending, ClosingAsksWhatWouldBeLost)
{
    const struct {
        const char* what;
        bool linkUp;
        std::function<void(Pending&)> before;
        QStringList answers;           // buttons, then file names with a "Datei:"
        QStringList questions;         // in order
        bool closes;
        bool journalStays;             // after the window is gone
    } cases[] = {
        {"nothing pending", true, [](Pending&) {}, {}, {}, true, false},
        {"a file load is no edit", true,
         [](Pending& t) { t.window->files().loadFile(QStringLiteral(LUMIVOX_TEST_DATA "/varied.vsz")); }, {}, {},
         true, false},
        {"unsaved: Abbrechen", false, [](Pending& t) { t.editAndKeep(); }, {}, {kSaveQuestion}, false, true},
        {"unsaved: Verwerfen", false, [](Pending& t) { t.editAndKeep(); }, {"Verwerfen"}, {kSaveQuestion}, true, false},
        {"unsaved: Speichern…, the dialog cancelled", false, [](Pending& t) { t.editAndKeep(); }, {"Speichern…"},
         {kSaveQuestion}, false, true},
        {"unsaved: Speichern…", false, [](Pending& t) { t.editAndKeep(); }, {"Speichern…", "Datei:b.vsz"},
         {kSaveQuestion}, true, false},
        {"unsaved, a controller there: Speichern…, then Schließen", true, [](Pending& t) { t.editAndKeep(); },
         {"Speichern…", "Datei:b.vsz", "Schließen"}, {kSaveQuestion, kSendQuestion}, true, false},
        {"saved, not sent: Schließen", true, [](Pending& t) { t.editAndKeep(), t.save(); }, {"Schließen"},
         {kSendQuestion}, true, false},
        {"saved, not sent: Abbrechen", true, [](Pending& t) { t.editAndKeep(), t.save(); }, {}, {kSendQuestion},
         false, false},
        {"saved, no controller there", false, [](Pending& t) { t.editAndKeep(), t.save(); }, {}, {}, true, false},
        {"a download running: Abbrechen", true, [](Pending& t) { t.click("Send_Button_WS"); }, {},
         {kTransferQuestion}, false, false},
        {"a download running: Beenden", true, [](Pending& t) { t.click("Send_Button_WS"); }, {"Beenden"},
         {kTransferQuestion}, true, false},
    };
    for (const auto& c : cases) {
        // A fresh window per case; whether the link is up decides whether the send question can
        // come.
        make(c.linkUp);
        c.before(*this);
        // Reset after before(), so only the close's questions are recorded. The answers are queued
        // in the order they will be asked for.
        dialogs = ScriptedDialogs();
        for (const QString& answer : c.answers) {
            // mid(6) strips the six-character "Datei:" prefix and leaves the file name for the
            // save dialog.
            if (answer.startsWith(QStringLiteral("Datei:")))
                dialogs.setNextFileName(dir.filePath(answer.mid(6)));
            else
                dialogs.setNextButton(answer);
        }
        // close() returns false when an answer keeps the window open.
        EXPECT_EQ(window->close(), c.closes) << c.what;
        EXPECT_EQ(dialogs.shown, c.questions) << c.what;
        // Button lists are compared only as far as both lists reach.
        for (qsizetype i = 0; i < dialogs.buttonsOffered.size() && i < c.questions.size(); ++i) {
            EXPECT_EQ(dialogs.buttonsOffered[i], c.questions[i] == kSaveQuestion   ? kSaveButtons
                                                 : c.questions[i] == kSendQuestion ? kSendButtons
                                                                                   : kTransferButtons)
                << c.what;
        }
        if (c.answers.contains(QStringLiteral("Datei:b.vsz"))) {
            EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("b.vsz")))) << c.what;
        }
        // The window is destroyed before the journal is looked for, as when the program ends.
        window.reset();
        // A close refused and the program ended all the same: the next start offers them.
        EXPECT_EQ(!files(QStringLiteral("*.journal")).isEmpty(), c.journalStays) << c.what;
        QDir(sessions()).removeRecursively();
        // The saved files are removed so the next case does not find them.
        QFile::remove(dir.filePath(QStringLiteral("a.vsz")));
        QFile::remove(dir.filePath(QStringLiteral("b.vsz")));
    }
}

TEST_F(Pending, SendenKeepsTheWindowUntilTheUploadIsDone)
{
    make(true);
    editAndKeep();
    save();
    dialogs = ScriptedDialogs();
    // Two answers queued: "Senden" for the close question, "Überschreiben" for the upload it
    // starts.
    dialogs.setNextButton(QStringLiteral("Senden"));
    dialogs.setNextButton(QStringLiteral("Überschreiben"));   // the upload's own question
    // The close is refused; the window stays while the upload runs.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0], kSendQuestion);
    EXPECT_TRUE(link().state().UploadActive);
    // Lets the simulated controller finish the upload.
    drain();
    QCoreApplication::processEvents();
    ASSERT_FALSE(link().state().UploadActive);
    dialogs = ScriptedDialogs();
    // Saved and sent now, so the second close asks nothing.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(QLatin1Char('|')).toStdString();
}

// No place for the journal: said once, and editing goes on.
TEST_F(Pending, AJournalThatCannotBeWrittenIsSaidOnce)
{
    // A plain file where the data folder is expected, so no sessions folder can be made under it.
    QFile blocker(data.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("LUMIVOX_DATA_DIR", blocker.fileName().toLocal8Bit());
    make();
    for (int i = 0; i < 3; ++i) {
        edit();
        // Each wait exceeds the journal delay, so every edit leads to a write attempt; three
        // attempts, yet only one message.
        QTest::qWait(PendingEdits::kJournalDelayMs + 200);
    }
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("Nicht gespeicherte Änderungen können nicht "
                                                           "zwischengespeichert werden: ")))
        << dialogs.shown[0].toStdString();
    // The edits are still marked as pending.
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(Pending, TheTitleMarksPendingEdits)
{
    make();
    const QString base = QStringLiteral("Lumivox  V5.509.09");
    const struct {
        const char* site;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"Müller", " - Müller"},
        {"Kunde [*] Nord", " - Kunde [*] Nord"},   // a site's own "[*]" is no mark
    };
    for (const auto& c : cases) {
        window->showSite(QString::fromUtf8(c.site));
        const QString shown = base + QString::fromUtf8(c.shown);
        EXPECT_EQ(shownTitle(), shown) << c.site;
        edit();
        // The mark comes at the end, after the site.
        EXPECT_EQ(shownTitle(), shown + QLatin1Char('*')) << c.site;
        // Undoing the only edit removes the mark.
        action("Menu_Rueckgaengig")->trigger();
        EXPECT_EQ(shownTitle(), shown) << c.site;
    }
}
