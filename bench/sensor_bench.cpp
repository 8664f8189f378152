// The window "Messwerte" on a full day's recording: how long one redraw
// takes and what the window costs while it stands open and replies keep
// coming. Run by hand, never as a test:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/sensor_bench [IDLE-SECONDS]
// With --screenshot OUT.png [SETTINGS.vsz] it writes the picture the README shows.

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/settings_image.h"
#include "file/settings_io.h"
#include "sensors/sensor_window.h"
#include "sim/weather.h"
#include "widgets/dialogs.h"
#include "widgets/scripted_dialogs.h"

using namespace lumivox;

namespace {

constexpr int64_t kPollMs = 900;
constexpr int64_t kDayMs = 24LL * 3600 * 1000;

// One reply as the simulated conservatory controller gives it.
PayloadNumbers reply(const virelta_sim::Weather& w)
{
    auto tenths = [](double t, int32_t& whole, int32_t& frac) {
        const long v = std::lround(t * 10);
        whole = static_cast<int32_t>(v / 10);
        frac = static_cast<int32_t>(std::labs(v % 10));
    };
    PayloadNumbers n{};
    n[0] = static_cast<int32_t>(std::lround(w.sun));
    tenths(w.indoor, n[1], n[2]);
    n[3] = n[1] - 2;
    n[4] = n[1] + 3;
    tenths(w.outdoor, n[5], n[6]);
    n[7] = n[5] - 6;
    n[8] = n[5] + 4;
    n[9] = w.wind < 3 ? 0 : static_cast<int32_t>(std::lround(w.wind));
    n[10] = 60;
    n[12] = w.rain ? 1 : 0;
    n[13] = static_cast<int32_t>(std::lround(n[9] / 3.6));
    n[14] = static_cast<int32_t>(std::lround(w.meanSun));
    n[15] = static_cast<int32_t>(std::lround(w.humidity));
    return n;
}

// A day of replies every 900 ms up to end, from the simulator's weather.
void fillDay(sensors::Recording& r, const virelta_sim::WeatherModel& weather, int64_t start, int64_t end)
{
    for (int64_t t = start; t <= end; t += kPollMs)
        r.add(t, reply(weather.at((t - start) / 1000.0)));
}

// The motor with the most thresholds switched on, in the active profile.
sensors::ChartThresholds thresholdsOf(const SettingsImage& image)
{
    const int profile = validProfile(image.Parameter.AktivesProfil) ? image.Parameter.AktivesProfil : 0;
    sensors::ChartThresholds best;
    for (int m = 0; m < kMotors; ++m) {
        auto lines = sensors::thresholdLines(image, profile, [m](std::string_view) { return m; });
        if (lines.size() > best.lines.size())
            best.lines = std::move(lines);
    }
    best.source = QStringLiteral("Schwellen der eingeschalteten Automatiken, Profil %1")
                      .arg(profile == 0 ? QStringLiteral("Standard") : QStringLiteral("Alternativ"));
    return best;
}

double cpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool screenshot = args.value(0) == QLatin1String("--screenshot");

    // The day ends at 17:40 local time for the picture, now for the measurement.
    const QDateTime endTime = screenshot ? QDateTime(QDate::currentDate(), QTime(17, 40)) : QDateTime::currentDateTime();
    const int64_t end = endTime.toMSecsSinceEpoch();
    const int64_t start = end - kDayMs;
    const double clockAtStart = QDateTime::fromMSecsSinceEpoch(start).time().msecsSinceStartOfDay() / 1000.0;
    const virelta_sim::WeatherModel weather(7, clockAtStart, 86400);
    sensors::Recording recording;
    fillDay(recording, weather, start, end);

    SettingsImage image;
    image.initialise();
    if (screenshot && args.size() > 2) {
        QString message;
        if (!loadSettingsFile(args[2], image, &message)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(args[2]), qPrintable(message));
            return 1;
        }
    } else {
        image.Beschattung[0][0].EinAus = 0;
        image.Wind[0][0].EinAus = 0;
        image.AussenTemperatursteuerung[0][0].EinAus = 0;
    }
    const sensors::ChartThresholds thresholds = thresholdsOf(image);

    ScriptedDialogs dialogs;
    int64_t now = end;
    sensors::SensorWindow window(recording, dialogs, [&] { return thresholds; }, nullptr, [&] { return now; });
    window.resize(1100, 720);
    window.rangeSelector()->setCurrentIndex(3);   // 24 h
    window.show();
    QApplication::processEvents();

    if (screenshot) {
        window.rangeSelector()->setCurrentIndex(args.value(3, QStringLiteral("3")).toInt());
        sensors::ChartCanvas* canvas = window.canvas();
        canvas->pointAt(canvas->width() * 0.62);
        QApplication::processEvents();
        if (!window.grab().save(args.value(1))) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(args.value(1)));
            return 1;
        }
        return 0;
    }

    // One redraw, as the window does it once a pixel's time has passed.
    sensors::ChartCanvas* canvas = window.canvas();
    for (int range : {3, 0}) {
        window.rangeSelector()->setCurrentIndex(range);
        // A whole redraw (the view moved), and a mouse move over the picture.
        for (bool whole : {true, false}) {
            std::vector<double> ms;
            for (int i = 0; i < 40; ++i) {
                QElapsedTimer t;
                t.start();
                if (whole)
                    canvas->setView(canvas->view());
                else
                    canvas->pointAt(canvas->width() * (0.2 + i / 80.0));
                canvas->repaint();
                ms.push_back(t.nsecsElapsed() / 1e6);
            }
            std::sort(ms.begin(), ms.end());
            std::printf("%s, %s range, %d replies: median %.2f ms, worst %.2f ms\n",
                        whole ? "redraw" : "mouse move", range == 3 ? "24 h" : "10 min",
                        static_cast<int>(recording.size()), ms[ms.size() / 2], ms.back());
        }
    }

    // Open and idle: replies every 900 ms go into the recording, the clock
    // runs, the window follows the present.
    const int idleSeconds = args.value(0, QStringLiteral("60")).toInt();
    QElapsedTimer wall;
    QTimer replies;
    const QDateTime startedAt = QDateTime::currentDateTime();
    QObject::connect(&replies, &QTimer::timeout, [&] {
        now = end + startedAt.msecsTo(QDateTime::currentDateTime());
        recording.add(now, reply(weather.at((now - start) / 1000.0)));
    });
    for (int range : {3, 0}) {
        window.rangeSelector()->setCurrentIndex(range);
        replies.start(kPollMs);
        const double cpu = cpuSeconds();
        wall.start();
        QTimer::singleShot(idleSeconds * 1000, &app, &QApplication::quit);
        app.exec();
        const double used = cpuSeconds() - cpu;
        std::printf("open and idle, %s range, %d s: %.2f %% of one core\n", range == 3 ? "24 h" : "10 min",
                    idleSeconds, 100.0 * used / (wall.elapsed() / 1000.0));
        replies.stop();
    }
    return 0;
}
