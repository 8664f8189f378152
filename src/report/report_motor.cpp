// A motor's part of the report: switching times, the week's bars and the
// automatics, in the words the editors show.

#include <QPainter>
#include <algorithm>

#include "core/item_lists.h"
#include "core/record_tables.h"
#include "core/record_words.h"
#include "report/report_sections.h"
#include "schedule/switching_rules.h"
#include "schedule/timeline.h"
#include "schedule/timeline_colours.h"

namespace lumivox::report {

namespace {

QString fromUtf8(const std::string& text)
{
    // QString::fromStdString reads the bytes as UTF-8.
    return QString::fromStdString(text);
}

// A day's switching times in the order the controller runs them: by the
// clock, whatever their numbers, equal times in number order.
std::vector<rec::Schaltzeit> dayInClockOrder(const ReportInput& input, int day, int motor)
{
    std::vector<rec::Schaltzeit> timed;
    const schedule::DayEntries& entries = input.settings.Schaltzeit[day][motor];
    // Only the first timesPerDay entries count, and an entry whose time hasSwitchingTime rejects
    // is left out.
    for (int n = 0; n < timesPerDay(input); ++n)
        if (schedule::hasSwitchingTime(entries[n].Uhrzeit))
            timed.push_back(entries[n]);
    // stable_sort keeps number order for equal times: if entries 1 and 3 both hold the same time,
    // entry 1 was pushed first and stays first.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const rec::Schaltzeit& a, const rec::Schaltzeit& b) { return a.Uhrzeit < b.Uhrzeit; });
    return timed;
}

bool hasSwitchingTimes(const ReportInput& input, int motor)
{
    // Builds each day's sorted list only to test whether it is empty; returns true as soon as one
    // day has a time.
    for (int day = 0; day < kDays; ++day)
        if (!dayInClockOrder(input, day, motor).empty())
            return true;
    return false;
}

// The section title drawn again at the top of a page the motor runs onto.
Block continuedTitle(const Sheet& s, const QString& title)
{
    const QFont f = s.font(9.5, true);
    // " (Fortsetzung)" is appended, and the whole title is elided to the width.
    const QString shown = s.elided(f, title + QStringLiteral(" (Fortsetzung)"), s.width);
    return {s.lineHeight(f) + s.mm(1.5), [s, f, shown](QPainter& p, double y) {
                p.setFont(f);
                p.setPen(Qt::black);
                p.drawText(QPointF(0, y + s.ascent(f)), shown);
            }};
}

const std::vector<Column>& switchingColumns()
{
    // Widths are in mm and add up to 108.
    static const std::vector<Column> columns = {
        {QStringLiteral("Tag"), 12},      {QStringLiteral("Zeit"), 16},        {QStringLiteral("Richtung"), 18},
        {QStringLiteral("Funktion"), 20}, {QStringLiteral("Gruppe/Tage"), 24}, {QStringLiteral("Dauer"), 18},
    };
    return columns;
}

void addSwitchingTimes(Flow& flow, const ReportInput& input, int motor, const Block& title)
{
    const Sheet& s = flow.sheet();
    // The subheading takes the motor's continued title set by addMotor.
    flow.heading(QStringLiteral("Schaltzeiten"), 2);
    // A motor without times gets a single line instead of an empty table.
    if (!hasSwitchingTimes(input, motor)) {
        flow.text(QStringLiteral("keine Schaltzeiten"), s.font(Flow::kBodyPoints));
        return;
    }
    const std::vector<Column>& columns = switchingColumns();
    const Block head = flow.tableHead(columns);
    flow.add(head);
    // From here on, a page break inside the table repeats the motor's title with the column heads
    // stacked below it.
    flow.setContinuation(std::make_shared<const Block>(stacked(title, head)));
    using tables::kSchaltzeitFields;
    for (int day = 0; day < kDays; ++day)
        for (const rec::Schaltzeit& e : dayInClockOrder(input, day, motor))
            flow.tableRow(columns, {fromUtf8(items::itemOrEmpty(items::weekdays(), day)),
                                    fromUtf8(items::switchingTimes()[e.Uhrzeit]),
                                    fromUtf8(words::value(kSchaltzeitFields[0], e.Richtung)),
                                    fromUtf8(words::value(kSchaltzeitFields[4], e.Funktion)),
                                    fromUtf8(words::dayGroup(e.Gruppe)),
                                    fromUtf8(words::value(kSchaltzeitFields[2], e.Dauer))});
}

// The week as the printed week plan draws it: a row of bars per day, each
// in the colour the switching time before it left.
constexpr double kDayLabelMm = 8;
constexpr double kScaleMm = 2.8;
constexpr double kRowMm = 3.3;
constexpr double kBarMm = 2.5;
constexpr double kBarWidthMm = 120;

Block weekBars(const Sheet& s, const ReportInput& input, int motor)
{
    // Copies only the first timesPerDay entries of each day; the rest stay value-initialised, so
    // hidden entries never reach the bars.
    std::array<schedule::DayEntries, kDays> week{};
    for (int day = 0; day < kDays; ++day)
        for (int n = 0; n < timesPerDay(input); ++n)
            week[day][n] = input.settings.Schaltzeit[day][motor][n];
    // The bars are 120 mm wide or the page width less 33 mm (the day label plus 25 mm for the
    // key), whichever is smaller, truncated to an int.
    const int barWidth = static_cast<int>(std::min(s.mm(kBarWidthMm), s.width - s.mm(kDayLabelMm + 25)));
    // The height is the scale row, kDays rows of kRowMm each, and 2 mm below.
    return {s.mm(kScaleMm + kDays * kRowMm + 2), [s, week, barWidth](QPainter& p, double top) {
                const double barX = s.mm(kDayLabelMm);
                const QFont scale = s.font(5);
                p.setFont(scale);
                p.setPen(QPen(Qt::darkGray, s.mm(0.15)));
                for (int hour = 0; hour <= 24; ++hour) {
                    // Hour marks fall at barX + hour × barWidth / 24; with barWidth 1200, 6
                    // o'clock lands at barX + 300.
                    const double x = barX + hour * 60.0 * barWidth / 1440;
                    p.drawLine(QPointF(x, top + s.mm(kScaleMm - 0.6)), QPointF(x, top + s.mm(kScaleMm)));
                    // A number is printed every third hour, centred in a box 6 mm wide.
                    if (hour % 3 == 0)
                        p.drawText(QRectF(x - s.mm(3), top, s.mm(6), s.mm(kScaleMm - 0.6)), Qt::AlignCenter,
                                   QString::number(hour));
                }
                const QFont label = s.font(6.5);
                for (int day = 0; day < kDays; ++day) {
                    const double y = top + s.mm(kScaleMm + day * kRowMm);
                    p.setPen(Qt::black);
                    p.setFont(label);
                    p.drawText(QRectF(0, y - s.mm(0.4), barX, s.mm(kBarMm + 0.8)), Qt::AlignLeft | Qt::AlignVCenter,
                               QString::fromLatin1(items::weekdays()[day]));
                    // The light grey background goes first, so any stretch without a bar shows
                    // grey; then each bar of positive width is filled in the up or the down
                    // colour.
                    p.fillRect(QRectF(barX, y, barWidth, s.mm(kBarMm)), QColor(0xE8, 0xE8, 0xE8));
                    for (const schedule::Bar& bar : schedule::barRow(week[day], barWidth, 0))
                        if (bar.width > 0)
                            p.fillRect(QRectF(barX + bar.x, y, bar.width, s.mm(kBarMm)),
                                       bar.colour == schedule::BarColour::Up ? timelineUpColour()
                                                                             : timelineDownColour());
                }
                // What the two colours mean, beside the rows.
                const double keyX = barX + barWidth + s.mm(4);
                // The key uses the positions of the first two day rows.
                for (int i = 0; i < 2; ++i) {
                    const double y = top + s.mm(kScaleMm + i * kRowMm);
                    p.fillRect(QRectF(keyX, y, s.mm(4), s.mm(kBarMm)), i == 0 ? timelineUpColour() : timelineDownColour());
                    p.setPen(Qt::black);
                    p.drawRect(QRectF(keyX, y, s.mm(4), s.mm(kBarMm)));
                    p.drawText(QRectF(keyX + s.mm(5), y - s.mm(0.4), s.mm(15), s.mm(kBarMm + 0.8)),
                               Qt::AlignLeft | Qt::AlignVCenter, i == 0 ? QStringLiteral("Auf") : QStringLiteral("Ab"));
                }
            }};
}

// One automatic of one profile: "ein" or "aus", and every other field as
// its caption and value.
struct ProfileSettings {
    QString onOff;
    QStringList fields;
};

template <typename Record>
ProfileSettings profileSettings(const RecordKind<Record>& kind, const Record& record)
{
    ProfileSettings out;
    for (const FieldSpec<Record>& f : kind.fields) {
        // The stored value, read through the member pointer, is the index handed to words::value.
        const int32_t index = record.*f.member;
        if (std::string_view(f.key) == "EinAus") {
            // For EinAus, 0 reads "ein", 1 reads "aus" and any other value reads as its word; the
            // field goes to its own column and not into the list.
            out.onOff = index == 0   ? QStringLiteral("ein")
                        : index == 1 ? QStringLiteral("aus")
                                     : fromUtf8(words::value(f, index));
            continue;
        }
        // Every other field becomes "label value".
        out.fields << fromUtf8(words::fieldLabel(kind.stem, f.key) + " " + words::value(f, index));
    }
    return out;
}

std::vector<Column> automaticColumns(const Sheet& s)
{
    // The fixed widths add up to 40 + 19 + 13 = 72 mm; the settings column takes the rest of the
    // page width in mm, at least 20 mm.
    return {{QStringLiteral("Automatik"), 40},
            {QStringLiteral("Profil"), 19},
            {QStringLiteral("Ein/Aus"), 13},
            {QStringLiteral("Einstellungen"), std::max(20.0, s.width / s.unit - 72)}};
}

Block automaticBlock(const Sheet& s, const QString& title, const std::array<ProfileSettings, kProfiles>& profiles)
{
    const QFont f = s.font(Flow::kTablePoints);
    const QFont bold = s.font(Flow::kTablePoints, true);
    const std::vector<Column> columns = automaticColumns(s);
    const double profileX = s.mm(columns[0].widthMm);
    const double onOffX = profileX + s.mm(columns[1].widthMm);
    const double fieldsX = onOffX + s.mm(columns[2].widthMm);
    const double gap = s.mm(1.5);
    // The title wraps within the first column less 1.5 mm.
    const QStringList titleLines = s.wrapped(bold, title, profileX - gap);
    std::array<QStringList, kProfiles> lines;
    int count = 0;
    for (int p = 0; p < kProfiles; ++p) {
        // Each profile's fields are joined with "; " and break only between fields; a profile with
        // no fields still takes one line.
        lines[p] = s.joinedLines(f, profiles[p].fields, QStringLiteral("; "), s.width - fieldsX);
        if (lines[p].isEmpty())
            lines[p] << QString();
        count += lines[p].size();
    }
    // The height counts all profiles' lines, or the title's lines if those are more: profiles of
    // 1, 2 and 1 lines with a two-line title give 4 lines.
    count = std::max<int>(count, titleLines.size());
    const double pitch = s.lineHeight(f) + s.mm(0.4);
    QStringList onOff;
    for (const ProfileSettings& p : profiles)
        onOff << s.elided(f, p.onOff, onOffX - profileX - gap);
    return {count * pitch + s.mm(1.6),
            [=](QPainter& p, double top) {
                p.setPen(Qt::black);
                p.setFont(bold);
                for (int i = 0; i < titleLines.size(); ++i)
                    p.drawText(QPointF(0, top + i * pitch + s.ascent(bold)), titleLines[i]);
                p.setFont(f);
                double y = top;
                for (int profile = 0; profile < kProfiles; ++profile) {
                    p.drawText(QPointF(profileX, y + s.ascent(f)), fromUtf8(words::profile(profile)));
                    p.drawText(QPointF(onOffX, y + s.ascent(f)), onOff[profile]);
                    for (const QString& line : lines[profile]) {
                        p.drawText(QPointF(fieldsX, y + s.ascent(f)), line);
                        y += pitch;
                    }
                }
                p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), s.mm(0.1)));
                // A light rule under the block divides it from the next automatic.
                const double ruleY = top + count * pitch + s.mm(0.6);
                p.drawLine(QPointF(0, ruleY), QPointF(s.width, ruleY));
            }};
}

void addAutomatics(Flow& flow, const ReportInput& input, int motor, const Block& title)
{
    const Sheet& s = flow.sheet();
    // Before the subtitle, the continuation is the motor's title alone; after the column heads, it
    // becomes the title and heads stacked.
    flow.setContinuation(std::make_shared<const Block>(title));
    flow.heading(QStringLiteral("Automatiken"), 2);
    const Block head = flow.tableHead(automaticColumns(s));
    flow.add(head);
    flow.setContinuation(std::make_shared<const Block>(stacked(title, head)));
    bool any = false;
    forEachAutomaticKind([&](const auto& kind) {
        if (!automaticShown(kind.stem, input))
            return;
        std::array<ProfileSettings, kProfiles> profiles;
        // Each profile reads the kind's record table at [profile][motor].
        for (int p = 0; p < kProfiles; ++p)
            profiles[p] = profileSettings(kind, (input.settings.*kind.records)[p][motor]);
        flow.add(automaticBlock(s, fromUtf8(words::kindTitle(kind.stem)), profiles));
        any = true;
    });
    // After the table the column heads are dropped, so the closing notes repeat only the motor's
    // title.
    flow.setContinuation(std::make_shared<const Block>(title));
    if (!any)
        flow.text(QStringLiteral("Dieser Steuerungstyp hat keine Automatiken."), s.font(Flow::kBodyPoints));
    // The list of absent automatics is printed only when some automatic is shown; when none is,
    // the line above already says so.
    if (const QStringList missing = missingAutomatics(input); any && !missing.isEmpty())
        flow.text(QStringLiteral("Beim Steuerungstyp nicht vorhanden: ") + missing.join(QStringLiteral(", ")),
                  s.font(7.5));
}

}  // namespace

QString motorTitle(const SettingsImage& image, int motor)
{
    // Numbers start at 1 for the reader; an invalid motor index yields the number alone, without
    // reading MotorNamen.
    const QString number = QStringLiteral("Motor %1").arg(motor + 1);
    if (!validMotor(motor))
        return number;
    const QString name = fromUtf8(words::utf8(image.MotorNamen[motor])).trimmed();
    // A blank name, or one equal to "Motor N", adds nothing; any other name gives "Motor N: name".
    return name.isEmpty() || name == number ? number : number + QStringLiteral(": ") + name;
}

void addMotor(Flow& flow, const ReportInput& input, int motor)
{
    const Sheet& s = flow.sheet();
    const QString title = motorTitle(input.settings, motor);
    // The section heading clears the previous continuation; the motor's continued title is then
    // set for all of its blocks.
    flow.heading(title, 1);
    const Block continued = continuedTitle(s, title);
    flow.setContinuation(std::make_shared<const Block>(continued));
    addSwitchingTimes(flow, input, motor, continued);
    // Restores the title-only continuation, since addSwitchingTimes may have left the title
    // stacked with the table's heads.
    flow.setContinuation(std::make_shared<const Block>(continued));
    // The week bars appear only for a motor that has times, with a 2 mm gap after the table.
    if (hasSwitchingTimes(input, motor)) {
        flow.gap(2);
        flow.add(weekBars(s, input, motor));
    }
    addAutomatics(flow, input, motor, continued);
}

}  // namespace lumivox::report
