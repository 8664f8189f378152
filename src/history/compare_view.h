#pragma once
// The window "Vergleichen": the main window's settings beside another image
// (a file, the controller, a snapshot), one row per differing field. The
// rows checked are handed back for taking over; whoever takes them calls
// compare() again with the settings that result.

#include <QDialog>
#include <QString>
#include <vector>

#include "core/settings_image.h"
#include "file/settings_diff.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace lumivox {

class CompareView : public QDialog {
    Q_OBJECT
public:
    explicit CompareView(QWidget* parent = nullptr);

    // Shows every difference of `other` against `mine`, each side named by
    // its label. Every check is cleared; the page filter stays on its page
    // while that page still differs, else it shows all pages.
    void compare(const SettingsImage& mine, const QString& mineLabel, const SettingsImage& other,
                 const QString& otherLabel);

    // The checked rows in table order, those the filter hides included: a
    // check made on one page is not undone by looking at another.
    std::vector<SettingsDifference> checkedRows() const;
    // The copy of the other side that the rows' take() reads from.
    const SettingsImage& other() const { return other_; }

signals:
    // "Übernehmen": the checked rows are to go into the main window's settings.
    void takeOverRequested();

private:
    void build();
    void fillFilter(const QString& keepGroup);
    void fillTable();
    void applyFilter();
    // Checks or clears the rows the filter shows.
    void checkShown(bool checked);
    void updateSelection();
    QString filterGroup() const;

    SettingsImage other_;
    std::vector<SettingsDifference> differences_;

    QLabel* sides_ = nullptr;
    QComboBox* filter_ = nullptr;
    QTreeWidget* table_ = nullptr;
    QLabel* none_ = nullptr;
    QPushButton* all_ = nullptr;
    QPushButton* nothing_ = nullptr;
    QLabel* selection_ = nullptr;
    QPushButton* take_ = nullptr;
};

}  // namespace lumivox
