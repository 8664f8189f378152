/*
 * Gives the plan button a drop-down menu with two actions, print and save as PDF. Each action
 * draws the page context's current image as a week plan under a header that names the controller
 * and today's date. Printing first asks choosePrinter, which defaults to the system print dialog
 * and can be replaced before a click, then paints onto an A4 portrait page. Saving asks for a file
 * name, confirms any overwrite and hands off to writeWeekPlanPdf. Every failure ends in an error
 * dialog from the page context.
 */
#include "schedule/week_plan_actions.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "core/text.h"
#include "protocol/controller_link.h"
#include "schedule/week_plan.h"
#include "widgets/dialogs.h"
#include "widgets/page_context.h"
#include "widgets/widgets.h"

namespace lumivox {

WeekPlanActions::WeekPlanActions(PageContext& context, QPushButton* planButton, const ControllerLink& link,
                                 QObject* parent)
    : QObject(parent), context_(context), page_(planButton), link_(link)
{
    // The default captures this and parents the dialog to the button's window; assigning another
    // function to choosePrinter skips the dialog entirely.
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, page_->window());
        dialog.setWindowTitle(QStringLiteral("Wochenplan drucken"));
        return dialog.exec() == QDialog::Accepted;
    };
    // The menu is parented to the button, so it is deleted with the button rather than with this
    // object.
    auto* menu = new QMenu(planButton);
    QAction* print = menu->addAction(QStringLiteral("Drucken…"), this, &WeekPlanActions::Wochenplan_DruckenClick);
    print->setObjectName(QStringLiteral("Wochenplan_Drucken"));
    QAction* pdf =
        menu->addAction(QStringLiteral("Als PDF speichern…"), this, &WeekPlanActions::Wochenplan_PDFClick);
    pdf->setObjectName(QStringLiteral("Wochenplan_PDF"));
    planButton->setMenu(menu);
}

WeekPlanHeader WeekPlanActions::header() const
{
    // On paper the plan names the controller it was read from, when one answers.
    QString title = link_.linkUp() ? fromWindows1252(link_.features().Identity).trimmed() : QString();
    // Falls back to the product name when the link is down or the controller's identity is blank
    // after trimming.
    if (title.isEmpty())
        title = QStringLiteral("Lumivox");
    return {title, QDate::currentDate()};
}

void WeekPlanActions::Wochenplan_DruckenClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Wochenplan"));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 10, 12, 10),
                                      QPageLayout::Millimeter));
    // A cancelled dialog returns quietly, with no error shown.
    if (!choosePrinter(printer))
        return;
    QPainter painter;
    if (painter.begin(&printer)) {
        paintWeekPlan(painter, context_.image(), header());
        // Success needs a clean end of painting and no error state; a failed begin or either check
        // falls through to the messages below.
        if (painter.end() && printer.printerState() != QPrinter::Error)
            return;
    }
    // Qt gives no reason; what was meant and where to look is what helps.
    if (!printer.outputFileName().isEmpty())
        context_.dialogs().error(
            QStringLiteral("Der Wochenplan kann nicht in die Datei gedruckt werden:\n%1\n"
                           "Prüfen Sie, ob der Ordner existiert und Sie dort schreiben dürfen.")
                .arg(QDir::toNativeSeparators(printer.outputFileName())));
    else if (printer.printerName().isEmpty())
        context_.dialogs().error(QStringLiteral("Der Wochenplan kann nicht gedruckt werden: Es ist kein Drucker "
                                                "eingerichtet."));
    else
        context_.dialogs().error(QStringLiteral("Der Drucker \u201E%1\u201C kann nicht angesprochen werden.\n"
                                                "Prüfen Sie, ob er eingeschaltet und verbunden ist, oder wählen Sie "
                                                "einen anderen Drucker.")
                                     .arg(printer.printerName()));
}

void WeekPlanActions::Wochenplan_PDFClick()
{
    Dialogs& dialogs = context_.dialogs();
    // An empty path means the save dialog was cancelled, which ends without any message.
    const QString path = dialogs.saveFileName(QStringLiteral("PDF-Dokument (*.pdf)|*.pdf"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    // Declining the overwrite still says that nothing was saved, so the click never ends without
    // an answer.
    if (QFileInfo::exists(path)
        && !dialogs.askYesNo(QDir::toNativeSeparators(path)
                             + QStringLiteral(" existiert. Wollen Sie die Datei überschreiben?"))) {
        dialogs.information(QStringLiteral("Der Wochenplan wurde nicht gespeichert"));
        return;
    }
    QString message;
    // writeWeekPlanPdf puts its reason into message, shown on a second line below the native path.
    if (!writeWeekPlanPdf(path, context_.image(), header(), &message))
        dialogs.error(QStringLiteral("Der Wochenplan kann nicht als PDF gespeichert werden:\n%1\n%2")
                          .arg(QDir::toNativeSeparators(path), message));
}

}  // namespace lumivox
