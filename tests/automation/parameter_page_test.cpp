/*
 * Fixture tests for the parameter page of the main window, driven through the real widgets found
 * by object name, with ScriptedDialogs answering the file pickers. Before each test the fixture
 * runs startUp. Then enter replays page entry, which copies model values such as motor names,
 * alarm patterns and parameter indices into the controls. User picks flow back into the model
 * through a combo's activated signal or a list's row change. Tests cover the start-up defaults,
 * switching profiles, copying the standard profile, saving the group masks held by the 32 check
 * boxes, and fitting motor names into their labels.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <array>

#include "automation/automation_editors.h"
#include "automation/parameter_page.h"
#include "core/text.h"
#include "window/file_actions.h"
#include "file/settings_io.h"
#include "widgets/dialogs.h"
#include "widgets/scripted_dialogs.h"
#include "window/main_window.h"
#include "widgets/widgets.h"

using namespace lumivox;

namespace {

// Each test gets a fresh window and dialogs. model is a reference into the window's own image, so
// a write to it is what page entry reads and what picks change.
struct ParameterPageTest : ::testing::Test {
    ScriptedDialogs dialogs;
    TVirelta window{&dialogs};
    SettingsImage& model = window.model();

    // startUp runs before each test, so the controls already hold their initial values when a test
    // first reads them.
    void SetUp() override { window.automation().startUp(); }

    // Looks a control up by object name. When it is absent, this records a non-fatal failure that
    // names it and returns the pointer as found.
    template <typename T = QWidget>
    T* get(const QString& name)
    {
        T* w = control<T>(&window, name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }
    // setCurrentIndex does not emit activated, and activated is the signal that stores a pick into
    // the model, so it is emitted by hand with the same index.
    void pick(const char* name, int index)
    {
        auto* combo = get<QComboBox>(QString::fromLatin1(name));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Replays entering the Parameter page, the step that copies the model into its controls.
    void enter() { window.automation().pageEntered(window.page(QStringLiteral("Parameter"))); }
};

}  // namespace

TEST_F(ParameterPageTest, StartsWithTheDefaultsAndEntryShowsTheModel)
{
    EXPECT_EQ(get<QComboBox>(QStringLiteral("ZufallsZeitspanne"))->currentText(), QStringLiteral("± 30 min"));
    EXPECT_EQ(get<QComboBox>(QStringLiteral("OffsetInnentemperatur"))->currentText(), QStringLiteral("0 °C"));
    EXPECT_EQ(get<QComboBox>(QStringLiteral("Heiz_Hysterese"))->currentText(), QStringLiteral("± 0,3 °C"));
    EXPECT_EQ(get<QComboBox>(QStringLiteral("AktivesProfil"))->currentText(), QStringLiteral("Standard"));
    // Each of the eight alarm lists starts at row 1, the default alarm pattern.
    for (int m = 1; m <= 8; ++m)
        EXPECT_EQ(get<QListWidget>(QStringLiteral("AS_%1").arg(m))->currentRow(), 1) << m;

    // These model values change without the page knowing, so only entry can show them. Motor 3's
    // name appears in its label and its group box, its pattern shows as row 2, and hysteresis
    // index 0 shows as the item 2.
    model.MotorNamen[2] = "Erker";
    model.AlarmPattern[2] = 2;
    model.Parameter.BeschattungsHysterese = 0;
    get<QCheckBox>(QStringLiteral("CheckBox12"))->setChecked(true);
    enter();
    EXPECT_EQ(get<QLabel>(QStringLiteral("AS_3_Label"))->text(), QStringLiteral("Erker"));
    EXPECT_EQ(get<QCheckBox>(QStringLiteral("CheckBox3"))->text(), QStringLiteral("Erker"));
    // Boxes past the first group carry no motor name.
    EXPECT_TRUE(get<QCheckBox>(QStringLiteral("CheckBox11"))->text().isEmpty());
    EXPECT_EQ(get<QListWidget>(QStringLiteral("AS_3"))->currentRow(), 2);
    EXPECT_EQ(get<QComboBox>(QStringLiteral("BeschattungsHysterese"))->currentText(), QStringLiteral("2"));
    EXPECT_TRUE(get<QCheckBox>(QStringLiteral("CheckBox12"))->isChecked());   // entry leaves the boxes alone
}

TEST_F(ParameterPageTest, PicksStoreIntoTheModel)
{
    // Setting the row in code is enough here, because the list's row change writes straight into
    // AlarmPattern.
    model.AlarmPattern[2] = 0;
    enter();
    get<QListWidget>(QStringLiteral("AS_3"))->setCurrentRow(1);   // the circle
    EXPECT_EQ(model.AlarmPattern[2], 1);
    // The model keeps the picked index as given, both for the first item and for a high one.
    pick("OffsetAussentemperatur", 0);
    pick("ZufallsZeitspanne", 252);
    EXPECT_EQ(model.Parameter.OffsetAussentemperatur, 0);
    EXPECT_EQ(model.Parameter.ZufallsZeitspanne, 252);
}

TEST_F(ParameterPageTest, ProfileSwitchChoosesTheEditedProfileAndItsLabels)
{
    // Picking the alternative profile makes it both the active one and the edited one, and shows
    // three labels that mark that state.
    pick("AktivesProfil", 1);
    EXPECT_EQ(model.Parameter.AktivesProfil, 1);
    EXPECT_EQ(model.BearbeitetesProfil, 1);
    for (const char* label : {"AP_Label1", "AP_Label2", "AP_Label3"})
        EXPECT_FALSE(get(QString::fromLatin1(label))->isHidden()) << label;
    EXPECT_EQ(get<QLabel>(QStringLiteral("AP_Label3"))->text(), QStringLiteral("Alternatives Profil ist aktiv"));

    // The shading page now reads profile 1. EinAus 0 shows as EIN there, while the default of 1
    // shows as AUS.
    model.Beschattung[1][0].EinAus = 0;
    window.automation().refreshPage(QStringLiteral("Beschattung_Maske"));
    EXPECT_EQ(get<QComboBox>(QStringLiteral("BA_EIN_AUS"))->currentText(), QStringLiteral("EIN"));

    // Going back to Standard makes the edited profile follow, and the labels hide again.
    pick("AktivesProfil", 0);
    EXPECT_EQ(model.BearbeitetesProfil, 0);
    for (const char* label : {"AP_Label1", "AP_Label2", "AP_Label3"})
        EXPECT_TRUE(get(QString::fromLatin1(label))->isHidden()) << label;
}

TEST_F(ParameterPageTest, CopyButtonCopiesTheStandardProfile)
{
    // With every flag cleared first, any flag found set afterwards comes from the copy.
    // HeizungsSteuerung is not copied, so the target keeps its own value of 3.
    model.markAllSent();
    model.Beschattung[0][5].Helligkeit = 7;
    model.HeizungsSteuerung[1][5].TagTemperatur = 3;
    get<QAbstractButton>(QStringLiteral("Profil_Kopieren"))->click();
    EXPECT_EQ(model.Beschattung[1][5].Helligkeit, 7);
    EXPECT_EQ(model.Beschattung[1][5].Geaendert, 1);
    EXPECT_EQ(model.HeizungsSteuerung[1][5].TagTemperatur, 3);
}

// The window takes a file's masks in as its 32 boxes hold them, and a tick
// writes the image; lumivox-cli normalize applies the same rule, so both
// write the same bytes (a mask of 300 comes back as 255).
TEST_F(ParameterPageTest, SavedMasksComeFromTheCheckBoxesAsNormalizeWritesThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in.vsz"));
    const QString fromWindow = dir.filePath(QStringLiteral("window.vsz"));
    const QString normalized = dir.filePath(QStringLiteral("normalized.vsz"));
    SettingsImage image;
    // The input holds masks 5, 0, 300 and 128, and 300 lies outside the range of eight boxes.
    image.GruppenZentralsteuerung.Gruppe = {5, 0, 300, 128};
    QString message;
    ASSERT_TRUE(saveSettingsFile(in, image, &message)) << qPrintable(message);

    // The next file dialog answers with the input path. Reading the file ticks boxes 1 and 3 for
    // 5, all eight boxes of group 3 (17 to 24) for 300, and box 32 for 128.
    dialogs.setNextFileName(in);
    window.files().Read_From_DiskClick();
    for (int box : {1, 3, 17, 18, 24, 32})
        EXPECT_TRUE(get<QCheckBox>(QStringLiteral("CheckBox%1").arg(box))->isChecked()) << box;
    get<QCheckBox>(QStringLiteral("CheckBox10"))->setChecked(true);   // motor 2 into group 2
    // Saving rebuilds the masks from the boxes, so group 2 becomes 2 and 300 is written as 255.
    dialogs.setNextFileName(fromWindow);
    window.files().SaveToDisk_ButtonClick();
    EXPECT_EQ(model.GruppenZentralsteuerung.Gruppe, (std::array<int32_t, 4>{5, 2, 255, 128}));

    // The command-line path loads the same input, normalizes it and applies the same group-2
    // change by value. Both files must then match byte for byte.
    SettingsImage cli;
    ASSERT_TRUE(loadSettingsFile(in, cli, &message)) << qPrintable(message);
    normalizeGroupMasks(cli);
    cli.GruppenZentralsteuerung.Gruppe[1] = 2;
    ASSERT_TRUE(saveSettingsFile(normalized, cli, &message)) << qPrintable(message);
    QFile a(fromWindow), b(normalized);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// The motor names under the alarm lists and beside group 1: whole where there
// is room, else without their middle, so two awnings that share a beginning
// stay apart; the tooltip holds the whole name, and no name covers another
// control or leaves its group.
TEST_F(ParameterPageTest, MotorNamesStayWholeOrApart)
{
    // Two names share a leading word, and two twelve-letter names differ only in their last
    // letter. The rest are short and must fit whole.
    const std::array<const char*, 8> names = {"Wohnzimmer", "Markise S\xFC" "d", "Markise West", "K\xFC" "che",
                                              "WWWWWWWWWWWW", "Schlafzimmer", "Bad", "WWWWWWWWWWWX"};
    for (int m = 0; m < 8; ++m)
        model.MotorNamen[m] = names[m];
    enter();
    auto* group = get<QWidget>(QStringLiteral("GroupBox_AlarmSetUp"));
    // These are the rectangles already taken in the alarm group. Each label checked below is
    // appended, so each later label must also miss the earlier ones.
    std::vector<QRect> taken = {get(QStringLiteral("AlarmStatus"))->geometry(), get(QStringLiteral("Label31"))->geometry()};
    for (int m = 1; m <= 8; ++m)
        taken.push_back(get(QStringLiteral("AS_%1").arg(m))->geometry());
    QStringList alarmShown, groupShown;
    for (int m = 0; m < 8; ++m) {
        SCOPED_TRACE(names[m]);
        // Model names are held as Windows-1252 bytes, so the expected text is decoded before any
        // comparison.
        const QString name = fromWindows1252(model.MotorNamen[m]);
        auto* label = get<ElidedLabel>(QStringLiteral("AS_%1_Label").arg(m + 1));
        auto* box = get<QCheckBox>(QStringLiteral("CheckBox%1").arg(m + 1));
        EXPECT_EQ(label->toolTip(), name);
        EXPECT_EQ(box->toolTip(), name);
        QStyleOptionButton option;
        option.initFrom(box);
        // The room a check box gives its text is the contents sub-element of its style, which
        // leaves out the indicator.
        const int room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), room);   // a check box cuts, it does not elide
        EXPECT_TRUE(box->parentWidget()->rect().contains(box->geometry()));
        alarmShown << label->shownText();
        groupShown << box->text();
        // Only the all-W names may be shortened. Every other name must appear whole in both
        // places.
        if (!name.startsWith(QStringLiteral("WWW"))) {
            EXPECT_EQ(alarmShown.last(), name);
            EXPECT_EQ(groupShown.last(), name);
        }
        EXPECT_TRUE(group->rect().contains(label->geometry()));
        for (const QRect& other : taken)
            EXPECT_FALSE(label->geometry().intersects(other)) << "AS_" << m + 1 << "_Label";
        taken.push_back(label->geometry());
    }
    // Twelve wide letters lose their middle and keep both ends.
    for (const QStringList& shown : {alarmShown, groupShown}) {
        // Shortening must keep each pair distinct. The trailing X survives because the middle is
        // what goes.
        EXPECT_NE(shown[1], shown[2]);
        EXPECT_NE(shown[4], shown[7]);
        EXPECT_TRUE(shown[7].endsWith(QLatin1Char('X'))) << qPrintable(shown[7]);
    }
}
