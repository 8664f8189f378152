/*
 * Paints the week plan onto any QPainter device and writes it as a PDF. paintWeekPlan derives a
 * millimetre unit and a shrink factor from the device, chooses which motors to show through
 * plannedMotors, and measures every day's text before drawing, so the header knows whether to
 * explain the A/Z abbreviations. After that the header is drawn, followed by one block per planned
 * motor. Each block draws its bar rows with schedule::barRow, the rule the screen timeline uses.
 * writeWeekPlanPdf wraps this in a QSaveFile, so a target file is replaced only on commit.
 */
#include "schedule/week_plan.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

#include "core/item_lists.h"
#include "core/text.h"
#include "schedule/switching_rules.h"
#include "schedule/timeline.h"
#include "schedule/timeline_colours.h"

namespace lumivox {

namespace {

// The page in millimetres: a header, then one block per motor, eight of
// which fit an A4 page inside margins of 10 mm.
constexpr double kPageWidthMm = 186;
constexpr double kHeaderMm = 18;
constexpr double kBlockMm = 31.5;
// The page is sized for all kMotors blocks even when fewer are planned, so the scale and fonts do
// not depend on how many motors have times.
constexpr double kPageHeightMm = kHeaderMm + kMotors * kBlockMm;
constexpr double kNameMm = 4.6;     // motor name line
constexpr double kScaleMm = 2.6;    // hour numbers above the rows
// A row pitch of 3.3 mm against a 2.5 mm bar leaves a 0.8 mm gap; the day label's line box is bar
// + 0.8 mm tall, starting 0.4 mm above the bar, so it is centred on it.
constexpr double kRowMm = 3.3;
constexpr double kBarMm = 2.5;
constexpr double kDayLabelMm = 7;
constexpr double kBarWidthMm = 96;
constexpr double kTextGapMm = 4;

// Font sizes in points, largest first; a day's text shrinks through them
// until it fits beside its bars.
constexpr double kTextSizes[] = {6.5, 6, 5.5, 5, 4.5};

const QString kUp = QStringLiteral("\u2191");
const QString kDown = QStringLiteral("\u2193");

struct Sheet {
    QPainter& painter;
    double unit;    // device units per millimetre
    double scale;   // below 1 when the device offers less than an A4 page

    // At 600 dpi and scale 1, unit is 600 / 25.4 ≈ 23.62, so mm(10) ≈ 236 device units.
    double mm(double v) const { return v * unit * scale; }

    QFont font(double points, bool bold = false) const
    {
        QFont f(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        // Font sizes are scaled like the geometry, so the text shrinks with the page when the
        // device is small.
        f.setPointSizeF(points * scale);
        f.setBold(bold);
        return f;
    }
};

// "06:00 ↑ Astro", or "06:00↑A" where room is short.
QString entryText(const rec::Schaltzeit& e, bool compact)
{
    // Callers pass only entries that have a switching time (dayText filters them), so Uhrzeit is
    // used directly as the list index.
    QString text = QString::fromLatin1(items::switchingTimes()[e.Uhrzeit]);
    text += compact ? QString() : QStringLiteral(" ");
    text += e.Richtung == 0 ? kUp : kDown;
    static const char* const kFull[] = {"", " Astro", " Zufall"};
    static const char* const kShort[] = {"", "A", "Z"};
    // Any other Funktion value adds nothing after the arrow.
    if (e.Funktion == 1 || e.Funktion == 2)
        text += QString::fromLatin1(compact ? kShort[e.Funktion] : kFull[e.Funktion]);
    return text;
}

QString dayText(const schedule::DayEntries& entries, bool compact)
{
    QStringList parts;
    for (const rec::Schaltzeit& e : entries)
        if (schedule::hasSwitchingTime(e.Uhrzeit))
            parts << entryText(e, compact);
    // The compact form drops the commas and joins the entries with two spaces.
    return parts.join(compact ? QStringLiteral("  ") : QStringLiteral(",  "));
}

struct FittedText {
    QString text;
    double points;
    bool compact;
};

FittedText fitDayText(const Sheet& sheet, const schedule::DayEntries& entries, double width)
{
    // Every size of the full form is tried before the compact form, so full text at 4.5 pt wins
    // over compact text at 6.5 pt.
    for (bool compact : {false, true})
        for (double points : kTextSizes) {
            QString text = dayText(entries, compact);
            // Measured against the painter's device, so the widths match the resolution the text
            // will be drawn at.
            if (QFontMetricsF(sheet.font(points), sheet.painter.device()).horizontalAdvance(text) <= width)
                return {text, points, compact};
        }
    const double smallest = kTextSizes[std::size(kTextSizes) - 1];
    const QFontMetricsF metrics(sheet.font(smallest), sheet.painter.device());
    // When nothing fits, the compact text at the smallest size is cut off at the right with an
    // ellipsis.
    return {metrics.elidedText(dayText(entries, true), Qt::ElideRight, width), smallest, true};
}

void drawHeader(const Sheet& s, const WeekPlanHeader& header, bool legendForFunctions)
{
    QPainter& p = s.painter;
    p.setPen(Qt::black);
    p.setFont(s.font(15, true));
    p.drawText(QPointF(0, s.mm(6)), QStringLiteral("Wochenplan"));
    p.setFont(s.font(9));
    const QString date = QStringLiteral("Stand: ") + header.date.toString(QStringLiteral("dd.MM.yyyy"));
    p.drawText(QRectF(0, 0, s.mm(kPageWidthMm), s.mm(6)), Qt::AlignRight | Qt::AlignBottom, date);
    p.drawText(QRectF(0, s.mm(7), s.mm(kPageWidthMm), s.mm(4.5)), Qt::AlignLeft | Qt::AlignVCenter,
               header.title);

    // The legend: what the two bar colours mean.
    p.setFont(s.font(7));
    double x = 0;
    const double y = s.mm(12.5);
    // Each legend entry is a 5 mm swatch with its label starting 6 mm in, and the next entry
    // starts 10 mm after that.
    for (const auto& [colour, label] : {std::pair{timelineUpColour(), QStringLiteral("Auf")},
                                        std::pair{timelineDownColour(), QStringLiteral("Ab")}}) {
        p.fillRect(QRectF(x, y, s.mm(5), s.mm(kBarMm)), colour);
        x += s.mm(6);
        p.drawText(QRectF(x, y - s.mm(0.5), s.mm(20), s.mm(kBarMm + 1)), Qt::AlignLeft | Qt::AlignVCenter, label);
        x += s.mm(10);
    }
    QString key = QStringLiteral("Balken: Stellung nach der letzten Schaltzeit (Auf oder Ab).");
    // Only the compact form writes A and Z, so the key is added only when some day on the page
    // fell back to it.
    if (legendForFunctions)
        key += QStringLiteral("  A = Astro, Z = Zufall");
    p.drawText(QRectF(x, y - s.mm(0.5), s.mm(kPageWidthMm) - x, s.mm(kBarMm + 1)), Qt::AlignLeft | Qt::AlignVCenter,
               key);
    p.setPen(QPen(Qt::black, s.mm(0.2)));
    // The rule lies 2 mm above the first motor block.
    p.drawLine(QPointF(0, s.mm(kHeaderMm - 2)), QPointF(s.mm(kPageWidthMm), s.mm(kHeaderMm - 2)));
}

// Hour numbers every three hours, where a switching time at that hour
// starts its bar.
void drawHourScale(const Sheet& s, double barX, int barWidth, double y)
{
    QPainter& p = s.painter;
    p.setFont(s.font(4.5));
    p.setPen(QPen(Qt::darkGray, s.mm(0.15)));
    for (int hour = 0; hour <= 24; ++hour) {
        // Applies barRow's k·width/1440 rule with k = hour·60 + 1 in integer arithmetic, so ticks
        // land on the same whole device units as bar edges; with barWidth 2267 and hour 3 this
        // gives 181·2267/1440 = 284.
        const double x = barX + (hour * 60 + 1) * barWidth / 1440;
        p.drawLine(QPointF(x, y + s.mm(kScaleMm - 0.6)), QPointF(x, y + s.mm(kScaleMm)));
        if (hour % 3 == 0)
            p.drawText(QRectF(x - s.mm(3), y, s.mm(6), s.mm(kScaleMm - 0.6)), Qt::AlignCenter,
                       QString::number(hour));
    }
}

// The day timeline's bar rule on paper: nine bars, the colour the earlier
// switching time left, the time a bar begins with written on it.
void drawBars(const Sheet& s, const schedule::DayEntries& entries, double barX, int barWidth, double y)
{
    QPainter& p = s.painter;
    const double height = s.mm(kBarMm);
    // A day with no switching time yields only zero-width bars, so its row stays this grey.
    p.fillRect(QRectF(barX, y, barWidth, height), QColor(0xE8, 0xE8, 0xE8));
    p.setFont(s.font(4.5));
    // x0 is 0 here, so bar.x is relative to barX.
    for (const schedule::Bar& bar : schedule::barRow(entries, barWidth, 0)) {
        if (bar.width <= 0)
            continue;
        const QRectF rect(barX + bar.x, y, bar.width, height);
        p.fillRect(rect, bar.colour == schedule::BarColour::Up ? timelineUpColour() : timelineDownColour());
        if (bar.caption.empty())
            continue;
        // The clip keeps a caption inside its bar; save/restore stops the clip and white pen from
        // reaching later drawing.
        p.save();
        p.setClipRect(rect);
        p.setPen(Qt::white);
        p.drawText(rect.adjusted(s.mm(0.4), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromLatin1(bar.caption));
        p.restore();
    }
}

void drawMotor(const Sheet& s, const SettingsImage& image, int motor, double top)
{
    QPainter& p = s.painter;
    // Motors are numbered from 1 on paper; a stored name is appended unless it is blank or the
    // same as this label.
    QString name = QStringLiteral("Motor %1").arg(motor + 1);
    const QString given = fromWindows1252(image.MotorNamen[motor]).trimmed();
    if (!given.isEmpty() && given != name)
        name += QStringLiteral(": ") + given;
    p.setPen(Qt::black);
    p.setFont(s.font(8.5, true));
    p.drawText(QRectF(0, top, s.mm(kPageWidthMm), s.mm(kNameMm)), Qt::AlignLeft | Qt::AlignVCenter, name);

    const double barX = s.mm(kDayLabelMm);
    // Truncated to whole device units because barRow works in ints; textX uses the truncated width
    // so the text lines up with the bars' real end.
    const int barWidth = static_cast<int>(s.mm(kBarWidthMm));
    const double textX = barX + barWidth + s.mm(kTextGapMm);
    const double textWidth = s.mm(kPageWidthMm) - textX;
    drawHourScale(s, barX, barWidth, top + s.mm(kNameMm));
    for (int day = 0; day < kDays; ++day) {
        const double y = top + s.mm(kNameMm + kScaleMm + day * kRowMm);
        const schedule::DayEntries& entries = image.Schaltzeit[day][motor];
        p.setPen(Qt::black);
        p.setFont(s.font(6.5));
        const QRectF line(0, y - s.mm(0.4), s.mm(kDayLabelMm), s.mm(kBarMm + 0.8));
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(items::weekdays()[day]));
        drawBars(s, entries, barX, barWidth, y);
        const FittedText text = fitDayText(s, entries, textWidth);
        p.setPen(Qt::black);
        p.setFont(s.font(text.points));
        p.drawText(QRectF(textX, line.y(), textWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter, text.text);
    }
}

}  // namespace

// Scanning a motor stops after the first day that has a time; later entries of that day are still
// visited, but the flag short-circuits the check.
std::vector<int> plannedMotors(const SettingsImage& image)
{
    std::vector<int> motors;
    for (int m = 0; m < kMotors; ++m) {
        bool any = false;
        for (int d = 0; d < kDays && !any; ++d)
            for (const rec::Schaltzeit& e : image.Schaltzeit[d][m])
                any = any || schedule::hasSwitchingTime(e.Uhrzeit);
        if (any)
            motors.push_back(m);
    }
    return motors;
}

void paintWeekPlan(QPainter& painter, const SettingsImage& image, const WeekPlanHeader& header)
{
    QPaintDevice* device = painter.device();
    const double unit = device->logicalDpiX() / 25.4;
    // The scale is the smallest of 1 and the two ratios, so the plan fits both dimensions and is
    // never enlarged.
    const double scale = std::min({1.0, device->width() / (kPageWidthMm * unit),
                                   device->height() / (kPageHeightMm * unit)});
    const Sheet sheet{painter, unit, scale};

    const std::vector<int> motors = plannedMotors(image);
    bool compact = false;
    const double textWidth = sheet.mm(kPageWidthMm - kDayLabelMm - kBarWidthMm - kTextGapMm);
    // This has to be settled before anything is drawn, because the header, drawn first, depends on
    // it; drawMotor fits each day's text again when it draws it.
    for (int m : motors)
        for (int d = 0; d < kDays; ++d)
            compact = compact || fitDayText(sheet, image.Schaltzeit[d][m], textWidth).compact;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawHeader(sheet, header, compact);
    if (motors.empty()) {
        painter.setFont(sheet.font(9));
        painter.drawText(QPointF(0, sheet.mm(kHeaderMm + 4)), QStringLiteral("Keine Schaltzeiten eingetragen."));
    }
    for (std::size_t i = 0; i < motors.size(); ++i)
        drawMotor(sheet, image, motors[i], sheet.mm(kHeaderMm + i * kBlockMm));
    painter.restore();
}

bool writeWeekPlanPdf(const QString& path, const SettingsImage& image, const WeekPlanHeader& header,
                      QString* error)
{
    // QSaveFile writes elsewhere and replaces path only in commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        // Margins of 12 mm left and right leave 210 − 24 = 186 mm, which is kPageWidthMm; 10 mm
        // top and bottom leave 277 mm of height.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(12, 10, 12, 10), QPageLayout::Millimeter));
        // At this resolution one millimetre is about 23.6 device units.
        writer.setResolution(600);
        writer.setTitle(QStringLiteral("Wochenplan ") + header.title);
        writer.setCreator(QStringLiteral("Lumivox"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *error = QStringLiteral("Die PDF-Datei kann nicht geschrieben werden");
            // Discards the partial output, so an existing file at path stays as it was.
            file.cancelWriting();
            return false;
        }
        paintWeekPlan(painter, image, header);
        painter.end();
    }
    // The writer and painter have finished inside the scope above, so the file is committed only
    // once the PDF is complete.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace lumivox
