/*
 * Implements LinePort over TCP, either passing bytes through or speaking RFC 2217, with
 * TelnetCodec doing the encoding. The state moves from Closed to Connecting, then (RFC 2217 only)
 * to Negotiating, then to Open. deadline_ limits the connect and negotiate phases, modemLines_
 * grants a grace period for unconfirmed modem lines, and outputCheck_ polls for output that
 * stopped moving. open never reports success directly: success arrives later as
 * openFinished(true). Payload is collected in received_ and handed out by readAll after readyRead.
 * Every error goes through fail, which closes the port and emits either lineError or
 * openFinished(false), depending on the state it was in.
 */
#include "net/network_line_port.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "net/telnet_codec.h"
#include "serial/line_trace.h"
#include "serial/log.h"
#include "serial/network_address.h"

#if defined(Q_OS_LINUX)
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#elif defined(Q_OS_WIN)
#include <winsock2.h>
#include <mstcpip.h>
#ifndef SIO_TCP_SET_ACK_FREQUENCY
// Defined here when the Windows headers lack it, so the WSAIoctl call below compiles.
#define SIO_TCP_SET_ACK_FREQUENCY _WSAIOW(IOC_VENDOR, 23)
#endif
#endif

namespace lumivox {

namespace {

// Serves both as Qt's read-buffer limit and as the size of each read in onReadyRead.
constexpr qint64 kReadChunk = 16 * 1024;
// notes_ keeps the newest 32 notes; note drops the oldest.
constexpr int kKeptNotes = 32;

// Hint fragments placed into the error messages through %N arguments.
const QString kServerRunning = QStringLiteral("ob der Ger\u00e4teserver l\u00e4uft");
const QString kAddressRight = QStringLiteral("ob Adresse und Port stimmen");
const QString kVpnUp = QStringLiteral("ob das VPN verbunden ist, falls der Server in einem anderen Netz steht");

// ser2net leaves Nagle's algorithm on: the rest of a reply that came off the
// serial line in pieces waits for our acknowledgement of the first piece,
// which a delayed acknowledgement holds back for up to 40 ms per reply.
// Acknowledging at once spares every block of a transfer that wait. Linux
// must be told after every read; Windows once. Where neither works (an older
// Windows, wine), replies are merely a little slower.
void acknowledgeAtOnce(QTcpSocket* socket, bool connecting)
{
    // A socket without a descriptor yet, or no longer, is left alone.
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0)
        return;
#if defined(Q_OS_LINUX)
    Q_UNUSED(connecting);
    const int on = 1;
    ::setsockopt(static_cast<int>(fd), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#elif defined(Q_OS_WIN)
    if (connecting) {
        DWORD everySegment = 1;
        DWORD returned = 0;
        WSAIoctl(static_cast<SOCKET>(fd), SIO_TCP_SET_ACK_FREQUENCY, &everySegment, sizeof everySegment, nullptr, 0,
                 &returned, nullptr, nullptr);
    }
#else
    Q_UNUSED(connecting);
#endif
}

// Rounds to the nearest whole second, at least 1: 1499 ms gives "1", 1500 ms gives "2", 300 ms
// gives (800 / 1000 = 0) and then "1".
QString seconds(int ms)
{
    return QString::number(std::max(1, (ms + 500) / 1000));
}

}  // namespace

bool isNetworkDevice(const QString& device)
{
    const QString text = device.trimmed();
    return text.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("rfc2217://"), Qt::CaseInsensitive);
}

// All three timers are children of the port and are stopped by close.
NetworkLinePort::NetworkLinePort(QObject* parent)
    : LinePort(parent), deadline_(new QTimer(this)), modemLines_(new QTimer(this)), outputCheck_(new QTimer(this))
{
    deadline_->setSingleShot(true);
    modemLines_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, &NetworkLinePort::onDeadline);
    // When modem lines stay unconfirmed past the grace period, they are assumed set and the
    // opening completes anyway.
    connect(modemLines_, &QTimer::timeout, this, [this] {
        note(QStringLiteral("RFC 2217: DTR und RTS unbest\u00e4tigt, als gesetzt angenommen (ein Server vor einem "
                            "Ger\u00e4t ohne Modemleitungen best\u00e4tigt sie nie)"));
        finishOpen();
    });
    // outputCheck_ repeats, unlike the other two timers; finishOpen sets its interval.
    connect(outputCheck_, &QTimer::timeout, this, &NetworkLinePort::checkOutput);
}

NetworkLinePort::~NetworkLinePort()
{
    dropSocket();
}

bool NetworkLinePort::open(const QString& device)
{
    // Ends any earlier connection first and clears the error text, notes and flood-count window of
    // the last one.
    close();
    errorText_.clear();
    notes_.clear();
    inputWindow_.invalidate();
    inputInWindow_ = 0;
    device_ = device;
    const std::optional<NetworkAddress> address = parseNetworkAddress(device);
    // On an unparseable address, errorText_ is set and false is returned with no signal, and the
    // state stays Closed.
    if (!address) {
        errorText_ = QStringLiteral("\u201e%1\u201c ist keine Netzwerkadresse, die Lumivox \u00f6ffnen kann. "
                                    "Erwartet wird tcp://RECHNER:PORT (die Bytes unver\u00e4ndert) oder "
                                    "rfc2217://RECHNER:PORT (Telnet mit Einstellung der Schnittstelle), etwa "
                                    "rfc2217://192.168.1.20:4001.")
                         .arg(device);
        return false;
    }
    host_ = address->host;
    tcpPort_ = address->port;
    codec_ = std::make_unique<TelnetCodec>(address->rfc2217 ? TelnetCodec::Mode::Rfc2217 : TelnetCodec::Mode::Raw);
    socket_ = new QTcpSocket(this);
    // Qt's own buffer stays small; what comes faster is a flood (onReadyRead).
    socket_->setReadBufferSize(kReadChunk);
    connect(socket_, &QTcpSocket::connected, this, &NetworkLinePort::onConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &NetworkLinePort::onReadyRead);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) { onSocketError(e); });
    connect(socket_, &QTcpSocket::disconnected, this, &NetworkLinePort::onDisconnected);
    // Every byte the socket hands to the network restarts outputMoved_, so checkOutput measures
    // time since the last progress.
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] { outputMoved_.restart(); });
    state_ = State::Connecting;
    // Limits only the connect phase; onConnected restarts it for negotiation.
    deadline_->start(timing_.connectMs);
    qCDebug(lcSerial) << "connecting" << device;
    // The host's name is looked up and the connection made in the
    // background; the caller's thread never waits for the network. A
    // failure at once is this call's answer, not a signal.
    opening_ = true;
    socket_->connectToHost(host_, tcpPort_);
    opening_ = false;
    return false;
}

void NetworkLinePort::close()
{
    // The socket is dropped first, so none of its signals arrives while the rest is reset.
    dropSocket();
    state_ = State::Closed;
    deadline_->stop();
    modemLines_->stop();
    outputCheck_->stop();
    // Unread payload of the ended connection is discarded.
    received_.clear();
}

void NetworkLinePort::dropSocket()
{
    if (!socket_)
        return;
    // Its last signals belong to a connection that is over.
    socket_->disconnect(this);
    // deleteLater rather than delete, because fail can reach this from inside the socket's own
    // signal handlers, such as onReadyRead.
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
}

void NetworkLinePort::onConnected()
{
    // LowDelayOption turns off Nagle on this side; keep-alive lets a dead peer surface as a socket
    // error.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    acknowledgeAtOnce(socket_, true);
    // A raw connection has nothing to negotiate and is open at once.
    if (codec_->mode() == TelnetCodec::Mode::Raw) {
        finishOpen();
        return;
    }
    // RFC 2217: sends the codec's opening negotiation and gives the server negotiateMs to confirm.
    state_ = State::Negotiating;
    deadline_->start(timing_.negotiateMs);
    const std::string hello = codec_->start();
    socket_->write(hello.data(), static_cast<qint64>(hello.size()));
}

// Shared end of the raw path, of negotiation and of the modem-line grace timeout. It clears
// received_ so nothing from before Open reaches the reader.
void NetworkLinePort::finishOpen()
{
    deadline_->stop();
    modemLines_->stop();
    state_ = State::Open;
    errorText_.clear();
    received_.clear();
    outputMoved_.start();
    // Polls at a quarter of stallMs, kept between 50 and 1000 ms: 10000 ms gives 1000, 2000 ms
    // gives 500, 120 ms gives 50.
    outputCheck_->start(std::clamp(timing_.stallMs / 4, 50, 1000));
    qCDebug(lcSerial) << "connected" << device_;
    emit openFinished(true);
}

void NetworkLinePort::negotiated()
{
    // Runs after every chunk but acts only while negotiating and only once binary mode and the
    // line settings are both confirmed.
    if (state_ != State::Negotiating || !codec_->binaryAgreed() || !codec_->lineSettingsConfirmed())
        return;
    // The isActive check starts the grace timer only once, so later chunks do not push its end
    // further out.
    if (codec_->modemLinesConfirmed())
        finishOpen();
    else if (!modemLines_->isActive())
        modemLines_->start(timing_.modemLinesMs);
}

void NetworkLinePort::onReadyRead()
{
    // Set only when payload was appended, so readyRead is emitted once after the whole loop rather
    // than once per chunk.
    bool arrived = false;
    // socket_ is tested on every pass because it becomes null whenever the port fails or closes.
    while (socket_ && socket_->bytesAvailable() > 0) {
        const QByteArray chunk = socket_->read(kReadChunk);
        acknowledgeAtOnce(socket_, false);
        // Counts raw bytes, Telnet bytes included, in windows of at least one second; a window
        // older than 1000 ms starts a new count at 0.
        if (!inputWindow_.isValid() || inputWindow_.elapsed() >= 1000) {
            inputWindow_.start();
            inputInWindow_ = 0;
        }
        inputInWindow_ += chunk.size();
        if (inputInWindow_ > kMaxBytesPerSecond) {
            fail(QStringLiteral("Der Server sendet weit mehr Daten, als eine serielle Leitung mit 9600 Baud tragen "
                                "kann; so antwortet keine Steuerung. Bitte pr\u00fcfen Sie, %1.")
                     .arg(kAddressRight));
            return;
        }
        // The codec splits a chunk into a reply to send back, notes, a failure text and payload
        // data.
        TelnetCodec::Output out = codec_->receive(std::string_view(chunk.constData(), chunk.size()));
        if (!out.reply.empty())
            socket_->write(out.reply.data(), static_cast<qint64>(out.reply.size()));
        for (const std::string& n : out.notes)
            note(QString::fromStdString(n));
        if (!out.failure.empty()) {
            fail(QString::fromStdString(out.failure));
            return;
        }
        // Bytes before the line was set belong to nobody, as in a serial
        // port's buffer before it was opened.
        if (state_ == State::Open && !out.data.empty()) {
            // Checked before appending, so received_ never grows beyond kMaxUnread.
            if (received_.size() + static_cast<qsizetype>(out.data.size()) > kMaxUnread) {
                fail(QStringLiteral("Der Server sendet mehr, als Lumivox annimmt (%1 Byte ungelesen); so antwortet "
                                    "keine Steuerung. Bitte pr\u00fcfen Sie, %2.")
                         .arg(kMaxUnread)
                         .arg(kAddressRight));
                return;
            }
            received_.append(out.data.data(), static_cast<qsizetype>(out.data.size()));
            arrived = true;
        }
        // The payload test above runs before this, so data in the chunk that completes negotiation
        // is dropped as well; only later chunks are kept.
        negotiated();
    }
    if (arrived && state_ == State::Open)
        emit readyRead();
}

void NetworkLinePort::onSocketError(int error)
{
    // "host:port" for the messages below.
    const QString where = QStringLiteral("%1:%2").arg(host_).arg(tcpPort_);
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        fail(QStringLiteral("Der Server %1 weist die Verbindung ab: dort wartet kein Dienst auf Verbindungen. Bitte "
                            "pr\u00fcfen Sie, %2 und %3.")
                 .arg(where, kServerRunning, kAddressRight));
        return;
    case QAbstractSocket::HostNotFoundError:
        fail(QStringLiteral("Den Rechner \u201e%1\u201c kennt das Netz nicht. Bitte pr\u00fcfen Sie die Schreibweise "
                            "der Adresse und %2.")
                 .arg(host_, kVpnUp));
        return;
    // A server-side close is reported by onDisconnected, so it gets the same wording as a normal
    // disconnect.
    case QAbstractSocket::RemoteHostClosedError:
        onDisconnected();
        return;
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        fail(QStringLiteral("Die Verbindung zu %1 ist gest\u00f6rt (das Netz meldet: %2). Bitte pr\u00fcfen Sie die "
                            "Netzwerkverbindung, %3 und %4.")
                 .arg(where, socket_ ? socket_->errorString() : QString(), kVpnUp, kServerRunning));
        return;
    default:
        fail(QStringLiteral("Die Verbindung zu %1 ist gescheitert (%2). Bitte pr\u00fcfen Sie, %3 und %4.")
                 .arg(where, socket_ ? socket_->errorString() : QString(), kServerRunning, kAddressRight));
        return;
    }
}

void NetworkLinePort::onDisconnected()
{
    // After fail or close the state is Closed, so a late disconnect adds no second message.
    if (state_ == State::Closed)
        return;
    const QString where = QStringLiteral("%1:%2").arg(host_).arg(tcpPort_);
    // Open means the server ended a working connection; any earlier state means it closed right
    // after accepting.
    if (state_ == State::Open)
        fail(QStringLiteral("Der Server %1 hat die Verbindung beendet. Vielleicht hat sich ein anderer Benutzer oder "
                            "ein anderes Programm mit ihm verbunden (er l\u00e4sst nur eine Verbindung zu), oder er "
                            "wurde beendet oder neu gestartet. Bitte pr\u00fcfen Sie, %2 und ob jemand anderes "
                            "verbunden ist.")
                 .arg(where, kServerRunning));
    else
        fail(QStringLiteral("Der Server %1 hat die Verbindung gleich wieder beendet. Vielleicht ist schon jemand "
                            "anderes mit ihm verbunden, oder er kann seine serielle Schnittstelle nicht \u00f6ffnen. "
                            "Bitte pr\u00fcfen Sie, ob jemand anderes verbunden ist und %1.")
                 .arg(kAddressRight));
}

void NetworkLinePort::onDeadline()
{
    const QString where = QStringLiteral("%1:%2").arg(host_).arg(tcpPort_);
    // Only the two opening phases have a deadline; a timeout in any other state does nothing.
    if (state_ == State::Connecting)
        fail(QStringLiteral("Der Server %1 antwortet nicht (keine Verbindung nach %2 s). Bitte pr\u00fcfen Sie, %3, "
                            "%4 und %5; auch eine Firewall kann die Verbindung verwerfen.")
                 .arg(where, seconds(timing_.connectMs), kServerRunning, kAddressRight, kVpnUp));
    else if (state_ == State::Negotiating)
        fail(QStringLiteral("Der Server %1 nimmt die Verbindung an, best\u00e4tigt aber die Einstellung der "
                            "Schnittstelle (9600 Baud 8N1) nicht innerhalb von %2 s. Bitte pr\u00fcfen Sie, ob sein "
                            "Port auf RFC 2217 (Telnet) eingestellt ist; sonst die Adresse mit tcp:// statt "
                            "rfc2217:// angeben.")
                 .arg(where, seconds(timing_.negotiateMs)));
}

void NetworkLinePort::checkOutput()
{
    // Only a port that is open and has bytes waiting can stall; an idle connection is never failed
    // here.
    if (state_ != State::Open || !socket_ || socket_->bytesToWrite() == 0)
        return;
    // Example: with stallMs 8000, bytes still queued and no bytesWritten for 9 s, the port fails.
    if (outputMoved_.elapsed() >= timing_.stallMs)
        fail(QStringLiteral("Die Verbindung zu %1:%2 stockt: seit %3 s nimmt das Netz nichts mehr an. Bitte "
                            "pr\u00fcfen Sie die Netzwerkverbindung (WLAN, Kabel), %4 und %5.")
                 .arg(host_)
                 .arg(tcpPort_)
                 .arg(seconds(timing_.stallMs), kVpnUp, kServerRunning));
}

void NetworkLinePort::write(const QByteArray& bytes)
{
    if (state_ != State::Open || !socket_ || bytes.isEmpty())
        return;
    const std::string encoded = codec_->encode(std::string_view(bytes.constData(), bytes.size()));
    // With nothing queued, the clock restarts, so idle time before this write does not count as a
    // stall.
    if (socket_->bytesToWrite() == 0)
        outputMoved_.restart();
    // Queued plus new bytes are compared before writing, so a refused write queues nothing.
    if (socket_->bytesToWrite() + static_cast<qint64>(encoded.size()) > kMaxUnsent) {
        fail(QStringLiteral("Die Verbindung zu %1:%2 stockt: %3 Byte warten darauf, gesendet zu werden. Bitte "
                            "pr\u00fcfen Sie die Netzwerkverbindung (WLAN, Kabel), %4 und %5.")
                 .arg(host_)
                 .arg(tcpPort_)
                 .arg(socket_->bytesToWrite())
                 .arg(kVpnUp, kServerRunning));
        return;
    }
    socket_->write(encoded.data(), static_cast<qint64>(encoded.size()));
}

QByteArray NetworkLinePort::readAll()
{
    // Hands over the buffer and leaves received_ empty in one step.
    return std::exchange(received_, {});
}

// Each note goes to the debug log and the line trace, and is kept among the last kKeptNotes.
void NetworkLinePort::note(const QString& text)
{
    qCDebug(lcSerial).noquote() << device_ << text;
    lineTrace().event(text);
    notes_ << text;
    if (notes_.size() > kKeptNotes)
        notes_.removeFirst();
}

void NetworkLinePort::fail(const QString& text)
{
    const State was = state_;
    // A closed port ignores further failures, so only the first error of a connection is reported.
    if (was == State::Closed)
        return;
    errorText_ = text;
    qCDebug(lcSerial) << "network line failed" << device_ << text;
    // Closes before emitting, so receivers of the signal see a closed port with errorText_ set.
    close();
    // An open line reports lineError; a failed opening reports openFinished(false), except inside
    // open's connectToHost call.
    if (was == State::Open)
        emit lineError(text);
    else if (!opening_)
        emit openFinished(false);
}

}  // namespace lumivox
