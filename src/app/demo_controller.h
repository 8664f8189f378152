#pragma once
// lumivox --demo: a simulated controller on a pseudo-terminal for COM 1.

#include <QObject>
#include <QString>

class QProcess;

namespace lumivox {

class DemoController : public QObject {
    Q_OBJECT
public:
    explicit DemoController(QObject* parent = nullptr);
    ~DemoController() override;

    // Starts virelta-sim (beside this program, else on PATH) and waits for
    // the path of its line, before the window is there. False with
    // errorText.
    bool start();
    QString device() const { return device_; }
    QString errorText() const { return error_; }

signals:
    // The simulator quit (killed, crashed); a new one starts shortly, on
    // another line, and deviceMoved names it. The restart waits on signals,
    // so the window goes on painting meanwhile.
    void simulatorEnded();
    void deviceMoved(const QString& device);

private:
    // A new virelta-sim process, starting; nullptr with errorText.
    QProcess* launch();
    // The first line of process_ names its device; from then on its end is
    // watched for. False for an empty line.
    bool takeDevice();
    void simulatorQuit();
    void restart();

    QProcess* process_ = nullptr;
    QString device_;
    QString error_;
};

}  // namespace lumivox
