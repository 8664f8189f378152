#include "sensors/sensor_chart.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cmath>

#include "sensors/chart_text.h"

namespace lumivox::sensors {

namespace {

struct StripStyle {
    Axis axis;
    const char* title;
    double weight;   // share of the height the curves get
};

constexpr StripStyle kStrips[kCurveAxes] = {
    {.axis = Axis::Brightness, .title = "Helligkeit (Sensorwert)", .weight = 0.31},
    {.axis = Axis::Wind, .title = "Wind km/h", .weight = 0.21},
    {.axis = Axis::Temperature, .title = "Temperatur °C", .weight = 0.29},
    {.axis = Axis::Humidity, .title = "Feuchte %", .weight = 0.19},
};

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

constexpr double kLeft = 58, kRight = 16, kHeader = 44, kAxis = 22, kGap = 9, kBand = 13;
constexpr int64_t kMinute = 60000;

struct Layout {
    QRectF plot;   // the time range's width, from the first strip's top to the last band's bottom
    std::array<QRectF, kCurveAxes> strips;
    QRectF rain, alarm;
};

Layout layoutFor(const QRectF& area)
{
    Layout l;
    const double left = area.left() + kLeft, right = area.right() - kRight;
    const double top = area.top() + kHeader, bottom = area.bottom() - kAxis;
    const double curves = std::max(40.0, bottom - top - 2 * kBand - 3 - kCurveAxes * kGap);
    double y = top;
    for (int i = 0; i < kCurveAxes; ++i) {
        const double h = curves * kStrips[i].weight;
        l.strips[i] = QRectF(left, y, right - left, h);
        y += h + kGap;
    }
    l.rain = QRectF(left, y, right - left, kBand);
    l.alarm = QRectF(left, y + kBand + 3, right - left, kBand);
    l.plot = QRectF(left, top, right - left, l.alarm.bottom() - top);
    return l;
}

double xOf(const QRectF& plot, const ChartView& v, int64_t t)
{
    const double span = std::max<int64_t>(1, v.to - v.from);
    return plot.left() + (t - v.from) / span * plot.width();
}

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

// Every curve in one pass over the samples of the range.
std::array<Curve, kChannels> collect(const Recording& r, const ChartView& v, const QRectF& plot)
{
    std::array<Curve, kChannels> curves;
    std::array<Run, kChannels> runs;
    auto endRun = [&](int c) {
        if (!runs[c].empty())
            curves[c].runs.push_back(std::move(runs[c]));
        runs[c].clear();
    };
    const double span = std::max<int64_t>(1, v.to - v.from);
    int64_t previous = 0;
    std::size_t i = r.lowerBound(v.from);
    // The sample before the range joins the curves to the left edge.
    if (i > 0)
        --i;
    for (; i < r.size(); ++i) {
        const Sample& s = r.at(i);
        const bool gap = s.msecs - previous > kGapMsecs;
        previous = s.msecs;
        const double x = std::round(std::clamp(plot.left() + (s.msecs - v.from) / span * plot.width(),
                                               plot.left() - 1, plot.right() + 1));
        const bool inside = s.msecs >= v.from && s.msecs <= v.to;
        for (const ChannelTraits& traits : channelTraits()) {
            if (traits.axis == Axis::Bands)
                continue;
            const int c = static_cast<int>(traits.channel);
            Run& run = runs[c];
            const float decoded = s.values[c];
            const std::optional<double> value = std::isnan(decoded) ? std::nullopt : std::optional<double>(decoded);
            if (!value || gap)
                endRun(c);
            if (!value)
                continue;
            if (inside) {
                curves[c].lo = std::min(curves[c].lo, *value);
                curves[c].hi = std::max(curves[c].hi, *value);
            }
            if (!run.empty() && run.back().x == x) {
                Column& col = run.back();
                col.last = *value;
                col.lo = std::min(col.lo, *value);
                col.hi = std::max(col.hi, *value);
                col.sum += *value;
                ++col.count;
            } else {
                run.push_back({x, *value, *value, *value, *value, *value, 1});
            }
        }
        if (s.msecs > v.to)
            break;
    }
    for (int c = 0; c < kChannels; ++c)
        endRun(c);
    return curves;
}

struct Scale {
    double lo, hi, step;
    double y(const QRectF& strip, double v) const
    {
        return strip.bottom() - (std::clamp(v, lo, hi) - lo) / (hi - lo) * strip.height();
    }
};

Scale scaleFor(Axis axis, double lo, double hi)
{
    switch (axis) {
    case Axis::Brightness:
        return {0, 255, 50};
    case Axis::Humidity:
        return {0, 100, 25};
    case Axis::Wind: {
        const double top = std::max(20.0, std::ceil(std::max(hi, 0.0) * 1.1 / 10) * 10);
        return {0, top, top > 60 ? 20.0 : 10.0};
    }
    default: {
        if (lo > hi) {
            lo = 10;
            hi = 25;
        }
        const double step = hi - lo > 30 ? 10 : 5;
        lo = std::floor((lo - 1) / step) * step;
        hi = std::ceil((hi + 1) / step) * step;
        return {lo, hi, step};
    }
    }
}

QFont chartFont(double pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setBold(bold);
    return f;
}

void drawTimeAxis(QPainter& p, const Layout& l, const ChartView& v)
{
    static constexpr int kSteps[] = {1, 2, 5, 10, 15, 30, 60, 120, 180, 360, 720, 1440};
    const double span = std::max<int64_t>(1, v.to - v.from);
    int step = kSteps[std::size(kSteps) - 1];
    for (int s : kSteps)
        if (s * kMinute / span * l.plot.width() >= 70) {
            step = s;
            break;
        }
    const int64_t stepMs = step * kMinute;
    const int64_t offsetMs = v.offsetSeconds * 1000LL;
    // Ticks at whole local minutes, hours, ...
    int64_t t = ((v.from + offsetMs) / stepMs + 1) * stepMs - offsetMs;
    p.setFont(chartFont(11));
    const QFontMetricsF fm(p.font());
    for (; t <= v.to; t += stepMs) {
        const double x = xOf(l.plot, v, t);
        p.setPen(QPen(QColor(0xE4, 0xE4, 0xE4), 0));
        for (const QRectF& s : l.strips)
            p.drawLine(QPointF(x, s.top()), QPointF(x, s.bottom()));
        p.setPen(QPen(QColor(0x44, 0x44, 0x44), 0));
        p.drawLine(QPointF(x, l.plot.bottom()), QPointF(x, l.plot.bottom() + 4));
        const bool midnight = (t + offsetMs) % (1440 * kMinute) == 0;
        const QString text = midnight && step >= 60 ? day(t, v.offsetSeconds).left(6) : clock(t, v.offsetSeconds, false);
        p.drawText(QPointF(x - fm.horizontalAdvance(text) / 2, l.plot.bottom() + 6 + fm.ascent()), text);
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
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(fill, 1));
            p.drawLines(spread);
            p.restore();
            for (const Column& col : run)
                line << QPointF(col.x, sc.y(strip, col.sum / col.count));
        } else {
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
        if (line.size() == 1)
            p.drawPoint(line.front());
        else
            p.drawPolyline(line);
    }
}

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
        const double x0 = std::max(band.left(), xOf(band, v, start));
        const double x1 = std::min(band.right(), xOf(band, v, end));
        if (x1 >= x0)
            p.drawRect(QRectF(x0, band.top(), std::max(1.0, x1 - x0), band.height()));
        on = false;
    };
    std::size_t i = r.lowerBound(v.from);
    if (i > 0)
        --i;
    for (; i < r.size() && r.at(i).msecs <= v.to + kGapMsecs; ++i) {
        const Sample& s = r.at(i);
        if (on && s.msecs - previous > kGapMsecs)
            close(previous);
        const float value = s.values[static_cast<int>(channel)];
        if (!std::isnan(value) && value > 0) {
            if (!on) {
                on = true;
                start = s.msecs;
            }
        } else {
            close(s.msecs);
        }
        previous = s.msecs;
    }
    close(previous);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 0));
    p.setFont(chartFont(11));
    const QString name = QString::fromUtf8(traitsOf(channel).name);
    const QFontMetricsF fm(p.font());
    p.drawText(QPointF(band.left() - 6 - fm.horizontalAdvance(name), band.center().y() + fm.ascent() / 2 - 1), name);
}

QColor thresholdColour(const ThresholdLine& t)
{
    return kChannelStyles[static_cast<int>(t.channel)].colour.darker(130);
}

void drawThresholdLine(QPainter& p, const ThresholdLine& t, const Scale& sc, const QRectF& strip)
{
    const double y = sc.y(strip, t.value);
    p.setPen(QPen(thresholdColour(t), 1.2, Qt::DashLine));
    p.drawLine(QPointF(strip.left(), y), QPointF(strip.right(), y));
}

QString thresholdText(const Recording& r, const ThresholdLine& t, const ChartView& v, bool withMotor)
{
    const Crossings c = crossings(r, t.channel, t.value, t.above, v.from, v.to);
    const int minutes = static_cast<int>(c.msecs / kMinute);
    const QString time = minutes >= 60 ? QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60)
                                       : QStringLiteral("%1 min").arg(minutes);
    const QString name = withMotor ? QString::fromUtf8(t.label) + QStringLiteral(" – ") + QString::fromUtf8(t.motor)
                                   : QString::fromUtf8(t.label);
    return QStringLiteral("%1: %2-mal %3, %4")
        .arg(name)
        .arg(c.count)
        .arg(t.above ? QStringLiteral("überschritten") : QStringLiteral("unterschritten"), time);
}

// How many pixel columns of the strip's curves pass through a box.
int covered(const std::vector<QRectF>& boxes, const std::vector<const Curve*>& curves, const Scale& sc,
            const QRectF& strip)
{
    int n = 0;
    for (const Curve* c : curves)
        for (const Run& run : c->runs)
            for (const Column& col : run)
                for (const QRectF& b : boxes)
                    if (col.x >= b.left() && col.x <= b.right() && sc.y(strip, col.lo) >= b.top() &&
                        sc.y(strip, col.hi) <= b.bottom())
                        ++n;
    return n;
}

// The labels of one strip stacked just above their lines, each pushed down
// past the one above where lines lie close; at the right edge, or at the
// left where the curves leave more room.
void drawThresholdLabels(QPainter& p, const Recording& r, std::vector<const ThresholdLine*> lines, const Scale& sc,
                         const QRectF& strip, const ChartView& v, const std::vector<const Curve*>& curves,
                         bool withMotor)
{
    std::sort(lines.begin(), lines.end(), [](const ThresholdLine* a, const ThresholdLine* b) { return a->value > b->value; });
    p.setFont(chartFont(10.5));
    const QFontMetricsF fm(p.font());
    const double h = fm.height();
    // Counting the crossings reads the whole range: once per line.
    std::vector<QString> texts;
    for (const ThresholdLine* t : lines)
        texts.push_back(thresholdText(r, *t, v, withMotor));
    auto layout = [&](bool right) {
        std::vector<QRectF> boxes;
        // On the left the strip's title takes the first line.
        double next = strip.top() + (right ? 1 : h + 4);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double top = std::max(next, sc.y(strip, lines[i]->value) - h - 1);
            const double w = fm.horizontalAdvance(texts[i]) + 8;
            boxes.emplace_back(right ? std::max(strip.left() + 2, strip.right() - 4 - w) : strip.left() + 4, top, w, h);
            next = top + h + 1;
        }
        // Too many for the room below: the stack moves up as a whole.
        const double overflow = boxes.empty() ? 0 : boxes.back().bottom() - strip.bottom() + 1;
        for (QRectF& b : boxes)
            b.moveTop(std::max(strip.top() + 1, b.top() - std::max(0.0, overflow)));
        return boxes;
    };
    const std::vector<QRectF> atRight = layout(true);
    const std::vector<QRectF> atLeft = layout(false);
    const std::vector<QRectF>& boxes =
        covered(atLeft, curves, sc, strip) < covered(atRight, curves, sc, strip) ? atLeft : atRight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 225));
        p.drawRoundedRect(boxes[i], 2, 2);
        p.setPen(thresholdColour(*lines[i]));
        p.drawText(boxes[i].adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, texts[i]);
    }
}

void drawLegend(QPainter& p, const QRectF& area, const ChartView& v, const QString& motor)
{
    p.setFont(chartFont(14, true));
    p.setPen(QColor(0x20, 0x20, 0x20));
    const QString fromDay = day(v.from, v.offsetSeconds), toDay = day(v.to, v.offsetSeconds);
    const QString title = fromDay == toDay
                              ? QStringLiteral("Messwerte %1, %2 – %3 Uhr")
                                    .arg(fromDay, clock(v.from, v.offsetSeconds, false), clock(v.to, v.offsetSeconds, false))
                              : QStringLiteral("Messwerte %1 %2 Uhr – %3 %4 Uhr")
                                    .arg(fromDay, clock(v.from, v.offsetSeconds, false), toDay,
                                         clock(v.to, v.offsetSeconds, false));
    p.drawText(QPointF(area.left() + 8, area.top() + 17), title);
    p.setFont(chartFont(11));
    const QFontMetricsF fm(p.font());
    const QString source = motor.isEmpty() || v.thresholdSource.contains(motor)
                               ? v.thresholdSource
                               : v.thresholdSource + QStringLiteral(" – ") + motor;
    if (!source.isEmpty()) {
        p.setPen(QColor(0x44, 0x44, 0x44));
        p.drawText(QPointF(area.right() - kRight - fm.horizontalAdvance(source), area.top() + 16), source);
    }
    double x = area.left() + kLeft;
    const double y = area.top() + 34;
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
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.2, Qt::DashLine));
    p.drawLine(QPointF(x, y - 4), QPointF(x + 18, y - 4));
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.drawText(QPointF(x + 23, y), QStringLiteral("Schwelle"));
}

void drawCursor(QPainter& p, const Layout& l, const Recording& r, const ChartView& v)
{
    if (!v.cursor || *v.cursor < v.from || *v.cursor > v.to)
        return;
    const double x = xOf(l.plot, v, *v.cursor);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30, 160), 0, Qt::DotLine));
    p.drawLine(QPointF(x, l.plot.top()), QPointF(x, l.plot.bottom()));
    const QString text = valuesAt(r, *v.cursor, v.offsetSeconds);
    if (text.isEmpty())
        return;
    p.setFont(chartFont(11));
    const QFontMetricsF fm(p.font());
    const double w = fm.horizontalAdvance(text) + 12;
    double left = x + 8;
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
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, Qt::white);
    const Layout l = layoutFor(area);

    const std::array<Curve, kChannels> curves = collect(r, v, l.plot);
    std::array<double, kCurveAxes> lo, hi;
    lo.fill(1e9);
    hi.fill(-1e9);
    for (const ChannelTraits& s : channelTraits()) {
        if (s.axis == Axis::Bands)
            continue;
        const Curve& c = curves[static_cast<int>(s.channel)];
        const int a = static_cast<int>(s.axis);
        lo[a] = std::min(lo[a], c.lo);
        hi[a] = std::max(hi[a], c.hi);
    }
    for (const ThresholdLine& t : v.thresholds) {
        const int a = static_cast<int>(t.axis);
        if (a < kCurveAxes) {
            lo[a] = std::min(lo[a], t.value);
            hi[a] = std::max(hi[a], t.value);
        }
    }

    // Lines of one motor name it once, in the header.
    bool commonMotor = !v.thresholds.empty();
    for (const ThresholdLine& t : v.thresholds)
        commonMotor = commonMotor && t.motor == v.thresholds.front().motor;
    drawLegend(p, area, v, commonMotor ? QString::fromUtf8(v.thresholds.front().motor) : QString());

    drawTimeAxis(p, l, v);
    p.setFont(chartFont(11));
    const QFontMetricsF fm(p.font());
    for (int a = 0; a < kCurveAxes; ++a) {
        const QRectF& strip = l.strips[a];
        const Scale sc = scaleFor(kStrips[a].axis, lo[a], hi[a]);
        p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(strip);
        for (double t = sc.lo; t <= sc.hi + 1e-9; t += sc.step) {
            const double y = sc.y(strip, t);
            p.setPen(QPen(QColor(0xEC, 0xEC, 0xEC), 0));
            if (t > sc.lo && t < sc.hi)
                p.drawLine(QPointF(strip.left(), y), QPointF(strip.right(), y));
            p.setPen(QColor(0x44, 0x44, 0x44));
            const QString label = decimal(t, 0);
            p.drawText(QPointF(strip.left() - 5 - fm.horizontalAdvance(label), y + fm.ascent() / 2 - 1), label);
        }
        p.save();
        p.setClipRect(strip.adjusted(0, -1, 0, 1));
        std::vector<const ThresholdLine*> lines;
        for (const ThresholdLine& t : v.thresholds) {
            if (t.axis != kStrips[a].axis)
                continue;
            drawThresholdLine(p, t, sc, strip);
            lines.push_back(&t);
        }
        std::vector<const Curve*> shown;
        for (const ChannelTraits& s : channelTraits()) {
            if (s.axis != kStrips[a].axis)
                continue;
            const int c = static_cast<int>(s.channel);
            drawCurve(p, curves[c], sc, strip, kChannelStyles[c]);
            shown.push_back(&curves[c]);
        }
        drawThresholdLabels(p, r, lines, sc, strip, v, shown, !commonMotor);
        p.restore();
        p.setFont(chartFont(11, true));
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.drawText(QPointF(strip.left() + 6, strip.top() + fm.ascent() + 3), QString::fromUtf8(kStrips[a].title));
        p.setFont(chartFont(11));
    }
    drawBand(p, r, Channel::Rain, v, l.rain);
    drawBand(p, r, Channel::Alarm, v, l.alarm);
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
    drawCursor(p, layoutFor(area), r, v);
    p.restore();
}

std::optional<int64_t> chartTimeAt(const QRectF& area, const ChartView& view, double x)
{
    const QRectF plot = layoutFor(area).plot;
    if (x < plot.left() || x > plot.right() || plot.width() <= 0)
        return std::nullopt;
    return view.from + static_cast<int64_t>((x - plot.left()) / plot.width() * (view.to - view.from));
}

}  // namespace lumivox::sensors
