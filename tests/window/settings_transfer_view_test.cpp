// "Steuerung --> PC" and "PC --> Steuerung" on the window, against the
// simulated controller behind the port interface.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "cli/commands.h"
#include "history/compare_view.h"
#include "tracking/comparisons.h"
#include "window/file_actions.h"
#include "session/logbook_session.h"
#include "logbook/logbook_view.h"
#include "protocol/settings_wire.h"
#include "window/settings_transfer_view.h"
#include "widgets/transfer_controls.h"
#include "sim_window.h"

using namespace lumivox;
using lumivox::testing::drain;
using lumivox::testing::everything;
using lumivox::testing::SimProcess;

namespace {

// A shown window, its link up, the timers running as they do for the user.
struct TransferWindow : lumivox::testing::SimWindow {
    void make(virelta_sim::Config config = {})
    {
        open(std::move(config));
        window->show();
        drain();
        comeUp();
        ASSERT_FALSE(link().state().LinkDown);
    }
    // The line drained and what the window says at a transfer's end shown.
    static void settle()
    {
        drain();
        QCoreApplication::processEvents();
    }
    bool locked() const
    {
        return !window->pageControl()->tabBar()->isEnabled() && !find("Combo_PortNum")->isEnabled()
               && find("ProgressBar")->isVisible() && find("Abbrechen_Button")->isVisible();
    }
    bool usable() const
    {
        return window->pageControl()->tabBar()->isEnabled() && find("Combo_PortNum")->isEnabled()
               && find("Send_Button_WS")->isEnabled() && !find("ProgressBar")->isVisible()
               && !find("Abbrechen_Button")->isVisible() && window->timer1()->isActive()
               && window->timer3()->isActive();
    }
};

}  // namespace

TEST_F(TransferWindow, ADownloadFillsTheEditorsAndSavesTheFileTheCommandLineWrites)
{
    ASSERT_TRUE(dir.isValid());
    make();
    click("Send_Button_WS");
    EXPECT_TRUE(locked());
    EXPECT_FALSE(window->timer1()->isActive());
    EXPECT_TRUE(find<QListWidget>("DatenListe_Tag")->item(6)->text().contains(QStringLiteral("Lese Daten von Steuerung ...")));
    settle();
    EXPECT_TRUE(usable());
    EXPECT_EQ(panel(5), QString());
    EXPECT_EQ(panel(6), QString());
    EXPECT_EQ(window->model().Beschattung[0][0].Temperatur, 21);
    EXPECT_TRUE(find<QComboBox>("CB_Raum")->itemText(1).startsWith(QStringLiteral("Küche")));
    EXPECT_EQ(find<QComboBox>("CB_Wochentag")->currentIndex(), 0);
    // The group page shows the controller's masks 3, 12, 48, 192: motors 1 and 2 in group 1, and so on.
    for (int box = 1; box <= 32; ++box)
        EXPECT_EQ(control<QCheckBox>(window.get(), QStringLiteral("CheckBox%1").arg(box))->isChecked(),
                  (box - 1) % 8 / 2 == (box - 1) / 8)
            << box;
    EXPECT_EQ(dialogs.notices, QStringList{QStringLiteral("Steuerung --> PC: alle Daten gelesen.")});
    EXPECT_TRUE(dialogs.shown.isEmpty());

    dialogs.setNextFileName(dir.filePath(QStringLiteral("window.vsz")));
    window->files().SaveToDisk_ButtonClick();
#ifndef _WIN32   // virelta-sim on a pseudo-terminal
    SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--baud"), QStringLiteral("0")}));
    ASSERT_EQ(cli::runDownload({"--port", sim.path, "--out", dir.filePath(QStringLiteral("cli.vsz"))}), 0);
    QFile a(dir.filePath(QStringLiteral("window.vsz"))), b(dir.filePath(QStringLiteral("cli.vsz")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll());
#endif
}

TEST_F(TransferWindow, ACancelOrAStallLeavesAUsableWindowAndTheImageAsItWas)
{
    struct Case {
        const char* name;
        bool cancel;
        QString text;
    };
    for (const Case& c : {Case{"Abbrechen", true, QStringLiteral("Übertragung abgebrochen")},
                          Case{"stall", false, QStringLiteral("Zeitüberschreitung")}}) {
        virelta_sim::Config config;
        config.memoryFaults.loseLastSchedule = !c.cancel;
        make(config);
        window->model().Schaltzeit[2][1][0].Uhrzeit = 600;
        const std::string before = everything(window->model());
        port->setChunkSize(400);
        click("Send_Button_WS");
        if (c.cancel) {
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            click("Abbrechen_Button");
        } else {
            drain();
            EXPECT_TRUE(locked()) << c.name;
            window->transfers().watch().stallTimeout();
        }
        drain();
        EXPECT_EQ(panel(5), c.text) << c.name;
        EXPECT_TRUE(usable()) << c.name;
        EXPECT_EQ(everything(window->model()), before) << c.name;
        EXPECT_FALSE(find<QListWidget>("DatenListe_Tag")->item(6)->text().contains(QStringLiteral("Lese Daten")))
            << c.name;
        // Besides the panel: what the early end leaves, and for a time-out what to do.
        settle();
        const QStringList& told = c.cancel ? dialogs.notices : dialogs.shown;
        ASSERT_FALSE(told.isEmpty()) << c.name;
        EXPECT_TRUE(told.last().startsWith(c.text + QLatin1Char(':'))) << told.last().toStdString();
        EXPECT_TRUE(told.last().contains(QStringLiteral("die Daten im PC sind unverändert"))) << told.last().toStdString();
        EXPECT_EQ(told.last().contains(QStringLiteral("Prüfen Sie das Kabel")), !c.cancel) << told.last().toStdString();
    }
}

// An upload that ends early says how much the controller took; a block it
// refused is named in words, while panel 5 keeps the step.
TEST_F(TransferWindow, AnUploadThatEndsEarlyOrIsRefusedSaysWhatTheControllerTook)
{
    struct Case {
        const char* name;
        int rejectBlock, noAckBlock;
        QString panel;
        std::vector<QString> said;
    };
    const Case cases[] = {
        {"a block refused", 3, 0, QStringLiteral("Fehler 0"),
         {QStringLiteral("nicht angenommen: \u201ESchaltzeiten Mittwoch\u201C (Fehler 0)"),
          QStringLiteral("erneut gesendet")}},
        {"no acknowledgement", 0, 2, QStringLiteral("Zeitüberschreitung"),
         {QStringLiteral("Zeitüberschreitung: Die Steuerung antwortet nicht mehr."),
          QStringLiteral("Die Steuerung hatte 1 von "), QStringLiteral("Prüfen Sie das Kabel"),
          QStringLiteral("Die Daten im PC sind unverändert; alle Änderungen werden")}},
    };
    for (const Case& c : cases) {
        virelta_sim::Config config;
        config.memoryFaults.rejectBlock = c.rejectBlock;
        config.memoryFaults.noAckBlock = c.noAckBlock;
        make(config);
        click("Send_Button_WS");
        settle();
        click("Read_Button_WS");
        drain();
        if (c.noAckBlock)
            window->transfers().watch().stallTimeout();
        settle();
        EXPECT_TRUE(usable()) << c.name;
        EXPECT_EQ(panel(5), c.panel) << c.name;
        ASSERT_FALSE(dialogs.shown.isEmpty()) << c.name;
        for (const QString& words : c.said)
            EXPECT_TRUE(dialogs.shown.last().contains(words)) << c.name << "\n" << dialogs.shown.last().toStdString();
    }
}

// A record the controller keeps sending out of bounds is asked for twice
// more, then named; the window keeps what it showed for it.
TEST_F(TransferWindow, ARecordNotReadIsNamedAndKeepsItsValue)
{
    make();
    auto& memory = port->controller().memory();
    std::string text = memory.dump();
    text.replace(text.find("sas 3,0,"), 8, "sas 3,7,");
    ASSERT_TRUE(memory.load(text));
    window->model().AlarmPattern[2] = 1;
    window->model().Beschattung[1][4].Temperatur = 3;
    click("Send_Button_WS");
    settle();
    EXPECT_TRUE(usable());
    EXPECT_EQ(window->model().AlarmPattern[2], 1);
    EXPECT_EQ(find<QListWidget>("AS_3")->currentRow(), 1);
    EXPECT_NE(window->model().Beschattung[1][4].Temperatur, 3);   // the rest was read
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].contains(QStringLiteral("behält der PC seine bisherigen Werte")));
    EXPECT_TRUE(dialogs.shown[0].contains(QStringLiteral("Alarm, Motor 3 \"Bad\"")));
    EXPECT_TRUE(dialogs.notices.isEmpty());
}

// "smn" of a logbook read names the logbook's lines only: the switching-time
// lists, the name selectors and the settings keep theirs, also after a
// download was cancelled.
TEST_F(TransferWindow, ALogbookReadNamesItsLinesAndLeavesTheSettingsAlone)
{
    const auto texts = [this](const char* name) {
        QStringList out;
        if (auto* list = find<QListWidget>(name))
            for (int i = 0; i < list->count(); ++i)
                out << list->item(i)->text();
        if (auto* combo = find<QComboBox>(name))
            for (int i = 0; i < combo->count(); ++i)
                out << combo->itemText(i);
        return out;
    };
    for (const bool cancelledFirst : {false, true}) {
        make();
        port->controller().memory().names()[6] = "Esszimmer";
        if (cancelledFirst) {
            port->setChunkSize(400);
            click("Send_Button_WS");
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            click("Abbrechen_Button");
            port->setChunkSize(0);
        }
        const std::string before = everything(window->model());
        const QStringList day = texts("DatenListe_Tag"), motor = texts("DatenListe_Motor"), rooms = texts("CB_Raum");
        window->logbook().session().read(true);
        drain();
        ASSERT_FALSE(window->logbook().session().busy()) << cancelledFirst;
        EXPECT_EQ(texts("DatenListe_Tag"), day) << cancelledFirst;
        EXPECT_EQ(texts("DatenListe_Motor"), motor) << cancelledFirst;
        EXPECT_EQ(texts("CB_Raum"), rooms) << cancelledFirst;
        EXPECT_EQ(everything(window->model()), before) << cancelledFirst;
        EXPECT_TRUE(texts("LB").filter(QStringLiteral("Esszimmer")).size() > 0) << cancelledFirst;
    }
}

// Settings that were never this controller's own go only after a question
// whose default is "Abbrechen": the start-up defaults, a loaded file, a lost
// link. "Erst lesen" shows the controller's settings beside the window's and
// changes neither.
TEST_F(TransferWindow, AnUploadOfSettingsNotReadFromThisControllerAsksFirst)
{
    ASSERT_TRUE(dir.isValid());
    make();
    auto& memory = port->controller().memory();
    const std::string untouched = memory.dump();
    const auto asked = [&](const char* why) {
        return !dialogs.shown.isEmpty() && dialogs.shown.last().contains(QString::fromUtf8(why)) &&
               dialogs.shown.last().contains(QStringLiteral(
                   "überschreibt in der Steuerung VWS 880 W 8 8STG alle Einstellungen: Schaltzeiten aller 8 "
                   "Motoren, Automatiken, Parameter."));
    };

    click("Read_Button_WS");   // no answer given: "Abbrechen"
    settle();
    EXPECT_TRUE(asked("Vorgabewerte")) << dialogs.shown.last().toStdString();
    ASSERT_FALSE(dialogs.buttonsOffered.isEmpty());
    EXPECT_EQ(dialogs.buttonsOffered.last(),
              (QStringList{QStringLiteral("Überschreiben"), QStringLiteral("Abbrechen"), QStringLiteral("Erst lesen")}));
    EXPECT_FALSE(dialogs.shown.last().contains(QStringLiteral("Datensätze")));
    EXPECT_TRUE(dialogs.details.last().contains(QStringLiteral("Schaltzeiten Montag")));
    EXPECT_FALSE(window->link().controller().state().UploadActive);
    EXPECT_TRUE(memory.dump() == untouched);
    EXPECT_TRUE(usable());

    // "Erst lesen": the compare view against the controller; nothing sent, the
    // window's settings and their flags as they were.
    window->model().Beschattung[0][2].Temperatur = 33;
    const SettingsImage meant = window->model();
    dialogs.setNextButton(QStringLiteral("Erst lesen"));
    click("Read_Button_WS");
    settle();
    EXPECT_TRUE(memory.dump() == untouched);
    EXPECT_TRUE(meant == window->model());
    ASSERT_NE(window->comparisons().view(), nullptr);
    EXPECT_TRUE(window->comparisons().view()->isVisible());
    EXPECT_TRUE(usable());

    dialogs.setNextButton(QStringLiteral("Überschreiben"));
    click("Read_Button_WS");
    settle();
    EXPECT_FALSE(memory.dump() == untouched);   // the defaults went, as asked

    // Read from this controller: no question.
    click("Send_Button_WS");
    settle();
    const qsizetype questions = dialogs.shown.size();
    window->model().Beschattung[0][2].Geaendert = 1;
    click("Read_Button_WS");
    settle();
    EXPECT_EQ(dialogs.shown.size(), questions);

    // A file replaces the settings; a lost link may bring another controller.
    dialogs.setNextFileName(dir.filePath(QStringLiteral("a.vsz")));
    window->files().SaveToDisk_ButtonClick();
    window->files().loadFile(dir.filePath(QStringLiteral("a.vsz")));
    click("Read_Button_WS");
    settle();
    EXPECT_TRUE(asked("aus einer Datei geladen"));
    click("Send_Button_WS");
    settle();
    emit window->link().controller().linkLost();
    window->model().markAllSent();
    window->model().Beschattung[0][2].Geaendert = 1;
    click("Read_Button_WS");
    settle();
    EXPECT_TRUE(dialogs.shown.last().contains(QStringLiteral("Verbindung unterbrochen")));
    // Only what changed goes, and the question says so.
    EXPECT_TRUE(dialogs.shown.last().contains(QStringLiteral("die geänderten Schaltzeiten und Automatiken")))
        << dialogs.shown.last().toStdString();
}

TEST_F(TransferWindow, AnUploadSendsTheEditAndWaitsForTheTimeSignal)
{
    virelta_sim::Config config;
    config.timeSignal = false;
    make(config);
    port->written.clear();
    click("Read_Button_WS");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("Bitte warten Sie, bis das Funk-Zeitsignal (DCF77)")));
    EXPECT_TRUE(port->written.isEmpty());
    EXPECT_TRUE(usable());

    make();
    click("Send_Button_WS");
    drain();
    window->model().Beschattung[0][2].Temperatur = 20;
    window->model().Beschattung[0][2].Geaendert = 1;
    click("Read_Button_WS");
    EXPECT_TRUE(locked());
    EXPECT_TRUE(window->timer1()->isActive());   // suspended by the upload's flag instead
    settle();
    EXPECT_TRUE(usable());
    EXPECT_EQ(port->controller().memory().records("sbp").at({0, 3})[1], 110);
    EXPECT_EQ(window->model().Beschattung[0][2].Geaendert, 0);
    EXPECT_FALSE(window->link().controller().state().UploadActive);
    EXPECT_EQ(dialogs.notices.last(), QStringLiteral("PC --> Steuerung: alle Daten übertragen."));
}

// A transfer button while no controller answers says so, sends nothing and
// locks nothing: right after the watchdog gave the link up, and once a poll
// has found it down; when the controller answers again, the button works.
TEST_F(TransferWindow, ATransferClickWithoutAControllerSaysWhyAndSendsNothing)
{
    struct Case {
        const char* button;
        const QString& said;
    };
    const Case cases[] = {
        {"Send_Button_WS", SettingsTransferView::kNoLinkForDownload},
        {"Send_Button_RS", SettingsTransferView::kNoLinkForDownload},
        {"Read_Button_WS", SettingsTransferView::kNoLinkForUpload},
        {"Read_Button_RS", SettingsTransferView::kNoLinkForUpload},
    };
    make();
    stopTimers();
    window->Timer3Timer();   // the watchdog's mark
    port->controller().setSilent(true);
    tick();
    window->Timer3Timer();   // nothing came since: the link is lost
    ASSERT_FALSE(link().linkUp());
    ASSERT_FALSE(link().state().LinkDown);   // no poll has said so yet
    for (const bool polledSince : {false, true}) {
        if (polledSince) {
            tick();
            ASSERT_TRUE(link().state().LinkDown);
        }
        for (const Case& c : cases) {
            dialogs.shown.clear();
            port->written.clear();
            click(c.button);
            settle();
            EXPECT_EQ(dialogs.shown, QStringList{c.said}) << c.button << " polled " << polledSince;
            EXPECT_TRUE(port->written.isEmpty()) << c.button << " polled " << polledSince;
            EXPECT_FALSE(link().state().DownloadActive || link().state().UploadActive) << c.button;
            EXPECT_FALSE(find("ProgressBar")->isVisible()) << c.button;
            EXPECT_TRUE(window->pageControl()->tabBar()->isEnabled()) << c.button;
        }
    }

    port->controller().setSilent(false);
    comeUp();
    ASSERT_TRUE(link().linkUp());
    dialogs.shown.clear();
    click("Send_Button_WS");
    settle();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs.notices.last(), QStringLiteral("Steuerung --> PC: alle Daten gelesen."));
}

namespace {

// A download with the Messwerte window open leaves the main window at the
// size it had: nothing it shows meanwhile may widen it.
TEST_F(TransferWindow, ADownloadWithMesswerteOpenKeepsTheWindowsSize)
{
    make();
    const QSize before = window->size();
    click("Messwerte_Button");
    QCoreApplication::processEvents();
    port->setChunkSize(200);
    click("Send_Button_WS");
    QSize widest = window->size();
    bool cancelShown = false;
    for (int i = 0; i < 400 && window->link().controller().state().DownloadActive; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        widest = widest.expandedTo(window->size());
        cancelShown = cancelShown || find("Abbrechen_Button")->isVisible();
    }
    port->setChunkSize(0);
    settle();
    widest = widest.expandedTo(window->size());
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(widest, before);
    EXPECT_EQ(window->size(), before);
}

}  // namespace
