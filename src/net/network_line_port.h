#pragma once
// The line to a controller behind a serial device server on the network:
// tcp://HOST:PORT passes the bytes through as they are, rfc2217://HOST:PORT
// speaks Telnet with the serial port option and sets the server's line to
// 9600 baud 8N1 first. Lumivox connects; it never listens.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <memory>

#include "serial/line_port.h"

class QTcpSocket;
class QTimer;

namespace lumivox {

class TelnetCodec;

// device names a server on the network (tcp://... or rfc2217://...), well
// formed or not.
bool isNetworkDevice(const QString& device);

// Opens in the background: open() returns false with openPending() true, and
// openFinished says how it ended. A connection that fails or drops says why
// and what to check, closes the port as a pulled adapter does, and
// present() is false while it is down.
class NetworkLinePort : public LinePort {
    Q_OBJECT
public:
    explicit NetworkLinePort(QObject* parent = nullptr);
    ~NetworkLinePort() override;

    bool open(const QString& device) override;
    void close() override;
    bool isOpen() const override { return state_ == State::Open; }
    QString device() const override { return device_; }
    QString errorText() const override { return errorText_; }
    bool present() const override { return state_ == State::Open; }
    bool openPending() const override { return state_ == State::Connecting || state_ == State::Negotiating; }
    void write(const QByteArray& bytes) override;
    QByteArray readAll() override;

    struct Timing {
        int connectMs = 5000;      // until the server takes the connection
        int negotiateMs = 5000;    // rfc2217: until it confirms the line's settings
        int modemLinesMs = 300;    // rfc2217: how long DTR and RTS may go unconfirmed
        int stallMs = 10000;       // output waiting without any of it going out
    };
    void setTiming(const Timing& timing) { timing_ = timing; }

    // What the server said while connecting and since, for the trace (the
    // last few).
    const QStringList& notes() const { return notes_; }

    // Input beyond what a serial line at 9600 baud could ever carry, and what
    // may wait unread or unsent, in bytes.
    static constexpr qsizetype kMaxBytesPerSecond = 64 * 1024;
    static constexpr qsizetype kMaxUnread = 64 * 1024;
    static constexpr qsizetype kMaxUnsent = 256 * 1024;

private:
    enum class State { Closed, Connecting, Negotiating, Open };

    void onConnected();
    void onReadyRead();
    void onSocketError(int error);
    void onDisconnected();
    void onDeadline();
    void checkOutput();
    void negotiated();
    void finishOpen();
    void note(const QString& text);
    // Ends the connection with text: a pending open fails, an open line
    // reports a fault.
    void fail(const QString& text);
    void dropSocket();

    State state_ = State::Closed;
    bool opening_ = false;    // within open(): a failure is its return value
    QString device_;
    QString host_;
    quint16 tcpPort_ = 0;
    QString errorText_;
    Timing timing_;
    QTcpSocket* socket_ = nullptr;
    std::unique_ptr<TelnetCodec> codec_;
    QTimer* deadline_;        // connecting, negotiating
    QTimer* modemLines_;      // the short wait for DTR and RTS
    QTimer* outputCheck_;     // a stalled network while open
    QElapsedTimer outputMoved_;
    QElapsedTimer inputWindow_;
    qsizetype inputInWindow_ = 0;
    QByteArray received_;
    QStringList notes_;
};

}  // namespace lumivox
