#pragma once
// Every list-and-mask automation editor, built from the page tables.

#include <QObject>
#include <memory>
#include <vector>

#include "automation/automation_face.h"
#include "automation/editor_description.h"

class QWidget;

namespace lumivox {

class PageContext;
class ListMaskEditor;
class ParameterPage;

class AutomationEditors : public QObject {
    Q_OBJECT
public:
    // Builds every editor on its page; a page left out gets none.
    AutomationEditors(PageContext& context, const AutomationPages& pages);
    ~AutomationEditors() override;

    // Start-up: first line selected, motor 1, "AUS", value selectors hidden.
    void startUp();
    // A page of the page control was entered: refresh its editors.
    void pageEntered(QWidget* page);

    // The page refresh of one page by name (a finished download runs it).
    void refreshPage(const QString& pageName);
    // The list rebuild of one editor by prefix ("BA", "EW", ...), after a
    // download reply of its automatic.
    void rebuildList(const QString& prefix);
    // AP_Label1 .. AP_Label3 follow the edited profile.
    void showProfileLabels();
    // A click on a brightness field: mean <-> current value.
    void toggleLuxMittel();

    // The heating page's week overview anew from the switching times.
    void redrawWeekOverview();

    ListMaskEditor* editor(const QString& prefix) const;
    // The controls the roof wires, filled while the pages were built.
    const AutomationFace& face() const { return face_; }
    ParameterPage& parameterPage() { return *parameterPage_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page {
        const char* name;
        QWidget* widget;
        std::vector<std::unique_ptr<ListMaskEditor>> editors;
    };

    void takeMotorNames();

    QWidget* page(const QString& name) const;

    PageContext& context_;
    const AutomationPages widgets_;
    std::vector<Page> pages_;
    std::unique_ptr<ParameterPage> parameterPage_;
    AutomationFace face_;
    ListMaskEditor* heating_ = nullptr;
};

}  // namespace lumivox
