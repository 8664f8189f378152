/*
 * Drives the schedule page through googletest, building it from a settings image inside a bare
 * parent widget and working its controls by object name, the way a user would. The SchedulePage
 * fixture owns the page, the image and the editor. Its helpers pick combo items, type and commit
 * motor names, and click list lines at a chosen x pixel. Each test writes records into
 * model.Schaltzeit, indexed [day][motor][number], then checks the combos, both list views, the
 * nine timeline bars B1 to B9 and the stored records. The record initialisers list Richtung,
 * Uhrzeit, Dauer, Gruppe and Funktion first, as the pick test reads them back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "../widgets/page_area.h"
#include "schedule/bar_strip.h"
#include "schedule/schedule_editor.h"

// Readable failure messages for texts.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace lumivox;

namespace {

// Day indices as the tests use them: Mo is 0 and So is 6, the same order as CB_Wochentag's items.
enum Day { Mo, Di, Mi, Do, Fr, Sa, So };

// The page in its start-up state, built from an image and a parent widget
// (no main window), driven by objectName.
struct SchedulePage : ::testing::Test {
    // Declared first because the next members bind to its parts. C++ initialises members in
    // declaration order, so moving editor above pages would hand the editor unbuilt references.
    lumivox::testing::PageArea pages{"Schaltzeit_Maske"};
    QWidget& window = pages.area;
    SettingsImage& model = pages.image;
    PageContext& context = pages.context;
    QWidget* page = pages.page("Schaltzeit_Maske");
    ScheduleEditor editor{context, page};
    // Counts motorNamesChanged emissions. The rename tests expect exactly one emission per
    // committed rename.
    int namesChanged = 0;

    SchedulePage()
    {
        // The image is initialised before the editor fills the mask and draws the timeline, so
        // those start-up steps read initialised records.
        model.initialise();
        editor.showMotorListFirst();
        editor.startUpMask();
        editor.drawTimeline();
        // Connected after the start-up calls, so any emission they cause is not counted. A test
        // that needs a fresh count sets it back to 0 itself.
        QObject::connect(&context, &PageContext::motorNamesChanged, [this] { ++namesChanged; });
    }

    QComboBox* combo(const char* name) { return control<QComboBox>(&window, QString::fromLatin1(name)); }
    QListWidget* list(const char* name) { return control<QListWidget>(&window, QString::fromLatin1(name)); }
    QLabel* label(const char* name) { return control<QLabel>(&window, QString::fromLatin1(name)); }

    // A user's pick in a drop-down list.
    void choose(const char* name, int index)
    {
        QComboBox* c = combo(name);
        ASSERT_NE(c, nullptr) << name;
        ASSERT_LT(index, c->count()) << name;
        // setCurrentIndex does not emit activated, because Qt keeps that signal for user picks.
        // Emitting it by hand is what reaches the editor's handlers. A failed ASSERT above returns
        // only from this helper.
        c->setCurrentIndex(index);
        emit c->activated(index);
    }

    // Day, motor and number as the user picks them, then Show.
    void cursorTo(int day, int motor, int number)
    {
        choose("CB_Wochentag", day);
        choose("CB_Raum", motor);
        choose("CB_Schaltzeit_Nr", number);
    }

    void typeName(const QString& name)
    {
        QLineEdit* edit = combo("CB_Raum")->lineEdit();
        // Selecting all first means the first typed character replaces the whole current name.
        edit->selectAll();
        for (QChar ch : name) {
            // Key code 0 with the character as text makes the line edit insert it like a typed
            // letter.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
    }

    void pressEnter()
    {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Sent to the combo itself, not to its line edit, as a committing Enter.
        QApplication::sendEvent(combo("CB_Raum"), &enter);
    }

    void leaveNameField()
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // A focus-out is the second way a typed name gets committed.
        QApplication::sendEvent(combo("CB_Raum"), &out);
    }

    void openNameList()
    {
        // Opening and closing the popup without choosing an item is the third way.
        combo("CB_Raum")->showPopup();
        combo("CB_Raum")->hidePopup();
    }

    // A click on a line at x pixels from the list's left edge.
    void clickLine(const char* name, int line, int x)
    {
        QListWidget* l = list(name);
        // The row is set first, then the mouse-down handler takes x, then the click handler reads
        // the current row of the list it is given. The same handler pair serves both lists.
        l->setCurrentRow(line);
        editor.DatenListe_TagMouseDown(x);
        editor.DatenListe_TagClick(l);
    }

    QString line(const char* name, int row) { return list(name)->item(row)->text(); }
};

// One expected timeline bar: its number in B1..B9, its x and width in pixels, its background
// colour and its caption.
struct BarSeen {
    int bar;
    int x, width;
    QColor colour;
    const char* caption;
};

void expectBars(const QWidget& window, const std::vector<BarSeen>& visible)
{
    // Each of the nine bars is checked. A bar not listed in visible must be collapsed to width 0.
    // A listed bar must match x, width, Window colour and text.
    for (int b = 1; b <= 9; ++b) {
        auto* bar = control<QLabel>(&window, QStringLiteral("B%1").arg(b));
        ASSERT_NE(bar, nullptr) << b;
        const BarSeen* seen = nullptr;
        for (const BarSeen& v : visible)
            if (v.bar == b)
                seen = &v;
        if (!seen) {
            EXPECT_EQ(bar->width(), 0) << "B" << b;
            continue;
        }
        EXPECT_EQ(bar->x(), seen->x) << "B" << b;
        EXPECT_EQ(bar->width(), seen->width) << "B" << b;
        EXPECT_EQ(bar->palette().color(QPalette::Window), seen->colour) << "B" << b;
        EXPECT_EQ(bar->text(), QString::fromLatin1(seen->caption)) << "B" << b;
    }
}

}  // namespace

TEST_F(SchedulePage, ControlsWithTheirItemsAndHints)
{
    // One row per combo: item count, first and last item text, and tooltip.
    struct Case { const char* name; int count; const char* first; const char* last; const char* hint; };
    const Case cases[] = {
        {"CB_Wochentag", 7, "Mo", "So", ""},
        {"CB_Raum", 8, "Motor 1", "Motor 8", ""},
        {"CB_Schaltzeit_Nr", 9, "1", " ", ""},
        {"CB_Up_Down", 2, "↑", "↓", "Laufrichtung"},
        {"CB_Schaltzeit", 1441, "     ", "23:59", "Aktivierungs-Uhrzeit"},
        {"CB_Dauer", 127, "1s", "Dau", "Laufzeit des Motors bei Aktivierung"},
        {"CB_Gruppe", 3, "-", "Mo - So", "Schaltzeit gilt für mehrere Wochentage"},
        {"CB_Funktion", 3, "-", "Zufall", "Zufallsfunktion, Astro-Funktion"},
        {"CB_Copy_Raum", 8, "Motor 1", "Motor 8", "Ziel-Motor"},
    };
    for (const Case& c : cases) {
        QComboBox* box = combo(c.name);
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->count(), c.count) << c.name;
        EXPECT_EQ(box->itemText(0), QString::fromUtf8(c.first)) << c.name;
        EXPECT_EQ(box->itemText(box->count() - 1), QString::fromUtf8(c.last)) << c.name;
        EXPECT_EQ(box->toolTip(), QString::fromUtf8(c.hint)) << c.name;
    }
    EXPECT_TRUE(combo("CB_Raum")->isEditable());
    // CB_Dauer item i stands for i+1, so index 99 reads 100 and index 39 reads 40s.
    EXPECT_EQ(combo("CB_Dauer")->itemText(99), QStringLiteral("100"));

    // Every help button shows "?" with the tooltip Hilfe.
    for (const char* name : {"Help_FS", "Help_SchZeitCopy", "Help_Datenaustausch", "Help_Sicherung", "Help_Port"}) {
        auto* help = control<QPushButton>(&window, QString::fromLatin1(name));
        ASSERT_NE(help, nullptr) << name;
        EXPECT_EQ(help->text(), QStringLiteral("?"));
        EXPECT_EQ(help->toolTip(), QStringLiteral("Hilfe"));
    }
    // These only need to exist under the window.
    for (const char* name : {"Send_Button_RS", "Send_Button_WS", "Read_Button_RS", "Read_Button_WS", "SaveToDisk_Button",
                             "Read_From_Disk", "Combo_PortNum", "ProgressBar", "Label21", "GroupBox20",
                             "Tag_und_Motor", "TagButton", "MotorButton", "copy_from_label"})
        EXPECT_NE(control(&window, QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(list("DatenListe_Tag")->toolTip(), QStringLiteral("Anklicken überträgt Werte in Eingabemasken (oben links)"));
    EXPECT_EQ(label("copy_from_label")->toolTip(), QStringLiteral("Auswählen durch Anklicken in der Liste"));
}

TEST_F(SchedulePage, StartUpShowsTheMotorListAndTheDefaultMask)
{
    EXPECT_TRUE(list("DatenListe_Tag")->isHidden());
    EXPECT_FALSE(list("DatenListe_Motor")->isHidden());
    struct Case { const char* name; int index; };
    for (const Case& c : {Case{"CB_Wochentag", 0}, Case{"CB_Raum", 0}, Case{"CB_Copy_Raum", 0},
                          Case{"CB_Schaltzeit_Nr", 0}, Case{"CB_Up_Down", 0}, Case{"CB_Dauer", 39},
                          Case{"CB_Gruppe", 0}, Case{"CB_Funktion", 0}, Case{"CB_Schaltzeit", 0}})
        EXPECT_EQ(combo(c.name)->currentIndex(), c.index) << c.name;
    EXPECT_EQ(combo("CB_Dauer")->currentText(), QStringLiteral("40s"));
    EXPECT_EQ(label("copy_from_label")->text(), QStringLiteral("Motor 1"));
    // Until the first rebuild the lists hold their initial lines.
    EXPECT_EQ(line("DatenListe_Tag", 0), QStringLiteral("Mo  Motor 1 "));
    // In the motor list each motor takes 7 day lines followed by a separator. Row 7 is therefore
    // motor 1's separator, 104 dashes long.
    EXPECT_EQ(line("DatenListe_Motor", 7), QString(104, QLatin1Char('-')));
    EXPECT_EQ(list("DatenListe_Motor")->font().family(), fixedPitchFont().family());
}

TEST_F(SchedulePage, SortButtonsSwapTheLists)
{
    control<QPushButton>(&window, QStringLiteral("TagButton"))->click();
    EXPECT_FALSE(list("DatenListe_Tag")->isHidden());
    EXPECT_TRUE(list("DatenListe_Motor")->isHidden());
    control<QPushButton>(&window, QStringLiteral("MotorButton"))->click();
    EXPECT_TRUE(list("DatenListe_Tag")->isHidden());
    EXPECT_FALSE(list("DatenListe_Motor")->isHidden());
}

TEST_F(SchedulePage, TuesdayMoFrFillsTheWeekdaysAndTheLists)
{
    // A Saturday record with its own Gruppe 2, which the weekday group must leave alone.
    model.Schaltzeit[Sa][0][0] = {1, 1000, 39, 7, 0, 0};
    cursorTo(Di, 0, 0);
    choose("CB_Schaltzeit", 421);   // 07:00, still "-"
    choose("CB_Gruppe", 1);         // "Mo - Fr"
    // The Mo - Fr group copies Tuesday's 07:00 and Gruppe 5 to Monday through Friday and marks
    // each record changed. The day list holds 9 lines per day, so row d*9 is motor 1 of day d. The
    // motor list's row d is motor 1 on day d. The time column starts at character 20.
    for (int d = Mo; d <= Fr; ++d) {
        EXPECT_EQ(model.Schaltzeit[d][0][0].Uhrzeit, 421) << d;
        EXPECT_EQ(model.Schaltzeit[d][0][0].Gruppe, 5) << d;
        EXPECT_EQ(model.Schaltzeit[d][0][0].Geaendert, 1) << d;
        EXPECT_EQ(line("DatenListe_Tag", d * 9).mid(20, 11), QStringLiteral("07:00 ^ |  ")) << d;
        EXPECT_EQ(line("DatenListe_Motor", d).mid(20, 11), QStringLiteral("07:00 ^ |  ")) << d;
    }
    EXPECT_EQ(model.Schaltzeit[Sa][0][0].Gruppe, 2);
    EXPECT_EQ(model.Schaltzeit[Sa][0][0].Uhrzeit, 1000);
    // Separator lines are 104 characters long and record lines are 108.
    EXPECT_EQ(line("DatenListe_Tag", 8).size(), 104);
    EXPECT_EQ(line("DatenListe_Tag", 9).size(), 108);

    // The bars tile from x 5 to 640: 5+182 = 187, where B2 starts, and 187+453 = 640. B2 carries
    // number 1's time. B1 has the up colour because the day holds only an up switch.
    expectBars(window, {{1, 5, 182, timelineUpColour(), ""}, {2, 187, 453, timelineUpColour(), "07:00"}});
    EXPECT_EQ(label("Tag_und_Motor")->text(), QStringLiteral("Di, Motor 1"));

    choose("CB_Gruppe", 0);   // back to "-": only Tuesday keeps the group
    choose("CB_Schaltzeit", 481);
    // Once the group is left, Monday's Gruppe goes back to 1 and its time stays 421, so Tuesday's
    // new 08:00 no longer spreads to it.
    EXPECT_EQ(model.Schaltzeit[Di][0][0].Uhrzeit, 481);
    EXPECT_EQ(model.Schaltzeit[Mo][0][0].Uhrzeit, 421);
    EXPECT_EQ(model.Schaltzeit[Mo][0][0].Gruppe, 1);
}

TEST_F(SchedulePage, MoSoOnSundayWritesTheWholeWeek)
{
    // Sunday, motor 7, number 8. Direction down, 20:00 (index 1201), Funktion 1, then group index
    // 2.
    cursorTo(So, 6, 7);
    choose("CB_Up_Down", 1);
    choose("CB_Schaltzeit", 1201);
    choose("CB_Funktion", 1);
    choose("CB_Gruppe", 2);
    for (int d = Mo; d <= So; ++d) {
        const rec::Schaltzeit& r = model.Schaltzeit[d][6][7];
        // Gruppe 7 lands on all seven days together with every other field.
        EXPECT_EQ(r.Gruppe, 7) << d;
        EXPECT_EQ(r.Uhrzeit, 1201) << d;
        EXPECT_EQ(r.Richtung, 1) << d;
        EXPECT_EQ(r.Funktion, 1) << d;
    }
    // On a weekend day the group combo's second item reads Sa - So.
    EXPECT_EQ(combo("CB_Gruppe")->itemText(1), QStringLiteral("Sa - So"));
}

TEST_F(SchedulePage, TimelineColoursFollowTheDirections)
{
    cursorTo(Mo, 0, 0);
    choose("CB_Schaltzeit", 361);   // 06:00 up
    cursorTo(Mo, 0, 1);
    choose("CB_Up_Down", 1);
    choose("CB_Schaltzeit", 1201);  // 20:00 down
    // 06:00 up and 20:00 down give 5+155 = 160, 160+373 = 533 and 533+107 = 640. B1 is black
    // because the day ends on a down switch, and B2 and B3 carry the two times.
    expectBars(window, {{1, 5, 155, Qt::black, ""},
                        {2, 160, 373, timelineUpColour(), "06:00"},
                        {3, 533, 107, Qt::black, "20:00"}});
    // The timeline group keeps a fixed 657 x 25.
    EXPECT_EQ(control<QGroupBox>(&window, QStringLiteral("GroupBox20"))->size(), QSize(657, 25));

    // Number 1 empty, number 2 at 08:00 down.
    cursorTo(Mi, 1, 1);
    choose("CB_Up_Down", 1);
    choose("CB_Schaltzeit", 481);
    // With number 1 empty the run starts one bar later. B2 leads, B3 holds number 2's 08:00, and
    // B1 stays at width 0.
    expectBars(window, {{2, 5, 208, Qt::black, ""}, {3, 213, 427, Qt::black, "08:00"}});
    EXPECT_EQ(label("Tag_und_Motor")->text(), QStringLiteral("Mi, Motor 2"));
}

TEST_F(SchedulePage, PickFromTheLists)
{
    // Tuesday, motor 1: number 1 up at index 600 in the Mo - Fr group (Gruppe 5), and number 8
    // down in the Mo - So group (Gruppe 7).
    model.Schaltzeit[Di][0][0] = {1, 600, 12, 5, 2, 0};
    model.Schaltzeit[Di][0][7] = {0, 700, 13, 7, 1, 0};
    editor.rebuildLists();
    editor.TagButtonClick();

    clickLine("DatenListe_Tag", 8, 0);   // the separator after Monday, far left
    // A click on the separator picks the next day's first line, row 9, which is Tuesday motor 1.
    // An x of 0 selects number 1.
    EXPECT_EQ(list("DatenListe_Tag")->currentRow(), 9);
    EXPECT_EQ(combo("CB_Wochentag")->currentIndex(), Di);
    EXPECT_EQ(combo("CB_Raum")->currentIndex(), 0);
    EXPECT_EQ(combo("CB_Schaltzeit_Nr")->currentIndex(), 0);
    EXPECT_EQ(combo("CB_Up_Down")->currentIndex(), 1);
    EXPECT_EQ(combo("CB_Schaltzeit")->currentIndex(), 600);
    EXPECT_EQ(combo("CB_Dauer")->currentIndex(), 12);
    EXPECT_EQ(combo("CB_Funktion")->currentIndex(), 2);
    EXPECT_EQ(combo("CB_Gruppe")->currentText(), QStringLiteral("Mo - Fr"));
    EXPECT_EQ(label("Tag_und_Motor")->text(), QStringLiteral("Di, Motor 1"));

    clickLine("DatenListe_Tag", 9, 752);   // far right: number 8
    // x 752, near the right edge of a 753-pixel line, selects number 8. Its Gruppe 7 shows as Mo -
    // So.
    EXPECT_EQ(combo("CB_Schaltzeit_Nr")->currentIndex(), 7);
    EXPECT_EQ(combo("CB_Gruppe")->currentText(), QStringLiteral("Mo - So"));

    // The motor list: line 13 is motor 2 on Saturday; a weekend Gruppe of 5 shows no item.
    model.Schaltzeit[Sa][1][3] = {0, 900, 39, 5, 0, 0};
    // In the motor list, row 13 is 1*8 + Sa, that is motor 2 on Saturday. x 250 selects number 2.
    clickLine("DatenListe_Motor", 13, 250);
    EXPECT_EQ(combo("CB_Wochentag")->currentIndex(), Sa);
    EXPECT_EQ(combo("CB_Raum")->currentIndex(), 1);
    EXPECT_EQ(combo("CB_Schaltzeit_Nr")->currentIndex(), 1);
    EXPECT_EQ(label("copy_from_label")->text(), QStringLiteral("Motor 2"));

    clickLine("DatenListe_Motor", 13, 360);
    EXPECT_EQ(combo("CB_Schaltzeit_Nr")->currentIndex(), 3);
    // The record was written after the lists were built and is still picked up. Gruppe 5 has no
    // item in the weekend group list, so the group combo shows nothing.
    EXPECT_EQ(combo("CB_Gruppe")->currentIndex(), -1);
    EXPECT_EQ(combo("CB_Gruppe")->itemText(1), QStringLiteral("Sa - So"));

    // Store with no group item writes nothing but still rebuilds the lists.
    model.MotorNamen[1] = "Bad";
    // With no group item the store keeps 900 as the time. The list row still shows the name set
    // directly in the model, so the lists are rebuilt from the image.
    choose("CB_Schaltzeit", 100);
    EXPECT_EQ(model.Schaltzeit[Sa][1][3].Uhrzeit, 900);
    EXPECT_EQ(line("DatenListe_Motor", 13).left(7), QStringLiteral("Sa  Bad"));
}

TEST_F(SchedulePage, MouseDownOnTheViewportGivesTheNumber)
{
    QListWidget* l = list("DatenListe_Motor");
    // The width is set to 753 so the list matches the width passed to numberAtX below. The layout
    // pass gives the items real rectangles.
    l->resize(753, 300);
    l->doItemsLayout();
    auto send = [l](QEvent::Type type, QPoint at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, l->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &event);
    };
    // Row 2 of the motor list is motor 1 on Wednesday. x is given in viewport coordinates.
    const QPoint at(600, l->visualItemRect(l->item(2)).center().y());
    send(QEvent::MouseButtonPress, at);
    send(QEvent::MouseButtonRelease, at);
    EXPECT_EQ(combo("CB_Wochentag")->currentIndex(), Mi);
    EXPECT_EQ(combo("CB_Raum")->currentIndex(), 0);
    // numberAtX takes x in list coordinates, so the viewport point is mapped through the list's
    // frame first. At 600 this yields number 7, index 6.
    const int x = l->viewport()->mapTo(l, at).x();
    EXPECT_EQ(combo("CB_Schaltzeit_Nr")->currentIndex(), schedule::numberAtX(x, 753));
    EXPECT_EQ(combo("CB_Schaltzeit_Nr")->currentIndex(), 6);

    // The second press of a double click arrives as a double click of its
    // own; on another line and column it picks from where it was made.
    const QPoint second(250, l->visualItemRect(l->item(4)).center().y());
    // Row 4 is Friday. x 250 gives number 2, index 1.
    send(QEvent::MouseButtonDblClick, second);
    send(QEvent::MouseButtonRelease, second);
    EXPECT_EQ(combo("CB_Wochentag")->currentIndex(), Fr);
    EXPECT_EQ(combo("CB_Schaltzeit_Nr")->currentIndex(), 1);
}

TEST_F(SchedulePage, RenameAfterTypingByEnterLeavingOrOpeningTheList)
{
    // Each case names a way to commit the typed name and the fixture helper that does it.
    struct Case { const char* how; void (SchedulePage::*finish)(); };
    const Case cases[] = {{"Enter", &SchedulePage::pressEnter},
                          {"leaving", &SchedulePage::leaveNameField},
                          {"opening the list", &SchedulePage::openNameList}};
    int round = 0;
    for (const Case& c : cases) {
        // Every round starts from a fresh image and refreshed selectors, so the earlier rounds'
        // names don't carry over.
        model.initialise();
        editor.refreshAfterLoad();
        namesChanged = 0;
        // Motor 3 is the motor to rename.
        choose("CB_Raum", 2);
        // A list click moves the cursor to motor 6 but not the motor to rename.
        clickLine("DatenListe_Motor", 5 * 8 + 1, 0);
        ASSERT_EQ(combo("CB_Raum")->currentIndex(), 5);
        // round++ makes each round's name different. The ü is checked against the stored name read
        // as Latin-1.
        const QString name = QStringLiteral("Kinderzimmer%1Süd").arg(round++);   // 16 characters
        typeName(name);
        EXPECT_EQ(model.MotorNamen[2], "Motor 3") << c.how;   // nothing yet
        (this->*c.finish)();
        EXPECT_EQ(QString::fromLatin1(model.MotorNamen[2].c_str()), name) << c.how;
        // The new name reaches both selectors and the copy-source label. The cursor goes back to
        // motor 3, and exactly one change signal is sent.
        EXPECT_EQ(combo("CB_Raum")->itemText(2), name) << c.how;
        EXPECT_EQ(combo("CB_Copy_Raum")->itemText(2), name) << c.how;
        EXPECT_EQ(combo("CB_Raum")->currentIndex(), 2) << c.how;
        EXPECT_EQ(label("copy_from_label")->text(), name) << c.how;
        EXPECT_EQ(namesChanged, 1) << c.how;
        // The list name column is 18 characters wide, starting at character 2: two spaces, the
        // first 12 characters of the name, and four spaces.
        const QString head = QStringLiteral("  ") + name.left(12) + QStringLiteral("    ");
        for (int d = Mo; d <= So; ++d) {
            EXPECT_EQ(line("DatenListe_Tag", d * 9 + 2).mid(2, 18), head) << c.how << d;
            EXPECT_EQ(line("DatenListe_Motor", 2 * 8 + d).mid(2, 18), head) << c.how << d;
        }
    }
}

TEST_F(SchedulePage, NoRenameWithoutTyping)
{
    // None of the three commit paths renames anything or emits when no text was typed.
    choose("CB_Raum", 4);
    leaveNameField();
    pressEnter();
    openNameList();
    EXPECT_EQ(namesChanged, 0);
    EXPECT_EQ(model.MotorNamen[4], "Motor 5");
    EXPECT_EQ(combo("CB_Raum")->itemText(4), QStringLiteral("Motor 5"));
}

TEST_F(SchedulePage, NamesChangedElsewhereReachBothSelectors)
{
    choose("CB_Raum", 5);
    // The literal is split so the hex escape ends at FC. Without the split the following c would
    // be read as one more hex digit. The byte then reads as ü through Latin-1.
    model.MotorNamen[5] = "K\xFC" "che";
    model.MotorNamen[0] = "Flur";
    // A change made elsewhere is announced only by the signal. Both selectors and the current text
    // must follow it.
    emit context.motorNamesChanged();
    EXPECT_EQ(combo("CB_Raum")->itemText(5), QStringLiteral("Küche"));
    EXPECT_EQ(combo("CB_Raum")->currentText(), QStringLiteral("Küche"));
    EXPECT_EQ(combo("CB_Copy_Raum")->itemText(0), QStringLiteral("Flur"));
}

TEST_F(SchedulePage, CopyMotorOneToFour)
{
    for (int d = 0; d < kDays; ++d)
        for (int n = 0; n < kNumbers; ++n) {
            // Every source slot gets a distinct time of 60*d+n+1, so a slot copied to the wrong
            // place would show. Motor 5 is filled with 999 to catch any write that lands one motor
            // too far.
            model.Schaltzeit[d][0][n] = {n % 2, 60 * d + n + 1, n, 1, 0, 0};
            model.Schaltzeit[d][4][n] = {1, 999, 3, 1, 0, 0};
        }
    cursorTo(Do, 0, 0);
    // Picking target index 3 copies the cursor's motor 1 to motor 4 for every day and number. The
    // targets are marked changed and the source stays unmarked.
    choose("CB_Copy_Raum", 3);
    for (int d = 0; d < kDays; ++d) {
        for (int n = 0; n < kNumbers; ++n) {
            EXPECT_EQ(model.Schaltzeit[d][3][n].Uhrzeit, model.Schaltzeit[d][0][n].Uhrzeit);
            EXPECT_EQ(model.Schaltzeit[d][3][n].Richtung, model.Schaltzeit[d][0][n].Richtung);
            EXPECT_EQ(model.Schaltzeit[d][3][n].Dauer, model.Schaltzeit[d][0][n].Dauer);
            EXPECT_EQ(model.Schaltzeit[d][3][n].Geaendert, 1);
            EXPECT_EQ(model.Schaltzeit[d][4][n].Uhrzeit, 999);
            EXPECT_EQ(model.Schaltzeit[d][0][n].Geaendert, 0);
        }
    }
    // From column 20 on, the copied motor's Thursday line matches motor 1's line, and only the
    // name part differs.
    EXPECT_EQ(line("DatenListe_Motor", 3 * 8 + Do).mid(20), line("DatenListe_Motor", Do).mid(20));
    EXPECT_EQ(line("DatenListe_Motor", 3 * 8 + Do).left(11), QStringLiteral("Do  Motor 4"));
}

TEST_F(SchedulePage, NoValidCursorChangesNothing)
{
    // Every flag is cleared first, so any store would show up as a set Geaendert.
    for (auto& day : model.Schaltzeit)
        for (auto& motor : day)
            for (auto& entry : motor)
                entry.Geaendert = 0;
    const WeekSchedule cleared = model.Schaltzeit;
    auto sameTimesAndFlags = [](const WeekSchedule& a, const WeekSchedule& b) {
        for (int d = 0; d < kDays; ++d)
            for (int m = 0; m < kMotors; ++m)
                for (int n = 0; n < kNumbers; ++n)
                    if (a[d][m][n].Uhrzeit != b[d][m][n].Uhrzeit || a[d][m][n].Geaendert != b[d][m][n].Geaendert ||
                        a[d][m][n].Gruppe != b[d][m][n].Gruppe)
                        return false;
        return true;
    };

    // The blank ninth number is not a record, so later stores to time or group write nothing.
    choose("CB_Schaltzeit_Nr", 8);   // the blank ninth number
    choose("CB_Schaltzeit", 300);
    choose("CB_Gruppe", 2);
    EXPECT_TRUE(sameTimesAndFlags(cleared, model.Schaltzeit));

    // While a download runs every combo is blank. The day list shows the status on row 6 and the
    // motor list is empty.
    editor.clearForDownload();
    for (const char* name : {"CB_Wochentag", "CB_Raum", "CB_Schaltzeit_Nr", "CB_Up_Down", "CB_Schaltzeit", "CB_Dauer",
                             "CB_Gruppe", "CB_Funktion"})
        EXPECT_EQ(combo(name)->currentIndex(), -1) << name;
    EXPECT_EQ(line("DatenListe_Tag", 6), QString(30, QLatin1Char(' ')) + QStringLiteral("Lese Daten von Steuerung ..."));
    EXPECT_EQ(line("DatenListe_Motor", 0), QString());
    // The handlers are called directly. With no valid cursor they change neither the records nor
    // the day selector.
    editor.CB_SchaltzeitClick();
    editor.CB_FunktionChange();
    editor.CB_WochentagClick();
    clickLine("DatenListe_Tag", 3, 400);
    EXPECT_EQ(combo("CB_Wochentag")->currentIndex(), -1);
    EXPECT_TRUE(sameTimesAndFlags(cleared, model.Schaltzeit));

    // The status text is appended to the motor list's row 6 after three spaces.
    editor.showDownloadStatus(QStringLiteral("Schaltzeiten Mi"));
    EXPECT_EQ(line("DatenListe_Motor", 6),
              QString(30, QLatin1Char(' ')) + QStringLiteral("Lese Daten von Steuerung ...   Schaltzeiten Mi"));
    // After the download, the cursor returns to the first day, motor and number. The lists are
    // rebuilt with 108-character record lines.
    editor.finishDownload();
    editor.CB_WochentagClick();
    EXPECT_EQ(combo("CB_Wochentag")->currentIndex(), 0);
    EXPECT_EQ(combo("CB_Raum")->currentIndex(), 0);
    EXPECT_EQ(combo("CB_Schaltzeit_Nr")->currentIndex(), 0);
    EXPECT_EQ(combo("CB_Gruppe")->currentIndex(), 0);
    EXPECT_EQ(line("DatenListe_Motor", 0).size(), 108);
}

TEST_F(SchedulePage, MarkFlagsTheRecordEvenWhenStoreWritesNothing)
{
    // Gruppe 3 matches no item in the group combo.
    model.Schaltzeit[Mo][0][2] = {0, 10, 39, 3, 0, 0};   // a Gruppe no item shows
    cursorTo(Mo, 0, 2);
    EXPECT_EQ(combo("CB_Gruppe")->currentIndex(), -1);
    // The store writes nothing, so Dauer stays 39, but the record is still marked changed. Marking
    // does not depend on a store taking place.
    choose("CB_Dauer", 5);
    EXPECT_EQ(model.Schaltzeit[Mo][0][2].Dauer, 39);
    EXPECT_EQ(model.Schaltzeit[Mo][0][2].Geaendert, 1);
}

TEST_F(SchedulePage, ValuesNoItemMatchesAreNotWrittenBack)
{
    // Dauer 500 and Funktion 9 match no item, so both combos show index -1.
    model.Schaltzeit[Fr][2][0] = {0, 10, 500, 1, 9, 0};   // Dauer and Funktion out of their lists
    cursorTo(Fr, 2, 0);
    EXPECT_EQ(combo("CB_Dauer")->currentIndex(), -1);
    EXPECT_EQ(combo("CB_Funktion")->currentIndex(), -1);
    // Storing the time writes Uhrzeit only. The fields whose combos show no item keep their stored
    // values.
    choose("CB_Schaltzeit", 20);
    EXPECT_EQ(model.Schaltzeit[Fr][2][0].Uhrzeit, 20);
    EXPECT_EQ(model.Schaltzeit[Fr][2][0].Dauer, 500);
    EXPECT_EQ(model.Schaltzeit[Fr][2][0].Funktion, 9);
}

TEST_F(SchedulePage, RefreshAfterLoadPutsTheCursorOnMondayMotorOne)
{
    cursorTo(Sa, 5, 4);
    model.MotorNamen[0] = "Wohnen";
    // 1141 = 19*60+1 shows as 19:00. Richtung 1 shows as v, and Gruppe 7 as Mo - So.
    model.Schaltzeit[Mo][0][0] = {1, 1141, 20, 7, 2, 1};
    // The reload moves the cursor from Sa, motor 6, number 5 back to Monday, motor 1, number 1. It
    // also carries the new name into the selectors, the label, the list and the timeline caption.
    editor.refreshAfterLoad();
    EXPECT_EQ(combo("CB_Wochentag")->currentIndex(), Mo);
    EXPECT_EQ(combo("CB_Raum")->currentText(), QStringLiteral("Wohnen"));
    EXPECT_EQ(combo("CB_Copy_Raum")->itemText(0), QStringLiteral("Wohnen"));
    EXPECT_EQ(label("copy_from_label")->text(), QStringLiteral("Wohnen"));
    EXPECT_EQ(combo("CB_Schaltzeit_Nr")->currentIndex(), 0);
    EXPECT_EQ(combo("CB_Schaltzeit")->currentText(), QStringLiteral("19:00"));
    EXPECT_EQ(combo("CB_Gruppe")->currentText(), QStringLiteral("Mo - So"));
    EXPECT_EQ(line("DatenListe_Motor", 0).left(29), QStringLiteral("Mo  Wohnen          19:00 v |"));
    EXPECT_EQ(label("Tag_und_Motor")->text(), QStringLiteral("Mo, Wohnen"));
    EXPECT_EQ(label("B2")->text(), QStringLiteral("19:00"));
}

TEST_F(SchedulePage, ALongNameKeepsThePageInItsWindow)
{
    // The window is sized and shown so the layouts run. processEvents lets the geometry settle
    // before it is measured.
    window.resize(822, 589);
    window.show();
    QApplication::processEvents();
    auto* copyGroup = control<QGroupBox>(&window, QStringLiteral("GroupBox_Kopieren"));
    auto* timeline = control<QGroupBox>(&window, QStringLiteral("GroupBox20"));
    ASSERT_TRUE(page && copyGroup && timeline);
    const QRect copyBefore = copyGroup->geometry();

    // A name far longer than the 12 characters the list column shows.
    const QString name = QStringLiteral("Wohnzimmer West am großen Fenster zur Terrasse");
    choose("CB_Raum", 0);
    typeName(name);
    pressEnter();
    cursorTo(Mo, 0, 0);   // the timeline caption takes the new name
    QApplication::processEvents();

    EXPECT_EQ(label("Tag_und_Motor")->text(), QStringLiteral("Mo, ") + name);
    EXPECT_EQ(label("copy_from_label")->text(), name);
    const QRect box(timeline->mapTo(page, QPoint(0, 0)), timeline->size());
    // The labels show the full name, yet the timeline keeps its size and stays inside the page,
    // and the copy group doesn't move.
    EXPECT_LE(box.right(), page->width()) << "the day timeline is pushed off the page";
    EXPECT_EQ(timeline->size(), QSize(657, 25));
    EXPECT_EQ(copyGroup->geometry(), copyBefore);
    // The line edit's cursor goes back to 0, so the start of the name is what shows.
    EXPECT_EQ(combo("CB_Raum")->lineEdit()->cursorPosition(), 0);
}

TEST_F(SchedulePage, ArrowKeysPickTheLineTheyMoveToAsAClickDoes)
{
    // Records on either side of the separator after Monday. Tuesday motor 2 is set so that
    // slipping one line too far would show its 900.
    model.Schaltzeit[Di][0][2] = {1, 600, 12, 5, 2, 0};
    model.Schaltzeit[Mo][7][2] = {0, 61, 3, 1, 1, 0};
    model.Schaltzeit[Di][1][0] = {1, 900, 12, 5, 2, 0};   // one past Di, motor 1's eight numbers
    editor.rebuildLists();
    editor.TagButtonClick();
    cursorTo(Mo, 7, 2);
    QListWidget* l = list("DatenListe_Tag");
    // Row 7 is Monday motor 8, just above the separator.
    ASSERT_EQ(l->currentRow(), 7);
    // Each step sends a press and a release to the list itself.
    auto key = [l](Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(l, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(l, &release);
    };
    const struct {
        const char* what;
        Qt::Key key;
        int number;   // chosen in CB_Schaltzeit_Nr before the key; it stays
        int row, day, motor, uhrzeit;
    } steps[] = {
        {"down over the separator after Monday", Qt::Key_Down, 2, 9, Di, 0, 600},
        {"up over it again", Qt::Key_Up, 2, 7, Mo, 7, 61},
        {"up within the day", Qt::Key_Up, 2, 6, Mo, 6, 0},
        {"down within the day with the blank ninth number: no record shown", Qt::Key_Down, 8, 7, Mo, 7, -1},
        {"down over the separator with it: not Di, motor 2, number 1", Qt::Key_Down, 8, 9, Di, 0, -1},
    };
    // Arrow keys skip the separator in both directions and load the line they land on like a click
    // does. The number chosen beforehand stays. An unset record shows time index 0, and the blank
    // ninth number shows no record at all (-1).
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        combo("CB_Schaltzeit_Nr")->setCurrentIndex(s.number);
        key(s.key);
        EXPECT_EQ(l->currentRow(), s.row);
        EXPECT_EQ(combo("CB_Wochentag")->currentIndex(), s.day);
        EXPECT_EQ(combo("CB_Raum")->currentIndex(), s.motor);
        EXPECT_EQ(combo("CB_Schaltzeit_Nr")->currentIndex(), s.number);
        EXPECT_EQ(combo("CB_Schaltzeit")->currentIndex(), s.uhrzeit);
        EXPECT_EQ(label("copy_from_label")->text(), QStringLiteral("Motor %1").arg(s.motor + 1));
    }
}

TEST_F(SchedulePage, CaptionsThatDoNotFitTheirBarAreLeftToItsTooltip)
{
    // Indices are minutes past midnight plus one. Number 1 lands on B2 and each next number one
    // bar further on.
    const int times[] = {1, 2, 3, 721};   // 00:00, 00:01, 00:02, 12:00
    for (int n = 0; n < 4; ++n) {
        cursorTo(Mo, 0, n);
        choose("CB_Schaltzeit", times[n]);
    }
    const struct {
        int bar;
        const char* tooltip;
        bool shown;
    } bars[] = {{2, "00:00", false}, {3, "00:01", false}, {4, "00:02", true}, {5, "12:00", true}};
    // B2 and B3 each span one minute, too narrow for a caption, so their text stays empty while
    // the tooltip keeps the time. Every bar's text must fit within its width.
    for (const auto& b : bars) {
        auto* bar = control<QLabel>(&window, QStringLiteral("B%1").arg(b.bar));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->toolTip(), QString::fromLatin1(b.tooltip)) << "B" << b.bar;
        EXPECT_EQ(bar->text(), b.shown ? QString::fromLatin1(b.tooltip) : QString()) << "B" << b.bar;
        EXPECT_LE(bar->fontMetrics().horizontalAdvance(bar->text()), bar->width()) << "B" << b.bar;
    }
}
