#pragma once
// The window "Verlauf": the sites of the service record, a site's
// snapshots, and what can be done with them (open, export, delete, compare
// with each other or with the main window, rename). The folders are the
// record, so every list is read from them again when the window shows and
// after every change; nothing is cached beyond what the lists show.

#include <QDialog>
#include <QString>
#include <vector>

#include "file/settings_diff.h"
#include "record/service_record.h"
#include "widgets/dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QPlainTextEdit;

namespace lumivox {

class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    HistoryWindow(record::ServiceRecord& record, Dialogs& dialogs, QWidget* parent = nullptr);

    // Reads the record again; the selected site stays selected while it exists.
    void refresh();

    // The window of the last comparison; nullptr before the first.
    QDialog* comparison() const { return comparison_; }

signals:
    // "Öffnen" or a double click on a snapshot: the main window loads it,
    // asking what it always asks before replacing the settings.
    void openRequested(const QString& vszPath, const QString& site);
    // "Mit Fenster vergleichen…": the main window compares its settings with
    // the snapshot; label names the snapshot, e.g. "Verlauf: 2026-12-13
    // 11:56:02 gelesen, Hof Maier".
    void compareWithWindowRequested(const QString& vszPath, const QString& label);
    // A site got another name, or went: whoever keeps its name follows.
    void siteRenamed(const QString& from, const QString& to);
    void siteRemoved(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    // Fills the lists from sites_ and the search text, selecting keepSite
    // (else the first site shown) and the snapshots with keepIds.
    void showSites(const QString& keepSite, const QStringList& keepIds = {});
    void showSnapshots(const QStringList& keepIds = {});
    void showProblems();
    void updateButtons();
    void reload(const QString& keepSite, const QStringList& keepIds = {});

    const record::Site* selectedSite() const;
    std::vector<const record::Snapshot*> selectedSnapshots() const;
    QStringList selectedIds() const;
    const record::Snapshot* singleSnapshot() const;

    void openSnapshot(const record::Snapshot& snapshot);
    void exportSnapshot();
    void removeSnapshot();
    void compareSnapshots();
    void renameSite();
    void removeSite();
    void showComparison(const QString& title, const QString& text);

    record::ServiceRecord& record_;
    Dialogs& dialogs_;
    std::vector<record::Site> sites_;
    std::vector<record::Snapshot> snapshots_;   // of the selected site
    std::vector<record::Problem> problems_;

    QLineEdit* search_ = nullptr;
    QTreeWidget* siteList_ = nullptr;
    QTreeWidget* snapshotList_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* compare_ = nullptr;
    QPushButton* compareWithWindow_ = nullptr;
    QPushButton* rename_ = nullptr;
    QPushButton* removeSite_ = nullptr;
    QLabel* problemsLabel_ = nullptr;
    QDialog* comparison_ = nullptr;
    QPlainTextEdit* comparisonText_ = nullptr;
};

// The differences as the comparison shows them: a heading per group, in the
// order the groups first come, its texts indented below; "Keine
// Unterschiede." when there are none.
QString differencesText(const std::vector<SettingsDifference>& differences);

}  // namespace lumivox
