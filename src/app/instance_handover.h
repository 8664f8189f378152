#pragma once
// One window per user takes the settings files opened from the desktop: a
// second start with a file hands the file over to the window already open
// and ends, so two windows never fight over the port. The hand-over goes
// through a local socket that only this user may open; no network port.

#include <QObject>
#include <QString>

class QLocalServer;

namespace lumivox {

class InstanceHandover : public QObject {
    Q_OBJECT
public:
    // The longest path taken; anything longer is not a path of ours.
    static constexpr int kMaxPathBytes = 8192;

    // name: handoverName() of the user's data folder.
    explicit InstanceHandover(QString name, QObject* parent = nullptr);
    ~InstanceHandover() override;

    // Sends path to the window listening under name; true when it took it,
    // false when none listens (or it did not answer in time).
    static bool handOver(const QString& name, const QString& path, int timeoutMs = 3000);

    // Takes the files of later starts; false when another window does so
    // already, or the socket cannot be made.
    bool listen();
    bool isListening() const;

signals:
    void fileRequested(const QString& path);

private:
    void accept();

    QString name_;
    QLocalServer* server_ = nullptr;
};

// The socket's name for this user and data folder: windows with another
// data folder (the tests') never meet.
QString handoverName(const QString& dataFolder);

}  // namespace lumivox
