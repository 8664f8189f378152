// Undo and redo of every change to the window's settings, the upload's
// flags after an undo, and the compare view's take-over.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "core/record_tables.h"
#include "file/settings_file.h"
#include <QComboBox>
#include <QLabel>
#include "history/compare_view.h"
#include "tracking/comparisons.h"
#include "tracking/edit_history.h"
#include "window/file_actions.h"
#include "window/settings_transfer_view.h"
#include "sim_window.h"

using namespace lumivox;
using lumivox::testing::drain;

namespace {

// The window runs on the simulated controller. make opens the window, shows it, works off pending
// link traffic and brings the controller up, then asserts that the link is up before any edit.
struct Undo : lumivox::testing::SimWindow {
    void make()
    {
        open();
        window->show();
        drain();
        comeUp();
        ASSERT_FALSE(link().state().LinkDown);
    }
    // A click somewhere neutral: the history takes what changed before it
    // as a step, as after any click of the user.
    void finishEdit()
    {
        QTest::mouseClick(window->statusBar1(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void transfer(const char* button)
    {
        click(button);
        drain();
        // The second pass of processEvents runs whatever the handlers of the first pass posted.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    QAction* action(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    // The model written in file format; equal bytes mean equal settings, so before and after an
    // edit can be compared directly.
    std::string bytes() const { return writeSettingsFile(window->model()); }
};

// A read failure is only an EXPECT, so the image still comes back, starting from the initialised
// defaults.
SettingsImage readSettings(const std::string& bytes)
{
    SettingsImage image;
    image.initialise();
    EXPECT_TRUE(readSettingsFile(bytes, image));
    return image;
}

}  // namespace

TEST_F(Undo, EveryKindOfEditIsOneStepBackAndForth)
{
    make();
    dialogs.setNextChoice(QStringLiteral("Testanlage"));
    transfer("Send_Button_WS");
    const struct {
        const char* what;
        std::function<void(TVirelta&, ScriptedDialogs&)> edit;
        const char* step;   // in the menu's words
    } cases[] = {
        {"a motor name", [](TVirelta& w, ScriptedDialogs&) { w.model().MotorNamen[0] = "Gaestebad"; },
         "Rückgängig: Motor 1: Name"},
        {"a switching time", [](TVirelta& w, ScriptedDialogs&) { w.model().Schaltzeit[0][0][1].Uhrzeit = 421; },
         "Rückgängig: Schaltzeiten Mo"},
        {"a shading field", [](TVirelta& w, ScriptedDialogs&) { w.model().Beschattung[0][2].Temperatur = 28; },
         "Rückgängig: Beschattung, Standard, Motor 3"},
        {"a parameter", [](TVirelta& w, ScriptedDialogs&) { w.model().Parameter.ZufallsZeitspanne = 10; },
         "Rückgängig: Parameter: "},
        {"a group", [](TVirelta& w, ScriptedDialogs&) { w.model().GruppenZentralsteuerung.Gruppe[1] = 0x0F; },
         "Rückgängig: Gruppe 2"},
        {"Jetzt kopieren",
         [](TVirelta& w, ScriptedDialogs& d) {
             // Copying asks for confirmation, so a yes is queued before the button is clicked; the
             // changed temperature gives the copy something to carry.
             w.model().Beschattung[0][5].Temperatur = 30;
             d.setNextAnswer(true);
             control<QPushButton>(&w, QStringLiteral("Profil_Kopieren"))->click();
         },
         " weitere"},
        {"a file load",
         [](TVirelta& w, ScriptedDialogs&) { w.files().loadFile(QStringLiteral(LUMIVOX_TEST_DATA "/varied.vsz")); },
         "Rückgängig: Datei laden: varied.vsz"},
    };
    for (const auto& c : cases) {
        // Closing the previous step first makes each case's edit a step of its own.
        finishEdit();
        const std::string before = bytes();
        c.edit(*window, dialogs);
        finishEdit();
        const std::string after = bytes();
        // An edit that left the bytes unchanged would make the undo and redo checks below pass
        // trivially.
        ASSERT_NE(after, before) << c.what;
        EXPECT_TRUE(action("Menu_Rueckgaengig")->text().contains(QString::fromUtf8(c.step)))
            << c.what << ": " << action("Menu_Rueckgaengig")->text().toStdString();
        action("Menu_Rueckgaengig")->trigger();
        // Undo must return to the bytes before the edit, and redo to the bytes after it, each
        // compared through sameSettings.
        EXPECT_TRUE(sameSettings(readSettings(before), window->model())) << c.what;
        action("Menu_Wiederholen")->trigger();
        EXPECT_TRUE(sameSettings(readSettings(after), window->model())) << c.what;
    }
    // The pages show what an undo restored at once: the name lists among them.
    action("Menu_Rueckgaengig")->trigger();   // the file load
    // Seven cases each left one step after their undo and redo. The first undo above took the file
    // load, and these six take the rest back to the downloaded state, so motor 1 is no longer
    // "Gaestebad" in the room list.
    for (int i = 0; i < 6; ++i)
        action("Menu_Rueckgaengig")->trigger();
    EXPECT_TRUE(find<QComboBox>("CB_Raum")->itemText(0).startsWith(QStringLiteral("Wohnzimmer")))
        << find<QComboBox>("CB_Raum")->itemText(0).toStdString();
}

TEST_F(Undo, AnUndoAfterAnUploadSendsTheOldValueBack)
{
    make();
    dialogs.setNextChoice(QStringLiteral("Testanlage"));
    transfer("Send_Button_WS");
    // The controller's memory before the edit, to compare with after the undo has been sent.
    const std::string original = port->controller().memory().dump();
    const int32_t old = window->model().Beschattung[0][2].Temperatur;
    window->model().Beschattung[0][2].Temperatur = old + 3;
    window->model().Beschattung[0][2].Geaendert = 1;   // as the editor flags it
    finishEdit();
    transfer("Read_Button_WS");
    // After the upload the flag is cleared and the controller holds the edited value.
    ASSERT_EQ(window->model().Beschattung[0][2].Geaendert, 0);
    ASSERT_NE(port->controller().memory().dump(), original);

    action("Menu_Rueckgaengig")->trigger();
    EXPECT_EQ(window->model().Beschattung[0][2].Temperatur, old);
    // The undo flags only the record it restored, because the controller now differs from the
    // window there; the next record, [0][3], stays unflagged.
    EXPECT_EQ(window->model().Beschattung[0][2].Geaendert, 1);   // the controller holds the new value
    EXPECT_EQ(window->model().Beschattung[0][3].Geaendert, 0);
    transfer("Read_Button_WS");
    // Sending the restored value brings the controller's memory back to what it was at first.
    EXPECT_EQ(port->controller().memory().dump(), original);
}

TEST_F(Undo, UndoingADownloadBringsBackTheUploadsQuestion)
{
    make();
    EXPECT_EQ(window->transfers().origin().source, SettingsTransferView::Source::Defaults);
    dialogs.setNextChoice(QStringLiteral("Testanlage"));
    transfer("Send_Button_WS");
    EXPECT_EQ(window->transfers().origin().source, SettingsTransferView::Source::Download);
    EXPECT_TRUE(action("Menu_Rueckgaengig")->text().endsWith(QStringLiteral("Steuerung --> PC")));
    action("Menu_Rueckgaengig")->trigger();
    EXPECT_EQ(window->transfers().origin().source, SettingsTransferView::Source::Defaults);
    // The defaults again differ from what was read: the mark of unsaved edits.
    EXPECT_EQ(window->shownTitle().section(QStringLiteral(" - "), 1, 1), QStringLiteral("Testanlage*"));
    const qsizetype shown = dialogs.shown.size();
    // No answer is queued, so askYesNo returns false and the upload asks exactly one question,
    // about the defaults.
    transfer("Read_Button_WS");   // no answer: "Nein"
    ASSERT_EQ(dialogs.shown.size(), shown + 1);
    EXPECT_TRUE(dialogs.shown.last().contains(QStringLiteral("Vorgabewerte")));
}

// Right after a complete download nothing was changed, and "Was wird
// gesendet?" says so first, in words; the title names the controller read,
// no longer the file loaded before. An edit ends "Keine Änderungen".
TEST_F(Undo, AfterADownloadThePreviewSaysNothingChangedAndTheTitleNamesTheController)
{
    make();
    dialogs.setNextFileName(dir.filePath(QStringLiteral("vorher.vsz")));
    // Saving and then loading vorher.vsz makes the title name that file, so the download
    // afterwards has a file name it must replace.
    window->files().SaveToDisk_ButtonClick();
    ASSERT_TRUE(window->files().loadFile(dir.filePath(QStringLiteral("vorher.vsz"))));
    ASSERT_TRUE(window->shownTitle().contains(QStringLiteral("vorher.vsz")));
    dialogs.setNextChoice(QStringLiteral("Testanlage"));
    transfer("Send_Button_WS");
    EXPECT_FALSE(window->shownTitle().contains(QStringLiteral("vorher.vsz"))) << window->shownTitle().toStdString();
    EXPECT_TRUE(window->shownTitle().contains(QStringLiteral(" - VWS 880 W 8 8STG, gelesen ")))
        << window->shownTitle().toStdString();

    // Each call clicks the preview button again and reads the text; a missing text widget yields
    // an empty string and fails the checks below.
    const auto preview = [this] {
        click("Vorschau_Button");
        auto* text = window->findChild<QPlainTextEdit*>(QStringLiteral("Vorschau_Text"));
        return text ? text->toPlainText() : QString();
    };
    const QString unchanged = preview();
    EXPECT_TRUE(unchanged.startsWith(QStringLiteral("Steuerung: VWS 880 W 8 8STG\nKeine Änderungen: ")))
        << unchanged.toStdString();
    EXPECT_FALSE(unchanged.contains(QStringLiteral("Abschluss")));
    EXPECT_TRUE(unchanged.contains(QStringLiteral("(letzter des Blocks)")));

    window->model().Beschattung[0][2].Temperatur += 1;
    window->model().Beschattung[0][2].Geaendert = 1;
    // A flagged record ends "Keine Änderungen".
    EXPECT_FALSE(preview().contains(QStringLiteral("Keine Änderungen")));
    // A parameter carries no flag, yet it differs from the controller's.
    window->model().Beschattung[0][2].Temperatur -= 1;
    window->model().Beschattung[0][2].Geaendert = 0;
    window->model().Parameter.OffsetAussentemperatur += 1;
    // The shading edit is undone and unflagged first, so only the parameter can account for the
    // difference here.
    EXPECT_FALSE(preview().contains(QStringLiteral("Keine Änderungen")));
}

TEST_F(Undo, TakingOverOneRowChangesExactlyThatField)
{
    make();
    window->model().Beschattung[0][2].Temperatur = 28;
    window->model().MotorNamen[4] = "Flur";
    finishEdit();
    const SettingsImage edited = window->model();
    // Comparing with the defaults yields two rows, one for the shading temperature and one for
    // motor 5's name.
    window->comparisons().withDefaults();
    CompareView* view = window->comparisons().view();
    ASSERT_NE(view, nullptr);
    auto* table = control<QTreeWidget>(view, QStringLiteral("Unterschiede"));
    ASSERT_EQ(table->topLevelItemCount(), 2);
    // The order of the two rows is not assumed; the shading row is picked by the text in column 1.
    QTreeWidgetItem* shading = table->topLevelItem(0)->text(1) == QStringLiteral("Beschattung") ? table->topLevelItem(0)
                                                                                                 : table->topLevelItem(1);
    shading->setCheckState(0, Qt::Checked);
    // The signal is emitted directly, as the view's own button would emit it.
    emit view->takeOverRequested();

    SettingsImage expected = edited;
    // Of the two edits, only the shading temperature takes the default value; motor 5 keeps
    // "Flur".
    expected.Beschattung[0][2].Temperatur = SettingsImage().Beschattung[0][2].Temperatur;
    EXPECT_TRUE(sameSettings(expected, window->model()));
    // The taken-over value differs from what the controller last held, so the record is flagged
    // for upload.
    EXPECT_EQ(window->model().Beschattung[0][2].Geaendert, 1);
    // The comparison runs again after the take-over, leaving only the name row.
    EXPECT_EQ(table->topLevelItemCount(), 1);   // compared again
    EXPECT_TRUE(action("Menu_Rueckgaengig")->text().startsWith(QStringLiteral("Rückgängig: Übernehmen: ")));
    action("Menu_Rueckgaengig")->trigger();
    EXPECT_TRUE(sameSettings(edited, window->model()));
}

TEST_F(Undo, ComparingWithTheControllerLeavesTheWindowAlone)
{
    make();
    const SettingsImage before = window->model();
    window->comparisons().withController();
    drain();
    QCoreApplication::processEvents();
    // operator== compares the flags as well, which is stricter than sameSettings.
    EXPECT_TRUE(before == window->model());   // values, flags and all
    CompareView* view = window->comparisons().view();
    ASSERT_NE(view, nullptr);
    EXPECT_GT(control<QTreeWidget>(view, QStringLiteral("Unterschiede"))->topLevelItemCount(), 0);
    EXPECT_TRUE(control<QLabel>(view, QStringLiteral("Seiten"))->text().contains(QStringLiteral("Steuerung VWS 880")));
    // No undo step was recorded, since comparing with the controller changed nothing in the
    // window.
    EXPECT_FALSE(action("Menu_Rueckgaengig")->isEnabled());
}

// After a lost link nothing is known of the controller: an undo may add
// flags but never take one away, and the upload still asks first.
TEST_F(Undo, AnUndoAfterALostLinkKeepsEveryFlagAndTheQuestion)
{
    make();
    dialogs.setNextChoice(QStringLiteral("Testanlage"));
    transfer("Send_Button_WS");
    window->model().Beschattung[0][2].Temperatur += 1;
    finishEdit();
    // As the link does when it loses the controller.
    window->model().markAllChangedExceptHeating();
    emit window->link().controller().linkLost();
    action("Menu_Rueckgaengig")->trigger();
    // The undo of the temperature edit leaves both records flagged, the neighbour in shading and a
    // switching time alike, and the origin stays LinkLost.
    EXPECT_EQ(window->model().Beschattung[0][3].Geaendert, 1);
    EXPECT_EQ(window->model().Schaltzeit[0][0][0].Geaendert, 1);
    EXPECT_EQ(window->transfers().origin().source, SettingsTransferView::Source::LinkLost);
}
