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

#include "link/features.h"
#include "link/framing.h"
#include "link/line_port.h"

namespace lumivox {

// "Lumivox.ini", where this user may write it: the working directory, as the
// program always kept it; on Windows the user's local application data, since
// the program's own folder is under Program Files.
std::filesystem::path portFilePath();
// A folder that holds the file instead, when set (tests use their own).
QString& portFileFolder();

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
    static constexpr int kPanels = 14;

    enum class Tick {
        Suspended,     // an upload runs: nothing polled, nothing detected
        Down,          // panel 0 reads "Keine Verbindung"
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

    bool linkUp() const { return panels_[0] != kNoLinkText; }
    // Milliseconds since characters last arrived; -1 before any did.
    qint64 msSinceReceived() const { return lastReceived_.isValid() ? lastReceived_.elapsed() : -1; }
    const DeviceFeatures& features() const { return features_; }
    int firmware() const { return firmware_; }
    LinkState& state() { return state_; }
    const LinkState& state() const { return state_; }
    const ReceiveBuffer& receiveBuffer() const { return buffer_; }
    const std::string& lastPayload() const { return lastPayload_; }
    const std::optional<PayloadNumbers>& liveNumbers() const { return live_; }

    QString panel(int i) const;
    void setPanel(int i, const QString& text);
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

private:
    friend class Subscription;
    void unsubscribe(long long id);
    // To the subscribers of frame's tag in phase that subscribed before
    // idLimit.
    void dispatch(const ReplyFrame& frame, Phase phase, long long idLimit);
    void onReadyRead();
    void registerStatusHandlers();
    // No character can come any more, or none came for a watchdog period.
    void declareLinkLost();
    // The port closed itself after a fault: reopen the same adapter,
    // wherever the system lists it now.
    void reopenAfterFault();
    void updateCounters();

    SettingsImage& image_;
    std::unique_ptr<LinePort> port_;
    ReceiveBuffer buffer_;
    std::string lastPayload_;
    std::array<QString, kPanels> panels_;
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
