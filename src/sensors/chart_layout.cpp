/*
 * Works out where each part of the sensor chart goes and turns the recording into drawable data.
 * layoutFor splits the area into four curve strips by weight plus the rain and alarm bands. When
 * threshold labels would crowd a strip, it also reserves a legend below the time axis. collect
 * folds the samples of the view's range into one pixel column per x for each curve, and scalesFor
 * widens each strip's scale to hold its curves and thresholds. placeLabels then sets each
 * threshold label beside its line or in the legend, and chartBoxes runs these steps in that order.
 */
#include "sensors/chart_layout.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "sensors/chart_text.h"
#include "sensors/chart_time.h"

namespace lumivox::sensors::chart {

namespace {

// Marks closer than this would crowd their labels ("14:03:10").
constexpr double kMarkSpacing = 70;
// A legend column narrower than this would cut most labels short.
constexpr double kLegendColumnWidth = 420;
// The day length lets timeLabels find local midnight.
constexpr int64_t kMinute = 60000, kHour = 60 * kMinute, kDay = 24 * kHour;

bool onCurveAxis(const ThresholdLine& t)
{
    // The Axis enum lists the four curve axes before Bands, so a value below kCurveAxes is a
    // strip; rain and alarm lines get neither a strip box nor a legend box.
    return static_cast<int>(t.axis) < kCurveAxes;
}

// The room below a strip's title that its labels may take.
QRectF labelRoom(const Layout& l, int a)
{
    const double top = l.titles[a].bottom() + 2;
    return QRectF(l.strips[a].left(), top, l.strips[a].width(), l.strips[a].bottom() - 1 - top);
}

Layout strips(const QRectF& area, double legendHeight)
{
    Layout l;
    const double left = area.left() + kLeft, right = area.right() - kRight;
    const double top = area.top() + kHeader, bottom = area.bottom() - kAxis - legendHeight;
    // The curves share what remains after the two bands, the 3 px between them and one gap per
    // strip, but never less than 40 px. Example: 600 px from top to bottom gives 600 − 26 − 3 − 36
    // = 535, so brightness gets 0.31 × 535 ≈ 166 px.
    const double curves = std::max(40.0, bottom - top - 2 * kBand - 3 - kCurveAxes * kGap);
    const QFontMetricsF bold(chartFont(kTextPixels, true));
    double y = top;
    for (int i = 0; i < kCurveAxes; ++i) {
        const double h = curves * kStrips[i].weight;
        l.strips[i] = QRectF(left, y, right - left, h);
        const double titleWidth = bold.horizontalAdvance(QString::fromUtf8(kStrips[i].title));
        l.titles[i] = QRectF(left + 6, y + 3, titleWidth, bold.height());
        y += h + kGap;
    }
    l.rain = QRectF(left, y, right - left, kBand);
    l.alarm = QRectF(left, y + kBand + 3, right - left, kBand);
    // The plot runs down to the alarm band, so time marks and the cursor span the bands too.
    l.plot = QRectF(left, top, right - left, l.alarm.bottom() - top);
    return l;
}

Scale scaleFor(Axis axis, double lo, double hi)
{
    switch (axis) {
    case Axis::Brightness:
        // These fixed ranges match the highest values channelValue accepts for brightness and
        // humidity.
        return {0, 255, 50};
    case Axis::Humidity:
        return {0, 100, 25};
    case Axis::Wind: {
        // The top is 10 % above the highest value, rounded up to tens and at least 20. Example: hi
        // 47 gives 51.7, so 60 with step 10; hi 70 gives 77, so 80 with step 20. With no data, hi
        // is still −1e9, which gives 20.
        const double top = std::max(20.0, std::ceil(std::max(hi, 0.0) * 1.1 / 10) * 10);
        return {0, top, top > 60 ? 20.0 : 10.0};
    }
    default: {
        // lo > hi means the axis saw no value and no threshold, since the sentinels from scalesFor
        // are untouched.
        if (lo > hi) {
            lo = 10;
            hi = 25;
        }
        const double step = hi - lo > 30 ? 10 : 5;
        // Pads by one degree and rounds outward to the step. Example: lo 3.2 and hi 18.7 span
        // under 30, so step 5; floor(2.2/5)·5 = 0 and ceil(19.7/5)·5 = 20.
        lo = std::floor((lo - 1) / step) * step;
        hi = std::ceil((hi + 1) / step) * step;
        return {lo, hi, step};
    }
    }
}

// How many pixel columns of the strip's curves pass through a box.
int covered(const std::vector<QRectF>& boxes, const std::vector<const Curve*>& curves, const Scale& sc,
            const QRectF& strip)
{
    // A column counts once for each box that its x falls in and that its drawn span, from hi up to
    // lo, overlaps vertically.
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

// A strip's labels stacked top to bottom as their lines lie, each just
// above its line (below it where the line runs too high), pushed apart where
// lines lie close; at the right edge, or at the left where the curves leave
// more room. layoutFor saw to it that the stack fits below the title.
void placeInStrip(std::vector<Label*> labels, const QRectF& strip, const QRectF& room, const Scale& sc,
                  const std::vector<const Curve*>& curves, const QFontMetricsF& fm)
{
    if (labels.empty())
        return;
    // Highest value first means top of the strip first; the stable sort keeps equal values in view
    // order.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const Label* a, const Label* b) { return a->line->value > b->line->value; });
    const double h = fm.height();
    // The lowest top that keeps a line of text inside the room; a room shorter than one line pins
    // every label to its top.
    const double lowest = std::max(room.top(), room.bottom() - h);
    std::vector<double> tops;
    for (const Label* label : labels) {
        const double y = sc.y(strip, label->line->value);
        // Prefers 1 px above the line and drops just below it when that would rise over the room's
        // top.
        const double wanted = y - h - 1 >= room.top() ? y - h - 1 : y + 1;
        tops.push_back(std::min(std::max(wanted, room.top()), lowest));
    }
    // Pushes each label down until it clears the one above by a pixel.
    for (std::size_t i = 1; i < tops.size(); ++i)
        tops[i] = std::max(tops[i], tops[i - 1] + h + 1);
    // When that overruns the room, the last label is pinned to the lowest top and the others are
    // pulled up by the same spacing. layoutFor keeps each stack within half the room, so this
    // stays inside it.
    if (tops.back() > lowest) {
        tops.back() = lowest;
        for (std::size_t i = tops.size() - 1; i-- > 0;)
            tops[i] = std::min(tops[i], tops[i + 1] - h - 1);
    }
    std::vector<QRectF> atLeft, atRight;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double advance = fm.horizontalAdvance(labels[i]->text);
        // A box is the text plus 8 px, but at most the strip's width less 8; longer text is elided
        // to fit.
        const double w = std::min(advance + 8, strip.width() - 8);
        if (advance > w - 8)
            labels[i]->text = fm.elidedText(labels[i]->text, Qt::ElideRight, w - 8);
        atLeft.emplace_back(strip.left() + 4, tops[i], w, h);
        atRight.emplace_back(strip.right() - 4 - w, tops[i], w, h);
    }
    // The whole stack moves left only when strictly fewer curve columns lie under it there; a tie
    // keeps it at the right.
    const bool left = covered(atLeft, curves, sc, strip) < covered(atRight, curves, sc, strip);
    const std::vector<QRectF>& boxes = left ? atLeft : atRight;
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->box = boxes[i];
}

// Column by column, strip by strip, the highest value first.
void placeInLegend(std::vector<Label>& labels, const Layout& l, const QFontMetricsF& fm)
{
    // Only lines on a curve axis get a legend box; the others keep an empty box.
    std::vector<Label*> order;
    for (Label& label : labels)
        if (onCurveAxis(*label.line))
            order.push_back(&label);
    std::stable_sort(order.begin(), order.end(), [](const Label* a, const Label* b) {
        return a->line->axis != b->line->axis ? a->line->axis < b->line->axis : a->line->value > b->line->value;
    });
    const double h = fm.height();
    const double columnWidth = l.legend.width() / std::max(1, l.legendColumns);
    const int rows = std::max(1, l.legendRows);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Fills each column top to bottom: with 3 rows, index 4 lands in column 1, row 1.
        const int column = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
        const double left = l.legend.left() + column * columnWidth, top = l.legend.top() + 2 + row * (h + 2);
        // The text's room is the column less the sample with its gap and 10 px.
        const double room = columnWidth - 10 - kLegendText;
        Label& label = *order[i];
        if (fm.horizontalAdvance(label.text) > room)
            label.text = fm.elidedText(label.text, Qt::ElideRight, room);
        label.box = QRectF(left, top, kLegendText + std::min(room, fm.horizontalAdvance(label.text)), h);
    }
}

}  // namespace

QFont chartFont(double pixels, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // Rounds to whole pixels, at least 1; lround takes 10.5 to 11.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setBold(bold);
    return f;
}

Layout layoutFor(const QRectF& area, const ChartView& v)
{
    std::array<int, kCurveAxes> counts{};
    int total = 0;
    for (const ThresholdLine& t : v.thresholds) {
        if (!onCurveAxis(t))
            continue;
        ++counts[static_cast<int>(t.axis)];
        ++total;
    }
    // First tries without a legend and keeps that layout when each strip's label stack takes at
    // most half the room below its title. Example: with a 13 px line, three labels need 42 px, so
    // the room must be at least 84 px.
    Layout l = strips(area, 0);
    const double h = QFontMetricsF(chartFont(kLabelPixels)).height();
    bool fit = true;
    for (int a = 0; a < kCurveAxes; ++a)
        fit = fit && counts[a] * (h + 1) <= labelRoom(l, a).height() / 2;
    if (fit)
        return l;
    // One to three columns of 420 px each. Example: a 1326 px plot gives 3 columns, and 7 labels
    // then need 3 rows.
    const int columns = std::clamp(static_cast<int>(l.plot.width() / kLegendColumnWidth), 1, 3);
    const int rows = (total + columns - 1) / columns;
    const double height = rows * (h + 2) + 4;
    // Lays the strips out again, leaving the legend's height; the legend starts kAxis below the
    // plot, under the time labels.
    l = strips(area, height);
    l.legend = QRectF(l.plot.left(), l.plot.bottom() + kAxis, l.plot.width(), height);
    l.legendColumns = columns;
    l.legendRows = rows;
    return l;
}

double xOf(const QRectF& plot, const ChartView& v, int64_t t)
{
    // The span is at least 1 ms so an empty view cannot divide by zero; times outside the view map
    // outside the plot.
    const double span = std::max<int64_t>(1, v.to - v.from);
    return plot.left() + (t - v.from) / span * plot.width();
}

Curves collect(const Recording& r, const ChartView& v, const QRectF& plot)
{
    Curves curves;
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
        // A gap ends each curve's run, so no line is drawn across the pause.
        const bool gap = s.msecs - previous > kGapMsecs;
        previous = s.msecs;
        // Rounding puts samples that share a pixel column into one Column. Clamping to a pixel
        // outside the plot lets the neighbours beyond the range draw to the edges without far-off
        // coordinates.
        const double x = std::round(std::clamp(plot.left() + (s.msecs - v.from) / span * plot.width(),
                                               plot.left() - 1, plot.right() + 1));
        // Only samples inside the range widen lo and hi, so the neighbours outside it do not
        // stretch the scale.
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
            // A sample on the same pixel column updates that column's last value, extremes, sum
            // and count.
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
        // The first sample past the end is still added before the loop stops, so the curves reach
        // the right edge.
        if (s.msecs > v.to)
            break;
    }
    for (int c = 0; c < kChannels; ++c)
        endRun(c);
    return curves;
}

double Scale::y(const QRectF& strip, double v) const
{
    // Clamping keeps a curve inside its strip. Example: scale 0..255 and a 200 px strip put 51 at
    // 40 px above the bottom.
    return strip.bottom() - (std::clamp(v, lo, hi) - lo) / (hi - lo) * strip.height();
}

std::array<Scale, kCurveAxes> scalesFor(const Curves& curves, const ChartView& v)
{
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
        if (!onCurveAxis(t))
            continue;
        const int a = static_cast<int>(t.axis);
        lo[a] = std::min(lo[a], t.value);
        hi[a] = std::max(hi[a], t.value);
    }
    std::array<Scale, kCurveAxes> scales;
    for (int a = 0; a < kCurveAxes; ++a)
        scales[a] = scaleFor(kStrips[a].axis, lo[a], hi[a]);
    return scales;
}

std::vector<TimeLabel> timeLabels(const QRectF& area, const Layout& l, const ChartView& v)
{
    const TimeMarks marks = timeMarks(v.from, v.to, v.offsetSeconds, l.plot.width(), kMarkSpacing);
    const QFontMetricsF fm(chartFont(kTextPixels));
    std::vector<TimeLabel> labels;
    for (int64_t t : marks.at) {
        // The double modulo keeps the remainder non-negative for local times before the epoch.
        const int64_t local = t + v.offsetSeconds * 1000LL;
        const bool midnight = (local % kDay + kDay) % kDay == 0;
        // Seconds where the marks lie closer than a minute, the date at midnight.
        const QString text = marks.stepMsecs < kMinute ? clock(t, v.offsetSeconds, true)
                             : midnight && marks.stepMsecs >= kHour ? day(t, v.offsetSeconds).left(6)
                                                                     : clock(t, v.offsetSeconds, false);
        const double x = xOf(l.plot, v, t);
        const double w = fm.horizontalAdvance(text);
        // Centres the label on its mark but keeps it 1 px inside the area.
        const double left = std::max(area.left() + 1, std::min(x - w / 2, area.right() - 1 - w));
        labels.push_back({x, text, QRectF(left, l.plot.bottom() + 6, w, fm.height())});
    }
    return labels;
}

QString thresholdText(const Recording& r, const ThresholdLine& t, const ChartView& v, bool withMotor)
{
    const Crossings c = crossings(r, t.channel, t.value, t.above, v.from, v.to);
    // The motor is named in a label only when the lines belong to more than one motor.
    const QString name = withMotor ? QString::fromUtf8(t.label) + QStringLiteral(" – ") + QString::fromUtf8(t.motor)
                                   : QString::fromUtf8(t.label);
    return QStringLiteral("%1: %2-mal %3, %4")
        .arg(name)
        .arg(c.count)
        .arg(t.above ? QStringLiteral("überschritten") : QStringLiteral("unterschritten"),
             QString::fromStdString(durationText(c.msecs)));
}

std::vector<Label> placeLabels(const Layout& l, const Recording& r, const ChartView& v, const Curves& curves,
                               const std::array<Scale, kCurveAxes>& scales, bool withMotor)
{
    std::vector<Label> labels;
    // Counting the crossings reads the whole range: once per line.
    for (const ThresholdLine& t : v.thresholds)
        labels.push_back({&t, thresholdText(r, t, v, withMotor), QRectF(), !l.legend.isEmpty()});
    const QFontMetricsF fm(chartFont(kLabelPixels));
    if (!l.legend.isEmpty()) {
        placeInLegend(labels, l, fm);
        return labels;
    }
    for (int a = 0; a < kCurveAxes; ++a) {
        std::vector<Label*> mine;
        for (Label& label : labels)
            if (static_cast<int>(label.line->axis) == a)
                mine.push_back(&label);
        // The strip's own curves, whose columns the labels try to avoid.
        std::vector<const Curve*> shown;
        for (const ChannelTraits& s : channelTraits())
            if (static_cast<int>(s.axis) == a)
                shown.push_back(&curves[static_cast<int>(s.channel)]);
        placeInStrip(mine, l.strips[a], labelRoom(l, a), scales[a], shown, fm);
    }
    return labels;
}

bool commonMotor(const ChartView& v)
{
    // An empty list returns false, so withMotor is true, but there are then no labels to name it
    // in.
    return !v.thresholds.empty() && std::all_of(v.thresholds.begin(), v.thresholds.end(), [&](const ThresholdLine& t) {
               return t.motor == v.thresholds.front().motor;
           });
}

}  // namespace lumivox::sensors::chart

namespace lumivox::sensors {

ChartBoxes chartBoxes(const QRectF& area, const Recording& recording, const ChartView& view)
{
    using namespace chart;
    // Runs the steps in the order each needs the last: layout, curves in its plot, scales from the
    // curves, then labels.
    const Layout l = layoutFor(area, view);
    const Curves curves = collect(recording, view, l.plot);
    ChartBoxes boxes;
    boxes.plot = l.plot;
    boxes.legend = l.legend;
    boxes.strips.assign(l.strips.begin(), l.strips.end());
    boxes.titles.assign(l.titles.begin(), l.titles.end());
    for (const Label& label : placeLabels(l, recording, view, curves, scalesFor(curves, view), !commonMotor(view)))
        boxes.labels.push_back(label.box);
    for (const TimeLabel& label : timeLabels(area, l, view))
        boxes.timeLabels.push_back(label.box);
    return boxes;
}

}  // namespace lumivox::sensors
