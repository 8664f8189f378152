#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "window/main_window.h"
#include "core/text.h"
#include "window/file_actions.h"
#include "protocol/controller_link.h"
#include "app/demo_controller.h"
#include "window/link_view.h"
#include "app/crash_report.h"
#include "net/routing_line_port.h"
#include "app/instance_handover.h"
#include "app/program_start.h"
#include "record/service_record.h"
#include "serial/line_trace.h"
#include "sim/in_process_port.h"

namespace {

// LUMIVOX_SCREENSHOT=out.png: show the window (optionally a page given by
// LUMIVOX_SCREENSHOT_PAGE, at a size "WxH" given by LUMIVOX_SCREENSHOT_SIZE,
// with a settings file LUMIVOX_SCREENSHOT_FILE loaded), let it run a few poll
// ticks, save a PNG, quit.
void scheduleScreenshot(lumivox::TVirelta& window)
{
    const QString out = qEnvironmentVariable("LUMIVOX_SCREENSHOT");
    if (out.isEmpty())
        return;
    const int page = qEnvironmentVariableIntValue("LUMIVOX_SCREENSHOT_PAGE");
    const QStringList size = qEnvironmentVariable("LUMIVOX_SCREENSHOT_SIZE").split(QLatin1Char('x'));
    if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0)
        window.resize(size[0].toInt(), size[1].toInt());
    const QString file = qEnvironmentVariable("LUMIVOX_SCREENSHOT_FILE");
    QTimer::singleShot(300, &window, [&window, page, file] {
        if (!file.isEmpty())
            window.files().loadFile(file);
        window.pageControl()->setCurrentIndex(page);
    });
    QTimer::singleShot(4000, &window, [&window, out] {
        window.grab().save(out);
        // What the picture shows, for scripts that check it: the title and
        // the motor names.
        std::string shown = lumivox::terminalBytes(window.shownTitle()).toStdString();
        for (const auto& name : window.model().MotorNamen)
            shown += "\n" + lumivox::terminalBytes(lumivox::fromWindows1252(name)).toStdString();
        std::printf("%s\n", shown.c_str());
        std::fflush(stdout);
        QApplication::quit();
    });
}

// LUMIVOX_BENCH_EXIT_AFTER_SHOW=1: once the window has painted for the first
// time, print the resident memory and quit; bench/startup_bench times that.
class QuitAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint, so the frame is on its way to the screen.
            QTimer::singleShot(0, qApp, [] {
                std::ifstream status("/proc/self/status");
                for (std::string line; std::getline(status, line);)
                    if (line.rfind("VmRSS:", 0) == 0)
                        std::printf("shown %s\n", line.c_str());
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return false;
    }
};

const QCommandLineOption kNewWindowOption(
    QStringLiteral("neues-fenster"),
    QStringLiteral("Öffnet DATEI in einem neuen Fenster, auch wenn Lumivox schon geöffnet ist."));

const QCommandLineOption kPortOption(
    QStringLiteral("port"),
    QStringLiteral("Öffnet beim Start diese Schnittstelle statt der zuletzt gewählten: COMn, einen Gerätepfad oder "
                   "einen Schnittstellen-Server im Netzwerk (tcp://HOST:PORT, rfc2217://HOST:PORT)."),
    QStringLiteral("ADRESSE"));

const QCommandLineOption kTraceOption(
    QStringLiteral("trace"),
    QStringLiteral("Zeichnet vom Start an alles, was über die Leitung zur Steuerung geht, in DATEI auf, für den "
                   "Service (wie „Extras“ → „Diagnose aufzeichnen…“)."),
    QStringLiteral("DATEI"));

void describeOptions(QCommandLineParser& parser, const QCommandLineOption& demo)
{
    parser.setApplicationDescription(
        QStringLiteral("Virelta-Rollladen-, Wintergarten- und Sonnenschutzsteuerungen einrichten und überwachen.\n\n"
                       "Mit DATEI lädt Lumivox diese Einstellungsdatei. Ist schon ein Lumivox-Fenster geöffnet, "
                       "öffnet es die Datei, und kein zweites Fenster entsteht."));
    parser.addOption(demo);
    parser.addOption(kNewWindowOption);
    parser.addOption(kPortOption);
    parser.addOption(kTraceOption);
    parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Eine Einstellungsdatei (.vsz)."),
                                 QStringLiteral("[DATEI.vsz]"));
}

// --help and --version answer without a display; only they are looked at
// before the window system is there.
bool asksHelpOrVersion(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "--help", "--help-all", "-?", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

// virelta-sim on a pseudo-terminal; false where it cannot run, and the demo
// runs in-process instead.
bool startSimulatorProcess(lumivox::DemoController& demo)
{
#ifdef Q_OS_UNIX
    if (demo.start())
        return true;
    std::fprintf(stderr, "lumivox --demo: %s; die simulierte Steuerung läuft im Programm.\n",
                 qPrintable(demo.errorText()));
#else
    Q_UNUSED(demo);
#endif
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    lumivox::quietQtMessages();
    const QCommandLineOption demoOption(
        QStringLiteral("demo"), QStringLiteral("Startet eine simulierte Steuerung und verbindet COM 1 mit ihr."));
    if (asksHelpOrVersion(argc, argv)) {
        QCoreApplication app(argc, argv);
        lumivox::setProgramIdentity("lumivox");
        lumivox::installGermanQtTranslations(app);
        QCommandLineParser parser;
        describeOptions(parser, demoOption);
        return lumivox::readCommandLine(parser, app.arguments()).value_or(0);
    }
    QApplication app(argc, argv);
    lumivox::setProgramIdentity("lumivox");
    lumivox::installGermanQtTranslations(app);
    QCommandLineParser parser;
    describeOptions(parser, demoOption);
    if (auto exitCode = lumivox::readCommandLine(parser, app.arguments()))
        return *exitCode;
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return lumivox::wrongUsage(parser, QStringLiteral("nur eine Datei, nicht %1").arg(files.size()));
    const QString file = files.isEmpty() ? QString() : QFileInfo(files.first()).absoluteFilePath();
    const bool demoMode = parser.isSet(demoOption);
    // A window of this user may be open already: it takes the file, and no
    // second window fights it for the port. The demo has its own controller;
    // a trace records what this window's link does.
    const bool ownWindow =
        parser.isSet(kNewWindowOption) || demoMode || parser.isSet(kTraceOption) || parser.isSet(kPortOption);
    const QString handoverName = lumivox::handoverName(lumivox::dataFolder());
    if (!file.isEmpty() && !ownWindow && lumivox::InstanceHandover::handOver(handoverName, file))
        return 0;
    lumivox::crash::install(lumivox::crash::reportFolder(lumivox::dataFolder()), QStringLiteral("lumivox"));
    lumivox::lineTrace().setLineSink(&lumivox::crash::appendTail);
    QApplication::setStyle(QStringLiteral("Fusion"));
#ifdef Q_OS_WIN
    // The Windows package carries no SVG plugin.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lumivox/lumivox.ico")));
#else
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lumivox/lumivox.svg")));
#endif
    // The desktop entry's name, so the desktop shows its icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("lumivox"));
    // --demo: a simulated controller on COM 1. virelta-sim on a pseudo-terminal
    // where there are such; otherwise (Windows, or no virelta-sim) the same
    // engine inside the program.
    lumivox::DemoController demo;
    std::unique_ptr<lumivox::InProcessController> inProcess;
    if (demoMode && !startSimulatorProcess(demo)) {
        inProcess = std::make_unique<lumivox::InProcessController>();
        lumivox::LinkView::portFactory() = [controller = inProcess.get()] {
            return std::unique_ptr<lumivox::LinePort>(
                std::make_unique<lumivox::DemoLinePort>(*controller, lumivox::makeLinePort()));
        };
    }
    // Before the window, so that the port's first opening is in it; the
    // window says why when it cannot record.
    const bool traceFailed = parser.isSet(kTraceOption) &&
                             !lumivox::lineTrace().startFile(QFileInfo(parser.value(kTraceOption)).absoluteFilePath());
    lumivox::TVirelta window;
    if (inProcess) {
        window.link().useDemoDevice(QString::fromLatin1(lumivox::kInProcessDevice));
    } else if (demoMode) {
        window.link().useDemoDevice(demo.device());
        QObject::connect(&demo, &lumivox::DemoController::simulatorEnded, &window,
                         [&window] { window.controller().deviceGone(); });
        QObject::connect(&demo, &lumivox::DemoController::deviceMoved, &window,
                         [&window](const QString& device) { window.link().demoDeviceMoved(device); });
    } else if (parser.isSet(kPortOption)) {
        window.link().useStartPort(parser.value(kPortOption));
    }
    QuitAfterFirstPaint benchExit;
    if (qEnvironmentVariableIsSet("LUMIVOX_BENCH_EXIT_AFTER_SHOW"))
        window.installEventFilter(&benchExit);
    lumivox::InstanceHandover handover(handoverName);
    if (!ownWindow)
        handover.listen();
    QObject::connect(&handover, &lumivox::InstanceHandover::fileRequested, &window, [&window](const QString& path) {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window.raise();
        window.activateWindow();
        window.openSettingsFile(path);
    });
    window.show();
    if (traceFailed)
        QTimer::singleShot(0, &window, [&window] { window.dialogs().warning(lumivox::lineTrace().errorText()); });
    if (!file.isEmpty())
        QTimer::singleShot(0, &window, [&window, file] { window.openSettingsFile(file); });
    // Once, so the installer can send it.
    QTimer::singleShot(0, &window, [&window] {
        const QStringList reports =
            lumivox::crash::unmentionedReports(lumivox::crash::reportFolder(lumivox::dataFolder()));
        if (!reports.isEmpty())
            window.dialogs().information(
                QStringLiteral("Lumivox wurde beim letzten Mal unerwartet beendet. Ein Bericht darüber liegt hier:\n\n"
                               "%1\n\nBitte senden Sie ihn mit einer kurzen Beschreibung an den Support.")
                    .arg(QDir::toNativeSeparators(reports.join(QLatin1Char('\n')))));
    });
    scheduleScreenshot(window);
    return app.exec();
}
