// The window "Vergleichen" over two images that differ on four pages.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <iterator>
#include <memory>
#include <vector>

#include "history/compare_view.h"

using namespace lumivox;

namespace {

// These labels become the headers of columns 4 and 5 and appear in the "Seiten" label.
const QString kMine = QStringLiteral("Fenster: garten.vsz");
const QString kOther = QStringLiteral("Steuerung VWS 880 W 8 8STG, gelesen 12:03");

// The rows of the fixture, in the order compareSettings gives them.
struct Row {
    QString group;
    QString place;
    QString label;
    QString mine;
    QString other;
};
// The place text counts motors from one where the image indices count from zero: MotorNamen[3]
// shows as "Motor 4". The Schaltzeiten row has an empty label, so its key in checked() is
// "Schaltzeiten/".
const Row kRows[] = {
    {QStringLiteral("Motor-Namen"), QStringLiteral("Motor 4"), QStringLiteral("Name"), QStringLiteral("\"Motor 4\""),
     QStringLiteral("\"Essen\"")},
    {QStringLiteral("Schaltzeiten"), QStringLiteral("Schaltzeiten Mo, Motor 1 \"Motor 1\", Nr. 2"), QString(),
     QStringLiteral("keine Zeit"), QStringLiteral("07:00 ↑")},
    {QStringLiteral("Beschattung"), QStringLiteral("Beschattung, Standard, Motor 2 \"Wohnen\""),
     QStringLiteral("Temperatur"), QStringLiteral("22°C"), QStringLiteral("25°C")},
    {QStringLiteral("Beschattung"), QStringLiteral("Beschattung, Standard, Motor 2 \"Wohnen\""), QStringLiteral("von"),
     QStringLiteral("10:00"), QStringLiteral("11:00")},
    {QStringLiteral("Parameter"), QStringLiteral("Parameter"), QStringLiteral("Zufalls-Zeitspanne"),
     QStringLiteral("± 30 min"), QStringLiteral("± 32 min")},
};
// Five rows, which is where the "von 5" in the selection texts comes from.
constexpr int kRowCount = static_cast<int>(std::size(kRows));

class CompareViewTest : public ::testing::Test {
protected:
    // mine gets the name "Wohnen" on index 1 so the Beschattung place can name it. other starts as
    // a copy of mine and then changes exactly five fields, one for each row of kRows.
    void SetUp() override
    {
        mine.initialise();
        mine.MotorNamen[1] = "Wohnen";
        other = mine;
        other.MotorNamen[3] = "Essen";
        // Slot index 1 of the first day and motor gets a time here, while mine has none there; the
        // row shows this as "keine Zeit" against "07:00 ↑".
        other.Schaltzeit[0][0][1].Uhrzeit = 7 * 60 + 1;
        // +3 gives 22°C against 25°C, and +1 on Von gives 10:00 against 11:00; both fields belong
        // to one entry, so they share a place and come out as two rows.
        other.Beschattung[0][1].Temperatur += 3;
        other.Beschattung[0][1].Von += 1;
        // +2 gives ± 30 min against ± 32 min.
        other.Parameter.ZufallsZeitspanne += 2;
        // compare runs only after both images are final, because later changes to mine or other
        // are not seen by the view.
        view.compare(mine, kMine, other, kOther);
    }

    // A missing child records a failure and returns null; callers that go on to use it are left to
    // fail on their own.
    template <typename T = QWidget>
    T* find(const char* name)
    {
        T* widget = view.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QTreeWidget* table() { return find<QTreeWidget>("Unterschiede"); }
    QComboBox* filter() { return find<QComboBox>("SeitenFilter"); }
    QString selection() { return find<QLabel>("Auswahl")->text(); }
    bool canTake() { return find("Uebernehmen")->isEnabled(); }

    // The enabled check comes first because QAbstractButton::click does nothing on a disabled
    // button, which would hide a wrongly disabled button behind a silent no-op.
    void click(const char* name)
    {
        auto* button = find<QPushButton>(name);
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
    }

    // Column c of the rows the filter shows (all: of every row).
    QStringList rows(int c, bool all = false)
    {
        QStringList out;
        for (int i = 0; i < table()->topLevelItemCount(); ++i)
            if (all || !table()->topLevelItem(i)->isHidden())
                out << table()->topLevelItem(i)->text(c);
        return out;
    }

    QStringList comboItems()
    {
        QStringList out;
        for (int i = 0; i < filter()->count(); ++i)
            out << filter()->itemText(i);
        return out;
    }

    // This sets the check state of column 0 directly, as a user's click on the box would.
    void setChecked(int row, bool checked)
    {
        table()->topLevelItem(row)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }

    // group/label of every checked row, in the order checkedRows() gives them.
    QStringList checked()
    {
        QStringList out;
        for (const SettingsDifference& d : view.checkedRows())
            out << QString::fromStdString(d.group + "/" + d.label);
        return out;
    }

    SettingsImage mine;
    SettingsImage other;
    // The view is declared last, so it is destroyed before the images; it does not need them,
    // because it keeps its own copy.
    CompareView view;
};

}  // namespace

TEST_F(CompareViewTest, OneRowPerDifferenceUnderColumnsNamedForEachSide)
{
    EXPECT_EQ(view.objectName(), QStringLiteral("Vergleichen"));
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Vergleichen"));
    EXPECT_FALSE(view.isModal());
    // The label joins both side names, and only the mine side carries its "Fenster: " prefix
    // inside kMine itself.
    EXPECT_EQ(find<QLabel>("Seiten")->text(), QStringLiteral("Links: Fenster: garten.vsz    Rechts: ") + kOther);

    QStringList headers;
    for (int c = 0; c < table()->columnCount(); ++c)
        headers << table()->headerItem()->text(c);
    // Column 0 has an empty header; it holds only the check box.
    EXPECT_EQ(headers, (QStringList{QString(), QStringLiteral("Seite"), QStringLiteral("Stelle"),
                                    QStringLiteral("Feld"), kMine, kOther}));

    ASSERT_EQ(table()->topLevelItemCount(), kRowCount);
    for (int r = 0; r < kRowCount; ++r) {
        SCOPED_TRACE(r);
        const QTreeWidgetItem* item = table()->topLevelItem(r);
        EXPECT_EQ(item->text(1), kRows[r].group);
        EXPECT_EQ(item->text(2), kRows[r].place);
        EXPECT_EQ(item->text(3), kRows[r].label);
        EXPECT_EQ(item->text(4), kRows[r].mine);
        EXPECT_EQ(item->text(5), kRows[r].other);
        // Every row can be checked, and each one starts unchecked.
        EXPECT_TRUE(item->flags() & Qt::ItemIsUserCheckable);
        EXPECT_EQ(item->checkState(0), Qt::Unchecked);
    }
    EXPECT_FALSE(table()->isHidden());
    // The "no differences" label stays hidden while the table has rows.
    EXPECT_TRUE(find("KeineUnterschiede")->isHidden());
    EXPECT_EQ(selection(), QStringLiteral("0 von 5 Unterschieden ausgewählt"));
    // With nothing checked, Uebernehmen is disabled.
    EXPECT_FALSE(canTake());
}

TEST_F(CompareViewTest, LabelsWithControlCharactersShowThemAsSymbols)
{
    // An escape character in a label is shown as its Unicode control picture, U+241B. For the
    // newline the test asks only that it is gone, from the header and from the "Seiten" label.
    view.compare(mine, QStringLiteral("Fenster: gar\x1bten.vsz"), other, QStringLiteral("Steuerung\nRS 8"));
    EXPECT_EQ(table()->headerItem()->text(4), QStringLiteral("Fenster: gar\u241Bten.vsz"));
    EXPECT_FALSE(table()->headerItem()->text(5).contains(QLatin1Char('\n')));
    EXPECT_FALSE(find<QLabel>("Seiten")->text().contains(QLatin1Char('\x1b')));
    EXPECT_FALSE(find<QLabel>("Seiten")->text().contains(QLatin1Char('\n')));
}

TEST_F(CompareViewTest, TheFilterCountsEachPageAndShowsOnlyItsRows)
{
    // One entry per group, in the order the group first appears, each with its row count; index 0
    // covers all five.
    EXPECT_EQ(comboItems(), (QStringList{QStringLiteral("Alle Seiten (5)"), QStringLiteral("Motor-Namen (1)"),
                                         QStringLiteral("Schaltzeiten (1)"), QStringLiteral("Beschattung (2)"),
                                         QStringLiteral("Parameter (1)")}));
    // The indices are visited out of order, so every step really changes the filter.
    const struct {
        int index;
        QStringList labels;   // of the rows shown
    } cases[] = {
        {3, {QStringLiteral("Temperatur"), QStringLiteral("von")}},
        {1, {QStringLiteral("Name")}},
        {4, {QStringLiteral("Zufalls-Zeitspanne")}},
        {0, {QStringLiteral("Name"), QString(), QStringLiteral("Temperatur"), QStringLiteral("von"),
             QStringLiteral("Zufalls-Zeitspanne")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        filter()->setCurrentIndex(c.index);
        EXPECT_EQ(rows(3), c.labels);
        // Filtering counts nothing differently.
        EXPECT_EQ(selection(), QStringLiteral("0 von 5 Unterschieden ausgewählt"));
    }
}

TEST_F(CompareViewTest, AlleAndKeineActOnTheShownRowsAndChecksOutliveTheFilter)
{
    // The steps run in sequence, each on the checks the step before left behind.
    const struct {
        int index;            // of the filter
        const char* button;   // "Alle", "Keine" or none
        QStringList checked;  // afterwards, in table order
        const char* selection;
    } steps[] = {
        {3, "Alle", {QStringLiteral("Beschattung/Temperatur"), QStringLiteral("Beschattung/von")}, "2 von 5"},
        {4, "Alle",
         {QStringLiteral("Beschattung/Temperatur"), QStringLiteral("Beschattung/von"),
          QStringLiteral("Parameter/Zufalls-Zeitspanne")},
         "3 von 5"},
        {0, nullptr,
         {QStringLiteral("Beschattung/Temperatur"), QStringLiteral("Beschattung/von"),
          QStringLiteral("Parameter/Zufalls-Zeitspanne")},
         "3 von 5"},
        {3, "Keine", {QStringLiteral("Parameter/Zufalls-Zeitspanne")}, "1 von 5"},
        {0, "Alle",
         {QStringLiteral("Motor-Namen/Name"), QStringLiteral("Schaltzeiten/"), QStringLiteral("Beschattung/Temperatur"),
          QStringLiteral("Beschattung/von"), QStringLiteral("Parameter/Zufalls-Zeitspanne")},
         "5 von 5"},
        {0, "Keine", {}, "0 von 5"},
    };
    // At index 0 with no button, the checks made under other pages are all still there. "Keine" on
    // Beschattung clears only its two rows and leaves Parameter checked, so the buttons act on
    // shown rows only.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.selection);
        filter()->setCurrentIndex(s.index);
        if (s.button)
            click(s.button);
        EXPECT_EQ(checked(), s.checked);
        EXPECT_EQ(selection(), QString::fromUtf8(s.selection) + QStringLiteral(" Unterschieden ausgewählt"));
        // Uebernehmen is enabled exactly when at least one row is checked.
        EXPECT_EQ(canTake(), !s.checked.isEmpty());
    }
}

TEST_F(CompareViewTest, CheckedRowsComeInTableOrderAndUebernehmenAsksForThem)
{
    int asked = 0;
    // Counts emissions of takeOverRequested; the view only asks, and applying the rows is left to
    // whoever listens.
    QObject::connect(&view, &CompareView::takeOverRequested, [&] { ++asked; });
    // Checked as a click would, last row first.
    setChecked(4, true);
    setChecked(0, true);
    EXPECT_EQ(checked(),
              (QStringList{QStringLiteral("Motor-Namen/Name"), QStringLiteral("Parameter/Zufalls-Zeitspanne")}));
    EXPECT_EQ(selection(), QStringLiteral("2 von 5 Unterschieden ausgewählt"));
    click("Uebernehmen");
    EXPECT_EQ(asked, 1);

    // Unchecking both rows disables Uebernehmen again.
    setChecked(0, false);
    setChecked(4, false);
    EXPECT_FALSE(canTake());
}

TEST_F(CompareViewTest, EachRowTakesExactlyItsFieldFromTheKeptCopy)
{
    // The view keeps its own copy: the caller's image may change or go.
    {
        auto theirs = std::make_unique<SettingsImage>(other);
        // After this call the caller's image is overwritten and then freed at the end of the
        // block; take must still yield other's value, so compare has to keep its own copy, reached
        // through view.other().
        view.compare(mine, kMine, *theirs, kOther);
        *theirs = mine;
    }
    setChecked(4, true);
    SettingsImage parameter = mine;
    // take writes this row's field from the second image into the first.
    view.checkedRows().at(0).take(parameter, view.other());
    EXPECT_EQ(parameter.Parameter.ZufallsZeitspanne, other.Parameter.ZufallsZeitspanne);

    // For each row alone: check it, take it into a copy of mine, and compare again. Exactly that
    // row must vanish and the other four must remain in order, which shows take changed one field
    // and nothing else.
    for (int r = 0; r < kRowCount; ++r) {
        SCOPED_TRACE(r);
        // compare again clears all checks, so only row r is checked afterwards.
        view.compare(mine, kMine, other, kOther);
        setChecked(r, true);
        const std::vector<SettingsDifference> chosen = view.checkedRows();
        ASSERT_EQ(chosen.size(), 1u);
        SettingsImage taken = mine;
        chosen[0].take(taken, view.other());

        view.compare(taken, kMine, other, kOther);
        QStringList left;
        for (int i = 0; i < kRowCount; ++i)
            if (i != r)
                left << kRows[i].label;
        // Every row is read, hidden or not, so a filter left over from earlier could not hide a
        // row that still differs.
        EXPECT_EQ(rows(3, true), left);
        EXPECT_EQ(selection(), QStringLiteral("0 von 4 Unterschieden ausgewählt"));
    }
}

TEST_F(CompareViewTest, CountsAndButtonsFollowHowMuchDiffers)
{
    SettingsImage one = mine;
    // one matches other in the random span only, so it differs from mine in exactly one field.
    one.Parameter.ZufallsZeitspanne = other.Parameter.ZufallsZeitspanne;
    const struct {
        const char* what;
        // A reference member binds to images that outlive the array.
        const SettingsImage& against;
        QStringList filter;
        const char* selection;
    } cases[] = {
        {"equal", mine, {QStringLiteral("Alle Seiten (0)")}, "0 von 0 Unterschieden ausgewählt"},
        {"one", one, {QStringLiteral("Alle Seiten (1)"), QStringLiteral("Parameter (1)")},
         "0 von 1 Unterschied ausgewählt"},
        {"five", other, {}, "0 von 5 Unterschieden ausgewählt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.compare(mine, kMine, c.against, kOther);
        // Only the equal case has a single combo entry: "one" has two entries and "five" an empty
        // list, so none is true for that case alone.
        const bool none = c.filter.size() == 1;
        EXPECT_EQ(find("KeineUnterschiede")->isHidden(), !none);
        // The label keeps its text even while it is hidden.
        EXPECT_EQ(find<QLabel>("KeineUnterschiede")->text(), QStringLiteral("Keine Unterschiede."));
        EXPECT_EQ(table()->isHidden(), none);
        if (!c.filter.isEmpty()) {
            EXPECT_EQ(comboItems(), c.filter);
        }
        EXPECT_EQ(selection(), QString::fromUtf8(c.selection));
        EXPECT_EQ(find("Alle")->isEnabled(), !none);
        EXPECT_EQ(find("Keine")->isEnabled(), !none);
        EXPECT_FALSE(canTake());
        EXPECT_TRUE(find("Schliessen")->isEnabled());
    }
}

TEST_F(CompareViewTest, CompareAgainClearsChecksAndKeepsThePageWhileItDiffers)
{
    // On the Beschattung page "Alle" checks its two rows, so chosen[0] is Temperatur and chosen[1]
    // is von, in table order.
    filter()->setCurrentIndex(3);
    click("Alle");
    const std::vector<SettingsDifference> chosen = view.checkedRows();
    ASSERT_EQ(chosen.size(), 2u);

    // The temperature taken: Beschattung still differs and stays chosen.
    SettingsImage taken = mine;
    chosen[0].take(taken, view.other());
    // Beschattung still differs in one field, so the filter stays on it with the count 1. The
    // checks are cleared, and the new label replaces header 5.
    view.compare(taken, kMine, other, QStringLiteral("Steuerung, gelesen 12:05"));
    EXPECT_EQ(filter()->currentText(), QStringLiteral("Beschattung (1)"));
    EXPECT_EQ(rows(3), QStringList{QStringLiteral("von")});
    EXPECT_TRUE(view.checkedRows().empty());
    EXPECT_FALSE(canTake());
    EXPECT_EQ(table()->headerItem()->text(5), QStringLiteral("Steuerung, gelesen 12:05"));

    // Both taken: the page is gone, every page is shown.
    chosen[1].take(taken, view.other());
    view.compare(taken, kMine, other, kOther);
    EXPECT_EQ(filter()->currentText(), QStringLiteral("Alle Seiten (3)"));
    EXPECT_EQ(rows(3), (QStringList{QStringLiteral("Name"), QString(), QStringLiteral("Zufalls-Zeitspanne")}));
}
