#pragma once
// The commissioning report ("Anlagenprotokoll"): every setting of a
// controller in the editors' words on A4 pages, for the installer to hand
// over and both sides to sign. QtGui only, so lumivox-cli prints it too.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/settings_image.h"
#include "file/settings_diff.h"
#include "protocol/features.h"

class QPagedPaintDevice;
class QPainter;

namespace lumivox {

struct ReportInput {
    SettingsImage settings;
    QString site;                 // empty: no site
    QString controllerType;       // empty: "Steuerungstyp: unbekannt"
    QString firmware;             // "5.509", may be empty
    QString readAt;               // "13.12.2026 11:56", when the settings were read; may be empty
    QString transferState;        // "an die Steuerung gesendet am 13.12.2026 um 11:56" or "nicht an die Steuerung gesendet"
    QString installer;            // name and firm, may be empty
    // A known type shows only its motors and automatics; without it all
    // eight motors and every automatic are listed.
    std::optional<DeviceFeatures> features;
    bool hasComparison = false;   // false: there was nothing to compare against
    QString comparedWith;         // "Verlauf 2026-11-02 09:15:00" or a file name
    std::vector<SettingsDifference> changes;   // "Keine Änderungen" when empty and hasComparison
    QStringList logbook;          // the latest logbook entries as list lines; no section when empty
    QString warning;              // a cut-off file and the like: shown in bold on the first page
    QDate date;                   // the report's date
};

// Paints the report onto device through painter (begun on device), one
// page after the other with device.newPage(). The pages fill the area the
// device offers inside its margins.
void paintReport(QPagedPaintDevice& device, QPainter& painter, const ReportInput& input);

// Writes the report as an A4 PDF. An existing file is replaced only when the
// new one was written completely; on failure error holds why (the caller
// names the file).
bool writeReportPdf(const QString& path, const ReportInput& input, QString* error);

}  // namespace lumivox
