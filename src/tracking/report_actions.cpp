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

QDateTime snapshotTime(const record::Snapshot& s)
{
    return QDateTime::fromString(s.time(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool loadSnapshot(const record::Snapshot& s, SettingsImage& into)
{
    into.initialise();
    QString message;
    if (!loadSettingsFile(s.vszPath, into, &message))
        return false;
    normalizeGroupMasks(into);
    return true;
}

}  // namespace

ReportActions::ReportActions(Window window) : window_(std::move(window))
{
    installer_ = QSettings().value(kInstallerKey).toString();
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
        in.firmware = QStringLiteral("%1.%2").arg(f.Firmware / 1000).arg(f.Firmware % 1000, 3, 10, QLatin1Char('0'));
        in.features = f;
    }
    in.readAt = window_.readAt();
    in.transferState = QStringLiteral("nicht an die Steuerung gesendet");
    const record::ServiceRecord& store = window_.record.store();
    const std::optional<record::Site> site = in.site.isEmpty() ? std::nullopt : store.site(in.site);
    if (!site)
        return in;
    const std::vector<record::Snapshot> list = store.snapshots(*site);
    // On the controller when they are what it last held: the site's latest good state.
    for (const record::Snapshot& s : list) {
        if (!s.facts.complete)
            continue;
        SettingsImage latest;
        if (loadSnapshot(s, latest) && sameSettings(latest, in.settings)) {
            const QDateTime at = snapshotTime(s);
            in.transferState = QStringLiteral("%1 am %2 um %3")
                                   .arg(s.facts.kind == record::SnapshotKind::Sent
                                            ? QStringLiteral("an die Steuerung gesendet")
                                            : QStringLiteral("aus der Steuerung gelesen"),
                                        at.toString(QStringLiteral("dd.MM.yyyy")), at.toString(QStringLiteral("HH:mm")));
        }
        break;
    }
    // The previous visit: the latest snapshot of an earlier day.
    for (const record::Snapshot& s : list) {
        SettingsImage before;
        if (!s.facts.complete || snapshotTime(s).date() >= in.date || !loadSnapshot(s, before))
            continue;
        in.hasComparison = true;
        in.comparedWith = QStringLiteral("Verlauf %1 (%2)").arg(s.time(), QString::fromLatin1(record::kindWord(s.facts.kind).data()));
        in.changes = compareSettings(before, in.settings);
        break;
    }
    return in;
}

void ReportActions::saveAsPdf()
{
    if (!askInstaller())
        return;
    Dialogs& dialogs = window_.dialogs;
    const QString path = dialogs.saveFileName(QStringLiteral("PDF-Dokument (*.pdf)|*.pdf"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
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
    if (!askInstaller())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Anlagenprotokoll"));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 10, 12, 10),
                                      QPageLayout::Millimeter));
    if (!choosePrinter(printer))
        return;
    QPainter painter;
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
