#pragma once
// "Anlagenprotokoll" under „Datei": the commissioning report of the
// settings in the window, printed or saved as a PDF. The controller's type,
// firmware and the time read come from the connected controller; the site,
// whether these settings are on the controller, and what changed since the
// last visit from the service record.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/settings_image.h"

class QPrinter;
class QWidget;

namespace lumivox {

class ControllerLink;
class Dialogs;
class ServiceRecordView;
struct ReportInput;

class ReportActions : public QObject {
    Q_OBJECT
public:
    struct Window {
        const SettingsImage& image;
        const ControllerLink& link;
        ServiceRecordView& record;
        Dialogs& dialogs;
        QWidget* parent;
        // When the settings were read from the controller ("13.12.2026
        // 11:56"), empty when they were not.
        std::function<QString()> readAt;
    };
    explicit ReportActions(Window window);

    // Asks for a printer; true to print. The system's print dialog unless a
    // test answers instead.
    std::function<bool(QPrinter&)> choosePrinter;

    // What the report of the window's settings holds now.
    ReportInput input() const;

public slots:
    void saveAsPdf();
    void print();

private:
    // The installer's name and firm, asked with the last one offered; false when cancelled.
    bool askInstaller();
    // Which earlier state "Änderungen" compares with: the previous visit
    // offered first; false when cancelled.
    bool askComparison();
    // The site's complete snapshots of earlier days, "<time> <kind> (<id>)".
    QStringList earlierVisits() const;

    Window window_;
    QString installer_;
    QString comparison_;   // a snapshot's id; empty: the previous visit; "-": none
};

}  // namespace lumivox
