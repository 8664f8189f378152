/*
 * Lets a second start of the program pass a file path to a window already running for the same
 * user and data folder. They talk over a local socket whose name handoverName derives. listen
 * makes the running window the server and refuses while another server still answers. handOver is
 * the client side: it sends one line and expects "ok\n". accept checks each received line and
 * emits fileRequested only for an existing file named by an absolute path.
 */
#include "app/instance_handover.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace lumivox {

namespace {

const QByteArray kTaken = QByteArrayLiteral("ok\n");

}  // namespace

QString handoverName(const QString& dataFolder)
{
#ifdef Q_OS_UNIX
    const QString user = QString::number(::getuid());
#else
    const QString user = qEnvironmentVariable("USERNAME");
#endif
    // The user and the cleaned data folder decide the name, so "/d/" and "/d" meet, while another
    // user or folder gets another name; 16 hex digits of the SHA-256 keep the name short.
    const QByteArray key = (user + QLatin1Char('\n') + QDir::cleanPath(dataFolder)).toUtf8();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
#ifdef Q_OS_UNIX
    // The user's own runtime folder where there is one; the socket itself is
    // made for the user alone either way.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/lumivox-") + hash + QStringLiteral(".socket");
#else
    return QStringLiteral("lumivox-") + hash;
#endif
}

InstanceHandover::InstanceHandover(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

InstanceHandover::~InstanceHandover() = default;

bool InstanceHandover::handOver(const QString& name, const QString& path, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    // Each step waits up to timeoutMs on its own, so the whole call can take about three times
    // that.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    // Reads until 3 bytes have arrived or a wait runs out; only exactly "ok\n" counts as taken.
    while (answer.size() < kTaken.size() && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    return answer == kTaken;
}

bool InstanceHandover::listen()
{
    // A second call reports the existing server's state instead of making another server.
    if (server_)
        return server_->isListening();
    // Asked first: on Unix a new socket would silently replace a live one.
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(500))
        return false;
    // Nobody answers: what is left is a crashed window's socket.
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // On failure the server is dropped, so a later call tries again.
    if (!server_->listen(name_)) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &InstanceHandover::accept);
    return true;
}

bool InstanceHandover::isListening() const
{
    return server_ && server_->isListening();
}

void InstanceHandover::accept()
{
    // Drains every pending connection; each socket deletes itself once it disconnects.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                // A line longer than any path is nobody's hand-over.
                if (socket->bytesAvailable() > kMaxPathBytes)
                    socket->abort();
                return;
            }
            // Reads at most kMaxPathBytes bytes, and the check below also rejects a line of
            // exactly that length.
            const QByteArray line = socket->readLine(kMaxPathBytes + 1).trimmed();
            const QString path = QString::fromUtf8(line);
            // Only an existing file, named with a full path, is opened.
            if (line.isEmpty() || line.size() >= kMaxPathBytes || path.toUtf8() != line || !QFileInfo(path).isAbsolute() ||
                !QFileInfo(path).isFile()) {
                socket->abort();
                return;
            }
            // The answer is sent and the connection closed before fileRequested is emitted, so the
            // sender's wait does not depend on what the receiver does with the path.
            socket->write(kTaken);
            socket->flush();
            socket->disconnectFromServer();
            emit fileRequested(path);
        });
    }
}

}  // namespace lumivox
