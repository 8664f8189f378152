/*
 * Lets the user browse the service record: sites on the left, the chosen site's snapshots on the
 * right. Each show of the window rereads the record through refresh and reload. Each rebuild of
 * the lists tries to keep the selected site by name and the selected snapshots by id. List items
 * hold indexes into sites_ and snapshots_, so those vectors are replaced together with a rebuild
 * of their list. Opening a snapshot or comparing it with the main window goes out through signals;
 * export, removal, renaming and comparing two snapshots happen here through Dialogs.
 */
#include "history/history_window.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>

#include "core/text.h"
#include "file/settings_io.h"

namespace lumivox {

namespace {

// A folder full of broken files must not push the lists out of the window:
// the rest are counted.
constexpr std::size_t kShownProblems = 5;

// Each list item keeps the index of its site or snapshot.
constexpr int kIndexRole = Qt::UserRole;

// The number columns, right-aligned: "Einträge" of a site, "Geändert" of a snapshot.
constexpr int kEntriesColumn = 2;
// Column numbers follow the header lists passed to makeList in build.
constexpr int kChangedColumn = 5;

QString native(const QString& path)
{
    // Native separators for display, passed through withVisibleControls like every other text from
    // the record.
    return withVisibleControls(QDir::toNativeSeparators(path));
}

// Names and facts come from files anyone may have edited: one line each.
QString oneLine(const std::string& text)
{
    return withVisibleControls(QString::fromStdString(text));
}

QString kindWord(const record::SnapshotFacts& facts)
{
    // kindWord gives UTF-8 bytes as a view, converted with its explicit length.
    const std::string_view word = record::kindWord(facts.kind);
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

QString kindText(const record::SnapshotFacts& facts)
{
    return facts.complete ? kindWord(facts) : kindWord(facts) + QStringLiteral(" (unvollständig)");
}

QString entries(int count)
{
    // The count after "mit" in the site-removal question: 1 gives "1 Eintrag", 3 gives "3
    // Einträgen".
    return count == 1 ? QStringLiteral("1 Eintrag") : QStringLiteral("%1 Einträgen").arg(count);
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Return in the search field must not press whichever button is first.
    button->setAutoDefault(false);
    return button;
}

QTreeWidget* makeList(QWidget* parent, const QString& name, const QStringList& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    return list;
}

void fitColumns(QTreeWidget* list)
{
    for (int c = 0; c < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
}

int indexOf(const QTreeWidgetItem* item)
{
    // The item's index into sites_ or snapshots_, or −1 without an item. Callers still check the
    // range against the current vector.
    return item ? item->data(0, kIndexRole).toInt() : -1;
}

}  // namespace

HistoryWindow::HistoryWindow(record::ServiceRecord& record, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), record_(record), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("Verlauf"));
    setWindowTitle(QStringLiteral("Verlauf"));
    setModal(false);
    resize(1060, 560);
    // build must come first, because updateButtons reads the lists it creates. The lists stay
    // empty until the first show fills them.
    build();
    updateButtons();
}

void HistoryWindow::build()
{
    auto* layout = new QVBoxLayout(this);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Suche"));
    search_->setPlaceholderText(QStringLiteral("Anlage suchen"));
    search_->setClearButtonEnabled(true);
    layout->addWidget(search_);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    siteList_ = makeList(left, QStringLiteral("Anlagen"),
                         {QStringLiteral("Anlage"), QStringLiteral("Letzter Besuch"), QStringLiteral("Einträge")});
    siteList_->setSelectionMode(QAbstractItemView::SingleSelection);
    leftLayout->addWidget(siteList_);
    rename_ = makeButton(left, QStringLiteral("Umbenennen"), QStringLiteral("Anlage umbenennen…"));
    removeSite_ = makeButton(left, QStringLiteral("AnlageLoeschen"), QStringLiteral("Anlage löschen…"));
    auto* siteButtons = new QHBoxLayout;
    siteButtons->addWidget(rename_);
    siteButtons->addWidget(removeSite_);
    siteButtons->addStretch();
    leftLayout->addLayout(siteButtons);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    snapshotList_ = makeList(right, QStringLiteral("Sicherungen"),
                             {QStringLiteral("Kennung"), QStringLiteral("Zeit"), QStringLiteral("Art"),
                              QStringLiteral("Steuerung"), QStringLiteral("Firmware"), QStringLiteral("Geändert"),
                              QStringLiteral("Anschluss")});
    // Several snapshots may be selected, since Vergleichen works on two.
    snapshotList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    rightLayout->addWidget(snapshotList_);
    open_ = makeButton(right, QStringLiteral("Oeffnen"), QStringLiteral("Öffnen"));
    export_ = makeButton(right, QStringLiteral("Exportieren"), QStringLiteral("Exportieren…"));
    remove_ = makeButton(right, QStringLiteral("Loeschen"), QStringLiteral("Löschen…"));
    compare_ = makeButton(right, QStringLiteral("Vergleichen"), QStringLiteral("Vergleichen"));
    compareWithWindow_ =
        makeButton(right, QStringLiteral("MitFensterVergleichen"), QStringLiteral("Mit Fenster vergleichen…"));
    auto* snapshotButtons = new QHBoxLayout;
    for (QPushButton* b : {open_, export_, remove_, compare_, compareWithWindow_})
        snapshotButtons->addWidget(b);
    snapshotButtons->addStretch();
    rightLayout->addLayout(snapshotButtons);

    // Extra width goes three parts to the snapshots and two to the sites.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    // The site list shows name, last visit and count without scrolling.
    splitter->setSizes({430, 620});
    layout->addWidget(splitter, 1);

    problemsLabel_ = new QLabel(this);
    problemsLabel_->setObjectName(QStringLiteral("Probleme"));
    // Paths and reasons are shown as they are, never as markup.
    problemsLabel_->setTextFormat(Qt::PlainText);
    // Selectable, so a path can be copied out of a message.
    problemsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problemsLabel_->hide();
    layout->addWidget(problemsLabel_);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* close = makeButton(this, QStringLiteral("Schliessen"), QStringLiteral("Schließen"));
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // Searching only refilters the sites already loaded; the record is not reread. The current
    // site and snapshot ids are captured before showSites clears the lists.
    connect(search_, &QLineEdit::textChanged, this, [this] {
        const record::Site* site = selectedSite();
        showSites(site ? site->name : QString(), selectedIds());
    });
    connect(siteList_, &QTreeWidget::itemSelectionChanged, this, [this] { showSnapshots(); });
    connect(snapshotList_, &QTreeWidget::itemSelectionChanged, this, &HistoryWindow::updateButtons);
    connect(snapshotList_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int index = indexOf(item);
        // The index is checked against snapshots_ as it is now.
        if (index >= 0 && index < static_cast<int>(snapshots_.size()))
            openSnapshot(snapshots_[static_cast<std::size_t>(index)]);
    });
    connect(open_, &QPushButton::clicked, this, [this] {
        if (const record::Snapshot* s = singleSnapshot())
            openSnapshot(*s);
    });
    connect(export_, &QPushButton::clicked, this, &HistoryWindow::exportSnapshot);
    connect(remove_, &QPushButton::clicked, this, &HistoryWindow::removeSnapshot);
    connect(compare_, &QPushButton::clicked, this, &HistoryWindow::compareSnapshots);
    connect(compareWithWindow_, &QPushButton::clicked, this, [this] {
        const record::Snapshot* s = singleSnapshot();
        if (!s)
            return;
        // Copies: a receiver may refresh the window and with it the list.
        const QString path = s->vszPath;
        const QString label = QStringLiteral("Verlauf: %1 %2, %3")
                                  .arg(oneLine(s->facts.time), kindWord(s->facts), withVisibleControls(s->site));
        emit compareWithWindowRequested(path, label);
    });
    connect(rename_, &QPushButton::clicked, this, &HistoryWindow::renameSite);
    connect(removeSite_, &QPushButton::clicked, this, &HistoryWindow::removeSite);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void HistoryWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The record may have changed behind the window: a download, a file manager.
    refresh();
}

void HistoryWindow::refresh()
{
    const record::Site* site = selectedSite();
    reload(site ? site->name : QString(), selectedIds());
}

void HistoryWindow::reload(const QString& keepSite, const QStringList& keepIds)
{
    // Cleared before sites() is handed a pointer to it, so only this read's problems are shown.
    problems_.clear();
    sites_ = record_.sites(&problems_);
    showSites(keepSite, keepIds);
    showProblems();
}

void HistoryWindow::showSites(const QString& keepSite, const QStringList& keepIds)
{
    // A case-insensitive substring match on the trimmed search text; an empty search shows every
    // site.
    const QString filter = search_->text().trimmed();
    {
        // The snapshots are shown once, below, not for every item on the way.
        const QSignalBlocker block(siteList_);
        siteList_->clear();
        QTreeWidgetItem* keep = nullptr;
        for (std::size_t i = 0; i < sites_.size(); ++i) {
            const record::Site& site = sites_[i];
            if (!filter.isEmpty() && !site.name.contains(filter, Qt::CaseInsensitive))
                continue;
            const QString visit =
                site.lastVisit.isEmpty() ? QStringLiteral("–") : withVisibleControls(site.lastVisit.left(16));
            auto* item = new QTreeWidgetItem(
                siteList_, {withVisibleControls(site.name), visit, QString::number(site.snapshots)});
            // The index into sites_, not the row number. Filtered-out sites leave gaps: with sites
            // 0 and 1 hidden by the search, the first row stores 2.
            item->setData(0, kIndexRole, static_cast<int>(i));
            item->setTextAlignment(kEntriesColumn, Qt::AlignRight | Qt::AlignVCenter);
            // The first site with the kept name is selected again. Failing that, the first row is
            // selected, and with no rows nothing is.
            if (!keep && site.name == keepSite)
                keep = item;
        }
        if (!keep)
            keep = siteList_->topLevelItem(0);
        if (keep)
            siteList_->setCurrentItem(keep);
        fitColumns(siteList_);
    }
    showSnapshots(keepIds);
}

void HistoryWindow::showSnapshots(const QStringList& keepIds)
{
    snapshots_.clear();
    // Without a selected site, as in an empty or fully filtered list, the snapshot list stays
    // empty.
    if (const record::Site* site = selectedSite())
        snapshots_ = record_.snapshots(*site);
    {
        const QSignalBlocker block(snapshotList_);
        snapshotList_->clear();
        for (std::size_t i = 0; i < snapshots_.size(); ++i) {
            const record::Snapshot& s = snapshots_[i];
            const record::SnapshotFacts& f = s.facts;
            auto* item = new QTreeWidgetItem(
                snapshotList_, {oneLine(f.id), oneLine(f.time), kindText(f), oneLine(f.identity), oneLine(f.firmware),
                                f.changed < 0 ? QStringLiteral("–") : QString::number(f.changed), oneLine(f.port)});
            item->setData(0, kIndexRole, static_cast<int>(i));
            item->setTextAlignment(kChangedColumn, Qt::AlignRight | Qt::AlignVCenter);
            // Reselected by id, so the same snapshots stay selected after a reread even if their
            // positions moved.
            if (keepIds.contains(s.id()))
                item->setSelected(true);
        }
        fitColumns(snapshotList_);
    }
    // Called directly, because the blocker kept itemSelectionChanged from doing it.
    updateButtons();
}

void HistoryWindow::showProblems()
{
    QStringList lines;
    // At most kShownProblems lines: with 8 problems, 5 are listed and "… und 3 weitere" follows.
    for (std::size_t i = 0; i < problems_.size() && i < kShownProblems; ++i)
        lines << QStringLiteral("Nicht lesbar: %1: %2")
                     .arg(native(problems_[i].path), withVisibleControls(problems_[i].text));
    if (problems_.size() > kShownProblems)
        lines << QStringLiteral("… und %1 weitere").arg(problems_.size() - kShownProblems);
    problemsLabel_->setText(lines.join(QLatin1Char('\n')));
    // Hidden when there is nothing to report, so it takes no room.
    problemsLabel_->setVisible(!lines.isEmpty());
}

void HistoryWindow::updateButtons()
{
    const bool site = selectedSite() != nullptr;
    const std::size_t chosen = selectedSnapshots().size();
    rename_->setEnabled(site);
    removeSite_->setEnabled(site);
    // Open, export, remove and compare-with-window need exactly one snapshot; Vergleichen needs
    // exactly two.
    open_->setEnabled(chosen == 1);
    export_->setEnabled(chosen == 1);
    remove_->setEnabled(chosen == 1);
    compare_->setEnabled(chosen == 2);
    compareWithWindow_->setEnabled(chosen == 1);
}

const record::Site* HistoryWindow::selectedSite() const
{
    const QList<QTreeWidgetItem*> items = siteList_->selectedItems();
    // Single selection, so the first selected item is the only one.
    const int index = items.isEmpty() ? -1 : indexOf(items.first());
    if (index < 0 || index >= static_cast<int>(sites_.size()))
        return nullptr;
    return &sites_[static_cast<std::size_t>(index)];
}

std::vector<const record::Snapshot*> HistoryWindow::selectedSnapshots() const
{
    std::vector<int> indexes;
    for (const QTreeWidgetItem* item : snapshotList_->selectedItems()) {
        const int index = indexOf(item);
        if (index >= 0 && index < static_cast<int>(snapshots_.size()))
            indexes.push_back(index);
    }
    // In the list's order, newest first, whatever order they were clicked in.
    std::sort(indexes.begin(), indexes.end());
    std::vector<const record::Snapshot*> out;
    for (int index : indexes)
        out.push_back(&snapshots_[static_cast<std::size_t>(index)]);
    return out;
}

QStringList HistoryWindow::selectedIds() const
{
    QStringList ids;
    for (const record::Snapshot* s : selectedSnapshots())
        ids << s->id();
    return ids;
}

const record::Snapshot* HistoryWindow::singleSnapshot() const
{
    const std::vector<const record::Snapshot*> chosen = selectedSnapshots();
    // Null unless exactly one snapshot is selected.
    return chosen.size() == 1 ? chosen.front() : nullptr;
}

void HistoryWindow::openSnapshot(const record::Snapshot& snapshot)
{
    // Copies: a receiver may refresh the window and with it the list.
    const QString path = snapshot.vszPath;
    const QString site = snapshot.site;
    emit openRequested(path, site);
}

void HistoryWindow::exportSnapshot()
{
    const record::Snapshot* chosen = singleSnapshot();
    if (!chosen)
        return;
    // The path is copied before the dialog runs, since chosen points into snapshots_.
    const QString source = chosen->vszPath;
    const QString target =
        dialogs_.saveFileName(QStringLiteral("Virelta Schaltzeiten (*.vsz)|*.vsz"), QStringLiteral("vsz"));
    // An empty name ends the export without a message.
    if (target.isEmpty())
        return;

    QFile in(source);
    // Shared text for both read failures, with Qt's reason from errorString at the time of the
    // call.
    const auto unreadable = [&] {
        dialogs_.warning(
            QStringLiteral("Die Sicherung %1 kann nicht gelesen werden: %2").arg(native(source), in.errorString()));
    };
    if (!in.open(QIODevice::ReadOnly)) {
        unreadable();
        return;
    }
    // Copied as it is, but never more than a settings file can be: the
    // record is a folder anyone can put anything into.
    const QByteArray bytes = in.read(kMaxSettingsFileBytes + 1);
    if (in.error() != QFileDevice::NoError) {
        unreadable();
        return;
    }
    // The extra byte reveals a larger file: a file of exactly the limit is exported, one byte more
    // is refused.
    if (bytes.size() > kMaxSettingsFileBytes) {
        dialogs_.warning(
            QStringLiteral("Die Sicherung %1 ist zu groß für eine Einstellungsdatei und wird nicht exportiert.")
                .arg(native(source)));
        return;
    }
    // A bad source is reported before the target is checked. A directory or device as target gets
    // its own message.
    if (const QString refused = refusedSaveTarget(target); !refused.isEmpty()) {
        dialogs_.warning(refused);
        return;
    }
    QSaveFile out(target);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing target as it was. The warning carries errorString from the step
    // that failed.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        dialogs_.warning(
            QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(native(target), out.errorString()));
}

void HistoryWindow::removeSnapshot()
{
    const record::Snapshot* chosen = singleSnapshot();
    if (!chosen)
        return;
    // Copied, because refresh replaces snapshots_, into which chosen points.
    const record::Snapshot snapshot = *chosen;
    const QString question = QStringLiteral("Den Eintrag vom %1 (%2) aus dem Verlauf der Anlage „%3“ löschen?")
                                 .arg(oneLine(snapshot.facts.time), kindWord(snapshot.facts),
                                      withVisibleControls(snapshot.site));
    if (!dialogs_.confirm(question))
        return;
    QString error;
    if (!record_.removeSnapshot(snapshot, &error))
        dialogs_.warning(QStringLiteral("Der Eintrag kann nicht gelöscht werden: %1").arg(error));
    // Refreshed whether or not the removal succeeded, so the list shows the record as it now is.
    refresh();
}

void HistoryWindow::removeSite()
{
    const record::Site* chosen = selectedSite();
    if (!chosen)
        return;
    // Copied for the same reason: refresh below replaces sites_.
    const record::Site site = *chosen;
    // Counted now: the list may be older than the folder.
    const int count = static_cast<int>(record_.snapshots(site).size());
    if (!dialogs_.confirm(QStringLiteral("Die Anlage „%1“ mit %2 aus dem Verlauf löschen?")
                              .arg(withVisibleControls(site.name), entries(count))))
        return;
    QString error;
    if (record_.removeSite(site, &error))
        emit siteRemoved(site.name);
    else
        dialogs_.warning(QStringLiteral("Die Anlage „%1“ kann nicht gelöscht werden: %2")
                             .arg(withVisibleControls(site.name), error));
    refresh();
}

void HistoryWindow::renameSite()
{
    const record::Site* chosen = selectedSite();
    if (!chosen)
        return;
    const record::Site site = *chosen;
    const QString typed =
        dialogs_.askText(QStringLiteral("Anlage umbenennen"), QStringLiteral("Neuer Name der Anlage:"), site.name);
    // An empty or whitespace-only answer ends without renaming.
    if (typed.trimmed().isEmpty())
        return;
    QString keep = site.name;
    QString error;
    if (record_.renameSite(site, typed, &error)) {
        // The site is selected again under the name cleanSiteName makes of the typed text, not
        // under the raw text.
        keep = QString::fromStdString(record::cleanSiteName(typed.toStdString()));
        emit siteRenamed(site.name, keep);
    } else
        dialogs_.warning(QStringLiteral("Die Anlage „%1“ kann nicht umbenannt werden: %2")
                             .arg(withVisibleControls(site.name), error));
    // On failure keep is still the old name, so the same site remains selected.
    reload(keep, selectedIds());
}

void HistoryWindow::compareSnapshots()
{
    const std::vector<const record::Snapshot*> chosen = selectedSnapshots();
    if (chosen.size() != 2)
        return;
    // Copies, ordered by time and then file name, so the comparison runs from the older to the
    // newer snapshot whichever was clicked first; two snapshots with the same time are ordered by
    // file name.
    record::Snapshot older = *chosen[0];
    record::Snapshot newer = *chosen[1];
    if (std::tie(older.facts.time, older.facts.file) > std::tie(newer.facts.time, newer.facts.file))
        std::swap(older, newer);

    const auto load = [this](const record::Snapshot& s) -> std::unique_ptr<SettingsImage> {
        auto image = std::make_unique<SettingsImage>();
        // Each image starts initialised, and loadSettingsFile lays the file over it.
        image->initialise();
        QString message;
        if (loadSettingsFile(s.vszPath, *image, &message))
            return image;
        dialogs_.warning(
            QStringLiteral("Die Sicherung %1 kann nicht geladen werden: %2").arg(native(s.vszPath), message));
        return nullptr;
    };
    // The older one is loaded first; if it fails, the newer is not read and only one warning
    // appears.
    const std::unique_ptr<SettingsImage> before = load(older);
    if (!before)
        return;
    const std::unique_ptr<SettingsImage> after = load(newer);
    if (!after)
        return;
    showComparison(QStringLiteral("Vergleich: %1 → %2").arg(oneLine(older.facts.time), oneLine(newer.facts.time)),
                   differencesText(compareSettings(*before, *after)));
}

void HistoryWindow::showComparison(const QString& title, const QString& text)
{
    // Created on first use and reused; later calls only change its title and text.
    if (!comparison_) {
        comparison_ = new QDialog(this);
        comparison_->setObjectName(QStringLiteral("Vergleich"));
        // Modal, so the history window cannot be used while the comparison is open.
        comparison_->setModal(true);
        comparison_->resize(760, 520);
        auto* layout = new QVBoxLayout(comparison_);
        comparisonText_ = new QPlainTextEdit(comparison_);
        comparisonText_->setObjectName(QStringLiteral("Unterschiede"));
        comparisonText_->setReadOnly(true);
        comparisonText_->setLineWrapMode(QPlainTextEdit::NoWrap);
        comparisonText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        layout->addWidget(comparisonText_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, comparison_);
        buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
        // Close hides the dialog rather than deleting it, so it can be shown again.
        connect(buttons, &QDialogButtonBox::rejected, comparison_, &QDialog::hide);
        layout->addWidget(buttons);
    }
    comparison_->setWindowTitle(title);
    comparisonText_->setPlainText(text);
    comparison_->show();
    comparison_->raise();
}

QString differencesText(const std::vector<SettingsDifference>& differences)
{
    if (differences.empty())
        return QStringLiteral("Keine Unterschiede.");
    // Groups are few: a list keeps them in the order they first come.
    std::vector<std::pair<std::string, QStringList>> groups;
    for (const SettingsDifference& d : differences) {
        // A linear search by group; the first difference of a group opens its block.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == d.group; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {d.group, {}});
        // Each text is indented by two spaces under its group heading.
        group->second << QStringLiteral("  ") + QString::fromStdString(d.text);
    }
    QStringList lines;
    for (const auto& [group, texts] : groups) {
        // A blank line separates groups: two groups with one difference each give "A", "  a", "",
        // "B", "  b".
        if (!lines.isEmpty())
            lines << QString();
        lines << QString::fromStdString(group) << texts;
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace lumivox
