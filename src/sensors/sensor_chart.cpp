/*
 * Draws the sensor chart into a given area with a QPainter. paintChart takes the strips'
 * rectangles from layoutFor, reduces the recording to pixel columns with collect, and derives each
 * strip's scale from those columns. It then draws, in order: the header, the time axis, each strip
 * with its value grid, threshold lines and curves, the threshold labels, the rain and alarm bands,
 * a notice when no sample falls in the range, and the cursor. paintChartCursor and chartTimeAt
 * call layoutFor with the same area and view, so the cursor line and the time under the mouse
 * match the picture paintChart drew. Every colour and line pattern comes from one table indexed by
 * the channel's number.
 */
#include "sensors/sensor_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <array>

#include "sensors/chart_layout.h"
#include "sensors/chart_text.h"

namespace lumivox::sensors {

using namespace chart;

namespace {

// A channel's colour and pen pattern; kChannelStyles is indexed by static_cast<int>(channel), so
// its entries must follow the order of Channel.
struct ChannelStyle {
    QColor colour;
    Qt::PenStyle pen;
};

// In the order of channelTraits().
const ChannelStyle kChannelStyles[kChannels] = {
    {QColor(0xE0, 0x9A, 0x10), Qt::SolidLine},   // brightness now
    {QColor(0x7A, 0x55, 0x10), Qt::SolidLine},   // brightness mean
    {QColor(0x1F, 0x6F, 0xB4), Qt::SolidLine},   // wind
    {QColor(0xC8, 0x28, 0x28), Qt::SolidLine},   // outdoor
    {QColor(0x80, 0x48, 0xB0), Qt::SolidLine},   // indoor
    {QColor(0x2A, 0x93, 0x3A), Qt::SolidLine},   // humidity
    {QColor(0x4A, 0x90, 0xD9), Qt::SolidLine},   // rain
    {QColor(0xD6, 0x27, 0x28), Qt::SolidLine},   // alarm
};

// Each time label gets a light vertical grid line through every strip, a 4-pixel tick below the
// plot, and its text; the label's position and box come from timeLabels.
void drawTimeAxis(QPainter& p, const QRectF& area, const Layout& l, const ChartView& v)
{
    p.setFont(chartFont(kTextPixels));
    const QFontMetricsF fm(p.font());
    for (const TimeLabel& mark : timeLabels(area, l, v)) {
        // The pen is set inside the loop because every mark switches between the grid colour and
        // the tick colour; width 0 is Qt's cosmetic one-pixel pen.
        p.setPen(QPen(QColor(0xE4, 0xE4, 0xE4), 0));
        for (const QRectF& s : l.strips)
            p.drawLine(QPointF(mark.x, s.top()), QPointF(mark.x, s.bottom()));
        p.setPen(QPen(QColor(0x44, 0x44, 0x44), 0));
        p.drawLine(QPointF(mark.x, l.plot.bottom()), QPointF(mark.x, l.plot.bottom() + 4));
        // drawText at a point places the baseline there, so the box's top plus the ascent puts the
        // text inside the box.
        p.drawText(QPointF(mark.box.left(), mark.box.top() + fm.ascent()), mark.text);
    }
}

void drawCurve(QPainter& p, const Curve& c, const Scale& sc, const QRectF& strip, const ChannelStyle& style)
{
    // One pixel wide: Qt strokes that on its fast path; at 1.4 a day's
    // redraw took three times as long (35 ms instead of 10).
    QPen pen(style.colour, 1.0);
    pen.setStyle(style.pen);
    pen.setJoinStyle(Qt::RoundJoin);
    QColor fill = style.colour;
    fill.setAlpha(70);
    QPolygonF line;
    for (const Run& run : c.runs) {
        // Many replies to a pixel: their spread as a light band, their mean
        // as the line; few: the line through every reply.
        const bool dense = std::any_of(run.begin(), run.end(), [](const Column& col) { return col.count > 2; });
        line.clear();
        if (dense) {
            // One plain stroke per pixel column: far cheaper than filling
            // the outline of a gusty day with antialiasing.
            QVector<QLineF> spread;
            spread.reserve(static_cast<qsizetype>(run.size()));
            for (const Column& col : run)
                spread << QLineF(col.x, sc.y(strip, col.hi), col.x, sc.y(strip, col.lo));
            p.save();
            // The band strokes are drawn without antialiasing; save and restore switch it back on
            // before the mean line is drawn.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(fill, 1));
            p.drawLines(spread);
            p.restore();
            for (const Column& col : run)
                line << QPointF(col.x, sc.y(strip, col.sum / col.count));
        } else {
            // A sparse column adds its first value, then its low and high in the direction the
            // values moved, then its last value, so the line passes through both extremes in
            // order. For example, first 3, last 5, lo 2, hi 6 is rising and gives the points 3, 2,
            // 6, 5.
            for (const Column& col : run) {
                line << QPointF(col.x, sc.y(strip, col.first));
                if (col.lo != col.hi) {
                    const bool rising = col.last >= col.first;
                    line << QPointF(col.x, sc.y(strip, rising ? col.lo : col.hi))
                         << QPointF(col.x, sc.y(strip, rising ? col.hi : col.lo));
                }
                line << QPointF(col.x, sc.y(strip, col.last));
            }
        }
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A dense run of a single column yields a single mean point, which is drawn as a point; a
        // sparse column always yields at least two points.
        if (line.size() == 1)
            p.drawPoint(line.front());
        else
            p.drawPolyline(line);
    }
}

// Paints a grey band, then a coloured rectangle over each stretch in which the channel's value is
// above zero and not NaN. A stretch starts at the first such sample. It ends at the first sample
// that is not above zero, at a gap longer than kGapMsecs between replies, or at the last sample
// read. The channel's name is drawn right-aligned, 6 pixels to the left of the band.
void drawBand(QPainter& p, const Recording& r, Channel channel, const ChartView& v, const QRectF& band)
{
    const QColor colour = kChannelStyles[static_cast<int>(channel)].colour;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0xF4, 0xF4));
    p.drawRect(band);
    p.setBrush(colour);
    bool on = false;
    int64_t start = 0;
    int64_t previous = 0;
    auto close = [&](int64_t end) {
        if (!on)
            return;
        // Both ends are clipped to the band, because a stretch may start before the shown range or
        // end after it.
        const double x0 = std::max(band.left(), xOf(band, v, start));
        const double x1 = std::min(band.right(), xOf(band, v, end));
        if (x1 >= x0)
            p.drawRect(QRectF(x0, band.top(), std::max(1.0, x1 - x0), band.height()));
        on = false;
    };
    std::size_t i = r.lowerBound(v.from);
    // One sample before the range is read as well, so a stretch already on at v.from starts at its
    // real time and is then clipped to the left edge.
    if (i > 0)
        --i;
    // Samples up to one gap past v.to are read, so a stretch running past the right edge is not
    // cut short at the last sample inside the range.
    for (; i < r.size() && r.at(i).msecs <= v.to + kGapMsecs; ++i) {
        const Sample& s = r.at(i);
        // A gap in the replies ends the stretch at the last reply before the gap, so the band does
        // not bridge a time with no data.
        if (on && s.msecs - previous > kGapMsecs)
            close(previous);
        const float value = s.values[static_cast<int>(channel)];
        if (!std::isnan(value) && value > 0) {
            if (!on) {
                on = true;
                start = s.msecs;
            }
        } else {
            // A stretch ends at the time of the first sample not above zero: on at 10:00:00 and
            // off at 10:00:09 fills 10:00:00 to 10:00:09.
            close(s.msecs);
        }
        previous = s.msecs;
    }
    // A stretch still on when the loop ends is closed at the last sample read.
    close(previous);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 0));
    p.setFont(chartFont(11));
    const QString name = QString::fromUtf8(traitsOf(channel).name);
    const QFontMetricsF fm(p.font());
    p.drawText(QPointF(band.left() - 6 - fm.horizontalAdvance(name), band.center().y() + fm.ascent() / 2 - 1), name);
}

QColor thresholdColour(const ThresholdLine& t)
{
    // Threshold lines and their labels share this darker shade of the channel's colour, so each
    // label matches its line.
    return kChannelStyles[static_cast<int>(t.channel)].colour.darker(130);
}

void drawThresholdLine(QPainter& p, const ThresholdLine& t, const Scale& sc, const QRectF& strip)
{
    const double y = sc.y(strip, t.value);
    p.setPen(QPen(thresholdColour(t), 1.2, Qt::DashLine));
    p.drawLine(QPointF(strip.left(), y), QPointF(strip.right(), y));
}

void drawLabels(QPainter& p, const std::vector<Label>& labels)
{
    p.setFont(chartFont(kLabelPixels));
    for (const Label& label : labels) {
        // An empty box is a label that was given no place; it is skipped.
        if (label.box.isEmpty())
            continue;
        const QColor colour = thresholdColour(*label.line);
        QRectF text = label.box.adjusted(4, 0, -4, 0);
        // In the legend, the label starts with a short dashed sample of its line and the text
        // follows at kLegendText. Inside a strip, a mostly opaque white rounded box is drawn
        // behind the text, which is inset 4 pixels on each side.
        if (label.inLegend) {
            const double y = label.box.center().y();
            p.setPen(QPen(colour, 1.2, Qt::DashLine));
            p.drawLine(QPointF(label.box.left(), y), QPointF(label.box.left() + kLegendSample, y));
            text = label.box.adjusted(kLegendText, 0, 0, 0);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 225));
            p.drawRoundedRect(label.box, 2, 2);
        }
        p.setPen(colour);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label.text);
    }
}

void drawLegend(QPainter& p, const QRectF& area, const ChartView& v, const QString& motor)
{
    p.setFont(chartFont(14, true));
    p.setPen(QColor(0x20, 0x20, 0x20));
    const QString fromDay = day(v.from, v.offsetSeconds), toDay = day(v.to, v.offsetSeconds);
    // A range within one local day names that day once; a range across days gives a date with each
    // clock time.
    const QString title = fromDay == toDay
                              ? QStringLiteral("Messwerte %1, %2 – %3 Uhr")
                                    .arg(fromDay, clock(v.from, v.offsetSeconds, false), clock(v.to, v.offsetSeconds, false))
                              : QStringLiteral("Messwerte %1 %2 Uhr – %3 %4 Uhr")
                                    .arg(fromDay, clock(v.from, v.offsetSeconds, false), toDay,
                                         clock(v.to, v.offsetSeconds, false));
    p.drawText(QPointF(area.left() + 8, area.top() + 17), title);
    p.setFont(chartFont(11));
    const QFontMetricsF fm(p.font());
    // The motor is appended to the source unless no motor is given or the source already contains
    // its name.
    const QString source = motor.isEmpty() || v.thresholdSource.contains(motor)
                               ? v.thresholdSource
                               : v.thresholdSource + QStringLiteral(" – ") + motor;
    if (!source.isEmpty()) {
        p.setPen(QColor(0x44, 0x44, 0x44));
        p.drawText(QPointF(area.right() - kRight - fm.horizontalAdvance(source), area.top() + 16), source);
    }
    double x = area.left() + kLeft;
    const double y = area.top() + 34;
    // Band channels have no line in the legend. Each of the other channels gets an 18-pixel sample
    // line and its name, and the next entry starts 18 pixels after that name's width.
    for (const ChannelTraits& s : channelTraits()) {
        if (s.axis == Axis::Bands)
            continue;
        const ChannelStyle& style = kChannelStyles[static_cast<int>(s.channel)];
        p.setPen(QPen(style.colour, 2.5, style.pen));
        p.drawLine(QPointF(x, y - 4), QPointF(x + 18, y - 4));
        p.setPen(QColor(0x30, 0x30, 0x30));
        const QString name = QString::fromUtf8(s.name);
        p.drawText(QPointF(x + 23, y), name);
        x += 23 + fm.horizontalAdvance(name) + 18;
    }
    // A last, grey dashed entry explains the threshold lines for every channel.
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.2, Qt::DashLine));
    p.drawLine(QPointF(x, y - 4), QPointF(x + 18, y - 4));
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.drawText(QPointF(x + 23, y), QStringLiteral("Schwelle"));
}

void drawCursor(QPainter& p, const Layout& l, const Recording& r, const ChartView& v)
{
    // There is nothing to draw without a cursor or with a cursor outside the shown range.
    if (!v.cursor || *v.cursor < v.from || *v.cursor > v.to)
        return;
    const double x = xOf(l.plot, v, *v.cursor);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30, 160), 0, Qt::DotLine));
    p.drawLine(QPointF(x, l.plot.top()), QPointF(x, l.plot.bottom()));
    const QString text = valuesAt(r, *v.cursor, v.offsetSeconds);
    // Without a nearby sample the dotted line is drawn with no value box.
    if (text.isEmpty())
        return;
    p.setFont(chartFont(11));
    const QFontMetricsF fm(p.font());
    const double w = fm.horizontalAdvance(text) + 12;
    double left = x + 8;
    // A box that would run past the plot's right edge moves to the left of the line, but not past
    // the plot's left edge. With x = 900, a box width of 200 and a right edge at 1000: 908 + 200 >
    // 1000, so the box starts at 692.
    if (left + w > l.plot.right())
        left = std::max(l.plot.left(), x - 8 - w);
    const QRectF box(left, l.plot.top() + 2, w, fm.height() + 6);
    p.setPen(QColor(0x90, 0x90, 0x90));
    p.setBrush(QColor(0xFF, 0xFF, 0xF0, 235));
    p.drawRoundedRect(box, 3, 3);
    p.setPen(QColor(0x10, 0x10, 0x10));
    p.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

void paintChart(QPainter& p, const QRectF& area, const Recording& r, const ChartView& v)
{
    // save and restore give the caller back its painter state, including the antialiasing set
    // here.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, Qt::white);
    const Layout l = layoutFor(area, v);
    const Curves curves = collect(r, v, l.plot);
    const std::array<Scale, kCurveAxes> scales = scalesFor(curves, v);

    // Lines of one motor name it once, in the header.
    const bool oneMotor = commonMotor(v);
    drawLegend(p, area, v, oneMotor ? QString::fromUtf8(v.thresholds.front().motor) : QString());

    drawTimeAxis(p, area, l, v);
    p.setFont(chartFont(kTextPixels));
    const QFontMetricsF fm(p.font());
    for (int a = 0; a < kCurveAxes; ++a) {
        const QRectF& strip = l.strips[a];
        const Scale& sc = scales[a];
        p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(strip);
        // A strip made low by the legend skips the values that would touch the one below.
        double labelled = strip.bottom() + fm.height();
        // The small tolerance keeps the top value even when repeated additions of step leave t
        // slightly above sc.hi.
        for (double t = sc.lo; t <= sc.hi + 1e-9; t += sc.step) {
            const double y = sc.y(strip, t);
            p.setPen(QPen(QColor(0xEC, 0xEC, 0xEC), 0));
            // Only inner values get a grid line; the strip's border already marks lo and hi.
            if (t > sc.lo && t < sc.hi)
                p.drawLine(QPointF(strip.left(), y), QPointF(strip.right(), y));
            if (labelled - y < fm.height())
                continue;
            labelled = y;
            p.setPen(QColor(0x44, 0x44, 0x44));
            const QString label = decimal(t, 0);
            p.drawText(QPointF(strip.left() - 5 - fm.horizontalAdvance(label), y + fm.ascent() / 2 - 1), label);
        }
        p.save();
        // The clip reaches one pixel past the strip so that lines exactly at lo or hi are not half
        // cut off. Threshold lines are drawn before the curves, so the curves lie on top.
        p.setClipRect(strip.adjusted(0, -1, 0, 1));
        for (const ThresholdLine& t : v.thresholds)
            if (t.axis == kStrips[a].axis)
                drawThresholdLine(p, t, sc, strip);
        for (const ChannelTraits& s : channelTraits()) {
            if (s.axis != kStrips[a].axis)
                continue;
            const int c = static_cast<int>(s.channel);
            drawCurve(p, curves[c], sc, strip, kChannelStyles[c]);
        }
        p.restore();
        // Lines that run through the title leave it readable.
        p.fillRect(l.titles[a].adjusted(-2, 0, 2, 0), QColor(255, 255, 255, 200));
        p.setFont(chartFont(kTextPixels, true));
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.drawText(l.titles[a], Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kStrips[a].title));
        p.setFont(chartFont(kTextPixels));
    }
    // Labels are drawn after every strip, so no curve covers them.
    drawLabels(p, placeLabels(l, r, v, curves, scales, !oneMotor));
    drawBand(p, r, Channel::Rain, v, l.rain);
    drawBand(p, r, Channel::Alarm, v, l.alarm);
    // Samples are kept in ascending time, so comparing the first and last sample with the range
    // shows whether any sample falls in it.
    if (r.empty() || r.last().msecs < v.from || r.at(0).msecs > v.to) {
        p.setFont(chartFont(13));
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawText(l.strips[0], Qt::AlignCenter,
                   QStringLiteral("Keine Messwerte in diesem Zeitraum – sie erscheinen mit jeder Antwort der Steuerung."));
    }
    drawCursor(p, l, r, v);
    p.restore();
}

void paintChartCursor(QPainter& p, const QRectF& area, const Recording& r, const ChartView& v)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The layout is computed from the same area and view as paintChart's, so the line lands where
    // the kept picture has its plot.
    drawCursor(p, layoutFor(area, v), r, v);
    p.restore();
}

std::optional<int64_t> chartTimeAt(const QRectF& area, const ChartView& view, double x)
{
    const QRectF plot = layoutFor(area, view).plot;
    // A plot of zero width has no time at any x, and the check also avoids dividing by zero.
    if (x < plot.left() || x > plot.right() || plot.width() <= 0)
        return std::nullopt;
    // A linear mapping, truncated toward zero: with the plot's left edge at 100, a width of 800
    // and a range of 0 to 3 600 000, x = 500 gives 1 800 000.
    return view.from + static_cast<int64_t>((x - plot.left()) / plot.width() * (view.to - view.from));
}

}  // namespace lumivox::sensors
