#pragma once
// Where the parts of the Messwerte chart stand, shared by its drawing, its
// cursor and chartBoxes: the strips and bands, the curves as pixel columns,
// the scales, the time axis's labels and the threshold labels. A strip's
// labels stand beside their lines while they take at most half of the room
// below its title; otherwise every label goes into a legend below the time
// axis, so that none covers a title, another label or most of a curve.

#include <QFont>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

#include "sensors/sensor_chart.h"

namespace lumivox::sensors::chart {

struct StripStyle {
    Axis axis;
    const char* title;
    double weight;   // share of the height the curves get
};

inline constexpr StripStyle kStrips[kCurveAxes] = {
    {.axis = Axis::Brightness, .title = "Helligkeit (Sensorwert)", .weight = 0.31},
    {.axis = Axis::Wind, .title = "Wind km/h", .weight = 0.21},
    {.axis = Axis::Temperature, .title = "Temperatur °C", .weight = 0.29},
    {.axis = Axis::Humidity, .title = "Feuchte %", .weight = 0.19},
};

inline constexpr double kLeft = 58, kRight = 16, kHeader = 44, kAxis = 22, kGap = 9, kBand = 13;
inline constexpr double kTextPixels = 11, kLabelPixels = 10.5;
// The width of the legend's dashed sample and its distance to the text.
inline constexpr double kLegendSample = 18, kLegendText = 23;

QFont chartFont(double pixels, bool bold = false);

struct Layout {
    QRectF plot;   // the time range's width, from the first strip's top to the last band's bottom
    std::array<QRectF, kCurveAxes> strips;
    std::array<QRectF, kCurveAxes> titles;
    QRectF rain, alarm;
    QRectF legend;   // the threshold labels below the time axis; empty while they stand in the strips
    int legendColumns = 0;
    int legendRows = 0;
};
// Depends on the view only through how many thresholds each strip has, so
// the cursor finds the same plot without counting crossings.
Layout layoutFor(const QRectF& area, const ChartView& view);

double xOf(const QRectF& plot, const ChartView& v, int64_t t);

// A column of one curve: every sample that falls on one pixel column.
struct Column {
    double x, first, last, lo, hi, sum;
    int count;
};
using Run = std::vector<Column>;

struct Curve {
    std::vector<Run> runs;
    double lo = 1e9, hi = -1e9;
};
using Curves = std::array<Curve, kChannels>;

// Every curve in one pass over the samples of the range.
Curves collect(const Recording& r, const ChartView& v, const QRectF& plot);

struct Scale {
    double lo, hi, step;
    double y(const QRectF& strip, double v) const;
};
// Each strip's scale, wide enough for its curves and its thresholds.
std::array<Scale, kCurveAxes> scalesFor(const Curves& curves, const ChartView& v);

struct TimeLabel {
    double x;      // the mark
    QString text;
    QRectF box;
};
std::vector<TimeLabel> timeLabels(const QRectF& area, const Layout& l, const ChartView& v);

// "Beschattung 180: 2-mal überschritten, 45 s".
QString thresholdText(const Recording& r, const ThresholdLine& t, const ChartView& v, bool withMotor);

struct Label {
    const ThresholdLine* line;
    QString text;   // elided to the box
    QRectF box;
    bool inLegend;
};
// Every threshold line's label, in the order of view.thresholds.
std::vector<Label> placeLabels(const Layout& l, const Recording& r, const ChartView& v, const Curves& curves,
                               const std::array<Scale, kCurveAxes>& scales, bool withMotor);

// Whether the lines are all of one motor, which the header then names once.
bool commonMotor(const ChartView& v);

}  // namespace lumivox::sensors::chart
