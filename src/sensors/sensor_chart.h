#pragma once
// The Messwerte chart, drawn once for the window, the PNG and the PDF:
// strips for brightness, wind, temperature and humidity over a shared time
// axis, rain and alarm as bands below them, the thresholds of a motor's
// automatics as labelled lines. QtGui only, so lumivox-cli draws it too.

#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "sensors/recording.h"
#include "sensors/thresholds.h"

class QPainter;

namespace lumivox::sensors {

struct ChartView {
    int64_t from = 0;            // the range shown, milliseconds since 1970 (UTC)
    int64_t to = 0;
    int offsetSeconds = 0;       // local time's distance from UTC, for the labels
    std::vector<ThresholdLine> thresholds;
    QString thresholdSource;     // whose thresholds: "Profil Standard", ...
    std::optional<int64_t> cursor;   // the time under the mouse: its values are shown
};

// Draws into area (logical pixels of the painter's current transform).
void paintChart(QPainter& painter, const QRectF& area, const Recording& recording, const ChartView& view);

// The cursor alone: its line and the values under it, over a chart drawn
// before (the window keeps that picture while the mouse moves).
void paintChartCursor(QPainter& painter, const QRectF& area, const Recording& recording, const ChartView& view);

// The time at x, when x lies over the plotted range of a chart drawn into area.
std::optional<int64_t> chartTimeAt(const QRectF& area, const ChartView& view, double x);

// The values of the sample nearest to msecs, one line of text; empty when
// the recording holds none within a gap's distance.
QString valuesAt(const Recording& recording, int64_t msecs, int offsetSeconds);

// Where paintChart puts the strips' titles, the thresholds' labels and the
// time axis's labels, so that a check can see that none covers another.
struct ChartBoxes {
    QRectF plot;
    QRectF legend;                   // empty while the labels stand in the strips
    std::vector<QRectF> strips;      // top to bottom
    std::vector<QRectF> titles;      // one per strip
    std::vector<QRectF> labels;      // one per threshold line, in the order of view.thresholds
    std::vector<QRectF> timeLabels;
};
ChartBoxes chartBoxes(const QRectF& area, const Recording& recording, const ChartView& view);

// The chart as a picture: a PNG of 1600 x 1000 pixels or an A4 landscape PDF,
// by the file's suffix. Written through a temporary file; on failure error
// says why (the caller names the file).
bool writeChartFile(const QString& path, const Recording& recording, const ChartView& view, QString* error);

}  // namespace lumivox::sensors
