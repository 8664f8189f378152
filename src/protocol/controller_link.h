#pragma once
// The link to the controller without any widget: port, poll tick, watchdog,
// frame cutting and dispatch, status panels, live values. The window shows
// what it reports (LinkView); lumivox-cli drives it directly.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/features.h"
#include "protocol/framing.h"
#include "serial/line_port.h"
#include "serial/port_file_location.h"

namespace lumivox {

struct SettingsImage;
class ControllerLink;

// A subscription to frames of some tags. It ends when this handle goes (or
// is reset), so no handler outlives the object it calls into; a link that
// goes first leaves the handle empty.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset();
    bool active() const;

private:
    friend class ControllerLink;
    Subscription(ControllerLink* link, long long id) : link_(link), id_(id) {}

    QPointer<ControllerLink> link_;
    long long id_ = 0;
};

inline const QString kNoLinkText = QStringLiteral("Keine Verbindung");

// The fourteen status panels, by what each shows. The window's status bar
// is a view of them; nothing reads a panel back to learn the link's state.
enum class Panel : int {
    Identity = 0,    // the controller's identity, or "Keine Verbindung"
    Firmware = 1,
    Date = 2,
    Time = 3,
    Spare = 4,       // never shown
    Failure = 5,     // the last failure, in words
    Activity = 6,    // what a transfer is doing now
    Sun = 7,
    Wind = 8,
    Outdoor = 9,
    Indoor = 10,
    Received = 11,   // "RxD: n"
    Sent = 12,       // "TxD: n"
    LastFrame = 13,  // the last frame, for diagnosis
};
inline constexpr int kPanelCount = 14;

// What went wrong last, as a kind the program acts on and the text the
// user reads (the same text panel 5 shows).
enum class FailureKind {
    None,
    BadNumber,      // a reply's number that is not a decimal integer
    BadFirmware,    // the firmware reply could not be read
    BadIdentity,    // the identity reply is unusable
    Transfer,       // a download or upload ended early or was refused in part
    Logbook,        // the logbook read or save ended early
};
struct LinkFailure {
    FailureKind kind = FailureKind::None;
    QString text;
};

// Counters and flags of the link, read and set by the transfer sessions.
struct LinkState {
    bool LinkDown = false;
    bool DownloadActive = false;
    bool UploadActive = false;
    long long RxDCount = 0;
    long long TxDCount = 0;
    long long WatchdogMark = 0;
    bool PortFileWritten = false;
    bool LogRestartSent = false;
};

class ControllerLink : public QObject {
    Q_OBJECT
public:
    static constexpr int kPanels = kPanelCount;

    enum class Tick {
        Suspended,     // an upload runs: nothing polled, nothing detected
        Down,          // no identity since the link was last lost
        Up,            // features detected from the identity
        BadIdentity,   // identity unusable; reported in panel 5, tick skipped
        Unsupported,   // a type this program does not serve
    };
    struct TickResult {
        Tick tick = Tick::Down;
        bool portFileFailed = false;   // "Lumivox.ini" could not be written
    };

    // When frame handlers run within one received-characters event: at once,
    // in frame order, or after the counters were updated (upload steps).
    enum class Phase { Immediate, AfterCounters };
    // A handler reads the frame it is handed; several may share a tag.
    using Handler = std::function<void(const ReplyFrame&)>;

    ControllerLink(SettingsImage& image, std::unique_ptr<LinePort> port, QObject* parent = nullptr);
    ~ControllerLink() override;

    LinePort& port() { return *port_; }
    SettingsImage& image() { return image_; }

    // Port by number 1 ... 16 (the window's selector). False with the port's
    // error text when it cannot be opened; the program keeps running.
    bool openComPort(int n);
    // Any device path (lumivox-cli, tests).
    bool openDevice(const QString& device);
    // The device of a port number; setComDevice overrides it (the demo puts
    // its simulated controller on COM 1, a typed device path takes a free
    // number).
    QString comDevice(int n) const;
    // The devices of COM 1 ... 16 at once (one look at the system's list).
    QStringList comDevices() const;
    void setComDevice(int n, const QString& device) { comDevices_[n] = device; }
    // The adapter the port file remembers for its port: it keeps that number
    // wherever the system lists it.
    void rememberAdapter(int n, const QString& identity);
    // What the open device is remembered by (see SerialDevice::identity).
    QString openIdentity() const { return openIdentity_; }
    // The device behind the port has ended for good (the demo's simulator
    // quit): close it and stop reopening it after faults, because the system
    // may hand its name to another terminal.
    void deviceGone();
    int comPort() const { return comPort_; }
    QString openError() const { return openError_; }

    // The user chose another port: open it, mark every record changed and
    // clear the fourteen panels.
    bool changePort(int n);

    // Start-up: "Lumivox.ini" written, "slr" sent and upload reset.
    void resetRunFlags();
    // lumivox-cli and the demo leave the port file and the controller's
    // logbook pointer alone.
    void setWritesPortFile(bool on) { writesPortFile_ = on; }
    void setSendsLogRestart(bool on) { sendsLogRestart_ = on; }

    TickResult pollTick();
    // True when it declared the link lost.
    bool watchdogTick();

    // The frames of these tags go to handler while the returned handle
    // lives. Subscribers of one tag run in the order they subscribed. One
    // that subscribes during a frame gets the next; one that ends gets
    // nothing more, even of the frame at hand.
    [[nodiscard]] Subscription subscribe(const std::vector<std::string>& tags, Handler handler,
                                         Phase phase = Phase::Immediate);
    // Subscribers of tag right now, for tests.
    int subscribers(const std::string& tag) const;

    // Parses a frame's payload into N0 ... N15. A number that is not a
    // decimal integer reports itself in panel 5 and gives nothing.
    std::optional<PayloadNumbers> parseNumbers(const ReplyFrame& frame);
    // Reports a payload number that is not a decimal integer in panel 5.
    void reportBadNumber(const std::string& text);

    void write(const QByteArray& bytes);
    // Counted writes add to TxDCount.
    void writeCounted(const QByteArray& bytes);

    // Feeds bytes as if they had arrived on the line.
    void receive(const QByteArray& bytes);

    // The controller answered with its identity since the link was last
    // declared lost (or the port changed).
    bool linkUp() const { return up_; }
    // The identity as the controller sent it (Windows-1252 bytes); empty
    // while the link is down.
    const std::string& identity() const { return identity_; }
    // The controller's last date reply was the unset "01.01.00": its clock
    // was never set (by the time signal or by hand). False while no date is
    // known.
    bool clockUnset() const { return clockUnset_; }
    // The last failure; kind None once it is over.
    const LinkFailure& failure() const { return failure_; }
    void setFailure(FailureKind kind, const QString& text);
    void clearFailure();
    // What a running transfer is doing, in words (panel 6).
    const QString& activity() const { return activity_; }
    void setActivity(const QString& text);
    // Milliseconds since characters last arrived; -1 before any did.
    qint64 msSinceReceived() const { return lastReceived_.isValid() ? lastReceived_.elapsed() : -1; }
    const DeviceFeatures& features() const { return features_; }
    int firmware() const { return firmware_; }
    LinkState& state() { return state_; }
    const LinkState& state() const { return state_; }
    const ReceiveBuffer& receiveBuffer() const { return buffer_; }
    const std::optional<PayloadNumbers>& liveNumbers() const { return live_; }

    // The panels' texts: a view for the status bar and for tests.
    QString panel(int i) const;
    QString panel(Panel p) const { return panel(static_cast<int>(p)); }
    void setPanel(int i, const QString& text);
    void setPanel(Panel p, const QString& text) { setPanel(static_cast<int>(p), text); }
    void clearPanels();

    // The poll requests, in order.
    static const std::array<const char*, 5>& pollRequests();

signals:
    void panelChanged(int panel, const QString& text);
    void frameReceived(const ReplyFrame& frame);
    void liveValuesReceived(const PayloadNumbers& numbers);
    void countersChanged();
    void lineError(const QString& text);
    // The port closed itself after a fault.
    void portClosed();
    // The watchdog found no character since its previous tick.
    void linkLost();
    // The user chose another port: another controller may be on it.
    void portChanged();
    // A poll found the controller again after the link was down.
    void linkRestored();
    // An open that the port went on trying in the background failed after
    // all (openError() says why); openComPort had returned true.
    void openFailed(const QString& error);
    // linkUp() changed.
    void linkUpChanged(bool up);
    void failureChanged(const LinkFailure& failure);

private:
    friend class Subscription;
    void unsubscribe(long long id);
    // To the subscribers of frame's tag in phase that subscribed before
    // idLimit.
    void dispatch(const ReplyFrame& frame, Phase phase, long long idLimit);
    void onReadyRead();
    void onOpenFinished(bool opened);
    void registerStatusHandlers();
    // No character can come any more, or none came for a watchdog period.
    void declareLinkLost();
    // The port closed itself after a fault: reopen the same adapter,
    // wherever the system lists it now.
    void reopenAfterFault();
    void updateCounters();
    void setLinkUp(bool up);

    SettingsImage& image_;
    std::unique_ptr<LinePort> port_;
    ReceiveBuffer buffer_;
    std::string lastPayload_;
    std::array<QString, kPanels> panels_;
    bool up_ = false;
    std::string identity_;
    bool clockUnset_ = false;
    LinkFailure failure_;
    QString activity_;
    LinkState state_;
    DeviceFeatures features_;
    int firmware_ = 0;
    int comPort_ = 1;
    QString openError_;
    QString device_;
    QString openIdentity_;
    int rememberedPort_ = 0;
    QString rememberedIdentity_;
    bool closedByFault_ = false;
    bool writesPortFile_ = true;
    bool sendsLogRestart_ = true;
    std::optional<PayloadNumbers> live_;
    struct Subscriber {
        long long id;
        std::vector<std::string> tags;
        Phase phase;
        std::shared_ptr<Handler> handler;   // shared: a handler may end its own subscription
    };
    std::vector<Subscriber> subscribers_;
    long long nextId_ = 1;
    QElapsedTimer lastReceived_;
    std::vector<Subscription> own_;   // the status replies of this class
    std::map<int, QString> comDevices_;
};

}  // namespace lumivox
