/*
 * Puts the controller link on the window by connecting ControllerLink's signals to the controls
 * the faces hand in: status panel texts and tooltips, the line-failure label, the download
 * progress bar, and the live values in the automation fields. The port selector holds kComPorts
 * items, where item index is COM number minus one, followed by two items that ask for a typed
 * device path or a network address; both end in putOnFreeNumber. Each poll tick that finds the
 * link up runs applyFeatures, which shows or hides pages and controls from the tables below.
 * useDemoDevice and useStartPort must come before openPortAtStartUp, which reads demo_ and
 * startPort_ and is the only place the one-second device watch is started.
 */
#include "window/link_view.h"
#include "net/routing_line_port.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <iterator>
#include <utility>

#include "core/text.h"
#include "protocol/live_values.h"
#include "serial/network_address.h"
#include "serial/port_file.h"
#include "serial/port_problem.h"
#include "serial/serial_devices.h"
#include "widgets/dialogs.h"
#include "widgets/page_context.h"
#include "widgets/widgets.h"
#include "window/log.h"

namespace lumivox {

const QString LinkView::kConservatoryUrl = QStringLiteral("www.wintergarten.virelta.example");
const QString LinkView::kRollerShutterUrl = QStringLiteral("www.rollladen.virelta.example");

namespace {

using Rule = bool (*)(const DeviceFeatures&);

// Each rule reduces DeviceFeatures to one bool, so the tables can hold plain function pointers of
// type Rule.
bool sensors(const DeviceFeatures& f) { return f.hasSensors(); }
bool conservatory(const DeviceFeatures& f) { return f.Conservatory; }
bool heating(const DeviceFeatures& f) { return f.Heating(); }
bool groupControl(const DeviceFeatures& f) { return f.GroupControl; }
bool pushButton(const DeviceFeatures& f) { return f.PushButtonAutomatic; }

// Pairs a member pointer into LinkWindowFace with its rule; applyFeatures reaches the widget
// through window_.*page, so the table holds no widget of its own.
struct ShownPage {
    QWidget* LinkWindowFace::*page;
    Rule when;
};

// A page whose rule fails is hidden as a tab, not removed; the shading and wind/rain pages both
// follow the sensor rule.
constexpr ShownPage kPages[] = {
    {.page = &LinkWindowFace::shadingPage, .when = sensors},
    {.page = &LinkWindowFace::windRainPage, .when = sensors},
    {.page = &LinkWindowFace::conservatoryPage, .when = conservatory},
    {.page = &LinkWindowFace::heatingPage, .when = heating},
};

// The same pairing for AutomationFace controls, read through automation_.*control.
struct ShownControl {
    QWidget* AutomationFace::*control;
    Rule when;
};

// A control gated by the controller's features needs a row here; applyFeatures leaves the
// visibility of any control not listed unchanged.
constexpr ShownControl kControls[] = {
    {.control = &AutomationFace::heatingHysteresis, .when = heating},
    {.control = &AutomationFace::heatingHysteresisLabel, .when = heating},
    {.control = &AutomationFace::humidityGroup, .when = conservatory},
    {.control = &AutomationFace::humidityList, .when = conservatory},
    {.control = &AutomationFace::humidityListHeader, .when = conservatory},
    {.control = &AutomationFace::sensorTypes, .when = sensors},
    {.control = &AutomationFace::alarmSetUp, .when = sensors},
    {.control = &AutomationFace::conservatorySettings, .when = conservatory},
    {.control = &AutomationFace::groupControl, .when = groupControl},
    {.control = &AutomationFace::indoorGroup, .when = conservatory},
    {.control = &AutomationFace::indoorGroup2, .when = conservatory},
    {.control = &AutomationFace::pushButtonGroup, .when = pushButton},
    {.control = &AutomationFace::pushButtonListHeader, .when = pushButton},
    {.control = &AutomationFace::pushButtonList, .when = pushButton},
    {.control = &AutomationFace::activeProfile, .when = conservatory},
    {.control = &AutomationFace::copyProfile, .when = conservatory},
};

// Which text of the live display each live value's fields show.
struct LiveField {
    LiveValue value;
    std::string LiveDisplay::*text;
};

// Row order does not matter to showLiveValues. The static_assert below compares counts only, so
// each LiveValue has to appear exactly once.
constexpr LiveField kLiveFields[] = {
    {.value = LiveValue::IndoorCurrent, .text = &LiveDisplay::indoorCurrent},
    {.value = LiveValue::IndoorMin, .text = &LiveDisplay::indoorMin},
    {.value = LiveValue::IndoorMax, .text = &LiveDisplay::indoorMax},
    {.value = LiveValue::OutdoorCurrent, .text = &LiveDisplay::outdoorCurrent},
    {.value = LiveValue::OutdoorMin, .text = &LiveDisplay::outdoorMin},
    {.value = LiveValue::OutdoorMax, .text = &LiveDisplay::outdoorMax},
    {.value = LiveValue::Wind, .text = &LiveDisplay::wind},
    {.value = LiveValue::MaxWind, .text = &LiveDisplay::maxWind},
    {.value = LiveValue::Alarm, .text = &LiveDisplay::alarm},
    {.value = LiveValue::Rain, .text = &LiveDisplay::rain},
    {.value = LiveValue::Humidity, .text = &LiveDisplay::humidity},
    {.value = LiveValue::Brightness, .text = &LiveDisplay::brightness},
};
static_assert(std::size(kLiveFields) == kLiveValueCount, "every live value has its text");

// Shown plain in a free number's tooltip and in parentheses beside it in the opened list, and in
// open-failure messages for a number with no device.
const QString kNoDeviceText = QStringLiteral("kein Ger\u00e4t");

// Shown after an Up tick whose result says the port file could not be written.
const QString kPortFileMessage = QStringLiteral("    Kann Initialisierungs-File nicht schreiben    ");

// Set on lineError, and cleared on linkRestored only while lineFailureShown_ says it is there.
const QString kLineFailureText = QStringLiteral("Fehler RS232");

// What is behind a COM number, shown beside it in the opened list.
constexpr int kDeviceRole = Qt::UserRole + 1;
// A COM number with no device behind it, greyed in the opened list.
constexpr int kNoDeviceRole = Qt::UserRole + 2;
// The items after COM 16.
constexpr int kTypedDeviceIndex = kComPorts;
// With kComPorts items first, these two indices are the first items after the COM numbers.
// Combo_PortNumChange tests them before its range check, so they never reach changePort.
constexpr int kNetworkIndex = kComPorts + 1;
// How often the system's device list is looked at for adapters coming and going.
constexpr int kDeviceWatchMs = 1000;

// One text for the network dialog's prompt, the network item's tooltip and the error on a
// malformed address, so all three name the same forms.
const QString kAddressForms = QStringLiteral("tcp://HOST:PORT (roh) oder rfc2217://HOST:PORT (Telnet mit RFC 2217)");
// The addresses last used, newest first, beside the dialogs' folders in the user's settings.
const QString kRecentAddressesKey = QStringLiteral("Netzwerk/Adressen");

// The opened list shows "COM 3    FT232R USB UART, FTDI, 0403:6001 – /dev/ttyUSB0",
// and a number without a device as "COM 5    (kein Gerät)", greyed but not
// disabled: it may be chosen for an adapter about to be plugged in. The
// closed selector keeps "COM 3".
class PortItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Runs for items of the opened list only, since the delegate is set on the selector's view;
    // the closed selector keeps its plain "COM n" text.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString device = index.data(kDeviceRole).toString();
        // Items without kDeviceRole data, such as the two action items, get no suffix.
        if (!device.isEmpty())
            option->text += QStringLiteral("    ") + device;
        // The normal text brush is replaced by the disabled one, so the item looks grey yet stays
        // selectable and enabled.
        if (index.data(kNoDeviceRole).toBool())
            option->palette.setBrush(QPalette::Text, option->palette.brush(QPalette::Disabled, QPalette::Text));
    }
};

}  // namespace

LinkView::PortFactory& LinkView::portFactory()
{
    // Serial devices and network addresses; a just-plugged adapter that is
    // still busy, and every connect, go on in the background: the window
    // keeps painting meanwhile.
    static PortFactory factory = [] { return makeLinePort(FirstOpen::InBackground); };
    // Returned by reference: assigning to it changes the factory for every window created
    // afterwards; the lambda above is only the first value.
    return factory;
}

// Only wires signals and prepares the device watch; nothing is opened or listed until
// openPortAtStartUp.
LinkView::LinkView(ControllerLink& link, LiveCommands& live, Dialogs& dialogs, const PageContext& context,
                   const LinkWindowFace& window, const ScheduleFace& schedule, const AutomationFace& automation,
                   const QList<QPushButton*>& logbookButtons)
    : link_(link),
      live_(live),
      dialogs_(dialogs),
      context_(context),
      window_(window),
      schedule_(schedule),
      automation_(automation),
      logbookButtons_(logbookButtons)
{
    connect(&link_, &ControllerLink::panelChanged, this, &LinkView::showPanel);
    connect(&link_, &ControllerLink::liveValuesReceived, this, &LinkView::showLiveValues);
    connect(&link_, &ControllerLink::lineError, this, [this] {
        schedule_.lineFailure->setText(kLineFailureText);
        lineFailureShown_ = true;
    });
    connect(&link_, &ControllerLink::linkRestored, this, [this] {
        // The fault's text goes once the controller answers again.
        if (lineFailureShown_)
            schedule_.lineFailure->clear();
        // Reset on every restore, even when no failure text was shown.
        lineFailureShown_ = false;
    });
    connect(&link_, &ControllerLink::countersChanged, this, [this] {
        // Counters also change outside downloads; the bar follows them only while a download is
        // active.
        if (!link_.state().DownloadActive)
            return;
        QProgressBar* bar = schedule_.progress;
        // The count is clamped in long long before the cast to int, so a count past the bar's
        // maximum neither overflows nor overfills it: a count of 5000 on a bar with maximum 4096
        // shows 4096.
        bar->setValue(static_cast<int>(std::min<long long>(link_.state().RxDCount, bar->maximum())));
    });
    // An open that went on in the background and failed after all says why,
    // as an open that failed at once does.
    connect(&link_, &ControllerLink::openFailed, this, [this] { reportOpenFailure(link_.comPort()); });
    // activated fires only on the user's choice, also when the same item is picked again; the
    // setCurrentIndex calls in this class therefore never re-enter Combo_PortNumChange.
    connect(schedule_.portSelector, &QComboBox::activated, this, &LinkView::Combo_PortNumChange);
    // Parented to the selector, so it is deleted with it.
    schedule_.portSelector->setItemDelegate(new PortItemDelegate(schedule_.portSelector));
    // currentIndexChanged fires for programmatic changes too, so the closed selector's tooltip
    // follows every change of the chosen number.
    connect(schedule_.portSelector, &QComboBox::currentIndexChanged, this, &LinkView::showChosenPortTip);
    // Created here but started only at the end of openPortAtStartUp.
    deviceWatch_ = new QTimer(this);
    deviceWatch_->setInterval(kDeviceWatchMs);
    connect(deviceWatch_, &QTimer::timeout, this, &LinkView::refreshPortList);
}

LinkView::~LinkView() = default;

void LinkView::showPanel(int panel, const QString& text)
{
    PanelStatusBar* bar = window_.statusBar;
    // Texts from the line: a control character must not break the line.
    const QString shown = withVisibleControls(text);
    bar->setPanelText(panel, shown);
    QLabel* label = bar->panel(panel);
    if (!label)
        return;
    // A narrow window clips the panels; the whole text stays at hand.
    // A tooltip that looks like markup is shown as markup: escape it.
    const bool markup = Qt::mightBeRichText(shown);
    // The escaped text inside a white-space:pre paragraph keeps the panel's spacing while rendered
    // as markup.
    QString tip = markup ? QStringLiteral("<p style='white-space:pre'>%1</p>").arg(shown.toHtmlEscaped()) : shown;
    // Indexed by the panel number as it comes from the link.
    const QString& hint = panelHints_[static_cast<std::size_t>(panel)];
    if (!hint.isEmpty())
        tip = tip.isEmpty() ? hint : markup ? tip + QStringLiteral("<p>%1</p>").arg(hint) : tip + QLatin1Char('\n') + hint;
    label->setToolTip(tip);
}

void LinkView::setPanelHint(Panel panel, const QString& hint)
{
    panelHints_[static_cast<std::size_t>(panel)] = hint;
    // Repaints at once with the link's current panel text, so the new hint shows without waiting
    // for the next panelChanged.
    showPanel(static_cast<int>(panel), link_.panel(panel));
}

void LinkView::resetRunFlags()
{
    link_.resetRunFlags();
}

void LinkView::showPortInUse()
{
    // The selector index is the COM number minus one.
    schedule_.portSelector->setCurrentIndex(link_.comPort() - 1);
}

void LinkView::openPortAtStartUp()
{
    // The demo always starts on COM 1 and never reads the port file.
    int n = demo_ ? 1 : readPortFile(portFilePath());
    if (!demo_ && !startPort_.isEmpty()) {
        // comPortNumber yields 0 for a start port that is not a "COMn" form; a device path or
        // address then goes on the first free number.
        if (const int number = comPortNumber(startPort_)) {
            n = number;
        } else {
            n = freeNumberFor(startPort_);
            link_.setComDevice(n, startPort_);
        }
    } else if (!demo_) {
        const QString adapter = QString::fromStdString(readPortAdapter(portFilePath()));
        link_.rememberAdapter(n, adapter);
        // A network address is remembered as a path the system does not
        // list; it goes back on its number (on Windows too).
        if (const std::optional<QString> address = networkAddress(deviceOfIdentity({}, adapter)))
            link_.setComDevice(n, *address);
    }
    schedule_.portSelector->setCurrentIndex(n - 1);
    bool opened = false;
    {
        // Listing the ports and opening one look at the devices four times,
        // each a walk through every terminal in sysfs: a quarter of the start.
        const SerialDeviceSnapshot oneLook;
        showPortDevices();
        opened = link_.openComPort(n);
    }
    // Only from here does refreshPortList run each second.
    deviceWatch_->start();
    // A failed open is reported and start-up goes on without a port.
    if (!opened)
        reportOpenFailure(n);
}

void LinkView::showPortDevices()
{
    QComboBox* combo = schedule_.portSelector;
    const QList<SerialDevice> listed = listSerialDevices();
    // Rebuilt in the same "identity=path" form refreshPortList builds, so its comparison sees no
    // change until the system's list really changes.
    listedDevices_.clear();
    for (const SerialDevice& d : listed) {
        listedDevices_ << d.identity() + QLatin1Char('=') + d.path;
        noteDeviceSeen(d.path);
    }
    // Holds at least one entry per COM number; at(i) is read for every selector item up to
    // kComPorts.
    const QStringList devices = link_.comDevices();
    for (int i = 0; i < std::min<int>(combo->count(), kComPorts); ++i) {
        const QString& path = devices.at(i);
        // A network address gets a prefix and any other path shows as itself; a listed device on
        // the same path replaces either with its own label.
        QString label = networkAddress(path) ? QStringLiteral("Netzwerk: ") + path : path;
        for (const SerialDevice& d : listed)
            if (d.path == path)
                label = d.label();
        // One path feeds three roles: the tooltip, the text beside the number in the opened list,
        // and the grey flag of an empty number.
        combo->setItemData(i, path.isEmpty() ? kNoDeviceText : label, Qt::ToolTipRole);
        combo->setItemData(i, path.isEmpty() ? QStringLiteral("(%1)").arg(kNoDeviceText) : label, kDeviceRole);
        combo->setItemData(i, path.isEmpty(), kNoDeviceRole);
    }
    if (combo->count() > kTypedDeviceIndex)
        combo->setItemData(kTypedDeviceIndex,
                           QStringLiteral("Einen Ger\u00e4tepfad eingeben, etwa /dev/serial/by-id/\u2026"),
                           Qt::ToolTipRole);
    if (combo->count() > kNetworkIndex)
        combo->setItemData(kNetworkIndex,
                           QStringLiteral("Einen Schnittstellen-Server im Netzwerk ansprechen: ") + kAddressForms,
                           Qt::ToolTipRole);
    // The opened list is as wide as its longest line.
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
    // The data just changed may be the chosen item's, so the closed selector's tooltip is
    // refreshed too.
    showChosenPortTip();
}

void LinkView::showChosenPortTip()
{
    QComboBox* combo = schedule_.portSelector;
    const int i = combo->currentIndex();
    // The two action items leave the previous tooltip in place.
    if (i >= 0 && i < kComPorts)
        combo->setToolTip(combo->itemData(i, Qt::ToolTipRole).toString());
}

void LinkView::refreshPortList()
{
    QStringList now;
    for (const SerialDevice& d : listSerialDevices())
        now << d.identity() + QLatin1Char('=') + d.path;
    // Any difference in devices, paths or their order repaints the whole list.
    if (now != listedDevices_)
        showPortDevices();
}

void LinkView::chooseTypedDevice()
{
#ifdef Q_OS_WIN
    const QString question = QStringLiteral("Name der seriellen Schnittstelle (etwa COM23):");
#else
    const QString question =
        QStringLiteral("Ger\u00e4tepfad der seriellen Schnittstelle (etwa /dev/serial/by-id/\u2026 oder /dev/ttyUSB0):");
#endif
    // Prefilled with the device behind the port in use.
    const QString path = dialogs_.askText(QStringLiteral("Schnittstelle"), question, link_.comDevice(link_.comPort()));
    // Cancel or an empty answer puts the selector back from the action item onto the port in use.
    if (path.isEmpty()) {
        showPortInUse();
        return;
    }
    putOnFreeNumber(path);
}

void LinkView::chooseNetworkAddress()
{
    QSettings settings = userSettings();
    const QStringList recent = recentAddresses(settings.value(kRecentAddressesKey).toStringList());
    const QString typed = dialogs_.chooseText(QStringLiteral("Netzwerk"),
                                              QStringLiteral("Adresse des Schnittstellen-Servers: ") + kAddressForms,
                                              recent, recent.value(0));
    const std::optional<QString> address = networkAddress(typed);
    // The selector leaves the action item before any error is shown; putOnFreeNumber then moves it
    // to the new number.
    showPortInUse();
    if (!address) {
        // An empty or blank answer is taken as a cancel and reports nothing.
        if (!typed.trimmed().isEmpty())
            dialogs_.error(QStringLiteral("\u201E%1\u201C ist keine Netzwerkadresse. Erwartet wird %2, PORT von 1 bis "
                                          "65535, etwa rfc2217://192.168.1.20:4001.")
                               .arg(withVisibleControls(typed.trimmed()), kAddressForms));
        return;
    }
    // Only a valid address is stored among the recent ones.
    settings.setValue(kRecentAddressesKey, recentAddresses(recent, *address));
    putOnFreeNumber(*address);
}

// With "/dev/ttyUSB0" on COM 1 and nothing on COM 2, "/dev/ttyACM0" gets 2. A path already on a
// number, compared without case, gets that number back. When every number is taken, COM kComPorts
// is returned and its device is replaced.
int LinkView::freeNumberFor(const QString& path) const
{
    // The first number with nothing behind it, else the last one; on
    // Windows, where every number has its port, COM1 ... COM16 are their own.
    const QStringList devices = link_.comDevices();
    for (int i = 0; i < kComPorts; ++i)
        if (devices.at(i).isEmpty() || devices.at(i).compare(path, Qt::CaseInsensitive) == 0)
            return i + 1;
    return kComPorts;
}

// The device is set before the list is repainted and before changePort, so both the list and the
// open see the new path.
void LinkView::putOnFreeNumber(const QString& path)
{
    const int n = freeNumberFor(path);
    link_.setComDevice(n, path);
    schedule_.portSelector->setCurrentIndex(n - 1);
    showPortDevices();
    if (!link_.changePort(n))
        reportOpenFailure(n);
}

void LinkView::useDemoDevice(const QString& device)
{
    demo_ = true;
    link_.setComDevice(1, device);
    // The port file is never written while the demo runs.
    link_.setWritesPortFile(false);
}

void LinkView::demoDeviceMoved(const QString& device)
{
    link_.setComDevice(1, device);
    showPortDevices();
    // Reopened only while COM 1 is the port in use; another chosen port is left alone.
    if (link_.comPort() == 1)
        link_.openComPort(1);
}

void LinkView::Combo_PortNumChange(int index)
{
    qCDebug(lcWindow) << "port chosen: item" << index;
    if (index == kTypedDeviceIndex) {
        chooseTypedDevice();
        return;
    }
    if (index == kNetworkIndex) {
        chooseNetworkAddress();
        return;
    }
    // An index of -1 gives 0 and is refused here with the others out of range.
    const int n = index + 1;
    if (n < 1 || n > kComPorts) {
        // Refused: the selector goes back to the port in use.
        showPortInUse();
        dialogs_.error(QStringLiteral("Ung\u00fcltige Schnittstelle"));
        return;
    }
    // An adapter may have come or gone since the list was filled.
    showPortDevices();
    if (!link_.changePort(n))
        reportOpenFailure(n);
}

void LinkView::reportOpenFailure(int port)
{
    qCDebug(lcWindow) << "COM" << port << "not opened:" << link_.openError();
    // A number with no device shows the no-device text in place of a path.
    const QString device = link_.comDevice(port);
    dialogs_.error(QStringLiteral("COM %1 (%2): %3")
                       .arg(QString::number(port), device.isEmpty() ? kNoDeviceText : device, link_.openError()));
}

// Every tick ends in animateDot except BadIdentity and Unsupported, which return before it.
void LinkView::Timer1Timer()
{
    const ControllerLink::TickResult result = link_.pollTick();
    switch (result.tick) {
    case ControllerLink::Tick::Suspended:
        break;
    case ControllerLink::Tick::Down:
        showLinkDown();
        break;
    case ControllerLink::Tick::BadIdentity:
        return;   // reported in the failure panel; the next tick tries again
    case ControllerLink::Tick::Unsupported:
        // The poll stops for good here; the window is expected to end on controllerUnsupported.
        window_.poll->stop();
        dialogs_.error(fromWindows1252(kUnsupportedControllerMessage));
        emit controllerUnsupported();
        return;
    case ControllerLink::Tick::Up:
        // Features are applied again on every Up tick, so pages and controls follow a controller
        // whose kind changes.
        applyFeatures(link_.features());
        if (result.portFileFailed)
            dialogs_.error(kPortFileMessage);
        break;
    }
    animateDot();
}

void LinkView::Timer3Timer()
{
    link_.watchdogTick();
}

void LinkView::DCF77_LED_TimerTimer()
{
    live_.timeSignalTick();
}

void LinkView::showLinkDown()
{
    // Pages and controls keep their last visibility; only the label and the logbook buttons
    // change.
    window_.noLink->show();
    setLogbookButtonsEnabled(false);
}

void LinkView::setLogbookButtonsEnabled(bool on)
{
    for (QPushButton* button : logbookButtons_)
        button->setEnabled(on);
}

void LinkView::applyFeatures(const DeviceFeatures& f)
{
    for (const ShownPage& shown : kPages)
        window_.pages->setTabVisible(window_.pages->indexOf(window_.*shown.page), shown.when(f));
    window_.noLink->hide();

    showTransferButtons();
    setLogbookButtonsEnabled(true);

    for (const ShownControl& shown : kControls)
        (automation_.*shown.control)->setVisible(shown.when(f));
    // The controller's kind decides which of the two addresses the label shows.
    window_.url->setText(f.Conservatory ? kConservatoryUrl : kRollerShutterUrl);
}

void LinkView::showTransferButtons()
{
    // Both pairs sit on the same spot; the controller's kind picks the pair.
    QPushButton* shownPair[] = {schedule_.downloadConservatory, schedule_.uploadConservatory};
    QPushButton* hiddenPair[] = {schedule_.downloadShutters, schedule_.uploadShutters};
    if (!link_.features().Conservatory)
        std::swap(shownPair, hiddenPair);
    for (QPushButton* button : shownPair) {
        // Each shown button is enabled again every time.
        button->setEnabled(true);
        button->show();
    }
    for (QPushButton* button : hiddenPair)
        button->hide();
}

void LinkView::animateDot()
{
    ShapeWidget* dot = window_.dot;
    // With the link down the dot is only made red; its shape stays as it was.
    if (!link_.linkUp()) {
        dot->setColor(Qt::red);
        return;
    }
    // While the link is up each tick toggles: red becomes a magenta circle, any other colour
    // becomes a red rectangle.
    if (dot->color() == QColor(Qt::red)) {
        dot->setColor(QColor(0xFF, 0x00, 0xFF));
        dot->setShape(ShapeWidget::Shape::Circle);
    } else {
        dot->setColor(Qt::red);
        dot->setShape(ShapeWidget::Shape::Rectangle);
    }
}

void LinkView::showLiveValues(const PayloadNumbers& numbers)
{
    // The texts depend on LuxMittel from the page context and on whether the controller has
    // sensors.
    const LiveDisplay d = liveDisplay(numbers, context_.LuxMittel, link_.features().hasSensors());
    for (const LiveField& f : kLiveFields) {
        const QString text = fromWindows1252(d.*f.text);
        // One live value may be shown in several fields across the pages.
        for (QLineEdit* field : automation_.fields(f.value))
            field->setText(text);
    }
    QProgressBar* bar = automation_.windBar;
    // The range is set on every update, so the bar's value is always out of 100.
    bar->setRange(0, 100);
    bar->setValue(d.windBarValue);
    bar->setVisible(d.windBarVisible);
}

}  // namespace lumivox
