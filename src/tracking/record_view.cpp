/*
 * Keeps a snapshot of the window's settings in the service record each time a transfer ends, and
 * decides which site it belongs to. keepDownload and keepUpload copy the image at once and run
 * keep() later from the event loop; keep() gathers the controller's facts, gets the site from
 * siteFor, stores the snapshot and passes the stored site to setSite, which emits siteChanged only
 * on a real change. settled_ marks the site as decided for the current port. A port change, a lost
 * link or removing that site in the history window clears it, so the next transfer is matched
 * again.
 */
#include "tracking/record_view.h"

#include <QTimer>
#include <QWidget>

#include "history/history_window.h"
#include "protocol/controller_link.h"
#include "widgets/dialogs.h"
#include "tracking/log.h"

namespace lumivox {


ServiceRecordView::ServiceRecordView(ControllerLink& link, const SettingsImage& image, Dialogs& dialogs,
                                     QWidget* window)
    : link_(link), image_(image), dialogs_(dialogs), window_(window)
{
    // Another port may reach another controller.
    connect(&link_, &ControllerLink::portChanged, this, [this] {
        // settled_ is cleared so siteFor matches afresh, and the empty site tells siteChanged
        // listeners that the site is unknown.
        settled_ = false;
        setSite(QString());
    });
    // Another controller may be on the line once it is back: it is matched anew.
    connect(&link_, &ControllerLink::linkLost, this, [this] { settled_ = false; });
}

ServiceRecordView::~ServiceRecordView()
{
    // history_ is a QPointer: if window_ already destroyed the history window, it reads null here
    // and the delete does nothing.
    delete history_;
}

HistoryWindow* ServiceRecordView::historyWindow() const
{
    return history_;
}

void ServiceRecordView::setSite(const QString& site)
{
    // Setting the same name again emits nothing.
    if (site == site_)
        return;
    site_ = site;
    emit siteChanged(site_);
}

// The init-capture copies image_ now, so edits made before the deferred call runs do not enter the
// snapshot.
void ServiceRecordView::keepDownload(bool complete)
{
    // A question must not open inside the handling of the last frame.
    QTimer::singleShot(0, this, [this, image = image_, complete] { keep(image, record::SnapshotKind::Read, complete); });
}

void ServiceRecordView::keepUpload(bool complete)
{
    QTimer::singleShot(0, this, [this, image = image_, complete] { keep(image, record::SnapshotKind::Sent, complete); });
}

QString ServiceRecordView::portText() const
{
    // Without an identity for the open port, the device name of the COM port is shown instead.
    const QString device = link_.openIdentity().isEmpty() ? link_.comDevice(link_.comPort()) : link_.openIdentity();
    return QStringLiteral("COM %1 (%2)").arg(link_.comPort()).arg(device);
}

QStringList ServiceRecordView::siteNames() const
{
    QStringList names;
    for (const record::Site& s : store_.sites())
        names << s.name;
    return names;
}

QString ServiceRecordView::askSite(const record::ServiceRecord::Match& match, const QString& automatic)
{
    // None means no site fits and a new name is wanted; any other kind that reaches here means
    // several sites fit, and the user picks one. The likeliest site is preselected, or the
    // automatic name when there is none.
    const QString type = QString::fromStdString(record::identityText(link_.features().Identity));
    const QString question =
        match.kind == record::SiteMatch::Kind::None
            ? QStringLiteral("Diese Steuerung (%1) gehört zu keiner bekannten Anlage. Unter welchem Namen (Kunde, "
                             "Adresse) soll ihr Verlauf geführt werden?")
                  .arg(type)
            : QStringLiteral("Diese Steuerung (%1) passt zu mehreren Anlagen oder trägt nur die vorgegebenen "
                             "Motornamen. Zu welcher Anlage gehört sie?")
                  .arg(type);
    const QString answer = dialogs_.chooseText(
        QStringLiteral("Anlage"),
        question + QStringLiteral("\n\n„Abbrechen“ führt sie unter „%1“.").arg(automatic),
        siteNames(), match.likeliest.isEmpty() ? automatic : match.likeliest);
    // An answer that cleans to nothing is filed under the automatic name, as the question promises
    // for „Abbrechen“.
    const QString site = QString::fromStdString(record::cleanSiteName(answer.toStdString()));
    return site.isEmpty() ? automatic : site;
}

QString ServiceRecordView::siteFor(const SettingsImage& image, record::SnapshotKind kind, bool complete)
{
    // A settled but empty site_ can occur when keep() failed after settling; it is matched again.
    if (settled_ && !site_.isEmpty())
        return site_;
    const std::string identity = record::identityText(link_.features().Identity);
    const record::ServiceRecord::Match match = store_.match(identity, record::motorNames(image));
    if (match.kind == record::SiteMatch::Kind::Sure) {
        settled_ = true;
        return match.likeliest;
    }
    // Uploads and incomplete downloads get this name without settling, so the next complete
    // download still asks.
    const QString automatic = record::ServiceRecord::automaticSiteName(identity, QDate::currentDate());
    // Only a whole reading is worth the question; the rest waits for one.
    if (kind != record::SnapshotKind::Read || !complete)
        return automatic;
    // Settled before asking, so even the fallback name holds until the port changes or the link is
    // lost.
    settled_ = true;
    return askSite(match, automatic);
}

void ServiceRecordView::keep(const SettingsImage& image, record::SnapshotKind kind, bool complete)
{
    record::ServiceRecord::Keep how{.kind = kind,
                                    .complete = complete,
                                    .identity = record::identityText(link_.features().Identity),
                                    .firmware = link_.features().Firmware,
                                    .port = portText()};
    how.site = siteFor(image, kind, complete);
    QString error;
    const std::optional<record::Snapshot> kept = store_.keep(image, how, &error);
    // On failure site_ stays as it was.
    if (!kept) {
        qCWarning(lcTracking) << "no snapshot kept:" << error;
        dialogs_.warning(QStringLiteral("Kein Eintrag im Verlauf: %1. Die Übertragung selbst ist davon nicht "
                                        "betroffen.")
                             .arg(error));
        return;
    }
    // The site the store reports for the snapshot, so the window's site follows what was actually
    // kept.
    setSite(kept->site);
    if (history_ && history_->isVisible())
        history_->refresh();
}

// An empty cleaned answer changes nothing; any other name settles the site, so the next complete
// download asks no question.
void ServiceRecordView::chooseSite()
{
    const QString answer = dialogs_.chooseText(QStringLiteral("Anlage wählen"),
                                               QStringLiteral("Zu welcher Anlage (Kunde, Adresse) gehört die "
                                                              "Steuerung? Ihre Übertragungen werden dort geführt."),
                                               siteNames(), site_);
    const QString site = QString::fromStdString(record::cleanSiteName(answer.toStdString()));
    if (site.isEmpty())
        return;
    settled_ = true;
    setSite(site);
}

void ServiceRecordView::showHistory()
{
    // Created on first use with window_ as parent; later calls reuse it.
    if (!history_) {
        history_ = new HistoryWindow(store_, dialogs_, window_);
        connect(history_, &HistoryWindow::openRequested, this, &ServiceRecordView::openRequested);
        connect(history_, &HistoryWindow::compareWithWindowRequested, this, &ServiceRecordView::compareRequested);
        connect(history_, &HistoryWindow::siteRenamed, this, [this](const QString& from, const QString& to) {
            if (from == site_)
                setSite(to);
        });
        // Removing the current site unsettles it, and the next transfer is matched again.
        connect(history_, &HistoryWindow::siteRemoved, this, [this](const QString& name) {
            if (name == site_) {
                settled_ = false;
                setSite(QString());
            }
        });
    }
    // Refreshed on every showing, since keep() refreshes it only while it is visible.
    history_->refresh();
    history_->show();
    history_->raise();
    history_->activateWindow();
}

}  // namespace lumivox
