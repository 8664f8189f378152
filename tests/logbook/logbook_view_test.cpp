// The page "Logbuch" in the window, against the simulated controller.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "logbook/logbook_view.h"
#include "../window/sim_window.h"

using namespace lumivox;
using lumivox::testing::drain;
using lumivox::testing::waitUntil;

namespace {

// The four buttons of the page; `waiting` requires all of them to be disabled.
constexpr const char* kButtons[] = {"Logbuch_Button", "Logbuch_Anfang", "Logbuch_save_Button", "Logbuch_Loeschen"};

// Before each test this opens the window, activates it and brings the simulated controller up;
// ASSERT_NO_FATAL_FAILURE stops SetUp if the base setup failed.
struct LogbookPage : lumivox::testing::SimWindow {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SimWindow::SetUp());
        open();
        window->FormActivate();
        comeUp();
    }

    QListWidget* list() const { return find<QListWidget>("LB"); }
    // Whether the window waits for the logbook: timers stopped, page
    // control and the four buttons disabled.
    bool waiting() const
    {
        bool anyButton = false;
        for (const char* name : kButtons)
            anyButton = anyButton || find(name)->isEnabled();
        return !window->timer1()->isActive() && !window->timer3()->isActive() &&
               !window->pageControl()->tabBar()->isEnabled() && !anyButton && !find("Logbuch_Abbrechen")->isHidden();
    }
    // Checks only the read and save buttons among the four, together with both timers running, the
    // tab bar enabled and Abbrechen hidden.
    bool usable() const
    {
        return window->timer1()->isActive() && window->timer3()->isActive() &&
               window->pageControl()->tabBar()->isEnabled() && find("Logbuch_Button")->isEnabled() &&
               find("Logbuch_save_Button")->isEnabled() && find("Logbuch_Abbrechen")->isHidden();
    }
};

}  // namespace

TEST_F(LogbookPage, ControlsWithTheirTexts)
{
    QWidget* page = window->page(QStringLiteral("Alarm_Logbuch_Maske"));
    const std::pair<const char*, const char*> buttons[] = {
        {"Logbuch_Button", "Logbuch lesen"},
        {"Logbuch_Anfang", "Ab Anfang"},
        {"Logbuch_save_Button", "Save to Disk"},
        {"Logbuch_Loeschen", "Logbuch l\u00f6schen"},
    };
    for (const auto& [name, caption] : buttons) {
        auto* b = find<QAbstractButton>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << name;
        EXPECT_TRUE(page->isAncestorOf(b)) << name;
    }
    EXPECT_EQ(find("Logbuch_Button")->toolTip(), QStringLiteral("Die n\u00e4chsten 100 Logbuch-Eintr\u00e4ge lesen"));
    EXPECT_EQ(find("Logbuch_Anfang")->toolTip(), QStringLiteral("Logbuch ab Anfang lesen"));
    EXPECT_EQ(find<QLabel>("LB_Header")->text(),
              QStringLiteral("Nr.    Motor / Raum          Datum          Uhrzeit      Richtung       Ausgel\u00f6st durch    "));
    EXPECT_EQ(list()->font().family(), fixedPitchFont().family());
    EXPECT_EQ(list()->count(), 0);
    EXPECT_TRUE(find("LogbuchProgressBar")->isHidden());
}

// Reading from the start gives 100 entries plus one closing line, so 101 rows. The newest entry
// number is 250, and the next read begins 100 lower, at 150.
TEST_F(LogbookPage, ReadStopsTheTimersUntilTheEndFrame)
{
    click("Logbuch_Anfang");
    EXPECT_TRUE(waiting());
    drain();
    EXPECT_TRUE(usable());
    EXPECT_TRUE(find("Logbuch_Anfang")->isEnabled());
    ASSERT_EQ(list()->count(), 101);
    EXPECT_TRUE(list()->item(0)->text().startsWith(QStringLiteral("  250  ")));
    EXPECT_EQ(list()->item(100)->text(), QStringLiteral("   Keine Logbucheintr\u00e4ge gespeichert"));
    EXPECT_EQ(list()->currentRow(), 0);

    click("Logbuch_Button");
    drain();
    EXPECT_TRUE(list()->item(0)->text().startsWith(QStringLiteral("  150  ")));

    // Deleting blanks every row in the list and ends with "sll" as the last bytes written to the
    // port.
    click("Logbuch_Loeschen");
    for (int i = 0; i < list()->count(); ++i)
        EXPECT_EQ(list()->item(i)->text(), QString()) << i;
    EXPECT_TRUE(port->written.endsWith("sll"));
}

TEST_F(LogbookPage, SaveShowsItsProgressAndWritesTheFile)
{
    const QString file = dir.filePath(QStringLiteral("out.vlf"));
    dialogs.setNextFileName(file);
    click("Logbuch_save_Button");
    // The file dialog is asked for exactly one filter, the Logbuch-File type.
    EXPECT_EQ(dialogs.filtersAsked, QStringList{QStringLiteral("Virelta Logbuch-File (*.vlf)|*.vlf")});
    EXPECT_TRUE(waiting());
    EXPECT_FALSE(find("LogbuchProgressBar")->isHidden());
    drain();
    EXPECT_TRUE(usable());
    EXPECT_TRUE(find("LogbuchProgressBar")->isHidden());
    // The bar's maximum is the number of stored entries, 250.
    EXPECT_EQ(find<QProgressBar>("LogbuchProgressBar")->maximum(), 250);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // 252 lines: one header, 250 entries and the end frame, each ending in CRLF.
    EXPECT_EQ(saved.readAll().count("\r\n"), 252);   // header, 250 entries, end frame
    // A successful save shows no message box; any box text is printed on failure.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << qPrintable(dialogs.shown.join('\n'));
}

TEST_F(LogbookPage, EveryWayOutGivesTheWindowBack)
{
    // A file that cannot be created: a German box with the reason, nothing sent.
    const QByteArray before = port->written;
    // The folder "missing" does not exist, so the file cannot be created, and nothing may be sent
    // to the controller.
    dialogs.setNextFileName(dir.filePath(QStringLiteral("missing/out.vlf")));
    click("Logbuch_save_Button");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("Logbuch-File kann nicht angelegt werden:\n")));
    EXPECT_EQ(port->written, before);
    EXPECT_TRUE(usable());

    // The dialog cancelled.
    dialogs.setNextFileName(QString());
    // An empty file name stands for a cancelled dialog; the page must stay usable.
    click("Logbuch_save_Button");
    EXPECT_TRUE(usable());

    // "Abbrechen" while reading, then Escape.
    port->controller().setSilent(true);
    click("Logbuch_Button");
    ASSERT_TRUE(waiting());
    EXPECT_TRUE(find("Logbuch_Abbrechen")->isEnabled());
    click("Logbuch_Abbrechen");
    EXPECT_TRUE(usable());
    click("Logbuch_Button");
    ASSERT_TRUE(waiting());
    // Looks for the enabled Escape shortcut and fires its signal directly, without a key event.
    QShortcut* escape = nullptr;
    for (QShortcut* s : window->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::Key_Escape) && s->isEnabled())
            escape = s;
    ASSERT_NE(escape, nullptr);
    emit escape->activated();
    EXPECT_TRUE(usable());
    // Status panel 5 shows the same text as transferEndText(TransferEnd::Cancelled).
    EXPECT_EQ(panel(5), QStringLiteral("\u00dcbertragung abgebrochen"));

    // Silence while saving: the read stalls and ends.
    window->logbook().session().watch().setStallInterval(50);
    dialogs.setNextFileName(dir.filePath(QStringLiteral("out.vlf")));
    click("Logbuch_save_Button");
    ASSERT_TRUE(waiting());
    ASSERT_TRUE(waitUntil([&] { return usable(); }));
    EXPECT_EQ(panel(5), QStringLiteral("Zeit\u00fcberschreitung"));
    EXPECT_TRUE(find("LogbuchProgressBar")->isHidden());
    // A save that timed out writes no file at all, not even a partial one.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.vlf"))));
    // Each early end says what it left; the time-out also what to do.
    ASSERT_FALSE(dialogs.notices.isEmpty());
    // The last notice comes from the earlier Escape cancel; the time-out itself is reported in a
    // message box.
    EXPECT_EQ(dialogs.notices.last(),
              QStringLiteral("\u00dcbertragung abgebrochen: Das Logbuch wurde nicht vollst\u00e4ndig gelesen."));
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_TRUE(dialogs.shown.last().startsWith(QStringLiteral("Zeit\u00fcberschreitung: Die Steuerung antwortet nicht mehr")));
    EXPECT_TRUE(dialogs.shown.last().contains(QStringLiteral("Die Datei wurde nicht geschrieben.")));
    EXPECT_TRUE(dialogs.shown.last().contains(QStringLiteral("Pr\u00fcfen Sie das Kabel")));
}
