#pragma once
// The service record in the window: every download and every upload the
// controller took is kept without a click, in the site the controller
// belongs to; the window's title names that site, and "Verlauf…" shows
// the record.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "record/service_record.h"

class QWidget;

namespace lumivox {

class ControllerLink;
class Dialogs;
class HistoryWindow;

class ServiceRecordView : public QObject {
    Q_OBJECT
public:
    // window: the parent of the record's own window. The record lives in
    // dataFolder().
    ServiceRecordView(ControllerLink& link, const SettingsImage& image, Dialogs& dialogs, QWidget* window);
    ~ServiceRecordView() override;

    // The site of the controller in the window, empty before it is known.
    const QString& site() const { return site_; }
    // The settings in the window came from this site's record.
    void setSite(const QString& site);
    record::ServiceRecord& store() { return store_; }
    // The window "Verlauf", once it was opened.
    HistoryWindow* historyWindow() const;

public slots:
    // A download or upload ended: keeps the image as it is now.
    void keepDownload(bool complete);
    void keepUpload(bool complete);
    void chooseSite();    // "Anlage wählen…"
    void showHistory();   // "Verlauf…"

signals:
    void siteChanged(const QString& site);
    // "Öffnen" in the record's window: the window loads the file as any other.
    void openRequested(const QString& vszPath, const QString& site);
    // "Mit Fenster vergleichen" in the record's window.
    void compareRequested(const QString& vszPath, const QString& label);

private:
    void keep(const SettingsImage& image, record::SnapshotKind kind, bool complete);
    // The site a snapshot goes to; asks on a complete download from a
    // controller that is not surely one site's.
    QString siteFor(const SettingsImage& image, record::SnapshotKind kind, bool complete);
    QString askSite(const record::ServiceRecord::Match& match, const QString& automatic);
    QString portText() const;
    QStringList siteNames() const;

    ControllerLink& link_;
    const SettingsImage& image_;
    Dialogs& dialogs_;
    QWidget* window_;
    record::ServiceRecord store_;
    QString site_;
    // The user named the site for the controller on this port (or was
    // asked): no question until the port changes.
    bool settled_ = false;
    QPointer<HistoryWindow> history_;
};

}  // namespace lumivox
