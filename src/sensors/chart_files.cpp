// The values under the chart's cursor, and the chart as a file.
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cstdlib>

#include "sensors/chart_text.h"
#include "sensors/sensor_chart.h"

namespace lumivox::sensors {

// Picks the sample nearest to msecs. lowerBound gives the first sample at or after it, and the one
// before wins when it is strictly closer or when msecs lies past the last sample. Example: samples
// at 1000 and 4000 and msecs 2000 give i = 1; 2000 − 1000 = 1000 is less than 4000 − 2000 = 2000,
// so the sample at 1000 is shown.
QString valuesAt(const Recording& r, int64_t msecs, int offsetSeconds)
{
    if (r.empty())
        return {};
    std::size_t i = r.lowerBound(msecs);
    if (i == r.size() || (i > 0 && msecs - r.at(i - 1).msecs < r.at(i).msecs - msecs))
        i = i == 0 ? 0 : i - 1;
    const Sample& s = r.at(i);
    // A cursor in a gap, or more than kGapMsecs beyond either end of the recording, shows nothing
    // rather than a stale reply.
    if (std::llabs(s.msecs - msecs) > kGapMsecs)
        return {};
    // Values are read from the raw numbers through channelValue, so a missing sensor or an
    // impossible value shows a dash.
    auto shown = [&](Channel c, int decimals, const QString& unit) {
        const std::optional<double> v = channelValue(c, s.numbers);
        return v ? decimal(*v, decimals) + unit : QStringLiteral("–");
    };
    const auto onOff = [&](Channel c) {
        const std::optional<double> v = channelValue(c, s.numbers);
        // Rain and alarm come as 0 or 1, so any positive value reads as "ja".
        return !v ? QStringLiteral("–") : *v > 0 ? QStringLiteral("ja") : QStringLiteral("nein");
    };
    return QStringLiteral("%1   Helligkeit %2 (mittel %3)   Wind %4   Außen %5   Innen %6   Feuchte %7   Regen %8   Alarm %9")
        .arg(clock(s.msecs, offsetSeconds, true), shown(Channel::BrightnessNow, 0, {}),
             shown(Channel::BrightnessMean, 0, {}), shown(Channel::Wind, 0, QStringLiteral(" km/h")),
             shown(Channel::Outdoor, 1, QStringLiteral(" °C")), shown(Channel::Indoor, 1, QStringLiteral(" °C")),
             shown(Channel::Humidity, 0, QStringLiteral(" %")), onOff(Channel::Rain), onOff(Channel::Alarm));
}

// Accepts only .png or .pdf, in any case; error must not be null, since every failure writes to
// it. QSaveFile leaves an existing file untouched unless commit succeeds.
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
    // The cursor is dropped so that the file shows the chart without the hover marker.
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
        // At 300 dpi, A4 landscape minus 20 mm of margins is 277 mm, about 3272 px. That gives a
        // scale of about 2.34, and the page height is divided by the same factor.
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
