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

#include "sensors/sensor_csv.h"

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

// In the order of channelSpecs().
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

QString decimal(double v, int decimals)
{
    return QString::number(v, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A column of one curve: every sample that falls on one pixel column.
struct Column {
    double x, first, last, lo, hi;
};
using Run = std::vector<Column>;

struct Curve {
    std::vector<Run> runs;
    double lo = 1e9, hi = -1e9;
};

Curve collect(const Recording& r, Channel channel, const ChartView& v, const QRectF& plot)
{
    Curve c;
    Run run;
    int64_t previous = 0;
    auto endRun = [&] {
        if (!run.empty())
            c.runs.push_back(std::move(run));
        run.clear();
    };
    std::size_t i = r.lowerBound(v.from);
    // The sample before the range joins the curve to the left edge.
    if (i > 0)
        --i;
    for (; i < r.size(); ++i) {
        const Sample& s = r.at(i);
        const std::optional<double> value = channelValue(channel, s.numbers);
        if (!value || (!run.empty() && s.msecs - previous > kGapMsecs))
            endRun();
        previous = s.msecs;
        if (!value)
            continue;
        const double x = std::round(std::clamp(xOf(plot, v, s.msecs), plot.left() - 1, plot.right() + 1));
        if (s.msecs >= v.from && s.msecs <= v.to) {
            c.lo = std::min(c.lo, *value);
            c.hi = std::max(c.hi, *value);
        }
        if (!run.empty() && run.back().x == x) {
            Column& col = run.back();
            col.last = *value;
            col.lo = std::min(col.lo, *value);
            col.hi = std::max(col.hi, *value);
        } else {
            run.push_back({x, *value, *value, *value, *value});
        }
        if (s.msecs > v.to)
            break;
    }
    endRun();
    return c;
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

QString clock(int64_t msecs, int offset, bool seconds)
{
    const QString iso = QString::fromStdString(isoTime(msecs, offset));   // "YYYY-MM-DDTHH:MM:SS+hh:mm"
    return iso.mid(11, seconds ? 8 : 5);
}

QString day(int64_t msecs, int offset)
{
    const QString iso = QString::fromStdString(isoTime(msecs, offset));
    return iso.mid(8, 2) + QLatin1Char('.') + iso.mid(5, 2) + QLatin1Char('.') + iso.mid(0, 4);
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
    QPen pen(style.colour, 1.4);
    pen.setStyle(style.pen);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    QPolygonF line;
    for (const Run& run : c.runs) {
        line.clear();
        line.reserve(static_cast<qsizetype>(run.size() * 4));
        for (const Column& col : run) {
            line << QPointF(col.x, sc.y(strip, col.first));
            if (col.lo != col.hi) {
                const bool rising = col.last >= col.first;
                line << QPointF(col.x, sc.y(strip, rising ? col.lo : col.hi))
                     << QPointF(col.x, sc.y(strip, rising ? col.hi : col.lo));
            }
            line << QPointF(col.x, sc.y(strip, col.last));
        }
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
        const std::optional<double> value = channelValue(channel, s.numbers);
        if (value && *value > 0) {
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
    const QString name = QString::fromUtf8(spec(channel).name);
    const QFontMetricsF fm(p.font());
    p.drawText(QPointF(band.left() - 6 - fm.horizontalAdvance(name), band.center().y() + fm.ascent() / 2 - 1), name);
}

void drawThreshold(QPainter& p, const Recording& r, const ThresholdLine& t, const Scale& sc, const QRectF& strip,
                   const ChartView& v, int slot)
{
    const QColor colour = kChannelStyles[static_cast<int>(t.channel)].colour.darker(130);
    const double y = sc.y(strip, t.value);
    QPen pen(colour, 1.2, Qt::DashLine);
    p.setPen(pen);
    p.drawLine(QPointF(strip.left(), y), QPointF(strip.right(), y));
    const Crossings c = crossings(r, t.channel, t.value, t.above, v.from, v.to);
    const int minutes = static_cast<int>(c.msecs / kMinute);
    const QString often = c.count == 1 ? QStringLiteral("1-mal") : QStringLiteral("%1-mal").arg(c.count);
    const QString time = minutes >= 60 ? QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60)
                                       : QStringLiteral("%1 min").arg(minutes);
    const QString text = QStringLiteral("%1 – %2 (%3 %4, %5)")
                             .arg(QString::fromUtf8(t.label), QString::fromUtf8(t.motor), often,
                                  t.above ? QStringLiteral("überschritten") : QStringLiteral("unterschritten"), time);
    p.setFont(chartFont(10.5));
    const QFontMetricsF fm(p.font());
    const double w = fm.horizontalAdvance(text) + 8;
    // Labels of lines close together step to the left, one slot each.
    const double right = strip.right() - 4 - slot * (w + 6);
    const double top = y - fm.height() - 2 < strip.top() ? y + 2 : y - fm.height() - 2;
    const QRectF box(std::max(strip.left() + 2, right - w), top, w, fm.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawRoundedRect(box, 2, 2);
    p.setPen(colour);
    p.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void drawLegend(QPainter& p, const QRectF& area, const ChartView& v)
{
    p.setFont(chartFont(14, true));
    p.setPen(QColor(0x20, 0x20, 0x20));
    const QString title = QStringLiteral("Messwerte %1 %2 – %3")
                              .arg(day(v.from, v.offsetSeconds), clock(v.from, v.offsetSeconds, false),
                                   clock(v.to, v.offsetSeconds, false));
    p.drawText(QPointF(area.left() + 8, area.top() + 17), title);
    p.setFont(chartFont(11));
    const QFontMetricsF fm(p.font());
    if (!v.thresholdSource.isEmpty()) {
        p.setPen(QColor(0x44, 0x44, 0x44));
        p.drawText(QPointF(area.right() - kRight - fm.horizontalAdvance(v.thresholdSource), area.top() + 16),
                   v.thresholdSource);
    }
    double x = area.left() + kLeft;
    const double y = area.top() + 34;
    for (const ChannelSpec& s : channelSpecs()) {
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
    drawLegend(p, area, v);

    std::array<Curve, kChannels> curves;
    std::array<double, kCurveAxes> lo, hi;
    lo.fill(1e9);
    hi.fill(-1e9);
    for (const ChannelSpec& s : channelSpecs()) {
        if (s.axis == Axis::Bands)
            continue;
        Curve& c = curves[static_cast<int>(s.channel)];
        c = collect(r, s.channel, v, l.plot);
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
        for (const ChannelSpec& s : channelSpecs())
            if (s.axis == kStrips[a].axis)
                drawCurve(p, curves[static_cast<int>(s.channel)], sc, strip, kChannelStyles[static_cast<int>(s.channel)]);
        int slot = 0;
        double lastY = -1e9;
        for (const ThresholdLine& t : v.thresholds) {
            if (t.axis != kStrips[a].axis)
                continue;
            const double y = sc.y(strip, t.value);
            slot = std::fabs(y - lastY) < fm.height() + 2 ? slot + 1 : 0;
            lastY = y;
            drawThreshold(p, r, t, sc, strip, v, slot);
        }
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

std::optional<int64_t> chartTimeAt(const QRectF& area, const ChartView& view, double x)
{
    const QRectF plot = layoutFor(area).plot;
    if (x < plot.left() || x > plot.right() || plot.width() <= 0)
        return std::nullopt;
    return view.from + static_cast<int64_t>((x - plot.left()) / plot.width() * (view.to - view.from));
}

QString valuesAt(const Recording& r, int64_t msecs, int offsetSeconds)
{
    if (r.empty())
        return {};
    std::size_t i = r.lowerBound(msecs);
    if (i == r.size() || (i > 0 && msecs - r.at(i - 1).msecs < r.at(i).msecs - msecs))
        i = i == 0 ? 0 : i - 1;
    const Sample& s = r.at(i);
    if (std::llabs(s.msecs - msecs) > kGapMsecs)
        return {};
    auto shown = [&](Channel c, int decimals, const QString& unit) {
        const std::optional<double> v = channelValue(c, s.numbers);
        return v ? decimal(*v, decimals) + unit : QStringLiteral("–");
    };
    const auto onOff = [&](Channel c) {
        const std::optional<double> v = channelValue(c, s.numbers);
        return !v ? QStringLiteral("–") : *v > 0 ? QStringLiteral("ja") : QStringLiteral("nein");
    };
    return QStringLiteral("%1   Helligkeit %2 (mittel %3)   Wind %4   Außen %5   Innen %6   Feuchte %7   Regen %8   Alarm %9")
        .arg(clock(s.msecs, offsetSeconds, true), shown(Channel::BrightnessNow, 0, {}),
             shown(Channel::BrightnessMean, 0, {}), shown(Channel::Wind, 0, QStringLiteral(" km/h")),
             shown(Channel::Outdoor, 1, QStringLiteral(" °C")), shown(Channel::Indoor, 1, QStringLiteral(" °C")),
             shown(Channel::Humidity, 0, QStringLiteral(" %")), onOff(Channel::Rain), onOff(Channel::Alarm));
}

bool writeChartFile(const QString& path, const Recording& recording, const ChartView& view, QString* error)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool pdf = suffix == QLatin1String("pdf");
    if (!pdf && suffix != QLatin1String("png")) {
        *error = QStringLiteral("Der Name muss auf .png oder .pdf enden");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    ChartView still = view;
    still.cursor.reset();
    if (pdf) {
        QPdfWriter writer(&file);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("Messwerte"));
        writer.setCreator(QStringLiteral("Lumivox"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *error = QStringLiteral("Die PDF-Datei kann nicht geschrieben werden");
            file.cancelWriting();
            return false;
        }
        // The chart is laid out at screen size and scaled onto the page.
        const double width = 1400;
        const double scale = writer.width() / width;
        painter.scale(scale, scale);
        paintChart(painter, QRectF(0, 0, width, writer.height() / scale), recording, still);
        painter.end();
    } else {
        QImage image(1600, 1000, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paintChart(painter, QRectF(0, 0, image.width(), image.height()), recording, still);
        }
        if (!image.save(&file, "PNG")) {
            *error = QStringLiteral("Das Bild kann nicht geschrieben werden");
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace lumivox::sensors
