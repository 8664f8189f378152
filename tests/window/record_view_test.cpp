// The service record in the window: downloads and uploads kept without a
// click, the site asked for once, the title, and "Verlauf…".
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "history/history_window.h"
#include "record/service_record.h"
#include "report/report.h"
#include "tracking/record_view.h"
#include "tracking/report_actions.h"
#include "sim_window.h"

using namespace lumivox;
using lumivox::testing::drain;

namespace {

// Each test gets its own temporary record directory through LUMIVOX_DATA_DIR, and TearDown puts
// back the value read when the fixture was built, so records from one test never show up in
// another.
struct RecordWindow : lumivox::testing::SimWindow {
    QTemporaryDir data;
    QByteArray previousData = qgetenv("LUMIVOX_DATA_DIR");

    void SetUp() override
    {
        SimWindow::SetUp();
        ASSERT_TRUE(data.isValid());
        // The variable is set before any window opens; a test that wants another location
        // overrides it before calling make(), as the blocker test does.
        qputenv("LUMIVOX_DATA_DIR", data.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("LUMIVOX_DATA_DIR", previousData); }

    // Brings up a shown window whose link is up, so every transfer in the tests starts from a
    // connected simulated controller.
    void make()
    {
        open();
        window->show();
        drain();
        comeUp();
        ASSERT_FALSE(link().state().LinkDown);
    }
    void transfer(const char* button)
    {
        click(button);
        drain();
        QCoreApplication::processEvents();   // the record is kept after the last frame's handling
        // A second pass also runs whatever the first pass posted while it was handling the last
        // frame.
        QCoreApplication::processEvents();
    }
    std::vector<record::Snapshot> snapshots(const QString& site) const
    {
        // A separate ServiceRecord on the same directory reads what the window's store wrote, not
        // the window's own objects.
        const record::ServiceRecord store(data.path());
        const std::optional<record::Site> s = store.site(site);
        // An unknown site gives an empty list instead of failing, so size checks simply read 0.
        return s ? store.snapshots(*s) : std::vector<record::Snapshot>{};
    }
};

// The name has an umlaut, a comma and a slash; the tests expect it back unchanged, both in the
// title and as the key for the snapshots.
const QString kSite = QStringLiteral("Müller, Hauptstr. 12/1");

}  // namespace

TEST_F(RecordWindow, TheFirstReadingAsksForTheSiteOnceAndEveryTransferIsKept)
{
    make();
    // The answer is queued before the first reading, which asks for a site because no known site
    // holds this controller yet.
    dialogs.setNextChoice(kSite);
    transfer("Send_Button_WS");
    ASSERT_EQ(dialogs.choicesAsked.size(), 1);
    EXPECT_TRUE(dialogs.choicesAsked[0].contains(QStringLiteral("gehört zu keiner bekannten Anlage")));
    EXPECT_TRUE(dialogs.choiceInitials[0].startsWith(QStringLiteral("VWS 880 W 8 8STG 20")));
    EXPECT_TRUE(window->shownTitle().startsWith(QStringLiteral("Lumivox  V5.509.09 - VWS 880 W 8 8STG, gelesen ")))
        << window->shownTitle().toStdString();
    EXPECT_TRUE(window->shownTitle().endsWith(QStringLiteral(" - ") + kSite));

    // No second question; an upload the controller took is kept as sent.
    transfer("Send_Button_WS");
    window->model().Beschattung[0][2].Geaendert = 1;
    transfer("Read_Button_WS");
    EXPECT_EQ(dialogs.choicesAsked.size(), 1);
    const std::vector<record::Snapshot> kept = snapshots(kSite);
    // Snapshots come newest first: read, read, upload gives kept[0] as the upload (Sent), kept[1]
    // as the second reading and kept[2] as the first.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].facts.kind, record::SnapshotKind::Sent);
    EXPECT_TRUE(kept[0].facts.complete);
    EXPECT_EQ(kept[1].facts.changed, 0);
    EXPECT_EQ(kept[2].facts.identity, "VWS 880 W 8 8STG");
    EXPECT_TRUE(QString::fromStdString(kept[2].facts.port).startsWith(QStringLiteral("COM 1")));

    // The same controller in a new window belongs to the site without a question.
    open();
    // A fresh window with the same controller finds its site from the stored identity, so the
    // question count stays at 1 while the snapshot count grows to 4.
    window->show();
    drain();
    comeUp();
    transfer("Send_Button_WS");
    EXPECT_EQ(dialogs.choicesAsked.size(), 1);
    EXPECT_TRUE(window->shownTitle().endsWith(QStringLiteral(" - ") + kSite));
    EXPECT_EQ(snapshots(kSite).size(), 4u);
}

TEST_F(RecordWindow, CancelKeepsTheReadingUnderAnAutomaticName)
{
    make();
    // No answer is queued, so the dialog returns no choice; the reading is still kept, under a
    // site named from the controller type.
    transfer("Send_Button_WS");   // no choice given: "Abbrechen"
    ASSERT_EQ(dialogs.choicesAsked.size(), 1);
    const std::vector<record::Site> sites = record::ServiceRecord(data.path()).sites();
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_TRUE(sites[0].name.startsWith(QStringLiteral("VWS 880 W 8 8STG 20")));
    EXPECT_TRUE(window->shownTitle().endsWith(sites[0].name));
}

TEST_F(RecordWindow, ARecordThatCannotBeWrittenLeavesTheDownloadAsItWas)
{
    // A plain file named blocker becomes the record location, so the store finds a file where it
    // needs a directory and keeping the snapshot fails.
    QFile blocker(data.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("LUMIVOX_DATA_DIR", blocker.fileName().toLocal8Bit());
    make();
    transfer("Send_Button_WS");
    // The download still reports success, and exactly one message explains why no history entry
    // was made.
    EXPECT_EQ(dialogs.notices, QStringList{QStringLiteral("Steuerung --> PC: alle Daten gelesen.")});
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("Kein Eintrag im Verlauf:")));
    EXPECT_TRUE(dialogs.shown[0].contains(QStringLiteral("ist eine Datei")));
    // 21 is the value read from the simulated controller; the snapshot test below expects the same
    // value after reopening.
    EXPECT_EQ(window->model().Beschattung[0][0].Temperatur, 21);
}

TEST_F(RecordWindow, ASnapshotOpensFromTheHistoryIntoTheWindow)
{
    make();
    dialogs.setNextChoice(kSite);
    transfer("Send_Button_WS");
    const std::vector<record::Snapshot> kept = snapshots(kSite);
    ASSERT_EQ(kept.size(), 1u);
    // A local change to 5 makes it visible that opening the snapshot restores the read value of
    // 21.
    window->model().Beschattung[0][0].Temperatur = 5;
    window->findChild<QAction*>(QStringLiteral("Menu_Verlauf"))->trigger();
    HistoryWindow* history = window->serviceRecord().historyWindow();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    // The signal is emitted directly, standing in for a choice made in the history window.
    emit history->openRequested(kept[0].vszPath, kSite);
    EXPECT_EQ(window->model().Beschattung[0][0].Temperatur, 21);
    EXPECT_TRUE(window->shownTitle().endsWith(QFileInfo(kept[0].vszPath).fileName() + QStringLiteral(" - ") + kSite));

    // "Anlage wählen…" names the site for what follows.
    dialogs.setNextChoice(QStringLiteral("Schulz"));
    // The chosen site applies to the transfers that follow, so the next reading is kept under
    // Schulz as its first snapshot.
    window->findChild<QAction*>(QStringLiteral("Menu_AnlageWaehlen"))->trigger();
    EXPECT_TRUE(window->shownTitle().endsWith(QStringLiteral(" - Schulz")));
    transfer("Send_Button_WS");
    EXPECT_EQ(snapshots(QStringLiteral("Schulz")).size(), 1u);
}

// The report of the window's settings takes the controller's facts and
// knows whether they are what the controller holds.
TEST_F(RecordWindow, TheReportKnowsTheControllerAndWhetherTheSettingsAreOnIt)
{
    make();
    // Before any reading, the report takes the controller type from the link, has no read time and
    // counts the settings as not sent.
    ReportInput unread = window->report().input();
    EXPECT_EQ(unread.controllerType, QStringLiteral("VWS 880 W 8 8STG"));
    EXPECT_EQ(unread.readAt, QString());
    EXPECT_EQ(unread.transferState, QStringLiteral("nicht an die Steuerung gesendet"));

    dialogs.setNextChoice(kSite);
    transfer("Send_Button_WS");
    const ReportInput read = window->report().input();
    EXPECT_EQ(read.site, kSite);
    EXPECT_FALSE(read.readAt.isEmpty());
    EXPECT_TRUE(read.transferState.startsWith(QStringLiteral("aus der Steuerung gelesen am ")))
        << read.transferState.toStdString();
    EXPECT_FALSE(read.hasComparison);   // no visit of an earlier day

    // One edit after the reading is enough to turn the transfer state back to not sent.
    window->model().Beschattung[0][0].Temperatur += 1;
    EXPECT_EQ(window->report().input().transferState, QStringLiteral("nicht an die Steuerung gesendet"));

    // Installer, then the file: a PDF.
    dialogs.setNextFileName(QStringLiteral("Max Monteur, Meier GmbH"));
    // The prompts are answered in queue order: the first as the installer's name, the second as
    // the PDF path.
    dialogs.setNextFileName(dir.filePath(QStringLiteral("protokoll.pdf")));
    window->findChild<QAction*>(QStringLiteral("Menu_ProtokollPdf"))->trigger();
    QFile pdf(dir.filePath(QStringLiteral("protokoll.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Every PDF file begins with these five bytes.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_EQ(window->report().input().installer, QStringLiteral("Max Monteur, Meier GmbH"));
}

// "Änderungen" compare with the previous visit unless the user picks
// another earlier state, or none.
TEST_F(RecordWindow, TheReportComparesWithTheVisitTheUserPicks)
{
    make();
    // Two earlier visits go straight into the window's store: 30 days ago with Temperatur 20 (20 +
    // 30 % 10) and 7 days ago with 27 (20 + 7).
    record::ServiceRecord& store = window->serviceRecord().store();
    SettingsImage earlier = window->model();
    const QDate today = QDate::currentDate();
    for (int daysAgo : {30, 7}) {
        earlier.Beschattung[0][0].Temperatur = 20 + daysAgo % 10;
        QString error;
        ASSERT_TRUE(store.keep(earlier,
                               {.identity = "VWS 880 W 8 8STG", .site = kSite,
                                .when = QDateTime(today.addDays(-daysAgo), QTime(9, 0))},
                               &error))
            << error.toStdString();
    }
    // With the site set, the report finds both visits and by default compares with the latest
    // earlier one, a week ago.
    window->serviceRecord().setSite(kSite);
    const QString weekAgo = today.addDays(-7).toString(QStringLiteral("yyyy-MM-dd"));
    const QString monthAgo = today.addDays(-30).toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(window->report().input().comparedWith.contains(weekAgo));

    const struct {
        const char* what;
        // Gets the offered entries; an empty result means "use the month-old entry" in the loop
        // below.
        std::function<QString(const QStringList&)> pick;   // from what was offered
        bool compared;
        QString with;
    } cases[] = {
        {"the month before", [](const QStringList&) { return QString(); }, true, monthAgo},
        {"none", [](const QStringList&) { return QStringLiteral("kein Vergleich"); }, false, QString()},
    };
    for (const auto& c : cases) {
        // The month-old visit is recognised by its date together with the 09:00:00 stored for it
        // above.
        const QString month = QStringLiteral("%1 09:00:00 gelesen (").arg(monthAgo);
        const QStringList offered = [&] {
            QStringList items;
            for (const record::Snapshot& s : store.snapshots(*store.site(kSite)))
                items << QStringLiteral("%1 gelesen (%2)").arg(s.time(), s.id());
            return items;
        }();
        QString answer = c.pick(offered);
        // In the "the month before" case the empty pick falls back to the month-old entry; the
        // "none" case answers "kein Vergleich", which turns the comparison off.
        if (answer.isEmpty())
            for (const QString& item : offered)
                if (item.startsWith(month))
                    answer = item;
        dialogs.setNextFileName(QStringLiteral("Max Monteur"));
        dialogs.setNextChoice(answer);
        // Queued in the order the PDF action asks: installer, comparison, file path.
        dialogs.setNextFileName(dir.filePath(QStringLiteral("protokoll.pdf")));
        window->findChild<QAction*>(QStringLiteral("Menu_ProtokollPdf"))->trigger();
        const ReportInput in = window->report().input();
        EXPECT_EQ(in.hasComparison, c.compared) << c.what;
        EXPECT_TRUE(in.comparedWith.contains(c.with)) << c.what << in.comparedWith.toStdString();
        // Even after an earlier pick, each new report offers the previous visit (a week ago) as
        // its initial choice.
        EXPECT_TRUE(dialogs.choiceInitials.last().startsWith(weekAgo)) << c.what;   // the previous visit first
    }
}
