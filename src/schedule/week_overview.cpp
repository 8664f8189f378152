/*
 * Builds a group box with one row per weekday, each a name label beside a sunken frame that holds
 * a BarStrip, with an hour scale under the last row; draw later fills every row from one motor's
 * entries. Rows step kStep pixels down from kFirstY, so day 0 sits at y 18 and day d at 18 + 32·d.
 * The constructor must have filled days_ before draw is called, since draw uses each pointer
 * without a check. Bars are laid out by schedule::barRow with the week geometry, and their colours
 * come from weekUpColour and weekDownColour.
 */
#include "schedule/week_overview.h"

#include <QFrame>
#include <QLabel>

#include "core/item_lists.h"
#include "core/text.h"
#include "schedule/bar_strip.h"
#include "schedule/timeline.h"

namespace lumivox {

namespace {

constexpr int kStripX = 32, kStripW = 609, kStripH = 25, kFirstY = 18, kStep = 32;

}  // namespace

QColor weekUpColour(bool cooling)
{
    return cooling ? QColor(0x00, 0xFF, 0xFF) : QColor(0xFF, 0x00, 0x00);
}

QColor weekDownColour()
{
    return QColor(0x0A, 0x24, 0x6A);   // the classic active window caption
}

WeekOverview::WeekOverview(QWidget* parent)
    : QGroupBox(QStringLiteral("Wochenübersicht Tag-/ Nacht-Temperatur"), parent)
{
    setObjectName(QStringLiteral("WochenUebersicht"));
    resize(kWidth, kHeight);
    for (int d = 0; d < kDays; ++d) {
        const int y = kFirstY + d * kStep;
        const QString name = fromWindows1252(items::weekdays()[d]);
        auto* label = new QLabel(name, this);
        label->setGeometry(8, y, kStripX - 10, kStripH);
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setGeometry(kStripX, y, kStripW, kStripH);
        days_[d] = new BarStrip(name, frame);
        // Centres the bar strip vertically in its frame: (kStripH − kBarHeight) / 2 pixels from
        // the top.
        days_[d]->setGeometry(0, (kStripH - BarStrip::kBarHeight) / 2, kStripW, BarStrip::kBarHeight);
    }
    auto* scale = new HourScale(schedule::kWeekRowWidth, this);
    // Six pixels above where a further row would start, so the scale tucks under the last strip.
    scale->setGeometry(kStripX, kFirstY + kDays * kStep - 6, kStripW, scale->sizeHint().height());
}

void WeekOverview::draw(const WeekSchedule& week, int motor, bool cooling)
{
    if (!validMotor(motor))
        return;
    // The cooling flag only swaps the up colour; the bar geometry is the same either way.
    for (int d = 0; d < kDays; ++d)
        days_[d]->setBars(schedule::barRow(week[d][motor], schedule::kWeekRowWidth, schedule::kWeekX0),
                          weekUpColour(cooling), weekDownColour());
}

}  // namespace lumivox
