// Faults of the far end at every phase of the link, end to end: the whole
// window on a real serial port against virelta-sim on a pseudo-terminal.
// One table of (phase, fault) -> outcome; each row is a test of its own.
//
// For every row: the window is usable again (timers running, page control,
// port selector and transfer buttons enabled), every record of the image is
// either as before or as the controller holds it (none half-changed), no
// logbook file is left half-written under its name, and once the far end has
// vanished the process is idle.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTimer>
#include <sys/resource.h>

#include <map>

#include "file/settings_file.h"
#include "protocol/controller_link.h"
#include "session/logbook_session.h"
#include "logbook/logbook_view.h"
#include "window/live_controls.h"
#include "window/settings_transfer_view.h"
#include "sim_window.h"

using namespace lumivox;
using lumivox::testing::serialLine;
using lumivox::testing::settle;
using lumivox::testing::SimProcess;
using lumivox::testing::waitUntil;

namespace {

enum class Phase { Idle, Download, Upload, LogbookRead, LogbookSave, TimeSignalLamp };
enum class Fault { Silent, BadCheck, Garbage, Reject, Killed };
// What the image holds afterwards.
enum class Image {
    Unchanged,    // every record as before
    Downloaded,   // every record as a complete download leaves it
};
enum class File { None, Absent, Complete };

struct Row {
    const char* name;
    Phase phase;
    Fault fault;
    // The simulator's standing faults, as its options; Silent and Killed act
    // during the phase.
    const char* simOptions;
    Image image;
    File file;
    const char* failure;   // status panel 5 afterwards; nullptr: not checked
};

const Row kRows[] = {
    {"IdleSilent", Phase::Idle, Fault::Silent, "", Image::Unchanged, File::None, ""},
    {"IdleBadCheck", Phase::Idle, Fault::BadCheck, "--corrupt-every 2", Image::Unchanged, File::None, nullptr},
    {"IdleGarbage", Phase::Idle, Fault::Garbage, "--garbage", Image::Unchanged, File::None, ""},
    {"IdleKilled", Phase::Idle, Fault::Killed, "", Image::Unchanged, File::None, nullptr},
    {"DownloadSilent", Phase::Download, Fault::Silent, "", Image::Unchanged, File::None, "Zeit\xc3\xbc" "berschreitung"},
    // The bad frame is asked for again and comes right: nothing stays failed.
    {"DownloadBadCheck", Phase::Download, Fault::BadCheck, "--bad-sum sbp:1", Image::Downloaded, File::None, ""},
    {"DownloadGarbage", Phase::Download, Fault::Garbage, "--garbage", Image::Downloaded, File::None, ""},
    {"DownloadKilled", Phase::Download, Fault::Killed, "", Image::Unchanged, File::None, nullptr},
    {"UploadSilent", Phase::Upload, Fault::Silent, "", Image::Unchanged, File::None, "Zeit\xc3\xbc" "berschreitung"},
    {"UploadRejected", Phase::Upload, Fault::Reject, "--reject 1", Image::Unchanged, File::None, nullptr},
    {"UploadGarbage", Phase::Upload, Fault::Garbage, "--garbage", Image::Unchanged, File::None, ""},
    {"UploadKilled", Phase::Upload, Fault::Killed, "", Image::Unchanged, File::None, nullptr},
    {"LogbookReadSilent", Phase::LogbookRead, Fault::Silent, "", Image::Unchanged, File::None, nullptr},
    {"LogbookReadBadCheck", Phase::LogbookRead, Fault::BadCheck, "--log-bad-check 5", Image::Unchanged, File::None, "LoBuFe 4"},
    {"LogbookReadGarbage", Phase::LogbookRead, Fault::Garbage, "--garbage", Image::Unchanged, File::None, ""},
    {"LogbookReadKilled", Phase::LogbookRead, Fault::Killed, "", Image::Unchanged, File::None, nullptr},
    {"LogbookSaveSilent", Phase::LogbookSave, Fault::Silent, "", Image::Unchanged, File::Absent, nullptr},
    {"LogbookSaveNoEnd", Phase::LogbookSave, Fault::BadCheck, "--log-no-end", Image::Unchanged, File::Absent, nullptr},
    {"LogbookSaveGarbage", Phase::LogbookSave, Fault::Garbage, "--garbage", Image::Unchanged, File::Complete, ""},
    {"LogbookSaveKilled", Phase::LogbookSave, Fault::Killed, "", Image::Unchanged, File::Absent, nullptr},
    {"TimeSignalLampSilent", Phase::TimeSignalLamp, Fault::Silent, "", Image::Unchanged, File::None, nullptr},
    {"TimeSignalLampGarbage", Phase::TimeSignalLamp, Fault::Garbage, "--garbage", Image::Unchanged, File::None, nullptr},
    {"TimeSignalLampKilled", Phase::TimeSignalLamp, Fault::Killed, "", Image::Unchanged, File::None, nullptr},
};

// The sections of a saved settings file, by header: one per record.
std::map<std::string, std::string> sections(const SettingsImage& image)
{
    std::map<std::string, std::string> out;
    const std::string file = writeSettingsFile(image);
    std::size_t at = 0;
    while (at < file.size()) {
        const std::size_t end = file.find("\r\n\r\n", at);
        const std::string section = file.substr(at, end - at);
        out[section.substr(0, section.find("\r\n"))] = section;
        at = end == std::string::npos ? file.size() : end + 4;
    }
    return out;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct FaultTable : lumivox::testing::SimWindow, ::testing::WithParamInterface<Row> {
    SimProcess sim;

    ~FaultTable() override
    {
        window.reset();
        qunsetenv("LUMIVOX_COM1");
    }

    QString line() const { return dir.filePath(QStringLiteral("line")); }

    bool connect(const Row& row)
    {
        // Replies at once, and the lamp ends two seconds after it started.
        QStringList options = {QStringLiteral("--baud"), QStringLiteral("0"), QStringLiteral("--log-entries"),
                               QStringLiteral("30"), QStringLiteral("--dcf-seconds"), QStringLiteral("2")};
        options += QString::fromLatin1(row.simOptions).split(u' ', Qt::SkipEmptyParts);
        // The window reaches the line through a link of this row's own: a
        // killed simulator's terminal number is soon another row's, and a
        // window that keeps reopening it must not find it there.
        options += {QStringLiteral("--link"), line()};
        if (!sim.start(options))
            return false;
        qputenv("LUMIVOX_COM1", line().toLocal8Bit());
        openWith(serialLine);
        window->FormActivate();
        // Up means a tick found the controller's identity, not the start state.
        return waitUntil([&] { return !link().state().LinkDown && link().features().MotorCount > 0; });
    }

    bool busy()
    {
        const LinkState& s = link().state();
        return s.DownloadActive || s.UploadActive || window->logbook().session().busy() ||
               window->dcf77LedTimer()->isActive();
    }

    bool usable()
    {
        if (busy() || !window->timer1()->isActive() || !window->timer3()->isActive() ||
            !window->pageControl()->isEnabled() || !control(window.get(), QStringLiteral("Combo_PortNum"))->isEnabled())
            return false;
        for (const char* name : {"Send_Button_RS", "Read_Button_RS", "Send_Button_WS", "Read_Button_WS"}) {
            QWidget* w = control(window.get(), QString::fromLatin1(name));
            if (w && !w->isHidden() && !w->isEnabled())
                return false;
        }
        return true;
    }

    void startPhase(Phase phase, const QString& logFile)
    {
        switch (phase) {
        case Phase::Idle: break;
        case Phase::Download: window->transfers().Read_ButtonClick(); break;
        case Phase::Upload:
            dialogs.setNextButton(QStringLiteral("Überschreiben"));   // the start-up settings go, as asked
            window->transfers().Send_ButtonClick();
            break;
        case Phase::LogbookRead: window->logbook().Logbuch_AnfangClick(); break;
        case Phase::LogbookSave:
            dialogs.setNextFileName(logFile);
            window->logbook().Logbuch_save_ButtonClick();
            break;
        case Phase::TimeSignalLamp: window->live().DCF77ButtonClick(); break;
        }
    }
};

TEST_P(FaultTable, WindowRecoversAndNothingIsHalfDone)
{
    const Row& row = GetParam();
    ASSERT_TRUE(connect(row)) << "no link to the simulated controller";

    const std::map<std::string, std::string> before = sections(window->model());
    const QString logFile = dir.filePath(QStringLiteral("log.vlf"));

    // The simulator answers at once: silence has to come first.
    if (row.fault == Fault::Silent) {
        ASSERT_TRUE(sim.toggleSilence());
    }
    // From the fault on, however long the link takes to notice it.
    QElapsedTimer recovery;
    recovery.start();
    startPhase(row.phase, logFile);
    if (row.phase != Phase::Idle) {
        EXPECT_TRUE(busy()) << "the phase did not start";
    }
    if (row.fault == Fault::Killed) {
        // The far end dies mid-phase, as a pulled adapter: the device is
        // gone when the link tries it again, and the open line hangs up.
        QFile::remove(line());
        sim.process.kill();
        sim.process.waitForFinished(5000);
    }
    ASSERT_TRUE(waitUntil([&] { return usable(); })) << "window still locked";
    const qint64 recoveredAfter = recovery.elapsed();
    EXPECT_LT(recoveredAfter, 10000);
    // A silent or vanished far end takes the link down; let it.
    const bool farEndGone = row.fault == Fault::Silent || row.fault == Fault::Killed;
    if (farEndGone) {
        EXPECT_TRUE(waitUntil([&] { return link().state().LinkDown && !busy(); }));
    }
    // Two poll ticks more: the window stays usable while the link settles.
    settle(2000);
    EXPECT_TRUE(usable());
    const std::string failure = link().panel(5).toStdString();

    // Record by record: as before, or as a complete download leaves it (a
    // clean one afterwards: the simulator's bad frame went out only once).
    const std::map<std::string, std::string> after = sections(window->model());
    std::map<std::string, std::string> downloaded;
    if (row.image == Image::Downloaded) {
        window->model() = SettingsImage();
        window->transfers().Read_ButtonClick();
        ASSERT_TRUE(waitUntil([&] { return usable(); }));
        downloaded = sections(window->model());
    }
    // The motor names a logbook read asks for label its entries only.
    int changed = 0;
    for (const auto& [header, text] : after) {
        const bool same = before.at(header) == text;
        changed += !same;
        if (!same) {
            EXPECT_TRUE(downloaded.count(header) && downloaded.at(header) == text) << header;
        }
    }
    switch (row.image) {
    case Image::Unchanged: EXPECT_EQ(changed, 0); break;
    case Image::Downloaded: EXPECT_GT(changed, 0); break;
    }
    if (row.failure) {
        EXPECT_EQ(failure, row.failure);
    }

    // No file under its name unless it is whole.
    if (row.file == File::Absent) {
        EXPECT_FALSE(QFile::exists(logFile));
    }
    if (row.file == File::Complete) {
        QFile f(logFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        EXPECT_GE(lines.size(), 30);
        EXPECT_TRUE(lines.last().isEmpty());   // ends with its line end
    }

    if (farEndGone) {
        // The far end is gone: polling only, no busy loop. CPU time on a
        // loaded machine can only be lower than wall time, never higher.
        const double cpu = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        settle(3000);
        EXPECT_LT(cpuSeconds() - cpu, 0.2 * wall.elapsed() / 1000.0);
    }
    std::printf("[ %s ] usable again %lld ms after the fault\n", row.name, static_cast<long long>(recoveredAfter));
}

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

INSTANTIATE_TEST_SUITE_P(PhaseAndFault, FaultTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
