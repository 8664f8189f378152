/*
 * Builds the printable site report. paintReport gathers the sections into a Flow of measured
 * blocks in a fixed order: site, each shown motor, parameters, groups, alarm, changes, logbook and
 * signatures. It then paginates those blocks into the page body left between header and footer,
 * and paints each page with one shared frame. writeReportPdf wraps this in an A4 PDF written
 * through QSaveFile, so the file at the path is replaced only once painting and commit succeed.
 * Texts from outside pass through shown() before they are laid out.
 */
#include "report/report.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

#include "core/record_tables.h"
#include "core/record_words.h"
#include "core/text.h"
#include "report/report_layout.h"
#include "report/report_sections.h"

namespace lumivox {

namespace {

using report::Block;
using report::Flow;
using report::Sheet;

// Captions stand in a column this wide, their values beside it.
constexpr double kLabelMm = 42;

// Used when the input names no controller type, both in the site section and in the page frame.
const QString kUnknownType = QStringLiteral("Steuerungstyp: unbekannt");

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Texts from outside (a file name, a site typed in) go on paper as one line
// each: no control character may break or hide them.
QString shown(const QString& text)
{
    return withVisibleControls(text);
}

QString controllerType(const ReportInput& input)
{
    return input.controllerType.isEmpty() ? kUnknownType : shown(input.controllerType);
}

QString parameterValue(const tables::ParameterField& field, const rec::Parameter& parameter)
{
    // The field's member pointer picks the value from the Parameter record; the field's key,
    // offset and item list are passed along to word it.
    return fromUtf8(words::value(field.key, {Codec::Offset, field.offset}, field.items, parameter.*field.member));
}

// What a known type has, in the words of the controller's status.
QString equipment(const DeviceFeatures& f)
{
    // Motor count and switching times always appear; each feature adds its word only when present.
    QStringList parts{QStringLiteral("%1 Motoren").arg(f.MotorCount),
                      QStringLiteral("%1 Schaltzeiten je Tag").arg(f.TimesPerDay)};
    if (f.ShadingSensors)
        parts << QStringLiteral("Beschattungssensoren");
    if (f.Conservatory)
        parts << QStringLiteral("Wintergarten");
    if (f.Heating())
        parts << QStringLiteral("Heizung");
    if (f.PushButtonAutomatic)
        parts << QStringLiteral("Tast-Automatik");
    if (f.GroupControl)
        parts << QStringLiteral("Gruppen-Zentralsteuerung");
    return parts.join(QStringLiteral(", "));
}

void addPlant(Flow& flow, const ReportInput& input)
{
    // A warning, when given, stands above everything else, in bold 9.5 pt.
    if (!input.warning.isEmpty()) {
        flow.text(shown(input.warning), flow.sheet().font(9.5, true));
        flow.gap(1);
    }
    flow.heading(QStringLiteral("Anlage"), 1);
    // Rows whose value ends up empty are left out, so a missing site or installer adds no blank
    // row.
    auto row = [&](const QString& label, const QString& value) {
        if (!value.isEmpty())
            flow.row(label, value, kLabelMm);
    };
    row(QStringLiteral("Anlage"), shown(input.site));
    row(QStringLiteral("Steuerung"), controllerType(input));
    // An empty firmware is written as "unbekannt" rather than omitted.
    row(QStringLiteral("Firmware"), input.firmware.isEmpty() ? QStringLiteral("unbekannt") : shown(input.firmware));
    if (input.features)
        row(QStringLiteral("Ausstattung"), equipment(*input.features));
    row(QStringLiteral("Gelesen am"), shown(input.readAt));
    row(QStringLiteral("Übertragung"), shown(input.transferState));
    // Searches the parameter table for the active-profile field, so its value is worded exactly as
    // in the parameter section.
    for (const tables::ParameterField& f : tables::kParameterFields)
        if (f.member == &rec::Parameter::AktivesProfil)
            row(QStringLiteral("Aktives Profil"), parameterValue(f, input.settings.Parameter));
    row(QStringLiteral("Monteur"), shown(input.installer));
    if (const QStringList missing = report::missingAutomatics(input); !missing.isEmpty())
        row(QStringLiteral("Nicht vorhanden"), missing.join(QStringLiteral(", ")));
}

void addParameters(Flow& flow, const ReportInput& input)
{
    flow.heading(QStringLiteral("Parameter"), 1);
    for (const tables::ParameterField& f : tables::kParameterFields)
        if (report::parameterShown(input, f.member))
            flow.row(fromUtf8(words::fieldLabel(f.key)), parameterValue(f, input.settings.Parameter), 60);
}

void addGroups(Flow& flow, const ReportInput& input)
{
    flow.heading(QStringLiteral("Gruppen-Zentralsteuerung"), 1);
    // Only a known type without group control gets this note; when features are unknown, the
    // groups are listed anyway.
    if (input.features && !input.features->GroupControl) {
        flow.text(QStringLiteral("Dieser Steuerungstyp hat keine Gruppen-Zentralsteuerung."),
                  flow.sheet().font(Flow::kBodyPoints));
        return;
    }
    const auto& groups = input.settings.GruppenZentralsteuerung.Gruppe;
    for (std::size_t g = 0; g < groups.size(); ++g)
        flow.row(QStringLiteral("Gruppe %1").arg(g + 1), fromUtf8(words::groupMembers(groups[g])), kLabelMm);
}

void addAlarm(Flow& flow, const ReportInput& input)
{
    flow.heading(QStringLiteral("Alarm"), 1);
    // As with groups, the note appears only for a known type without sensors; unknown features
    // still list every shown motor.
    if (input.features && !input.features->hasSensors()) {
        flow.text(QStringLiteral("Dieser Steuerungstyp hat keine Alarm-Einstellungen."),
                  flow.sheet().font(Flow::kBodyPoints));
        return;
    }
    for (int m = 0; m < report::shownMotors(input); ++m)
        flow.row(report::motorTitle(input.settings, m), fromUtf8(words::alarmReaction(input.settings.AlarmPattern[m])),
                 60);
}

void addChanges(Flow& flow, const ReportInput& input)
{
    const Sheet& s = flow.sheet();
    const QFont body = s.font(Flow::kBodyPoints);
    flow.heading(QStringLiteral("Änderungen"), 1);
    // hasComparison tells "no earlier snapshot" apart from "an earlier snapshot with no
    // differences" below.
    if (!input.hasComparison) {
        flow.text(QStringLiteral("Kein früherer Stand zum Vergleich"), body);
        return;
    }
    if (!input.comparedWith.isEmpty())
        flow.row(QStringLiteral("Verglichen mit"), shown(input.comparedWith), kLabelMm);
    if (input.changes.empty()) {
        flow.text(QStringLiteral("Keine Änderungen"), body);
        return;
    }
    // By record kind, in the order the comparison found them.
    std::vector<std::string> groups;
    // Collects each distinct group in the order it is first seen; each group then takes one pass
    // over all changes to list its own.
    for (const SettingsDifference& d : input.changes)
        if (std::find(groups.begin(), groups.end(), d.group) == groups.end())
            groups.push_back(d.group);
    for (const std::string& group : groups) {
        flow.heading(fromUtf8(group), 2);
        for (const SettingsDifference& d : input.changes)
            if (d.group == group)
                flow.text(fromUtf8(d.text), body, 3);
    }
}

void addLogbook(Flow& flow, const ReportInput& input)
{
    // An empty logbook leaves out the whole section, heading included.
    if (input.logbook.isEmpty())
        return;
    const Sheet& s = flow.sheet();
    const QFont f = s.fixedFont(7.5);
    flow.heading(QStringLiteral("Logbuch"), 1);
    for (const QString& line : input.logbook) {
        // Each entry is cut to one line of page width in a fixed 7.5 pt font, so every entry is
        // one block of the same height.
        const QString text = s.elided(f, shown(line), s.width);
        // The block is a height plus a paint function given its top y; sheet, font and text are
        // captured by value because the Flow keeps the block beyond this function.
        flow.add({s.lineHeight(f) + s.mm(0.3), [s, f, text](QPainter& p, double y) {
                      p.setFont(f);
                      p.setPen(Qt::black);
                      p.drawText(QPointF(0, y + s.ascent(f)), text);
                  }});
    }
}

// Two fields side by side, the installer's and the customer's, each with a
// line for place and date and one for the signature.
void addSignatures(Flow& flow, const ReportInput& input)
{
    const Sheet& s = flow.sheet();
    flow.heading(QStringLiteral("Unterschriften"), 1);
    const QFont title = s.font(9.5, true);
    const QFont small = s.font(7.5);
    // Two fields share the width with 12 mm between them; for example, a 180 mm wide body gives
    // two 84 mm fields.
    const double fieldWidth = (s.width - s.mm(12)) / 2;
    const QString installer = s.elided(small, shown(input.installer), fieldWidth);
    // One 44 mm block: title at 2 mm, installer at 7 mm, place-and-date line at 22 mm and
    // signature line at 38 mm, each with its caption just below.
    flow.add({s.mm(44), [s, title, small, fieldWidth, installer](QPainter& p, double top) {
                  const QString names[] = {QStringLiteral("Monteur"), QStringLiteral("Kunde")};
                  for (int i = 0; i < 2; ++i) {
                      // The second field starts one field width plus the 12 mm gap to the right of
                      // the first.
                      const double x = i * (fieldWidth + s.mm(12));
                      p.setPen(Qt::black);
                      p.setFont(title);
                      p.drawText(QPointF(x, top + s.mm(2) + s.ascent(title)), names[i]);
                      p.setFont(small);
                      if (i == 0 && !installer.isEmpty())
                          p.drawText(QPointF(x, top + s.mm(7) + s.ascent(small)), installer);
                      for (const auto& [lineMm, caption] :
                           {std::pair{22.0, QStringLiteral("Ort, Datum")}, std::pair{38.0, QStringLiteral("Unterschrift")}}) {
                          const double y = top + s.mm(lineMm);
                          // A thin 0.2 mm pen draws the line, then the plain pen draws the
                          // caption.
                          p.setPen(QPen(Qt::black, s.mm(0.2)));
                          p.drawLine(QPointF(x, y), QPointF(x + fieldWidth, y));
                          p.setPen(Qt::black);
                          p.drawText(QPointF(x, y + s.mm(0.8) + s.ascent(small)), caption);
                      }
                  }
              }});
}

report::PageFrame pageFrame(const ReportInput& input)
{
    // Site, type and firmware are joined by middle dots; site and firmware drop out when empty.
    QStringList subject;
    if (!input.site.isEmpty())
        subject << shown(input.site);
    subject << controllerType(input);
    if (!input.firmware.isEmpty())
        subject << QStringLiteral("Firmware ") + shown(input.firmware);
    return {.title = QStringLiteral("Anlagenprotokoll"),
            .subject = subject.join(QStringLiteral("  \u00b7  ")),
            .date = input.date.isValid() ? input.date.toString(QStringLiteral("dd.MM.yyyy")) : QString()};
}

}  // namespace

void paintReport(QPagedPaintDevice& device, QPainter& painter, const ReportInput& input)
{
    // Does nothing without an active painter, so a failed begin() paints no pages.
    if (!painter.isActive())
        return;
    // unit is device pixels per millimetre; at 600 dpi that is about 23.6.
    const Sheet sheet{.device = &device,
                      .unit = device.logicalDpiX() / 25.4,
                      .width = static_cast<double>(device.width()),
                      .height = static_cast<double>(device.height())};
    Flow flow(sheet);
    addPlant(flow, input);
    // The motor sections follow the site section, one per shown motor.
    for (int m = 0; m < report::shownMotors(input); ++m)
        report::addMotor(flow, input, m);
    addParameters(flow, input);
    addGroups(flow, input);
    addAlarm(flow, input);
    addChanges(flow, input);
    addLogbook(flow, input);
    addSignatures(flow, input);

    // The body height is the page height less header and footer, but at least 20 mm, so pagination
    // always has room.
    const double body = std::max(sheet.mm(20), sheet.height - report::headerHeight(sheet) - report::footerHeight(sheet));
    const report::Pages pages = flow.paginate(body);
    const report::PageFrame frame = pageFrame(input);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The device is already on its first page; newPage is called only before each following
        // page.
        if (i > 0)
            device.newPage();
        // Each page gets its index and the page total.
        report::paintPage(painter, sheet, frame, pages[i], static_cast<int>(i), static_cast<int>(pages.size()));
    }
    painter.restore();
}

bool writeReportPdf(const QString& path, const ReportInput& input, QString* error)
{
    // QSaveFile writes to a temporary file, and the target changes only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    {
        // The writer and painter live in their own scope, so both are gone before commit.
        QPdfWriter writer(&file);
        // A4 portrait with 15 mm margins on every side, at 600 dpi.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setResolution(600);
        writer.setTitle(input.site.isEmpty() ? QStringLiteral("Anlagenprotokoll")
                                             : QStringLiteral("Anlagenprotokoll ") + shown(input.site));
        writer.setCreator(QStringLiteral("Lumivox"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *error = QStringLiteral("Die PDF-Datei kann nicht geschrieben werden");
            // Drops the temporary file, so an existing file at the path stays as it was.
            file.cancelWriting();
            return false;
        }
        paintReport(writer, painter, input);
        painter.end();
    }
    // If commit fails, the old file is left in place and its error is returned.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace lumivox
