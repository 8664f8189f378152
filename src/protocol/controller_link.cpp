/*
 * Runs the serial link to the controller without any widget. A timer-driven pollTick sends five
 * status requests, reopens a port that a fault closed, and detects features from the identity
 * reply. watchdogTick declares the link lost when the received-byte count did not move between two
 * ticks. Bytes pass through receive, which cuts frames from the buffer and hands each one to
 * subscribers by tag: first in the Immediate phase, then in the AfterCounters phase once the
 * counters are updated. The status replies are handled by subscriptions that the constructor keeps
 * in own_, and these fill the fourteen panels.
 */
#include "protocol/controller_link.h"

#include <algorithm>

#include "core/settings_image.h"
#include "core/text.h"
#include "protocol/live_values.h"
#include "serial/network_address.h"
#include "serial/port_file.h"
#include "serial/line_trace.h"
#include "serial/serial_devices.h"
#include "protocol/log.h"

namespace lumivox {

// The default level is QtWarningMsg, so the qCDebug lines below appear only when this category is
// enabled.
Q_LOGGING_CATEGORY(lcLink, "lumivox.link", QtWarningMsg)

namespace {

// The date a controller reports before its clock was ever set.
constexpr std::string_view kUnsetDate = "01.01.00";

// Every payload or tag shown in a panel or the trace is decoded from Windows-1252 here.
QString text(const std::string& bytes)
{
    return fromWindows1252(bytes);
}

// Every tag the controller sends is three lower-case letters: no handler
// takes another, so the trace calls such a frame rejected.
void traceCut(const std::string& tag)
{
    const auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
    // Such a frame is only traced as rejected; receive still hands it to any subscriber of its
    // tag.
    if (tag.size() == 3 && std::all_of(tag.begin(), tag.end(), letter))
        lineTrace().frameCut(tag);
    else
        lineTrace().frameRejected(tag, QStringLiteral("Kennung ungültig"));
}

}  // namespace

ControllerLink::ControllerLink(SettingsImage& image, std::unique_ptr<LinePort> port, QObject* parent)
    : QObject(parent), image_(image), port_(std::move(port))
{
    // The Identity panel starts as "Keine Verbindung", matching up_ being false.
    panels_[static_cast<int>(Panel::Identity)] = kNoLinkText;
    connect(port_.get(), &LinePort::readyRead, this, &ControllerLink::onReadyRead);
    connect(port_.get(), &LinePort::openFinished, this, &ControllerLink::onOpenFinished);
    connect(port_.get(), &LinePort::lineError, this, [this](const QString& error) {
        // This is computed before closedByFault_ is set, so only the first error after the port
        // closes emits portClosed. Later errors while it stays closed only emit lineError. The
        // flag also makes pollTick reopen the port quietly.
        const bool closed = !port_->isOpen() && !closedByFault_;
        if (closed)
            closedByFault_ = true;
        emit lineError(error);
        if (closed) {
            emit portClosed();
            // Nothing more can come: the link is down now, not a watchdog
            // period later, and a running transfer ends as after a stall.
            if (up_ && !state_.UploadActive)
                declareLinkLost();
        }
    });
    // Every lineError and portClosed also goes to the line trace, including those that pollTick
    // emits.
    connect(this, &ControllerLink::lineError, this, [](const QString& error) { lineTrace().error(error); });
    connect(this, &ControllerLink::portClosed, this, [] { lineTrace().closed(); });
    // This runs last, once the port signals are connected. The handles live in own_.
    registerStatusHandlers();
}

ControllerLink::~ControllerLink()
{
    if (port_->isOpen())
        lineTrace().closed();
    // own_ is cleared first, while subscribers_ still exists, so each handle's reset can
    // unsubscribe on this live link.
    own_.clear();
    subscribers_.clear();
}

// The source is left with no link and id 0, so its destructor unsubscribes nothing.
Subscription::Subscription(Subscription&& other) noexcept : link_(other.link_), id_(other.id_)
{
    other.link_.clear();
    other.id_ = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        // This handle's own subscription ends before it takes over the other one.
        reset();
        link_ = other.link_;
        id_ = other.id_;
        other.link_.clear();
        other.id_ = 0;
    }
    return *this;
}

void Subscription::reset()
{
    // QPointer is null once the link is destroyed, so a handle that outlives its link only clears
    // itself.
    if (link_)
        link_->unsubscribe(id_);
    link_.clear();
    id_ = 0;
}

bool Subscription::active() const
{
    return !link_.isNull() && id_ != 0;
}

// Each string is four bytes including the carriage return, so one tick adds 20 to TxDCount.
const std::array<const char*, 5>& ControllerLink::pollRequests()
{
    // Firmware, date, time, live values, identity.
    static const std::array<const char*, 5> requests = {"sfi\r", "sdt\r", "sti\r", "skd\r", "smo\r"};
    return requests;
}

bool ControllerLink::openComPort(int n)
{
    // An out-of-range number leaves comPort_ as it was. A valid one is stored even if the open
    // then fails.
    if (n < 1 || n > kComPorts) {
        openError_ = QStringLiteral("Ung\u00fcltige Schnittstelle COM %1").arg(n);
        return false;
    }
    comPort_ = n;
    return openDevice(comDevice(n));
}

QStringList ControllerLink::comDevices() const
{
#ifdef Q_OS_WIN
    // On Windows each number is resolved alone, with an empty list.
    QStringList assigned;
    for (int n = 1; n <= kComPorts; ++n)
        assigned << deviceForComPort(n, {});
#else
    // Elsewhere, the listed devices are assigned to numbers together with the remembered port and
    // adapter identity.
    const QStringList assigned =
        assignComPorts(listSerialDevices(), rememberedPort_, rememberedIdentity_, kComPorts);
#endif
    QStringList devices;
    for (int n = 1; n <= kComPorts; ++n) {
        const auto it = comDevices_.find(n);
        // A device set through setComDevice takes precedence over the system's assignment.
        devices << (it != comDevices_.end() ? it->second : deviceForComPort(n, assigned));
    }
    return devices;
}

QString ControllerLink::comDevice(int n) const
{
    // This builds the whole list for one lookup. An out-of-range n gives an empty string.
    return n >= 1 && n <= kComPorts ? comDevices().at(n - 1) : QString();
}

void ControllerLink::rememberAdapter(int n, const QString& identity)
{
    rememberedPort_ = n;
    rememberedIdentity_ = identity;
}

bool ControllerLink::openDevice(const QString& device)
{
    device_ = device;
    // A fresh open is not a quiet reopen, so a later failure is reported through openFailed.
    closedByFault_ = false;
    openError_.clear();
    if (port_->open(device)) {
        // The identity is kept so that reopenAfterFault can find the same adapter under a new
        // name.
        openIdentity_ = identityOfDevice(listSerialDevices(), device);
        lineTrace().opened(device);
        return true;
    }
    // Still being tried: not a failure yet; openFailed says if it becomes one.
    if (port_->openPending())
        return true;
    openError_ = port_->errorText();
    lineTrace().openFailed(device, openError_);
    return false;
}

void ControllerLink::onOpenFinished(bool opened)
{
    if (!opened) {
        openError_ = port_->errorText();
        lineTrace().openFailed(device_, openError_);
        // A quiet reopen after a fault fails quietly, as it always did: the
        // next poll tick tries again.
        if (!closedByFault_)
            emit openFailed(openError_);
        return;
    }
    // The name is taken from the port, since a background open can end on a different name than
    // the one requested.
    device_ = port_->device();
    closedByFault_ = false;
    openIdentity_ = identityOfDevice(listSerialDevices(), device_);
    lineTrace().opened(device_);
}

void ControllerLink::reopenAfterFault()
{
    if (port_->openPending())
        return;   // the port is still trying; starting again would reset its wait
    // A serial server on the network is known by its address alone: it
    // answers under it again or not at all. Each tick tries once, in the
    // background.
    const QString device =
        parseNetworkAddress(device_) ? device_ : deviceOfIdentity(listSerialDevices(), openIdentity_);
    // An empty device means the adapter is not listed now, and this tick is skipped. If the open
    // is pending, onOpenFinished later sets device_ and clears closedByFault_ on success.
    if (device.isEmpty() || !port_->open(device))
        return;
    device_ = device;
    closedByFault_ = false;
}

void ControllerLink::deviceGone()
{
    // With the flag cleared, pollTick no longer calls reopenAfterFault for this port.
    closedByFault_ = false;
    port_->close();
    lineTrace().closed(QStringLiteral("Gerät beendet"));
}

bool ControllerLink::changePort(int n)
{
    // If the open fails, the image and panels are left untouched.
    if (!openComPort(n))
        return false;
    image_.markAllChanged();
    // clearPanels also takes the link down, so the new port starts as Down until an identity
    // arrives.
    clearPanels();
    emit portChanged();
    return true;
}

// Clearing these lets the next Up tick write the port file and send "slr" again. It also lets
// polling resume if an upload was marked active.
void ControllerLink::resetRunFlags()
{
    state_.PortFileWritten = false;
    state_.LogRestartSent = false;
    state_.UploadActive = false;
}

ControllerLink::TickResult ControllerLink::pollTick()
{
    TickResult result;
    if (state_.UploadActive) {
        // During an upload nothing is sent or detected, and the watchdog is idle too.
        result.tick = Tick::Suspended;
        return result;
    }
    // A device file that went without a read error (an adapter pulled
    // while nothing was sent) is a fault all the same.
    if (port_->isOpen() && !port_->present()) {
        port_->close();
        closedByFault_ = true;
        emit lineError(QStringLiteral("Ger\u00e4t nicht mehr vorhanden"));
        emit portClosed();
        if (up_)
            declareLinkLost();
    }
    // After a fault closed the port, try the same adapter again, quietly: a
    // re-plugged adapter or a restarted simulator comes back by itself, under
    // whatever name the system gives it now.
    if (closedByFault_ && !port_->isOpen())
        reopenAfterFault();

    // Counted as sent whether or not the port takes them, as always.
    for (const char* request : pollRequests()) {
        write(QByteArray(request));
        // Example: after 3 ticks TxDCount has grown by 60.
        state_.TxDCount += static_cast<long long>(std::char_traits<char>::length(request));
    }
    setPanel(Panel::Sent, QStringLiteral("TxD: %1").arg(state_.TxDCount));

    if (!up_) {
        // LinkDown stays set until an Up tick, which then emits linkRestored once.
        state_.LinkDown = true;
        // Nothing the controller said may look current while it is gone:
        // firmware, date, time and the live values.
        for (Panel p : {Panel::Firmware, Panel::Date, Panel::Time, Panel::Sun, Panel::Wind, Panel::Outdoor,
                        Panel::Indoor})
            setPanel(p, QString());
        // A date from a link that is gone no longer counts as unset.
        clockUnset_ = false;
        result.tick = Tick::Down;
        return result;
    }

    // Detection runs on every Up tick from the stored identity and firmware number.
    const DetectedFeatures detected = detectFeatures(identity_, firmware_);
    if (detected.check == IdentityCheck::Malformed) {
        // This is set again on every tick while the identity stays malformed. features_ keeps its
        // previous value.
        setFailure(FailureKind::BadIdentity, QString::fromLatin1(kMalformedIdentityText));
        result.tick = Tick::BadIdentity;
        return result;
    }
    if (detected.check == IdentityCheck::Unsupported) {
        // An unsupported type leaves features_ and LinkDown unchanged.
        result.tick = Tick::Unsupported;
        return result;
    }
    features_ = detected.features;
    // The failure that went with the lost link is over.
    if (state_.LinkDown) {
        clearFailure();
        emit linkRestored();
    }
    state_.LinkDown = false;
    result.tick = Tick::Up;

    if (!state_.PortFileWritten && writesPortFile_) {
        // The flag is set before writing, so a failed write is reported once in portFileFailed and
        // not retried in this run.
        state_.PortFileWritten = true;
        result.portFileFailed = !writePortFile(portFilePath(), comPort_, openIdentity_.toStdString());
    }
    if (!state_.LogRestartSent && sendsLogRestart_) {
        // Sent once per run through write, so it is not added to TxDCount, unlike the poll
        // requests.
        write(QByteArrayLiteral("slr"));
        state_.LogRestartSent = true;
    }
    return result;
}

bool ControllerLink::watchdogTick()
{
    if (state_.UploadActive)
        return false;
    // Example: a mark of 120 with RxDCount still 120 means lost. A count of 140 moves the mark to
    // 140 and is not lost. Every tick without traffic declares the loss again.
    const bool lost = state_.RxDCount == state_.WatchdogMark;
    state_.WatchdogMark = state_.RxDCount;
    if (lost)
        declareLinkLost();
    return lost;
}

void ControllerLink::declareLinkLost()
{
    // setLinkUp(false) clears the identity and resets panel 0, then every record except the
    // heating ones is marked changed before listeners hear of it.
    lineTrace().event(trace::kLinkLost);
    setLinkUp(false);
    image_.markAllChangedExceptHeating();
    emit linkLost();
}

Subscription ControllerLink::subscribe(const std::vector<std::string>& tags, Handler handler, Phase phase)
{
    // Ids start at 1, rise and are never reused. A smaller id therefore means an earlier
    // subscription, which dispatch's idLimit relies on. Id 0 stays free for empty handles.
    const long long id = nextId_++;
    subscribers_.push_back(Subscriber{id, tags, phase, std::make_shared<Handler>(std::move(handler))});
    return Subscription(this, id);
}

void ControllerLink::unsubscribe(long long id)
{
    // An unknown id or 0 removes nothing.
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

int ControllerLink::subscribers(const std::string& tag) const
{
    int n = 0;
    for (const Subscriber& s : subscribers_)
        n += std::count(s.tags.begin(), s.tags.end(), tag) > 0 ? 1 : 0;
    return n;
}

void ControllerLink::dispatch(const ReplyFrame& frame, Phase phase, long long idLimit)
{
    // Those subscribed when the frame came, in their order; one that ended
    // meanwhile (its object may be gone) gets nothing.
    std::vector<long long> ids;
    // The ids are collected first because a handler may subscribe or unsubscribe, which changes
    // subscribers_ while the loop runs.
    for (const Subscriber& s : subscribers_)
        if (s.id < idLimit && s.phase == phase && std::find(s.tags.begin(), s.tags.end(), frame.tag) != s.tags.end())
            ids.push_back(s.id);
    for (const long long id : ids) {
        // Each id is looked up again before its call, so a subscription ended by an earlier
        // handler of this frame is skipped.
        const auto it = std::find_if(subscribers_.begin(), subscribers_.end(),
                                     [id](const Subscriber& s) { return s.id == id; });
        if (it == subscribers_.end())
            continue;
        // The copy keeps the callable alive if the handler erases its own entry from subscribers_.
        const std::shared_ptr<Handler> handler = it->handler;
        (*handler)(frame);
    }
}

std::optional<PayloadNumbers> ControllerLink::parseNumbers(const ReplyFrame& frame)
{
    // ParseNumberList is given a local copy, so the frame passed in is not touched.
    std::string payload = frame.payload;
    const ParsedNumbers parsed = ParseNumberList(payload);
    if (!parsed.ok) {
        lineTrace().frameRejected(frame.tag, QStringLiteral("keine Zahl: „%1“").arg(text(parsed.badText)));
        reportBadNumber(parsed.badText);
        return std::nullopt;
    }
    return parsed.numbers;
}

void ControllerLink::reportBadNumber(const std::string& badText)
{
    // The panel is narrow, and the text came from the line.
    setFailure(FailureKind::BadNumber, QStringLiteral("Datenfehler ") + text(badText.substr(0, 12)));
}

void ControllerLink::write(const QByteArray& bytes)
{
    // The port is written even when closed, but only an open port's writes are traced. Nothing is
    // added to TxDCount here.
    if (port_->isOpen())
        lineTrace().sent(bytes);
    port_->write(bytes);
}

void ControllerLink::writeCounted(const QByteArray& bytes)
{
    if (port_->isOpen())
        lineTrace().sent(bytes);
    port_->write(bytes);
    // This adds the byte count as passed, whether or not the port took the bytes.
    state_.TxDCount += bytes.size();
}

void ControllerLink::onReadyRead()
{
    receive(port_->readAll());
}

void ControllerLink::receive(const QByteArray& bytes)
{
    lineTrace().received(bytes);
    buffer_.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // This restarts the timer behind msSinceReceived.
    lastReceived_.start();
    // Each frame with the subscriptions that existed when it was cut.
    std::vector<std::pair<ReplyFrame, long long>> frames;
    for (;;) {
        CutResult cut = buffer_.cut();
        if (cut.discardedStray) {
            // A discarded fragment is shown with " del " and the payload of the last good frame.
            setPanel(Panel::LastFrame, QStringLiteral(" del ") + text(lastPayload_));
            lineTrace().frameRejected({}, QStringLiteral("unvollständig, Anfang oder Ende fehlt"));
        }
        if (cut.droppedBytes > 0)
            lineTrace().frameRejected({}, QStringLiteral("zu lang, %1 Bytes ohne Ende").arg(cut.droppedBytes));
        if (!cut.frame)
            break;
        // idLimit is nextId_ at cut time. A subscription made by a handler of this frame therefore
        // first gets the next frame.
        const auto& [frame, idLimit] = frames.emplace_back(std::move(*cut.frame), nextId_);
        lastPayload_ = frame.payload;
        traceCut(frame.tag);
        qCDebug(lcLink).noquote() << "frame" << text(frame.tag) << withVisibleControls(text(frame.payload));
        setPanel(Panel::LastFrame, text(frame.tag) + QStringLiteral("  ") + text(frame.payload));
        emit frameReceived(frame);
        dispatch(frame, Phase::Immediate, idLimit);
    }
    // RxDCount counts every received byte, including discarded ones. It grows only after all
    // Immediate handlers ran, so the watchdog and AfterCounters handlers see the new total.
    state_.RxDCount += bytes.size();
    updateCounters();
    for (const auto& [frame, idLimit] : frames)
        dispatch(frame, Phase::AfterCounters, idLimit);
}

void ControllerLink::updateCounters()
{
    setPanel(Panel::Received, QStringLiteral("RxD: %1").arg(state_.RxDCount));
    setPanel(Panel::Sent, QStringLiteral("TxD: %1").arg(state_.TxDCount));
    emit countersChanged();
}

QString ControllerLink::panel(int i) const
{
    // An out-of-range index gives an empty string.
    return i >= 0 && i < kPanels ? panels_[i] : QString();
}

void ControllerLink::setPanel(int i, const QString& value)
{
    if (i < 0 || i >= kPanels)
        return;
    panels_[i] = value;
    // The signal is emitted even when the text did not change.
    emit panelChanged(i, value);
}

void ControllerLink::clearPanels()
{
    for (int i = 0; i < kPanels; ++i)
        setPanel(i, QString());
    // The failure is reset without emitting failureChanged, while panel 5 was already cleared
    // above.
    failure_ = {};
    activity_.clear();
    clockUnset_ = false;
    // This puts "Keine Verbindung" back in panel 0 right after the loop blanked it.
    setLinkUp(false);
}

void ControllerLink::setLinkUp(bool up)
{
    if (up != up_)
        qCDebug(lcLink) << (up ? "up:" : "down") << (up ? text(identity_) : QString());
    // Going down always clears the identity and panel 0, even when already down. linkUpChanged is
    // emitted only on a real change.
    if (!up) {
        identity_.clear();
        setPanel(Panel::Identity, kNoLinkText);
    }
    if (up_ == up)
        return;
    up_ = up;
    emit linkUpChanged(up);
}

void ControllerLink::setFailure(FailureKind kind, const QString& text)
{
    // The same text goes to panel 5. An empty text with kind None clears the panel.
    failure_ = {kind, text};
    if (kind != FailureKind::None)
        qCDebug(lcLink) << "failure" << static_cast<int>(kind) << text;
    setPanel(Panel::Failure, text);
    emit failureChanged(failure_);
}

void ControllerLink::clearFailure()
{
    // This emits failureChanged even when no failure was set.
    setFailure(FailureKind::None, QString());
}

void ControllerLink::setActivity(const QString& text)
{
    activity_ = text;
    setPanel(Panel::Activity, text);
}

void ControllerLink::registerStatusHandlers()
{
    own_.push_back(subscribe({"smo"}, [this](const ReplyFrame& f) {
        // The raw identity is stored for detectFeatures in the next pollTick. Any smo reply brings
        // the link up.
        identity_ = f.payload;
        setPanel(Panel::Identity, text(f.payload));
        setLinkUp(true);
    }));
    own_.push_back(subscribe({"sfi"}, [this](const ReplyFrame& f) {
        // The panel shows the payload even when it is unreadable. firmware_ then keeps its earlier
        // value.
        setPanel(Panel::Firmware, QStringLiteral("V") + text(f.payload));
        if (const std::optional<int> firmware = firmwareFromPayload(f.payload))
            firmware_ = *firmware;
        else
            setFailure(FailureKind::BadFirmware, QStringLiteral("Fehler Firmware"));
    }));
    own_.push_back(subscribe({"sdt"}, [this](const ReplyFrame& f) {
        // A controller whose clock was never set reports this date.
        clockUnset_ = f.payload == kUnsetDate;
        setPanel(Panel::Date, text(f.payload));
    }));
    own_.push_back(subscribe({"sti"}, [this](const ReplyFrame& f) { setPanel(Panel::Time, text(f.payload)); }));
    own_.push_back(subscribe({"skd"}, [this](const ReplyFrame& f) {
        const std::optional<PayloadNumbers> n = parseNumbers(f);
        if (!n)
            return;
        // The live values are stored only when every number parsed.
        live_ = *n;
        const LiveDisplay d = liveDisplay(*n, true, features_.hasSensors());
        const std::pair<Panel, const std::optional<std::string>*> panels[] = {{Panel::Sun, &d.panelSun},
                                                                              {Panel::Wind, &d.panelWind},
                                                                              {Panel::Outdoor, &d.panelOutdoor},
                                                                              {Panel::Indoor, &d.panelIndoor}};
        for (const auto& [index, value] : panels)
            if (*value)
                setPanel(index, text(**value));
        emit liveValuesReceived(*n);
    }));
}

}  // namespace lumivox
