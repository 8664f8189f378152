// The window "Verlauf" over a service record in a temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "core/text.h"
#include "history/history_window.h"
#include "widgets/scripted_dialogs.h"

using namespace lumivox;
using record::SnapshotKind;

namespace {

// Every test uses one fixed year, so it gives only month, day, hour and minute. Seconds are always
// zero, which the listed times ending in ":00" rely on.
QDateTime at(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// The controller's first motor name as it comes with a fresh image.
QString defaultFirstName()
{
    // The name a freshly initialised image gives the first motor, decoded from Windows-1252, so
    // the expected diff text need not spell it out.
    SettingsImage image;
    image.initialise();
    return fromWindows1252(image.MotorNamen[0]);
}

// The inputs to one keep call; the defaults describe a complete read.
struct Visit {
    QString site;
    QDateTime when;
    QString firstMotor;   // empty: the default name
    SnapshotKind kind = SnapshotKind::Read;
    bool complete = true;
};

class HistoryWindowTest : public ::testing::Test {
protected:
    // The record was already built on dir.path() during member initialisation; this only makes
    // sure the directory is real.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Every snapshot starts from a fresh initialised image and differs at most in the first
    // motor's name. Identity, firmware and port are fixed, which the snapshot rows later expect.
    record::Snapshot keep(const Visit& visit)
    {
        SettingsImage image;
        image.initialise();
        if (!visit.firstMotor.isEmpty())
            image.MotorNamen[0] = toWindows1252(visit.firstMotor);
        const record::ServiceRecord::Keep how{.kind = visit.kind, .complete = visit.complete, .identity = "RS 8",
                                              .firmware = 5506, .port = QStringLiteral("COM3"), .site = visit.site,
                                              .when = visit.when};
        QString error;
        std::optional<record::Snapshot> kept = record.keep(image, how, &error);
        EXPECT_TRUE(kept.has_value()) << error.toStdString();
        // On failure the error is printed, and a default snapshot lets the test carry on.
        return kept.value_or(record::Snapshot{});
    }

    // Three visits to one site: a read, a read after the first motor was
    // renamed, an upload cut short. Kept oldest first.
    void keepHofMaier()
    {
        hof.push_back(keep({QStringLiteral("Hof Maier"), at(3, 2, 9, 15), {}}));
        hof.push_back(keep({QStringLiteral("Hof Maier"), at(3, 2, 9, 16), QStringLiteral("Küche")}));
        hof.push_back(keep({QStringLiteral("Hof Maier"), at(3, 2, 9, 17), QStringLiteral("Küche"),
                            SnapshotKind::Sent, false}));
    }

    // The window is built on first use, so snapshots kept before that appear in its first refresh.
    // Snapshots kept later need an explicit refresh.
    HistoryWindow& window()
    {
        if (!window_) {
            window_ = std::make_unique<HistoryWindow>(record, dialogs);
            window_->refresh();
        }
        return *window_;
    }

    template <typename T = QWidget>
    T* find(const char* name)
    {
        T* widget = window().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QTreeWidget* sites() { return find<QTreeWidget>("Anlagen"); }
    QTreeWidget* snapshots() { return find<QTreeWidget>("Sicherungen"); }

    // Reads every top-level item. The site search removes items rather than hiding them, since the
    // search test expects only matching names here.
    static QStringList column(QTreeWidget* list, int c)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }

    // Empty when nothing is selected, as after a search that matches nothing.
    QString selectedSite()
    {
        const QList<QTreeWidgetItem*> items = sites()->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text(0);
    }

    // Makes the site the current item, which the window follows by filling the snapshot list; an
    // unknown name fails the test.
    void selectSite(const QString& name)
    {
        for (int i = 0; i < sites()->topLevelItemCount(); ++i)
            if (sites()->topLevelItem(i)->text(0) == name) {
                sites()->setCurrentItem(sites()->topLevelItem(i));
                return;
            }
        ADD_FAILURE() << "no site " << name.toStdString();
    }

    // Clears first, so the given rows replace the earlier selection; an empty vector leaves no row
    // selected.
    void selectRows(const std::vector<int>& rows)
    {
        snapshots()->clearSelection();
        for (int r : rows)
            snapshots()->topLevelItem(r)->setSelected(true);
    }

    void click(const char* name)
    {
        auto* button = find<QPushButton>(name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
    }

    // record is built after dir, from its path. window_ comes last and is destroyed first, before
    // the record and the dialogs it was given.
    QTemporaryDir dir;
    record::ServiceRecord record{dir.path()};
    ScriptedDialogs dialogs;
    std::vector<record::Snapshot> hof;
    std::unique_ptr<HistoryWindow> window_;
};

// The "<fehlt>" marker makes a missing file differ from any real content, including an empty file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
}

}  // namespace

// Four visits across three sites; the bakery site is visited twice, once earliest of all and once
// latest of all.
TEST_F(HistoryWindowTest, SitesComeLatestVisitFirstAndTheSearchFiltersThem)
{
    keepHofMaier();
    keep({QStringLiteral("Schule"), at(2, 10, 8, 0), {}});
    keep({QStringLiteral("Bäckerei Huber"), at(1, 5, 7, 30), {}});
    keep({QStringLiteral("Bäckerei Huber"), at(4, 1, 7, 30), {}});

    // Sites are ordered by their latest visit alone, so the bakery comes first even though its
    // other visit is the oldest.
    EXPECT_EQ(column(sites(), 0),
              (QStringList{QStringLiteral("Bäckerei Huber"), QStringLiteral("Hof Maier"), QStringLiteral("Schule")}));
    // The last visit to the minute: the count beside it stays in sight.
    EXPECT_EQ(column(sites(), 1), (QStringList{QStringLiteral("2026-04-01 07:30"), QStringLiteral("2026-03-02 09:17"),
                                               QStringLiteral("2026-02-10 08:00")}));
    // The number of snapshots kept for each site.
    EXPECT_EQ(column(sites(), 2), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));

    // Hof Maier is selected before each search: it stays while it is shown.
    const struct {
        const char* search;
        QStringList shown;
        QString selected;
        int rows;
    } cases[] = {
        {"", {QStringLiteral("Bäckerei Huber"), QStringLiteral("Hof Maier"), QStringLiteral("Schule")},
         QStringLiteral("Hof Maier"), 3},
        {"huber", {QStringLiteral("Bäckerei Huber")}, QStringLiteral("Bäckerei Huber"), 2},
        {"BÄCKEREI", {QStringLiteral("Bäckerei Huber")}, QStringLiteral("Bäckerei Huber"), 2},
        {"e", {QStringLiteral("Bäckerei Huber"), QStringLiteral("Hof Maier"), QStringLiteral("Schule")},
         QStringLiteral("Hof Maier"), 3},
        {"  schule ", {QStringLiteral("Schule")}, QStringLiteral("Schule"), 1},
        {"Garten", {}, QString(), 0},
    };
    auto* search = find<QLineEdit>("Suche");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Anlage suchen"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        // Clearing first puts every site back, so the farm site can be selected before the search
        // narrows the list.
        search->clear();
        selectSite(QStringLiteral("Hof Maier"));
        search->setText(QString::fromUtf8(c.search));
        EXPECT_EQ(column(sites(), 0), c.shown);
        EXPECT_EQ(selectedSite(), c.selected);
        EXPECT_EQ(snapshots()->topLevelItemCount(), c.rows);
        EXPECT_EQ(find("Umbenennen")->isEnabled(), !c.selected.isEmpty());
        EXPECT_EQ(find("AnlageLoeschen")->isEnabled(), !c.selected.isEmpty());
    }
}

// Column 5 counts differences against the visit before: the rename gives "1", the cut-short upload
// with the same settings gives "0", and the first visit has no predecessor, so it shows "–".
TEST_F(HistoryWindowTest, SnapshotsComeNewestFirstWithWhatChanged)
{
    keepHofMaier();
    selectSite(QStringLiteral("Hof Maier"));
    const struct {
        const record::Snapshot& snapshot;
        const char* time;
        const char* kind;
        const char* changed;   // against the visit before; none before the first
    } rows[] = {
        {hof[2], "2026-03-02 09:17:00", "gesendet (unvollständig)", "0"},
        {hof[1], "2026-03-02 09:16:00", "gelesen", "1"},
        {hof[0], "2026-03-02 09:15:00", "gelesen", "–"},
    };
    ASSERT_EQ(snapshots()->topLevelItemCount(), 3);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const QTreeWidgetItem* item = snapshots()->topLevelItem(r);
        EXPECT_EQ(item->text(0), rows[r].snapshot.id());
        EXPECT_EQ(item->text(1), QString::fromUtf8(rows[r].time));
        EXPECT_EQ(item->text(2), QString::fromUtf8(rows[r].kind));
        EXPECT_EQ(item->text(3), QStringLiteral("RS 8"));
        // The firmware number 5506 is shown with a dot before its last three digits.
        EXPECT_EQ(item->text(4), QStringLiteral("5.506"));
        EXPECT_EQ(item->text(5), QString::fromUtf8(rows[r].changed));
        EXPECT_EQ(item->text(6), QStringLiteral("COM3"));
    }
}

TEST_F(HistoryWindowTest, ButtonsApplyToWhatIsSelected)
{
    keepHofMaier();
    // One row enables the four single-snapshot buttons; exactly two rows enable Vergleichen; three
    // enable neither. No site is picked here, so Umbenennen staying enabled means the window
    // selected the only site itself.
    const struct {
        std::vector<int> rows;
        bool one;       // Öffnen, Exportieren, Löschen, Mit Fenster vergleichen
        bool compare;   // Vergleichen
    } cases[] = {
        {{}, false, false},
        {{1}, true, false},
        {{0, 2}, false, true},
        {{0, 1, 2}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.size());
        selectRows(c.rows);
        for (const char* name : {"Oeffnen", "Exportieren", "Loeschen", "MitFensterVergleichen"})
            EXPECT_EQ(find(name)->isEnabled(), c.one) << name;
        EXPECT_EQ(find("Vergleichen")->isEnabled(), c.compare);
        EXPECT_TRUE(find("Umbenennen")->isEnabled());
        EXPECT_TRUE(find("Schliessen")->isEnabled());
    }
}

TEST_F(HistoryWindowTest, OpenAndDoubleClickHandTheSnapshotToTheMainWindow)
{
    keepHofMaier();
    QStringList asked;
    // Records each request as path|site, in the order the requests arrive.
    QObject::connect(&window(), &HistoryWindow::openRequested, [&](const QString& path, const QString& site) {
        asked << path + QLatin1Char('|') + site;
    });
    selectRows({1});
    click("Oeffnen");
    // A double click on row 2, which is hof[0], asks to open just as the button does.
    emit snapshots()->itemDoubleClicked(snapshots()->topLevelItem(2), 1);
    EXPECT_EQ(asked, (QStringList{hof[1].vszPath + QStringLiteral("|Hof Maier"),
                                  hof[0].vszPath + QStringLiteral("|Hof Maier")}));
}

TEST_F(HistoryWindowTest, CompareWithWindowHandsTheSnapshotOnNamedByTimeKindAndSite)
{
    keepHofMaier();
    QStringList asked;
    QObject::connect(&window(), &HistoryWindow::compareWithWindowRequested,
                     [&](const QString& path, const QString& label) { asked << path + QLatin1Char('|') + label; });
    EXPECT_EQ(find<QPushButton>("MitFensterVergleichen")->text(), QStringLiteral("Mit Fenster vergleichen…"));
    // The label is "Verlauf:", then time and kind, then the site; a cut-short upload loses its
    // "(unvollständig)" marker here.
    const struct {
        int row;
        const record::Snapshot& snapshot;
        const char* label;   // an upload cut short is still "gesendet"
    } cases[] = {
        {1, hof[1], "Verlauf: 2026-03-02 09:16:00 gelesen, Hof Maier"},
        {0, hof[2], "Verlauf: 2026-03-02 09:17:00 gesendet, Hof Maier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        asked.clear();
        selectRows({c.row});
        click("MitFensterVergleichen");
        EXPECT_EQ(asked, QStringList{c.snapshot.vszPath + QLatin1Char('|') + QString::fromUtf8(c.label)});
    }
}

TEST_F(HistoryWindowTest, ExportCopiesTheSnapshotByteForByte)
{
    keepHofMaier();
    const QByteArray original = contents(hof[1].vszPath);
    // A real settings file is expected here, not an empty one.
    ASSERT_GT(original.size(), 1000);
    // A directory named like a .vsz file, so an export to that path must fail.
    const QString folderTarget = dir.filePath(QStringLiteral("Ordner.vsz"));
    ASSERT_TRUE(QDir().mkpath(folderTarget));

    const struct {
        const char* what;
        QString target;    // empty: the dialog cancelled
        bool written;
    } cases[] = {
        {"a new file", dir.filePath(QStringLiteral("neu.vsz")), true},
        {"over an older file", dir.filePath(QStringLiteral("alt.vsz")), true},
        {"into a missing folder", dir.filePath(QStringLiteral("fehlt/neu.vsz")), false},
        {"over a folder", folderTarget, false},
        {"cancelled", QString(), false},
    };
    // An existing 3-byte file that the second case has to overwrite completely.
    QFile older(dir.filePath(QStringLiteral("alt.vsz")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("alt");
    older.close();

    selectRows({1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        dialogs.filtersAsked.clear();
        // The scripted dialog answers with this name; an empty name stands for a cancelled dialog.
        dialogs.setNextFileName(c.target);
        click("Exportieren");
        // The file filter is passed in the form description|pattern.
        EXPECT_EQ(dialogs.filtersAsked, QStringList{QStringLiteral("Virelta Schaltzeiten (*.vsz)|*.vsz")});
        if (c.written) {
            EXPECT_EQ(contents(c.target), original);
            EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join('\n').toStdString();
        } else if (!c.target.isEmpty()) {
            ASSERT_EQ(dialogs.shown.size(), 1);
            EXPECT_TRUE(dialogs.shown[0].contains(QDir::toNativeSeparators(c.target)))
                << dialogs.shown[0].toStdString();
            EXPECT_FALSE(QFileInfo(c.target).isFile());
        } else {
            EXPECT_TRUE(dialogs.shown.isEmpty());
        }
    }
    // The snapshot itself is untouched.
    EXPECT_EQ(contents(hof[1].vszPath), original);
}

TEST_F(HistoryWindowTest, DeleteAsksFirstAndNeinKeepsTheSnapshot)
{
    keepHofMaier();
    selectRows({1});
    // false answers the question with Nein.
    dialogs.setNextAnswer(false);
    click("Loeschen");
    // The question names the snapshot's time, its kind and its site.
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral(
                                 "Den Eintrag vom 2026-03-02 09:16:00 (gelesen) aus dem Verlauf der Anlage „Hof Maier“ "
                                 "löschen?")});
    EXPECT_EQ(snapshots()->topLevelItemCount(), 3);
    EXPECT_TRUE(QFile::exists(hof[1].vszPath));
    // Each snapshot has two files, the settings file and a facts file, and Nein keeps both.
    EXPECT_TRUE(QFile::exists(hof[1].factsPath));

    dialogs.setNextAnswer(true);
    click("Loeschen");
    // After Ja, the rows are hof[2] and hof[0], the site count falls to 2 and both files are gone.
    // The two recorded entries are the two questions, so no error was shown.
    EXPECT_EQ(column(snapshots(), 0), (QStringList{hof[2].id(), hof[0].id()}));
    EXPECT_EQ(column(sites(), 2), QStringList{QStringLiteral("2")});
    EXPECT_FALSE(QFile::exists(hof[1].vszPath));
    EXPECT_FALSE(QFile::exists(hof[1].factsPath));
    EXPECT_EQ(dialogs.shown.size(), 2);
}

TEST_F(HistoryWindowTest, SiteDeleteNamesHowManySnapshotsGo)
{
    keepHofMaier();
    keep({QStringLiteral("Schule"), at(2, 10, 8, 0), {}});
    // The one-snapshot site goes first; after both cases there is no site left.
    const struct {
        QString site;
        // One snapshot takes the singular "Eintrag", three the plural "Einträgen".
        QString question;
    } cases[] = {
        {QStringLiteral("Schule"), QStringLiteral("Die Anlage „Schule“ mit 1 Eintrag aus dem Verlauf löschen?")},
        {QStringLiteral("Hof Maier"),
         QStringLiteral("Die Anlage „Hof Maier“ mit 3 Einträgen aus dem Verlauf löschen?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site.toStdString());
        // The folder path is taken before deleting, so its removal can be checked afterwards.
        const QString folder = record.site(c.site).value_or(record::Site{}).folder;
        ASSERT_FALSE(folder.isEmpty());
        selectSite(c.site);
        dialogs.shown.clear();
        dialogs.setNextAnswer(false);
        click("AnlageLoeschen");
        EXPECT_EQ(dialogs.shown, QStringList{c.question});
        EXPECT_TRUE(column(sites(), 0).contains(c.site));

        dialogs.setNextAnswer(true);
        click("AnlageLoeschen");
        EXPECT_FALSE(column(sites(), 0).contains(c.site));
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(dialogs.shown.size(), 2);
    }
    EXPECT_EQ(sites()->topLevelItemCount(), 0);
    // With no site left, nothing is selected and the delete button is disabled.
    EXPECT_FALSE(find("AnlageLoeschen")->isEnabled());
}

TEST_F(HistoryWindowTest, RenameKeepsTheSiteSelectedUnderItsNewName)
{
    keepHofMaier();
    keep({QStringLiteral("Schule"), at(2, 10, 8, 0), {}});
    const struct {
        // The scripted dialogs answer the name prompt through the same slot that file dialogs use.
        const char* typed;   // empty: cancelled
        QString selected;
        bool warned;
    } cases[] = {
        {"", QStringLiteral("Schule"), false},
        {"Hof Maier", QStringLiteral("Schule"), true},
        {"Schule Nord", QStringLiteral("Schule Nord"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        selectSite(QStringLiteral("Schule"));
        dialogs.shown.clear();
        dialogs.setNextFileName(QString::fromUtf8(c.typed));
        click("Umbenennen");
        EXPECT_EQ(selectedSite(), c.selected);
        EXPECT_EQ(snapshots()->topLevelItemCount(), 1);
        // shown[0] is the prompt itself; a warning adds a second entry.
        ASSERT_EQ(dialogs.shown.size(), c.warned ? 2 : 1);
        EXPECT_EQ(dialogs.shown[0], QStringLiteral("Neuer Name der Anlage:"));
        if (c.warned) {
            EXPECT_TRUE(dialogs.shown[1].contains(QStringLiteral("„Hof Maier“ gibt es schon")))
                << dialogs.shown[1].toStdString();
        }
    }
    // The renamed site keeps its place in the order, because the order depends only on visit
    // times.
    EXPECT_EQ(column(sites(), 0), (QStringList{QStringLiteral("Hof Maier"), QStringLiteral("Schule Nord")}));
}

TEST_F(HistoryWindowTest, UnreadableFilesShowAboveEverySnapshotStillListed)
{
    keepHofMaier();
    const QString folder = record.site(QStringLiteral("Hof Maier")).value_or(record::Site{}).folder;
    ASSERT_FALSE(folder.isEmpty());
    auto* problems = find<QLabel>("Probleme");
    ASSERT_NE(problems, nullptr);
    EXPECT_TRUE(problems->isHidden());

    // Each call writes a file named like a snapshot's facts file but with content that cannot be
    // parsed. The zero-padded second gives each call a distinct name.
    const auto writeGarbage = [&](int second) {
        const QString path =
            folder + QStringLiteral("/2026-01-01 00-00-%1 gelesen.txt").arg(second, 2, 10, QLatin1Char('0'));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kaputt");
        return path;
    };
    const QString broken = writeGarbage(0);
    // The window reads the folders again each time it shows.
    window().show();
    // The problems label appears with one line: the prefix, the native path, then ": " and a
    // reason the test does not pin down.
    EXPECT_FALSE(problems->isHidden());
    const QStringList lines = problems->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Nicht lesbar: ") + QDir::toNativeSeparators(broken) +
                                    QStringLiteral(": ")))
        << lines[0].toStdString();
    // An unreadable file costs no valid snapshot, and the site still counts 3.
    EXPECT_EQ(column(snapshots(), 0), (QStringList{hof[2].id(), hof[1].id(), hof[0].id()}));
    EXPECT_EQ(column(sites(), 2), QStringList{QStringLiteral("3")});
    window().hide();

    // Many are counted, not listed.
    for (int second = 1; second < 8; ++second)
        writeGarbage(second);
    // The window is hidden at this point, so it is refreshed explicitly. Eight broken files give
    // six lines: five listed and "… und 3 weitere", since 5 + 3 = 8.
    window().refresh();
    const QStringList many = problems->text().split(QLatin1Char('\n'));
    ASSERT_EQ(many.size(), 6);
    EXPECT_EQ(many.last(), QStringLiteral("… und 3 weitere"));
    EXPECT_EQ(snapshots()->topLevelItemCount(), 3);
}

TEST_F(HistoryWindowTest, RefreshSeesChangesMadeBesideTheWindow)
{
    keepHofMaier();
    keep({QStringLiteral("Schule"), at(2, 10, 8, 0), {}});
    selectSite(QStringLiteral("Schule"));
    // A snapshot row is selected too, to check that a refresh keeps it.
    selectRows({0});

    // A download elsewhere puts a new site first; the selection stays.
    keep({QStringLiteral("Rathaus"), at(5, 1, 10, 0), {}});
    window().refresh();
    EXPECT_EQ(column(sites(), 0).first(), QStringLiteral("Rathaus"));
    EXPECT_EQ(selectedSite(), QStringLiteral("Schule"));
    EXPECT_EQ(snapshots()->selectedItems().size(), 1);
    EXPECT_TRUE(find("Oeffnen")->isEnabled());

    // The site's folder deleted with a file manager: the first site is shown.
    ASSERT_TRUE(QDir(record.site(QStringLiteral("Schule")).value_or(record::Site{}).folder).removeRecursively());
    window().refresh();
    EXPECT_EQ(column(sites(), 0), (QStringList{QStringLiteral("Rathaus"), QStringLiteral("Hof Maier")}));
    EXPECT_EQ(selectedSite(), QStringLiteral("Rathaus"));
    EXPECT_FALSE(find("Oeffnen")->isEnabled());
}

TEST_F(HistoryWindowTest, CompareShowsTheMotorNameChangeOlderFirst)
{
    keepHofMaier();
    // No comparison window exists before the first Vergleichen.
    EXPECT_EQ(window().comparison(), nullptr);
    // Rows 0 and 2 are hof[2] and hof[0]; the title and the diff run from older to newer,
    // whichever row comes first in the list.
    selectRows({0, 2});
    click("Vergleichen");
    QDialog* shown = window().comparison();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->objectName(), QStringLiteral("Vergleich"));
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Vergleich: 2026-03-02 09:15:00 → 2026-03-02 09:17:00"));
    auto* text = shown->findChild<QPlainTextEdit*>(QStringLiteral("Unterschiede"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->toPlainText(),
              QStringLiteral("Motor-Namen\n  Motor 1: Name \"%1\" → \"Küche\"").arg(defaultFirstName()));

    // Equal settings, in the same window.
    selectRows({0, 1});
    click("Vergleichen");
    EXPECT_EQ(window().comparison(), shown);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Keine Unterschiede."));
    shown->hide();

    // A settings file gone since the list was read: a warning naming it.
    ASSERT_TRUE(QFile::remove(hof[0].vszPath));
    selectRows({0, 2});
    click("Vergleichen");
    EXPECT_FALSE(shown->isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].contains(QDir::toNativeSeparators(hof[0].vszPath))) << dialogs.shown[0].toStdString();
}

TEST(DifferencesText, GroupsUnderOneHeadingEachInTheOrderTheyCome)
{
    // An empty list gives the same text the comparison window shows for equal settings.
    EXPECT_EQ(differencesText({}), QStringLiteral("Keine Unterschiede."));
    // The second field is the line printed under its group's heading. The two Motor-Namen entries
    // are split by a Schaltzeiten entry, so grouping has to gather them and not just follow runs.
    const std::vector<SettingsDifference> differences = {
        {"Motor-Namen", "Motor 1: Name \"A\" → \"B\"", "Motor 1", "Name", "\"A\"", "\"B\"", {}},
        {"Schaltzeiten", "Mo Motor 1 Nr. 1: 07:00 → 08:00", "Mo Motor 1 Nr. 1", "", "07:00", "08:00", {}},
        {"Motor-Namen", "Motor 2: Name \"C\" → \"D\"", "Motor 2", "Name", "\"C\"", "\"D\"", {}},
    };
    // Groups come in the order they first appear and entries keep their input order. Groups are
    // separated by one blank line, and the text has no trailing newline.
    EXPECT_EQ(differencesText(differences),
              QStringLiteral("Motor-Namen\n"
                             "  Motor 1: Name \"A\" → \"B\"\n"
                             "  Motor 2: Name \"C\" → \"D\"\n"
                             "\n"
                             "Schaltzeiten\n"
                             "  Mo Motor 1 Nr. 1: 07:00 → 08:00"));
}
