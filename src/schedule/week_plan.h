#pragma once
// The week plan on paper: one A4 page with, for every motor that has
// switching times, its seven days as bar rows (the day timeline's rule and
// colours) and the day's switching times written beside them. QtGui only, so
// lumivox-cli draws it without widgets.

#include <QDate>
#include <QString>

#include "core/settings_image.h"

class QPainter;

namespace lumivox {

struct WeekPlanHeader {
    QString title;   // the file or the controller the plan comes from
    QDate date;
};

// Draws the plan onto the painter's device, filling the area the device
// offers (a QPdfWriter's or a QPrinter's page inside its margins).
void paintWeekPlan(QPainter& painter, const SettingsImage& image, const WeekPlanHeader& header);

// Writes the plan as a one-page A4 PDF. An existing file is replaced only
// when the new one was written completely; on failure error holds why
// (the caller names the file).
bool writeWeekPlanPdf(const QString& path, const SettingsImage& image, const WeekPlanHeader& header,
                      QString* error);

// The motors with at least one switching time, in motor order.
std::vector<int> plannedMotors(const SettingsImage& image);

}  // namespace lumivox
