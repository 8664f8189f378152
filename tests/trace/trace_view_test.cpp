// „Extras" → "Diagnose aufzeichnen…": the entry starts and ends the line
// trace's file, and the status bar shows a mark while it records.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "serial/line_trace.h"
#include "widgets/scripted_dialogs.h"
#include "window/main_window.h"

using namespace lumivox;

namespace {

// Each test gets a fresh window wired to scripted dialogs, so its file dialogs are answered from
// setNextFileName and its messages collect in dialogs.shown. The entry and the mark are looked up
// by object name while the fixture is built, so SetUp checks they were found before any test
// touches them.
struct TraceMenu : ::testing::Test {
    // Every trace file a test writes goes here and is removed with the fixture.
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    TVirelta window{&dialogs};
    QAction* entry = window.findChild<QAction*>(QStringLiteral("Menu_Diagnose"));
    QLabel* mark = window.findChild<QLabel*>(QStringLiteral("Diagnose_Marke"));

    void SetUp() override
    {
        // What the tests before left in memory would open every file.
        lineTrace().clear();
        ASSERT_TRUE(dir.isValid());
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(mark, nullptr);
    }
    void TearDown() override
    {
        // Stops any recording a test left running and restores the default size limit, which the
        // last test lowers to 2048, so the next test starts idle with the usual limit.
        lineTrace().stopFile();
        lineTrace().setFileLimit(LineTrace::kFileLimit);
    }
    // Both helpers check the menu's check state and the mark together, so a mismatch between the
    // two fails either one. isHidden reads the widget's own hidden flag, which works even in tests
    // that never show the window.
    bool recordingShown() const { return entry->isChecked() && !mark->isHidden(); }
    bool idleShown() const { return !entry->isChecked() && mark->isHidden(); }
};

}  // namespace

TEST_F(TraceMenu, TheEntryStartsAndEndsTheRecordingAndTheMarkFollows)
{
    window.show();
    EXPECT_TRUE(entry->isCheckable());
    EXPECT_TRUE(idleShown());

    // Cancelled: nothing starts.
    entry->trigger();
    EXPECT_FALSE(lineTrace().recording());
    EXPECT_TRUE(idleShown());
    // filtersAsked keeps the filter of each file dialog, so back() is the one just asked.
    EXPECT_EQ(dialogs.filtersAsked.back(), QStringLiteral("Diagnose (*.txt)|*.txt"));

    const QString path = dir.filePath(QStringLiteral("diagnose.txt"));
    dialogs.setNextFileName(path);
    entry->trigger();
    // ASSERT rather than EXPECT, because every later check needs the file to be open.
    ASSERT_TRUE(lineTrace().recording());
    EXPECT_EQ(lineTrace().filePath(), path);
    EXPECT_TRUE(recordingShown());
    EXPECT_TRUE(mark->toolTip().contains(QStringLiteral("diagnose.txt"))) << mark->toolTip().toStdString();
    EXPECT_TRUE(mark->text().contains(QStringLiteral("Aufzeichnung")));
    // The mark takes its room from the panels, not from the window.
    QApplication::processEvents();
    EXPECT_LE(window.minimumSizeHint().width(), 822);

    // Triggering the checked entry again ends the recording.
    entry->trigger();
    EXPECT_FALSE(lineTrace().recording());
    EXPECT_TRUE(idleShown());
    EXPECT_EQ(mark->toolTip(), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // trimmed drops the trailing line break, so the closing line has to be the very end of the
    // file.
    EXPECT_TRUE(file.readAll().trimmed().endsWith("* Aufzeichnung beendet"));
    // A start and a stop that both succeed raise no message at all.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
}

// A recording begun elsewhere (lumivox --trace) shows as well.
TEST_F(TraceMenu, ARecordingBegunOutsideTheMenuShows)
{
    ASSERT_TRUE(lineTrace().startFile(dir.filePath(QStringLiteral("start.txt"))));
    EXPECT_TRUE(recordingShown());
    lineTrace().stopFile();
    EXPECT_TRUE(idleShown());
}

// A directory given as the file name has to fail to open and produce exactly one message that
// names the reason.
TEST_F(TraceMenu, AFileThatCannotBeWrittenIsSaidAndNothingRecords)
{
    dialogs.setNextFileName(dir.path());
    entry->trigger();
    EXPECT_FALSE(lineTrace().recording());
    EXPECT_TRUE(idleShown());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown.front().contains(QStringLiteral("ist ein Ordner")))
        << dialogs.shown.front().toStdString();
}

TEST_F(TraceMenu, ARecordingThatReachesItsSizeEndsWithAMessage)
{
    // With a 2048-byte limit the message states the size as 2048 / 1024 = 2 KiB. At up to 100
    // events of this length, the file grows well past that.
    lineTrace().setFileLimit(2048);
    dialogs.setNextFileName(dir.filePath(QStringLiteral("voll.txt")));
    entry->trigger();
    ASSERT_TRUE(recordingShown());
    // The loop stops as soon as the limit has ended the recording, so no further events are
    // written after it.
    for (int i = 0; i < 100 && lineTrace().recording(); ++i)
        lineTrace().event(QStringLiteral("Ereignis %1 mit etwas Text, damit die Datei wächst").arg(i));
    // The recording is already over when the loop ends, even though the message for it still waits
    // in the event queue.
    EXPECT_FALSE(lineTrace().recording());
    EXPECT_TRUE(idleShown());
    // The message comes once the window's events run.
    EXPECT_TRUE(dialogs.shown.isEmpty());
    QApplication::processEvents();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown.front().contains(QStringLiteral("2 KiB"))) << dialogs.shown.front().toStdString();
}
