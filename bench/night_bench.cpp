// A night of polling: the window against virelta-sim for N minutes (30 by
// default) with "Messwerte" open, the simulator silent for 10 s every minute
// and its day lasting 10 minutes. Reports, at the start, every 5 minutes and
// at the end: the resident memory and the heap the program holds (malloc's
// count: what grows there is kept; what grows only in the resident size is
// the allocator's), the recording and the line trace's ring (both bounded;
// the ring fills in about 7 minutes of polling), open file handles and live
// timers; then the growth per hour beyond the recording, from the start and
// from the first reading with the ring full, and how many drops of the line
// the window came back from. The run ends 30 s after the last full minute,
// so the last drop has ended.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/night_bench [MINUTES]
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>

#include "protocol/controller_link.h"
#include "serial/line_trace.h"
#include "sensors/recording.h"
#include "window/main_window.h"
#include "window/sensor_view.h"
#include "../tests/widgets/scripted_dialogs.h"

namespace {

long residentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

long heapKb()
{
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
}

int openHandles()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// Every timer registered for any object of the application: a leak of
// single-shot or polling timers shows as a count that climbs.
int liveTimers()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    int count = 0;
    QList<QObject*> objects{qApp};
    for (QWidget* w : QApplication::topLevelWidgets())
        objects << w;
    for (int i = 0; i < objects.size(); ++i) {
        count += int(dispatcher->registeredTimers(objects[i]).size());
        for (QObject* child : objects[i]->children())
            objects << child;
    }
    return count;
}

struct Reading {
    double minutes = 0;
    long rssKb = 0;
    long heapKb = 0;
    int traceLines = 0;   // the line trace's ring, bounded as well
    long traceKb = 0;
    long recordingKb = 0;
    int handles = 0;
    int timers = 0;
    long long samples = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const double minutes = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 30.0;
    QTemporaryDir data;
    qputenv("LUMIVOX_DATA_DIR", data.path().toLocal8Bit());
    // The port file lies in the working folder: one of the user's would
    // choose another port than the simulator's COM 1.
    QDir::setCurrent(data.path());

    QProcess sim;
    sim.start(QStringLiteral(VIRELTA_SIM_PATH),
              {QStringLiteral("--silent-after"), QStringLiteral("50"), QStringLiteral("--silent-for"),
               QStringLiteral("10"), QStringLiteral("--silent-every"), QStringLiteral("60"),
               QStringLiteral("--day-seconds"), QStringLiteral("600")});
    if (!sim.waitForStarted() || !sim.waitForReadyRead(10000)) {
        std::fprintf(stderr, "night_bench: virelta-sim did not start\n");
        return 1;
    }
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    qputenv("LUMIVOX_COM1", device.toLocal8Bit());

    lumivox::ScriptedDialogs dialogs;
    lumivox::TVirelta window(&dialogs);
    window.show();
    int drops = 0, recovered = 0;
    bool up = false;
    QObject::connect(&window.controller(), &lumivox::ControllerLink::linkUpChanged, [&](bool nowUp) {
        // The first rise is the start, not a recovery.
        if (up && !nowUp)
            ++drops;
        else if (!up && nowUp && drops > 0)
            ++recovered;
        up = nowUp;
    });
    window.sensors().MesswerteClick();

    const auto read = [&](double at) {
        const lumivox::sensors::Recording& recording = window.sensors().recording();
        const QStringList trace = lumivox::lineTrace().lastLines(lumivox::LineTrace::kRingLines);
        return Reading{.minutes = at,
                       .rssKb = residentKb(),
                       .heapKb = heapKb(),
                       .traceLines = int(trace.size()),
                       .traceKb = long(trace.join(QString()).size() * qsizetype(sizeof(QChar)) / 1024),
                       .recordingKb = long(recording.capacityInUse() * sizeof(lumivox::sensors::Sample) / 1024),
                       .handles = openHandles(),
                       .timers = liveTimers(),
                       .samples = recording.added()};
    };
    QList<Reading> readings;
    QElapsedTimer clock;
    clock.start();
    // One timer of the benchmark's own takes the readings: the first after
    // the window has settled (fonts, first polls), then every 5 minutes, the
    // last 30 s after the last full minute. It has no parent, so the count
    // of the window's timers leaves it out.
    QList<double> due{0.5};
    for (int at = 5; at < minutes; at += 5)
        due << at;
    due << minutes + 0.5;
    QTimer readingTimer;
    readingTimer.setSingleShot(true);
    const auto next = [&] { readingTimer.start(qint64(due.first() * 60000) - clock.elapsed()); };
    QObject::connect(&readingTimer, &QTimer::timeout, &app, [&] {
        readings << read(due.takeFirst());
        if (due.isEmpty())
            app.quit();
        else
            next();
    });
    next();
    app.exec();
    sim.kill();
    sim.waitForFinished();

    std::printf("%8s %10s %10s %14s %16s %8s %7s %9s\n", "Minute", "RSS (KB)", "Heap (KB)", "Aufnahme (KB)",
                "Diagnose (Z./KB)", "Handles", "Timer", "Messungen");
    for (const Reading& r : readings)
        std::printf("%8.1f %10ld %10ld %14ld %10d/%5ld %8d %7d %9lld\n", r.minutes, r.rssKb, r.heapKb, r.recordingKb,
                    r.traceLines, r.traceKb, r.handles, r.timers, r.samples);
    const auto growth = [&](const Reading& a, const QString& from) {
        const Reading& b = readings.last();
        const double hours = (b.minutes - a.minutes) / 60.0;
        if (hours <= 0)
            return;
        const double rss = double((b.rssKb - b.recordingKb) - (a.rssKb - a.recordingKb)) / 1024.0 / hours;
        const double heap = double((b.heapKb - b.recordingKb) - (a.heapKb - a.recordingKb)) / 1024.0 / hours;
        std::printf("Wachstum ohne die Aufnahme ab %s: %.2f MB pro Stunde (Heap %.2f MB pro Stunde)\n",
                    qPrintable(from), rss, heap);
    };
    if (readings.size() >= 2)
        growth(readings.first(), QStringLiteral("dem Start"));
    // Until the trace's ring is full, its lines grow the heap too: the
    // growth that counts is the one after that.
    for (qsizetype i = 0; i + 1 < readings.size(); ++i)
        if (readings[i].traceLines >= lumivox::LineTrace::kRingLines ||
            readings[i].traceKb * 1024 >= lumivox::LineTrace::kRingChars * qsizetype(sizeof(QChar)) * 9 / 10) {
            growth(readings[i], QStringLiteral("Minute %1 (Diagnose-Ring voll)").arg(readings[i].minutes));
            break;
        }
    const int expectedDrops = int((minutes * 60 - 50) / 60) + 1;
    std::printf("Unterbrechungen: %d (erwartet etwa %d), davon zurückgekommen: %d\n", drops, expectedDrops, recovered);
    return 0;
}
