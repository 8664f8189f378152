// The commissioning report of a full 8-motor conservatory set-up
// (docs/wintergarten.vsz) with its changes against the defaults and a
// logbook: the time to write the PDF, and its size:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/report_bench
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "file/settings_diff.h"
#include "file/settings_io.h"
#include "protocol/features.h"
#include "report/report.h"

namespace {

// The conservatory file is loaded over initialised settings. It is compared against a fresh
// default image, so changes holds every value that differs from the defaults.
lumivox::ReportInput fullReport()
{
    lumivox::ReportInput input;
    input.settings.initialise();
    QString message;
    lumivox::loadSettingsFile(QStringLiteral(LUMIVOX_SOURCE_DIR "/docs/wintergarten.vsz"), input.settings, &message);
    lumivox::SettingsImage defaults;
    defaults.initialise();
    input.site = QStringLiteral("Müller, Hauptstr. 12/1");
    input.controllerType = QStringLiteral("VWS 880 W 8 8STG");
    input.firmware = QStringLiteral("5.509");
    // The features come from the same type and firmware the report prints; 5509 is "5.509" without
    // the point.
    input.features = lumivox::detectFeatures("VWS 880 W 8 8STG", 5509).features;
    input.installer = QStringLiteral("Max Monteur, Rollladen Meier GmbH");
    input.hasComparison = true;
    input.comparedWith = QStringLiteral("Vorgabewerte");
    input.changes = lumivox::compareSettings(defaults, input.settings);
    // The logbook gets 20 lines numbered 100 down to 81, right-aligned to width four: " 100", "
    // 99".
    for (int i = 0; i < 20; ++i)
        input.logbook << QStringLiteral("%1  Wohnzimmer   12.12.  07:00  Auf  Schaltzeit").arg(100 - i, 4);
    input.date = QDate(2026, 12, 13);
    return input;
}

void BM_WriteReport(benchmark::State& state)
{
    // The input is built once, so each round times only writing the PDF, overwriting the same
    // path.
    const lumivox::ReportInput input = fullReport();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("protokoll.pdf"));
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(lumivox::writeReportPdf(path, input, &error));
    }
    // The size is read after the loop, from the last PDF written.
    state.counters["KB"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
    state.counters["changes"] = static_cast<double>(input.changes.size());
}
BENCHMARK(BM_WriteReport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // QGuiApplication provides the fonts and painting the PDF writer needs.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
