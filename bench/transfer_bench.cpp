// How much a settings download and upload add to the time of the line.
// virelta-sim is paced at 9600 baud in both directions (--pace-input) with
// a full conservatory memory; the wall time of each transfer is divided by
// the wire time of the characters exchanged (10 bits each). The upload also
// reports the time from the end of an acknowledgement to the next block.
//
//   build-bench/bench/transfer_bench [repetitions]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "serial/line_port.h"
#include "session/settings_transfer.h"

namespace {

using namespace lumivox;

constexpr int kBaud = 9600;

// The serial port, counting characters and timing each acknowledgement's
// last character (as the program receives it) to the next block's write.
class TimingPort : public LinePort {
public:
    TimingPort()
    {
        connect(&inner_, &LinePort::readyRead, this, &LinePort::readyRead);
        connect(&inner_, &LinePort::lineError, this, &LinePort::lineError);
        clock_.start();
    }
    bool open(const QString& device) override { return inner_.open(device); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    QString device() const override { return inner_.device(); }
    QString errorText() const override { return inner_.errorText(); }
    void write(const QByteArray& bytes) override
    {
        if (ackAt_ >= 0)
            gaps.push_back(clock_.nsecsElapsed() - ackAt_);
        ackAt_ = -1;
        tx += bytes.size();
        inner_.write(bytes);
    }
    QByteArray readAll() override
    {
        const QByteArray bytes = inner_.readAll();
        rx += bytes.size();
        tail_ = (tail_ + bytes).right(64);
        const qsizetype ack = tail_.lastIndexOf("start_stc");
        if (ack >= 0 && tail_.indexOf("ende_", ack) >= 0) {
            ackAt_ = clock_.nsecsElapsed();
            tail_.clear();
        }
        return bytes;
    }
    void reset()
    {
        rx = tx = 0;
        gaps.clear();
        ackAt_ = -1;
        tail_.clear();
    }

    long long rx = 0, tx = 0;
    std::vector<qint64> gaps;   // nanoseconds

private:
    SerialLinePort inner_;
    QElapsedTimer clock_;
    qint64 ackAt_ = -1;
    QByteArray tail_;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Measured {
    std::vector<double> downWall, downLine, downRatios, upRatios, gapsUs;
    std::vector<int> rounds;   // repeat rounds of each download
    std::vector<int> unread;   // records still not read at its end
};

// Downloads (and with uploads, uploads everything) repetitions times
// against a simulator started with simArgs.
bool measure(const QStringList& simArgs, int repetitions, bool uploads, Measured& m)
{
    QProcess sim;
    sim.start(QStringLiteral(VIRELTA_SIM_PATH),
              QStringList{QStringLiteral("--baud"), QString::number(kBaud), QStringLiteral("--pace-input")} + simArgs);
    if (!sim.waitForStarted() || !sim.waitForReadyRead(10000)) {
        std::fputs("virelta-sim did not start\n", stderr);
        return false;
    }
    const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed();

    SettingsImage image;
    image.initialise();
    auto owned = std::make_unique<TimingPort>();
    TimingPort& port = *owned;
    ControllerLink link(image, std::move(owned));
    link.setWritesPortFile(false);
    link.setSendsLogRestart(false);
    if (!link.openDevice(path))
        return false;
    for (int i = 0; i < 20 && link.pollTick().tick != ControllerLink::Tick::Up; ++i)
        wait(300);
    wait(300);   // the last poll replies are in

    TransferWatch watch;
    watch.follow(link);
    SettingsDownload download(link, watch);
    SettingsUpload upload(link, watch);
    int rounds = 0;
    QObject::connect(&download, &SettingsDownload::repeating, [&](int round) { rounds = round; });
    for (int r = 0; r < repetitions; ++r) {
        QEventLoop loop;
        QElapsedTimer wall;

        port.reset();
        rounds = 0;
        auto d = QObject::connect(&download, &SettingsDownload::finished, &loop, &QEventLoop::quit);
        auto a = QObject::connect(&download, &SettingsDownload::aborted, &loop, &QEventLoop::quit);
        wall.start();
        download.start();
        loop.exec();
        QObject::disconnect(d);
        QObject::disconnect(a);
        double seconds = wall.nsecsElapsed() * 1e-9;
        double line = (port.rx + port.tx) * 10.0 / kBaud;
        m.downWall.push_back(seconds);
        m.downLine.push_back(line);
        m.downRatios.push_back(seconds / line);
        m.rounds.push_back(rounds);
        m.unread.push_back(static_cast<int>(download.ledger().unread().size()));
        std::printf("download: %lld characters, line %.3f s, wall %.3f s, ratio %.4f, repeat rounds %d, not read %d\n",
                    port.rx + port.tx, line, seconds, seconds / line, rounds, m.unread.back());
        if (uploads) {
            image.markAllChanged();   // everything goes: the longest upload
            port.reset();
            auto u = QObject::connect(&upload, &SettingsUpload::finished, &loop, &QEventLoop::quit);
            wall.start();
            upload.start();
            loop.exec();
            QObject::disconnect(u);
            seconds = wall.nsecsElapsed() * 1e-9;
            line = (port.rx + port.tx) * 10.0 / kBaud;
            m.upRatios.push_back(seconds / line);
            std::vector<double> g;
            for (qint64 ns : port.gaps)
                g.push_back(ns / 1000.0);
            m.gapsUs.push_back(median(g));
            std::printf("upload:   %lld characters, line %.3f s, wall %.3f s, ratio %.4f; "
                        "acknowledgement to next block: median %.1f us, max %.1f us over %zu blocks\n",
                        port.rx + port.tx, line, seconds, seconds / line, median(g),
                        g.empty() ? 0.0 : *std::max_element(g.begin(), g.end()), g.size());
        }
        wait(1000);   // polls between the runs, as in the window
    }
    sim.terminate();
    sim.waitForFinished();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    Measured clean;
    if (!measure({}, repetitions, true, clean))
        return 1;
    std::printf("median ratio: download %.4f, upload %.4f; median gap %.1f us\n", median(clean.downRatios),
                median(clean.upRatios), median(clean.gapsUs));

    // A USB adapter that holds short replies back, as FTDI's do by default
    // (16 ms) and with their latency timer lowered (0 here: none).
    for (int latencyMs : {0, 16}) {
        std::printf("behind an adapter with %d ms latency:\n", latencyMs);
        Measured adapter;
        if (!measure({QStringLiteral("--latency-ms"), QString::number(latencyMs)}, repetitions, true, adapter))
            return 1;
        std::printf("latency %d ms, median ratio: download %.4f (goal <= 1.01), upload %.4f (goal <= 1.03)\n",
                    latencyMs, median(adapter.downRatios), median(adapter.upRatios));
    }

    // One checked frame in a hundred with a wrong check number: the repeats
    // that make the download whole, against the line time of a clean one.
    std::puts("over 1 % noise:");
    Measured noisy;
    if (!measure({QStringLiteral("--noise"), QStringLiteral("0.01"), QStringLiteral("--seed"), QStringLiteral("7")},
                 repetitions, false, noisy))
        return 1;
    const double cleanLine = median(clean.downLine);
    std::vector<double> factors;
    for (double wall : noisy.downWall)
        factors.push_back(wall / cleanLine);
    std::printf("noisy download against a clean one's line time: median %.3f, max %.3f (goal <= 2)\n", median(factors),
                *std::max_element(factors.begin(), factors.end()));
    return 0;
}
