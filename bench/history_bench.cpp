// The service record at the size of a busy installer's: 1,000 snapshots
// over 100 sites. How long listing takes for `lumivox-cli history` (every
// site with its latest visit), for one site's snapshots, and for the window
// "Verlauf" to show them:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/history_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "file/settings_io.h"
#include "history/history_window.h"
#include "record/service_record.h"
#include "widgets/scripted_dialogs.h"

namespace {

// A hundred sites of ten snapshots each make the 1,000 snapshots. Every snapshot has its own file
// pair, so listing cost grows with both numbers.
constexpr int kSites = 100;
constexpr int kPerSite = 10;

// Written straight to disk: keeping them one by one would measure keeping.
void fill(const QString& root)
{
    // One settings file is saved once and then copied for every snapshot. The copies are
    // byte-identical, and 1,000 saves would add nothing but setup time.
    lumivox::SettingsImage image;
    image.initialise();
    const QString sample = root + QStringLiteral("/sample.vsz");
    QString message;
    lumivox::saveSettingsFile(sample, image, &message);
    int id = 0;
    for (int s = 0; s < kSites; ++s) {
        // Site folders are numbered with three zero-padded digits: s = 7 gives "Kunde 007".
        const QString folder = QStringLiteral("%1/Anlagen/Kunde %2").arg(root).arg(s, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        QFile name(folder + QStringLiteral("/Anlage.txt"));
        name.open(QIODevice::WriteOnly);
        // For s = 50 this writes "Kunde 50, Hauptstraße 50", the exact string BM_ListOneSite asks
        // for.
        name.write(QStringLiteral("Kunde %1, Hauptstraße %1\n").arg(s).toUtf8());
        for (int n = 0; n < kPerSite; ++n, ++id) {
            // The month comes from n (01 to 10) and the day from s % 28 + 1. For s = 50 and n = 0
            // the name is "2026-01-23 10-00-00 gelesen", so names within one site never collide.
            const QString base = QStringLiteral("2026-%1-%2 10-00-00 gelesen")
                                     .arg(1 + n, 2, 10, QLatin1Char('0'))
                                     .arg(1 + s % 28, 2, 10, QLatin1Char('0'));
            QFile::copy(sample, folder + QLatin1Char('/') + base + QStringLiteral(".vsz"));
            std::string code;
            // The running id is written in base 31 over kIdAlphabet, lowest digit first, six
            // digits. For example, id 32 gives alphabet indices 1, 1, 0, 0, 0, 0, and every id
            // below 31^6 stays distinct.
            for (int k = id, i = 0; i < 6; ++i, k /= 31)
                code += lumivox::record::kIdAlphabet[k % 31];
            lumivox::record::SnapshotFacts facts;
            facts.id = code;
            // base.left(10) is the date part, such as "2026-01-23".
            facts.time = base.left(10).toStdString() + " 10:00:00";
            facts.identity = "VWS 880 W 8 8STG";
            facts.firmware = "5.509";
            facts.changed = n;
            facts.file = (base + QStringLiteral(".vsz")).toStdString();
            QFile out(folder + QLatin1Char('/') + base + QStringLiteral(".txt"));
            out.open(QIODevice::WriteOnly);
            out.write(QByteArray::fromStdString(lumivox::record::formatFacts(facts)));
        }
    }
}

// QTemporaryDir is constructed before fill runs, so the path already exists. The directory is
// removed with the object at program exit.
struct Filled {
    QTemporaryDir dir;
    Filled() { fill(dir.path()); }
};

Filled& filled()
{
    // The function-local static fills the record on its first call only. Every benchmark shares
    // it, and each one calls filled() before its timed loop, so filling is never measured.
    static Filled f;
    return f;
}

void BM_ListSites(benchmark::State& state)
{
    // The store is opened outside the loop, so only listing is timed.
    const lumivox::record::ServiceRecord store(filled().dir.path());
    for (auto _ : state) {
        const auto sites = store.sites();
        benchmark::DoNotOptimize(sites.size());
    }
}
BENCHMARK(BM_ListSites)->Unit(benchmark::kMillisecond);

void BM_ListOneSite(benchmark::State& state)
{
    const lumivox::record::ServiceRecord store(filled().dir.path());
    for (auto _ : state) {
        const auto site = store.site(QStringLiteral("Kunde 50, Hauptstraße 50"));
        benchmark::DoNotOptimize(store.snapshots(*site).size());
    }
}
BENCHMARK(BM_ListOneSite)->Unit(benchmark::kMillisecond);

void BM_HistoryWindowShows(benchmark::State& state)
{
    lumivox::record::ServiceRecord store(filled().dir.path());
    lumivox::ScriptedDialogs dialogs;
    for (auto _ : state) {
        // A fresh window each round measures construction plus the first show. processEvents lets
        // the queued show and paint events run inside the timed part.
        lumivox::HistoryWindow window(store, dialogs);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
}
BENCHMARK(BM_HistoryWindowShows)->Unit(benchmark::kMillisecond);

// The whole command, from the process's start: what a script waits for.
void BM_HistoryCommand(benchmark::State& state)
{
    const QString root = filled().dir.path();
    for (auto _ : state) {
        // A new process per round includes start-up. LUMIVOX_DATA_DIR points the command at the
        // filled record.
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMIVOX_DATA_DIR"), root);
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(LUMIVOX_CLI_PATH), {QStringLiteral("history")});
        cli.waitForFinished();
        benchmark::DoNotOptimize(cli.readAllStandardOutput().size());
    }
}
BENCHMARK(BM_HistoryCommand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The QApplication must exist before any benchmark builds a widget.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
