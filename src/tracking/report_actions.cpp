/*
 * Produces the commissioning report as a PDF or a printout. Both ways first ask for the installer
 * and for the earlier state to compare with, then build a ReportInput in input(). input() takes
 * the window's settings, the controller's facts when the link is up, and from the service record
 * the transfer state and the changes against an earlier snapshot. comparison_ has three states
 * that steer the comparison: empty for the previous visit, a snapshot id, or kNoComparison.
 * installer_ is kept in QSettings across runs.
 */
#include "tracking/report_actions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>

#include "core/record_tables.h"
#include "core/text.h"
#include "file/settings_diff.h"
#include "file/settings_io.h"
#include "protocol/controller_link.h"
#include "record/service_record.h"
#include "report/report.h"
#include "tracking/record_view.h"
#include "widgets/dialogs.h"

namespace lumivox {

namespace {

const QString kInstallerKey = QStringLiteral("Anlagenprotokoll/Monteur");
// comparison_ when the user wants no "Änderungen" against any earlier state.
const QString kNoComparison = QStringLiteral("-");

}  // namespace

ReportActions::ReportActions(Window window) : window_(std::move(window))
{
    // Read once here; askInstaller writes each new answer back.
    installer_ = QSettings().value(kInstallerKey).toString();
    // Replaceable because choosePrinter is a public member; print() calls only this.
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, window_.parent);
        dialog.setWindowTitle(QStringLiteral("Anlagenprotokoll drucken"));
        return dialog.exec() == QDialog::Accepted;
    };
}

bool ReportActions::askInstaller()
{
    const QString answer = window_.dialogs.askText(QStringLiteral("Anlagenprotokoll"),
                                                   QStringLiteral("Monteur und Firma für das Protokoll:"), installer_);
    // A null string means cancelled, while an empty but non-null one is a valid answer.
    if (answer.isNull())
        return false;   // cancelled
    installer_ = answer;   // an empty line: a report without a name
    QSettings().setValue(kInstallerKey, installer_);
    return true;
}

ReportInput ReportActions::input() const
{
    ReportInput in;
    in.settings = window_.image;
    in.date = QDate::currentDate();
    in.installer = installer_;
    in.site = window_.record.site();
    const ControllerLink& link = window_.link;
    if (link.linkUp()) {
        const DeviceFeatures& f = link.features();
        in.controllerType = fromWindows1252(f.Identity).trimmed();
        // Thousands give the major part and the rest is padded to three digits: 2045 becomes
        // "2.045", and 1007 becomes "1.007".
        in.firmware = QStringLiteral("%1.%2").arg(f.Firmware / 1000).arg(f.Firmware % 1000, 3, 10, QLatin1Char('0'));
        in.features = f;
    }
    in.readAt = window_.readAt();
    // Kept unless the first complete snapshot holds exactly these settings.
    in.transferState = QStringLiteral("nicht an die Steuerung gesendet");
    const record::ServiceRecord& store = window_.record.store();
    // No site, or a name the store does not know, leaves the report without record data.
    const std::optional<record::Site> site = in.site.isEmpty() ? std::nullopt : store.site(in.site);
    if (!site)
        return in;
    const std::vector<record::Snapshot> list = store.snapshots(*site);
    // On the controller when they are what it last held: the site's latest good state.
    for (const record::Snapshot& s : list) {
        if (!s.facts.complete)
            continue;
        SettingsImage latest;
        if (s.load(latest) && sameSettings(latest, in.settings))
            in.transferState = s.transferText();
        // Only the first complete snapshot in the list is checked: the loop ends here whether it
        // loaded and matched or not.
        break;
    }
    // The previous visit (the latest complete snapshot of an earlier day),
    // or the one the user picked, or none.
    if (comparison_ == kNoComparison)
        return in;
    for (const record::Snapshot& s : record::earlierVisits(list, in.date)) {
        SettingsImage before;
        // With an id, only that snapshot is used. With empty comparison_, the first one that loads
        // is used. If none loads, hasComparison stays false.
        if ((!comparison_.isEmpty() && s.id() != comparison_) || !s.load(before))
            continue;
        in.hasComparison = true;
        in.comparedWith = QStringLiteral("Verlauf %1").arg(s.label());
        // Changes run from the earlier state to the window's current settings.
        in.changes = compareSettings(before, in.settings);
        break;
    }
    return in;
}

QStringList ReportActions::earlierVisits() const
{
    QStringList out;
    const record::ServiceRecord& store = window_.record.store();
    const QString siteName = window_.record.site();
    const std::optional<record::Site> site = siteName.isEmpty() ? std::nullopt : store.site(siteName);
    if (!site)
        return out;
    for (const record::Snapshot& s : record::earlierVisits(store.snapshots(*site), QDate::currentDate()))
        out << QStringLiteral("%1 (%2)").arg(s.label(), s.id());
    return out;
}

bool ReportActions::askComparison()
{
    // Cleared so a choice from an earlier report does not carry over.
    comparison_.clear();
    const QStringList visits = earlierVisits();
    // With no earlier visits the question is skipped; input() then finds nothing to compare with.
    if (visits.isEmpty())
        return true;
    const QString none = QStringLiteral("kein Vergleich");
    const QString answer = window_.dialogs.chooseText(
        QStringLiteral("Anlagenprotokoll"),
        QStringLiteral("Die Änderungen gegenüber welchem früheren Stand der Anlage „%1“?").arg(window_.record.site()),
        visits + QStringList{none}, visits.front());
    // An empty answer is taken as cancelling the report.
    if (answer.isEmpty())
        return false;
    if (answer == none)
        comparison_ = kNoComparison;
    else if (visits.contains(answer))
        comparison_ = answer.section(QLatin1Char('('), -1).chopped(1);   // the id in brackets
    return true;
}

void ReportActions::saveAsPdf()
{
    if (!askInstaller() || !askComparison())
        return;
    Dialogs& dialogs = window_.dialogs;
    const QString path = dialogs.saveFileName(QStringLiteral("PDF-Dokument (*.pdf)|*.pdf"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    // An existing file is only overwritten after a yes.
    if (QFileInfo::exists(path) &&
        !dialogs.askYesNo(QDir::toNativeSeparators(path) + QStringLiteral(" existiert. Wollen Sie die Datei überschreiben?")))
        return;
    QString message;
    if (!writeReportPdf(path, input(), &message))
        dialogs.error(QStringLiteral("Das Anlagenprotokoll kann nicht als PDF gespeichert werden:\n%1\n%2")
                          .arg(QDir::toNativeSeparators(path), message));
}

void ReportActions::print()
{
    if (!askInstaller() || !askComparison())
        return;
    // The page is A4 portrait with 12 mm side margins and 10 mm at top and bottom, set before the
    // printer is chosen.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Anlagenprotokoll"));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 10, 12, 10),
                                      QPageLayout::Millimeter));
    if (!choosePrinter(printer))
        return;
    QPainter painter;
    // A failed begin, a failed end or a printer in the error state all lead to the message below.
    // An empty printer name is read as no printer being set up.
    if (painter.begin(&printer)) {
        paintReport(printer, painter, input());
        if (painter.end() && printer.printerState() != QPrinter::Error)
            return;
    }
    window_.dialogs.error(printer.printerName().isEmpty()
                              ? QStringLiteral("Das Anlagenprotokoll kann nicht gedruckt werden: Es ist kein Drucker "
                                               "eingerichtet.")
                              : QStringLiteral("Der Drucker „%1“ kann nicht angesprochen werden.\nPrüfen Sie, ob er "
                                               "eingeschaltet und verbunden ist, oder wählen Sie einen anderen Drucker.")
                                    .arg(printer.printerName()));
}

}  // namespace lumivox
