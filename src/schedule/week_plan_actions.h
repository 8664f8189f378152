#pragma once
// "Wochenplan drucken…" on the page "Schaltzeiten": the week plan of the
// settings in the window, printed through the system's print dialog or saved
// as a PDF.

#include <QObject>
#include <functional>

#include "schedule/week_plan.h"

class QPrinter;
class QWidget;

class QPushButton;

namespace lumivox {

class ControllerLink;
class PageContext;

class WeekPlanActions : public QObject {
    Q_OBJECT
public:
    // Finds Wochenplan_Button on page and gives it its menu; link names the
    // controller the plan was read from, and must outlive this object.
    // planButton: "Wochenplan_Button", which gets the menu of both actions.
    WeekPlanActions(PageContext& context, QPushButton* planButton, const ControllerLink& link,
                    QObject* parent = nullptr);

    // Asks for a printer; true to print. The system's print dialog unless a
    // test answers instead.
    std::function<bool(QPrinter&)> choosePrinter;

public slots:
    void Wochenplan_DruckenClick();
    void Wochenplan_PDFClick();

private:
    WeekPlanHeader header() const;

    PageContext& context_;
    QWidget* page_;   // the dialogs' parent
    const ControllerLink& link_;
};

}  // namespace lumivox
