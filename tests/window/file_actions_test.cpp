/*
 * Drives the main window's save and load buttons through scripted dialogs and checks the settings
 * image, the bytes on disk, the window title and every message shown. A file name or a yes/no
 * answer is queued on the dialogs before a button is clicked, and the tests check the texts the
 * dialogs recorded afterwards. Each test takes a copy of the model first and compares with
 * differences() against it, so any field a failed or declined load touched shows up. A counter of
 * motorNamesChanged signals tells whether a load went through (one) or was refused or cancelled
 * (none).
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include "widgets/dialogs.h"
#include "widgets/scripted_dialogs.h"
#include "window/main_window.h"
#include "widgets/widgets.h"
#include "file/settings_file.h"
#include "../file/file_test_support.h"

using namespace lumivox;
using namespace lumivox::filetest;

namespace {

struct FileButtons : ::testing::Test {
    ScriptedDialogs dialogs;
    // Members are built in declaration order, so the scripted dialogs exist before the window that
    // is given their address.
    TVirelta window{&dialogs};
    QTemporaryDir dir;
    // Counts motorNamesChanged from SetUp on; it is never reset, so tests that loop expect it to
    // add up across passes.
    int namesChanged = 0;

    void SetUp() override
    {
        window.FormActivate();
        // Messages shown during activation are dropped so each test sees only those its own clicks
        // caused.
        dialogs.shown.clear();
        QObject::connect(&window.pageContext(), &PageContext::motorNamesChanged, [this] { ++namesChanged; });
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    static void put(const QString& file, const std::string& bytes) { writeBytes(file.toStdString(), bytes); }
    static std::string get(const QString& file) { return readBytes(file.toStdString()); }

    void click(const char* button)
    {
        // An ASSERT inside this helper leaves only the helper, not the test; the test carries on
        // after a missing button.
        auto* b = control<QPushButton>(&window, QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }

    // CheckBox1 .. CheckBox32 of the group page.
    std::vector<QCheckBox*> groupBoxes()
    {
        std::vector<QCheckBox*> boxes;
        // Runs 1 to 32 inclusive, so index i holds CheckBox i+1; control may give null, which the
        // group test checks.
        for (int i = 1; i <= 32; ++i)
            boxes.push_back(control<QCheckBox>(&window, QStringLiteral("CheckBox%1").arg(i)));
        return boxes;
    }
};

}  // namespace

TEST_F(FileButtons, SaveWritesTheImageAndChangesNothing)
{
    window.model().markAllSent();
    const SettingsImage before = window.model();
    dialogs.setNextFileName(path("a.vsz"));
    click("SaveToDisk_Button");
    EXPECT_EQ(dialogs.filtersAsked, QStringList{QStringLiteral("Virelta Schaltzeiten (*.vsz)|*.vsz")});
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(QLatin1Char('|')).toStdString();
    // A fresh window's image saves byte for byte as the defaults fixture.
    EXPECT_TRUE(get(path("a.vsz")) == fixture("defaults.vsz"));
    EXPECT_EQ(differences(window.model(), before), std::vector<std::string>{});
    // The title carries the file name without its folder.
    EXPECT_EQ(window.shownTitle(), QStringLiteral("Lumivox  V5.509.09 - a.vsz"));
}

TEST_F(FileButtons, OverwriteIsAskedAndNeinKeepsTheFile)
{
    // The file is reset to "old" on each pass, so both the "Nein" pass and the "Ja" pass find an
    // existing file to ask about.
    for (bool yes : {false, true}) {
        put(path("a.vsz"), "old");
        dialogs.shown.clear();
        dialogs.setNextFileName(path("a.vsz"));
        dialogs.setNextAnswer(yes);
        click("SaveToDisk_Button");
        const QString question = QDir::toNativeSeparators(path("a.vsz"))
                                 + QStringLiteral(" existiert. Wollen Sie die Datei überschreiben?");
        if (yes) {
            EXPECT_EQ(dialogs.shown, QStringList{question});
            EXPECT_TRUE(get(path("a.vsz")) == fixture("defaults.vsz"));
        } else {
            // On "Nein" a second message follows the question; on "Ja" the question is the only
            // one.
            EXPECT_EQ(dialogs.shown, (QStringList{question, QStringLiteral("Die Daten wurden nicht gespeichert")}));
            EXPECT_EQ(get(path("a.vsz")), "old");
        }
    }
}

TEST_F(FileButtons, CancelledDialogsDoNothing)
{
    window.model().markAllSent();
    const SettingsImage before = window.model();
    // No file name is queued, so both dialogs come back empty and neither button may show anything
    // or change the model.
    click("SaveToDisk_Button");
    click("Read_From_Disk");
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(namesChanged, 0);
    EXPECT_EQ(differences(window.model(), before), std::vector<std::string>{});
}

TEST_F(FileButtons, ASaveThatCannotWriteShowsTheError)
{
    // The folder "missing" is never created, so the write fails; only the message's start, the
    // native path, is pinned.
    dialogs.setNextFileName(path("missing/a.vsz"));
    click("SaveToDisk_Button");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith(QDir::toNativeSeparators(path("missing/a.vsz"))));
}

TEST_F(FileButtons, LoadReplacesTheModelAndRefreshesTheEditors)
{
    // Set before the load and expected again after it: a load keeps this field as the window had
    // it.
    window.model().BearbeitetesProfil = 1;
    window.model().markAllSent();
    dialogs.setNextFileName(QString::fromStdString(fixturePath("varied.vsz")));
    click("Read_From_Disk");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(QLatin1Char('|')).toStdString();
    SettingsImage expected = variedImage();
    expected.BearbeitetesProfil = 1;
    EXPECT_EQ(differences(window.model(), expected), std::vector<std::string>{});
    EXPECT_EQ(namesChanged, 1);
    EXPECT_EQ(window.shownTitle(), QStringLiteral("Lumivox  V5.509.09 - varied.vsz"));
    // The room editor goes back to its first entry, and entry 6 shows the loaded name with its
    // non-ASCII letters intact.
    auto* raum = control<QComboBox>(&window, QStringLiteral("CB_Raum"));
    ASSERT_NE(raum, nullptr);
    EXPECT_EQ(raum->currentIndex(), 0);
    EXPECT_EQ(raum->itemText(6), QStringLiteral("Straße=Süd,Ost"));
    auto* day = control<QComboBox>(&window, QStringLiteral("CB_Wochentag"));
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->currentText(), QStringLiteral("Mo"));
}

TEST_F(FileButtons, AFailedLoadChangesNothing)
{
    // The whole fixture followed by a section whose value is no integer; the message names the
    // value and a line.
    put(path("bad.vsz"), fixture("varied.vsz") + "[Wind_Motor1_Profil1]\r\nGeschwindigkeit=viel\r\n");
    window.model().markAllSent();
    // A non-default mask in the copy, so a failed load that reset it would show as a difference.
    window.model().GruppenZentralsteuerung.Gruppe = {1, 2, 3, 4};
    const SettingsImage before = window.model();
    const struct {
        const char* file;
        QString message;
    } cases[] = {
        {"bad.vsz", QStringLiteral("'viel' ist kein gültiger Integerwert (Zeile 4900)")},
        {"none.vsz", QStringLiteral("File not found")},
    };
    for (const auto& c : cases) {
        dialogs.shown.clear();
        dialogs.setNextFileName(path(c.file));
        click("Read_From_Disk");
        // Each case shows exactly one message, and neither the model nor the counter moves.
        EXPECT_EQ(dialogs.shown, QStringList{c.message});
        EXPECT_EQ(differences(window.model(), before), std::vector<std::string>{}) << c.file;
        EXPECT_EQ(namesChanged, 0);
    }
}

// A cut-off copy loads only when the user says so; "Nein", the default,
// leaves everything as it was.
TEST_F(FileButtons, ACutOffFileLoadsOnlyOnRequest)
{
    const std::string whole = fixture("varied.vsz");
    const std::size_t cut = whole.find("[Wind_Motor1_Profil1]");
    ASSERT_NE(cut, std::string::npos);
    // The file ends just before the first wind section, so it is whole up to there but lacks the
    // rest.
    put(path("cut.vsz"), whole.substr(0, cut));
    window.model().markAllSent();
    const SettingsImage before = window.model();
    // "Nein" first: nothing changes and the counter stays 0; then "Ja": the model changes and the
    // counter reaches 1.
    for (const bool yes : {false, true}) {
        dialogs.shown.clear();
        dialogs.setNextFileName(path("cut.vsz"));
        dialogs.setNextAnswer(yes);
        click("Read_From_Disk");
        ASSERT_EQ(dialogs.shown.size(), 1) << yes;
        EXPECT_TRUE(dialogs.shown[0].contains(QStringLiteral("ist unvollständig"))) << yes;
        EXPECT_TRUE(dialogs.shown[0].contains(QStringLiteral("[DaemmerungAbend_Motor8_Profil2]"))) << yes;
        EXPECT_EQ(differences(window.model(), before).empty(), !yes) << yes;
        EXPECT_EQ(namesChanged, yes ? 1 : 0) << yes;
    }
    // A value from before the cut arrives as the full fixture has it.
    EXPECT_EQ(window.model().Beschattung[0][0].Temperatur, variedImage().Beschattung[0][0].Temperatur);
}

// A tick is in the image at once, so a save writes it; a loaded file's
// masks are taken as the boxes hold them (300 as 255, -1 as 0) and shown.
TEST_F(FileButtons, GroupCheckBoxesWriteTheImageAndShowALoadedFile)
{
    const auto boxes = groupBoxes();
    ASSERT_EQ(boxes.size(), 32u);
    for (QCheckBox* box : boxes)
        ASSERT_NE(box, nullptr);
    // Eight boxes per group, box k as bit (k-1)%8 of group (k-1)/8: boxes 1 and 3 give group 1 the
    // mask 1+4=5, box 32 gives group 4 the mask 128.
    for (int i : {0, 2, 31})   // boxes 1, 3 and 32
        boxes[i]->setChecked(true);
    EXPECT_EQ(window.model().GruppenZentralsteuerung.Gruppe, (std::array<int32_t, 4>{5, 0, 0, 128}));
    dialogs.setNextFileName(path("a.vsz"));
    click("SaveToDisk_Button");
    EXPECT_NE(get(path("a.vsz")).find("Gruppe_1=5\r\nGruppe_2=0\r\nGruppe_3=0\r\nGruppe_4=128\r\n"), std::string::npos);

    // Gruppe_4 is absent and stays 0; -1 becomes 0 and 300 becomes 255, as the boxes can hold
    // them.
    put(path("b.vsz"), "[Gruppen-Zentralsteuerung_]\r\nGruppe_1=-1\r\nGruppe_2=6\r\nGruppe_3=300\r\n");
    dialogs.setNextFileName(path("b.vsz"));
    dialogs.setNextAnswer(true);   // a file of one section is cut off: load it anyway
    click("Read_From_Disk");
    for (int i = 0; i < 32; ++i) {
        // Mask 6 sets bits 1 and 2 of group 2, indices 9 and 10; mask 255 sets all of group 3,
        // indices 16 to 23.
        const bool expected = i == 9 || i == 10 || (i >= 16 && i < 24);
        EXPECT_EQ(boxes[i]->isChecked(), expected) << "CheckBox" << i + 1;
    }
    EXPECT_EQ(window.model().GruppenZentralsteuerung.Gruppe, (std::array<int32_t, 4>{0, 6, 255, 0}));
    // Box 2 is bit 1 of group 1, so the mask there goes from 0 to 2 and the other groups stay as
    // loaded.
    boxes[1]->setChecked(true);   // motor 2 into group 1
    dialogs.setNextFileName(path("c.vsz"));
    click("SaveToDisk_Button");
    EXPECT_NE(get(path("c.vsz")).find("Gruppe_1=2\r\nGruppe_2=6\r\nGruppe_3=255\r\nGruppe_4=0\r\n"), std::string::npos);
}

// A folder stands in for any target that is no regular file (a device, a
// pipe): refused before the overwrite question, nothing touched.
TEST_F(FileButtons, SavingOntoSomethingThatIsNoFileIsRefusedWithoutAQuestion)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.vsz")));
    dialogs.setNextFileName(path("folder.vsz"));
    // "Ja" is queued, so had the overwrite question been asked the folder would have been chosen
    // for writing; only the refusal may appear.
    dialogs.setNextAnswer(true);
    click("SaveToDisk_Button");
    EXPECT_EQ(dialogs.shown, QStringList{QDir::toNativeSeparators(path("folder.vsz")) +
                                         QStringLiteral(" ist ein Ordner oder Gerät, keine Datei, und wird nicht überschrieben.")});
    EXPECT_TRUE(QFileInfo(path("folder.vsz")).isDir());
}

TEST_F(FileButtons, LoadingAFileThatIsNoSettingsFileChangesNothing)
{
    // A line of the key=value form but no section header: rejected whole, with no cut-off
    // question.
    put(path("README.md"), "# Lumivox\n\nEinAus=Ein\n");
    window.model().markAllSent();
    const SettingsImage before = window.model();
    dialogs.setNextFileName(path("README.md"));
    click("Read_From_Disk");
    EXPECT_EQ(dialogs.shown,
              QStringList{QDir::toNativeSeparators(path("README.md")) + QStringLiteral(" ist keine Einstellungsdatei.")});
    EXPECT_EQ(namesChanged, 0);
    EXPECT_EQ(differences(window.model(), before), std::vector<std::string>{});
}
