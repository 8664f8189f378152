/*
 * Lists the differences between the main window's settings and another image as checkable rows,
 * with a combo box that filters them by group. compare() copies the other image, runs
 * compareSettings, then refills the table and the filter before applyFilter, which needs both.
 * Checking rows updates a count and enables Übernehmen, whose takeOverRequested lets the owner
 * read checkedRows() and other(). Each row stores its index into differences_, so rows map back to
 * their differences whatever the filter hides.
 */
#include "history/compare_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/text.h"

namespace lumivox {

namespace {

// Column order of the table; the header labels set in compare follow it.
enum Column { kCheckColumn, kGroupColumn, kPlaceColumn, kLabelColumn, kMineColumn, kOtherColumn };

// Each row keeps the index of its difference and its group; each filter
// item its group, empty for all pages.
constexpr int kIndexRole = Qt::UserRole;
// Same value as kIndexRole. They do not clash because the index is stored on the check column and
// the group on the group column. On filter entries it is the role addItem stores its data under.
constexpr int kGroupRole = Qt::UserRole;

// Places and values carry motor names, which come from files and the line.
QString shown(const std::string& text)
{
    return withVisibleControls(QString::fromStdString(text));
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Not an autodefault button, so Return in the dialog does not press one of them.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

CompareView::CompareView(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vergleichen"));
    setWindowTitle(QStringLiteral("Vergleichen"));
    setModal(false);
    resize(980, 600);
    build();
    // other_ is initialised at once, so other() is usable before the first compare.
    other_.initialise();
    // Sets the count text and keeps Übernehmen disabled while the table is empty.
    updateSelection();
}

void CompareView::build()
{
    auto* layout = new QVBoxLayout(this);

    sides_ = new QLabel(this);
    sides_->setObjectName(QStringLiteral("Seiten"));
    // File names and site names are shown as they are, never as markup.
    sides_->setTextFormat(Qt::PlainText);
    layout->addWidget(sides_);

    filter_ = new QComboBox(this);
    filter_->setObjectName(QStringLiteral("SeitenFilter"));
    filter_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filter_);
    filterRow->addStretch();
    layout->addLayout(filterRow);

    table_ = new QTreeWidget(this);
    table_->setObjectName(QStringLiteral("Unterschiede"));
    table_->setRootIsDecorated(false);
    table_->setUniformRowHeights(true);
    table_->setAllColumnsShowFocus(true);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(table_, 1);

    none_ = new QLabel(QStringLiteral("Keine Unterschiede."), this);
    none_->setObjectName(QStringLiteral("KeineUnterschiede"));
    none_->setAlignment(Qt::AlignCenter);
    layout->addWidget(none_, 1);

    all_ = makeButton(this, QStringLiteral("Alle"), QStringLiteral("Alle"));
    nothing_ = makeButton(this, QStringLiteral("Keine"), QStringLiteral("Keine"));
    selection_ = new QLabel(this);
    selection_->setObjectName(QStringLiteral("Auswahl"));
    take_ = makeButton(this, QStringLiteral("Uebernehmen"), QStringLiteral("Übernehmen"));
    QPushButton* close = makeButton(this, QStringLiteral("Schliessen"), QStringLiteral("Schließen"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(all_);
    bottom->addWidget(nothing_);
    bottom->addWidget(selection_);
    bottom->addStretch();
    bottom->addWidget(take_);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(filter_, &QComboBox::currentIndexChanged, this, &CompareView::applyFilter);
    // itemChanged fires on every check toggle. fillTable and checkShown block it and count only
    // once.
    connect(table_, &QTreeWidget::itemChanged, this, &CompareView::updateSelection);
    connect(all_, &QPushButton::clicked, this, [this] { checkShown(true); });
    connect(nothing_, &QPushButton::clicked, this, [this] { checkShown(false); });
    connect(take_, &QPushButton::clicked, this, &CompareView::takeOverRequested);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void CompareView::compare(const SettingsImage& mine, const QString& mineLabel, const SettingsImage& other,
                          const QString& otherLabel)
{
    // Read before fillFilter clears the combo box and with it the current choice.
    const QString keepGroup = filterGroup();
    // The differences are taken against this stored copy, so other() matches them even if the
    // caller's image changes later.
    other_ = other;
    differences_ = compareSettings(mine, other_);

    const QString left = withVisibleControls(mineLabel);
    const QString right = withVisibleControls(otherLabel);
    sides_->setText(QStringLiteral("Links: %1    Rechts: %2").arg(left, right));
    table_->setHeaderLabels({QString(), QStringLiteral("Seite"), QStringLiteral("Stelle"), QStringLiteral("Feld"),
                             left, right});
    fillTable();
    fillFilter(keepGroup);
    applyFilter();
    updateSelection();
}

void CompareView::fillTable()
{
    // One update of the count at the end, not one per row.
    const QSignalBlocker block(table_);
    table_->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(differences_.size()));
    for (std::size_t i = 0; i < differences_.size(); ++i) {
        const SettingsDifference& d = differences_[i];
        auto* item = new QTreeWidgetItem(
            {QString(), shown(d.group), shown(d.place), shown(d.label), shown(d.before), shown(d.after)});
        // The row's position in differences_; checkedRows maps a checked row back through it.
        item->setData(kCheckColumn, kIndexRole, static_cast<int>(i));
        // The raw group, stored apart from the shown text that withVisibleControls may have
        // altered; applyFilter compares against this.
        item->setData(kGroupColumn, kGroupRole, QString::fromStdString(d.group));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(kCheckColumn, Qt::Unchecked);
        // Long values (switching times with every field, group members) are
        // cut by the column: the tool tip has them whole.
        item->setToolTip(kMineColumn, item->text(kMineColumn));
        item->setToolTip(kOtherColumn, item->text(kOtherColumn));
        rows << item;
    }
    table_->addTopLevelItems(rows);
    // The last column stretches to the edge: sized to its header it would scroll.
    for (int c = kCheckColumn; c < kOtherColumn; ++c)
        table_->resizeColumnToContents(c);

    // With no differences, the "Keine Unterschiede." label replaces the table and its controls are
    // disabled.
    const bool any = !differences_.empty();
    table_->setHidden(!any);
    none_->setHidden(any);
    filter_->setEnabled(any);
    all_->setEnabled(any);
    nothing_->setEnabled(any);
}

void CompareView::fillFilter(const QString& keepGroup)
{
    // Groups are few: a list keeps them in the order they first come.
    std::vector<std::pair<QString, int>> groups;
    for (const SettingsDifference& d : differences_) {
        const QString group = QString::fromStdString(d.group);
        // A linear search per difference. Counts collect in order of first appearance: groups A,
        // B, A give A (2), B (1).
        auto known = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == group; });
        if (known == groups.end())
            groups.emplace_back(group, 1);
        else
            ++known->second;
    }

    // The rows are filtered once, by the caller.
    const QSignalBlocker block(filter_);
    filter_->clear();
    // The first entry holds an empty group, which filterGroup and applyFilter treat as all pages.
    filter_->addItem(QStringLiteral("Alle Seiten (%1)").arg(differences_.size()), QString());
    for (const auto& [group, count] : groups)
        filter_->addItem(QStringLiteral("%1 (%2)").arg(withVisibleControls(group)).arg(count), group);
    // The kept group is looked up by its raw value, not the shown text. An empty group skips the
    // search and a vanished one gives −1, so both land on index 0, all pages.
    const int keep = keepGroup.isEmpty() ? -1 : filter_->findData(keepGroup, kGroupRole);
    filter_->setCurrentIndex(keep > 0 ? keep : 0);
}

QString CompareView::filterGroup() const
{
    // Empty for the all-pages entry, and also when the combo box has no current entry.
    return filter_->currentData(kGroupRole).toString();
}

void CompareView::applyFilter()
{
    const QString group = filterGroup();
    for (int i = 0; i < table_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = table_->topLevelItem(i);
        // An empty group shows every row.
        item->setHidden(!group.isEmpty() && item->data(kGroupColumn, kGroupRole).toString() != group);
    }
}

void CompareView::checkShown(bool checked)
{
    {
        // Blocked so itemChanged does not recount once per row; the single count follows after the
        // blocker goes out of scope.
        const QSignalBlocker block(table_);
        for (int i = 0; i < table_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = table_->topLevelItem(i);
            // Rows the filter hides keep their checks, so Alle on one page leaves the other pages
            // as they were.
            if (!item->isHidden())
                item->setCheckState(kCheckColumn, checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    updateSelection();
}

void CompareView::updateSelection()
{
    // Hidden rows are counted too, matching what checkedRows returns: 2 checked among 5 rows reads
    // "2 von 5 Unterschieden ausgewählt".
    int checked = 0;
    for (int i = 0; i < table_->topLevelItemCount(); ++i)
        if (table_->topLevelItem(i)->checkState(kCheckColumn) == Qt::Checked)
            ++checked;
    const int total = table_->topLevelItemCount();
    selection_->setText(QStringLiteral("%1 von %2 %3 ausgewählt")
                            .arg(checked)
                            .arg(total)
                            .arg(total == 1 ? QStringLiteral("Unterschied") : QStringLiteral("Unterschieden")));
    // Übernehmen is enabled only while at least one row is checked.
    take_->setEnabled(checked > 0);
}

std::vector<SettingsDifference> CompareView::checkedRows() const
{
    std::vector<SettingsDifference> out;
    for (int i = 0; i < table_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = table_->topLevelItem(i);
        if (item->checkState(kCheckColumn) != Qt::Checked)
            continue;
        const int index = item->data(kCheckColumn, kIndexRole).toInt();
        // A row whose stored index lies outside differences_ is skipped.
        if (index >= 0 && index < static_cast<int>(differences_.size()))
            out.push_back(differences_[static_cast<std::size_t>(index)]);
    }
    return out;
}

}  // namespace lumivox
