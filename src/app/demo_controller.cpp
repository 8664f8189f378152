/*
 * Runs the virelta-sim simulator as a child process and learns its device path from the first line
 * on its standard output. start does this blocking, before the window exists. Once a device is
 * known, the process's end emits simulatorEnded. After kRestartMs, restart launches a new process
 * and waits for its first line through signals and a single-shot timer instead of blocking. After
 * a failed relaunch, process_ is null and nothing restarts.
 */
#include "app/demo_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <utility>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace lumivox {

namespace {
constexpr int kRestartMs = 1500;
// How long the simulator may take to start, and each chunk of its first line.
constexpr int kAnswerMs = 5000;
const QString kSilentText = QStringLiteral("virelta-sim hat seine Leitung nicht gemeldet (5 s ohne Antwort)");
}  // namespace

DemoController::DemoController(QObject* parent) : QObject(parent) {}

DemoController::~DemoController()
{
    // terminate asks first; if the process has not ended after 2 s, kill forces it.
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(2000))
            process_->kill();
    }
}

QProcess* DemoController::launch()
{
    QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("virelta-sim"));
    // The simulator beside this program is preferred; findExecutable returns an empty string when
    // PATH has none either.
    if (!QFileInfo(program).isExecutable())
        program = QStandardPaths::findExecutable(QStringLiteral("virelta-sim"));
    if (program.isEmpty()) {
        error_ = QStringLiteral("virelta-sim nicht gefunden (weder neben lumivox noch im Suchpfad)");
        return nullptr;
    }
    auto* process = new QProcess(this);
    // The simulator's standard error passes through to ours, so only its standard output is read
    // here.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_LINUX
    // The simulator ends with the window, even when the window crashes.
    process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    process->start(program, {QStringLiteral("--baud"), QStringLiteral("9600")});
    return process;
}

bool DemoController::start()
{
    process_ = launch();
    if (!process_)
        return false;
    if (!process_->waitForStarted(kAnswerMs)) {
        error_ = process_->errorString();
        return false;
    }
    // Each wait may take kAnswerMs, so a line arriving in slow pieces can take longer overall;
    // only 5 s without any data fails.
    while (!process_->canReadLine()) {
        if (!process_->waitForReadyRead(kAnswerMs)) {
            error_ = kSilentText;
            return false;
        }
    }
    return takeDevice();
}

bool DemoController::takeDevice()
{
    device_ = QString::fromLocal8Bit(process_->readLine()).trimmed();
    // finished is connected only here, so a process that never named its device triggers no
    // restart when it ends.
    connect(process_, &QProcess::finished, this, &DemoController::simulatorQuit);
    return !device_.isEmpty();
}

void DemoController::simulatorQuit()
{
    emit simulatorEnded();
    // As an unplugged adapter comes back: a moment later, elsewhere.
    QTimer::singleShot(kRestartMs, this, &DemoController::restart);
}

void DemoController::restart()
{
    if (QProcess* ended = std::exchange(process_, nullptr))
        ended->deleteLater();
    process_ = launch();
    if (!process_)
        return;
    QProcess* process = process_;
    if (process->state() == QProcess::NotRunning) {   // refused at once
        error_ = process->errorString();
        return;
    }
    // Everything that waits for the first line hangs on this; deleting it
    // ends the waiting at once.
    auto* waiting = new QObject(process);
    auto* deadline = new QTimer(process);
    deadline->setSingleShot(true);
    const auto giveUp = [this, process, waiting, deadline](const QString& error) {
        error_ = error;
        deadline->stop();
        delete waiting;
        // This process never reached takeDevice, so killing it starts no further restart.
        process->kill();
    };
    connect(deadline, &QTimer::timeout, waiting, [process, giveUp] {
        giveUp(process->state() == QProcess::Running ? kSilentText : process->errorString());
    });
    connect(process, &QProcess::errorOccurred, waiting, [process, giveUp](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            giveUp(process->errorString());
    });
    // As the blocking start: each step, and each chunk of the line, within kAnswerMs.
    connect(process, &QProcess::started, waiting, [deadline] { deadline->start(kAnswerMs); });
    connect(process, &QProcess::readyReadStandardOutput, waiting, [this, process, waiting, deadline] {
        if (!process->canReadLine()) {
            deadline->start(kAnswerMs);
            return;
        }
        deadline->stop();
        delete waiting;
        if (takeDevice())
            emit deviceMoved(device_);
    });
    // Covers the time until started arrives; started then renews the deadline.
    deadline->start(kAnswerMs);
}

}  // namespace lumivox
