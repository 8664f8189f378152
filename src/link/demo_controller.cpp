/*
 * Runs virelta-sim as a child process and learns its line's device path from the first line the
 * simulator prints. start looks for it beside this program, then on PATH, and waits up to 5 s for
 * it to start and for each read of that line. When the process finishes, simulatorEnded is
 * emitted; after 1.5 s, restart drops the old process and starts another, emitting deviceMoved
 * with the new path if that succeeds. The destructor terminates a running simulator and kills it
 * if it has not ended within 2 s.
 */
#include "link/demo_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace lumivox {

namespace {
// Delay between the simulator's end and the start of a new one.
constexpr int kRestartMs = 1500;
}  // namespace

DemoController::DemoController(QObject* parent) : QObject(parent) {}

DemoController::~DemoController()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(2000))
            process_->kill();
    }
}

bool DemoController::start()
{
    QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("virelta-sim"));
    if (!QFileInfo(program).isExecutable())
        program = QStandardPaths::findExecutable(QStringLiteral("virelta-sim"));
    if (program.isEmpty()) {
        error_ = QStringLiteral("virelta-sim nicht gefunden (weder neben lumivox noch im Suchpfad)");
        return false;
    }
    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_LINUX
    // The simulator ends with the window, even when the window crashes.
    process_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    process_->start(program, {QStringLiteral("--baud"), QStringLiteral("9600")});
    if (!process_->waitForStarted(5000)) {
        error_ = process_->errorString();
        return false;
    }
    // Reads may deliver part of a line, so this waits until a whole line is buffered.
    while (!process_->canReadLine()) {
        if (!process_->waitForReadyRead(5000)) {
            error_ = QStringLiteral("virelta-sim hat seine Leitung nicht gemeldet (5 s ohne Antwort)");
            return false;
        }
    }
    device_ = QString::fromLocal8Bit(process_->readLine()).trimmed();
    connect(process_, &QProcess::finished, this, [this] {
        emit simulatorEnded();
        // As an unplugged adapter comes back: a moment later, elsewhere.
        QTimer::singleShot(kRestartMs, this, &DemoController::restart);
    });
    return !device_.isEmpty();
}

void DemoController::restart()
{
    // The old process is cleared before start creates a new one, so its finished handler stays
    // tied to that old process only.
    QProcess* ended = process_;
    process_ = nullptr;
    if (ended)
        ended->deleteLater();
    if (start())
        emit deviceMoved(device_);
}

}  // namespace lumivox
