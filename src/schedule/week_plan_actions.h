#pragma once
// "Wochenplan drucken…" on the page "Schaltzeiten": the week plan of the
// settings in the window, printed through the system's print dialog or saved
// as a PDF.

#include <QObject>
#include <functional>

#include "schedule/week_plan.h"

class QPrinter;

namespace lumivox {

class TVirelta;

class WeekPlanActions : public QObject {
    Q_OBJECT
public:
    // Finds Wochenplan_Button on the window and gives it its menu.
    explicit WeekPlanActions(TVirelta& window);

    // Asks for a printer; true to print. The system's print dialog unless a
    // test answers instead.
    std::function<bool(QPrinter&)> choosePrinter;

public slots:
    void Wochenplan_DruckenClick();
    void Wochenplan_PDFClick();

private:
    WeekPlanHeader header() const;

    TVirelta& window_;
};

}  // namespace lumivox
