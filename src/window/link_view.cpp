#include "window/link_view.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QAbstractItemView>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTimer>
#include <utility>

#include "core/text.h"
#include "link/live_values.h"
#include "link/port_file.h"
#include "link/port_problem.h"
#include "link/serial_devices.h"
#include "widgets/widgets.h"
#include "window/main_window.h"

namespace lumivox {

const QString LinkView::kConservatoryUrl = QStringLiteral("www.wintergarten.virelta.example");
const QString LinkView::kRollerShutterUrl = QStringLiteral("www.rollladen.virelta.example");

namespace {

using Rule = bool (*)(const DeviceFeatures&);

bool sensors(const DeviceFeatures& f) { return f.hasSensors(); }
bool conservatory(const DeviceFeatures& f) { return f.Conservatory; }
bool heating(const DeviceFeatures& f) { return f.Heating(); }
bool groupControl(const DeviceFeatures& f) { return f.GroupControl; }
bool pushButton(const DeviceFeatures& f) { return f.PushButtonAutomatic; }

struct Shown {
    const char* name;
    Rule when;
};

constexpr Shown kPages[] = {
    {"Beschattung_Maske", sensors},
    {"Wind_Regen_Maske", sensors},
    {"Wintergarten_Maske", conservatory},
    {"Heizung_Maske", heating},
};

constexpr Shown kControls[] = {
    {"Heiz_Hysterese", heating},
    {"Heiz_Hysterese_Label", heating},
    {"FeuchteSteuerung", conservatory},
    {"RelF_Liste", conservatory},
    {"RelF_Label_7", conservatory},
    {"GroupBox_SensorTypen", sensors},
    {"GroupBox_AlarmSetUp", sensors},
    {"GroupBox_WintergStrg", conservatory},
    {"GroupBox_GZS", groupControl},
    {"GroupBoxInnentemperatur", conservatory},
    {"GroupBoxInnentemperatur2", conservatory},
    {"GroupBox_Tast_Automatik", pushButton},
    {"Tast_Label2", pushButton},
    {"Tast_Liste", pushButton},
    {"AktivesProfil", conservatory},
    {"Profil_Kopieren", conservatory},
};

// The live fields, on every page that shows them.
struct LiveField {
    std::array<const char*, 3> names;
    std::string LiveDisplay::*text;
};

const LiveField kLiveFields[] = {
    {{"IT_Aktuell", "IT_Aktuell2", "IT_Aktuell3"}, &LiveDisplay::indoorCurrent},
    {{"IT_Min", "IT_Min2", "IT_Min3"}, &LiveDisplay::indoorMin},
    {{"IT_Max", "IT_Max2", "IT_Max3"}, &LiveDisplay::indoorMax},
    {{"AT_Aktuell", "AT_Aktuell2", "AT_Aktuell3"}, &LiveDisplay::outdoorCurrent},
    {{"AT_Min", "AT_min2", "AT_Min3"}, &LiveDisplay::outdoorMin},
    {{"AT_Max", "AT_Max2", "AT_Max3"}, &LiveDisplay::outdoorMax},
    {{"AktWind"}, &LiveDisplay::wind},
    {{"MaxWind"}, &LiveDisplay::maxWind},
    {{"AlarmStatus"}, &LiveDisplay::alarm},
    {{"RegenStatus"}, &LiveDisplay::rain},
    {{"RelFeuchte"}, &LiveDisplay::humidity},
    {{"BA_LuxAktuell", "DM_LuxAktuell", "DA_LuxAktuell"}, &LiveDisplay::brightness},
};

// Controls found by name elsewhere in this file.
constexpr const char* kOtherControls[] = {"KeineVerbindung_Label", "URL_Label", "Label21", "ProgressBar",
                                          "Combo_PortNum", "WindProgressBar", "Send_Button_WS", "Read_Button_WS",
                                          "Send_Button_RS", "Read_Button_RS"};

constexpr const char* kLogbookButtons[] = {"Logbuch_Button", "Logbuch_Anfang", "Logbuch_save_Button",
                                           "Logbuch_Loeschen"};

const QString kNoDeviceText = QStringLiteral("kein Ger\u00e4t");

const QString kPortFileMessage = QStringLiteral("    Kann Initialisierungs-File nicht schreiben    ");

// Line edits and labels both show live texts.
void setControlText(const TVirelta& window, const char* name, const QString& text)
{
    QWidget* w = control(&window, QString::fromLatin1(name));
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
}

void setShown(const TVirelta& window, const char* name, bool shown)
{
    if (QWidget* w = control(&window, QString::fromLatin1(name)))
        w->setVisible(shown);
}

QComboBox* portSelector(const TVirelta& window)
{
    return control<QComboBox>(&window, QStringLiteral("Combo_PortNum"));
}

// What is behind a COM number, shown beside it in the opened list.
constexpr int kDeviceRole = Qt::UserRole + 1;
// The item after COM 16.
constexpr int kTypedDeviceIndex = kComPorts;
// How often the system's device list is looked at for adapters coming and going.
constexpr int kDeviceWatchMs = 1000;

// The opened list shows "COM 3   FT232R USB UART, FTDI, 0403:6001 – /dev/ttyUSB0";
// the closed selector keeps "COM 3".
class PortItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString device = index.data(kDeviceRole).toString();
        if (!device.isEmpty())
            option->text += QStringLiteral("    ") + device;
    }
};

}  // namespace

LinkView::PortFactory& LinkView::portFactory()
{
    static PortFactory factory = [] { return std::unique_ptr<LinePort>(std::make_unique<SerialLinePort>()); };
    return factory;
}

LinkView::LinkView(TVirelta& window)
    : window_(window),
      link_(std::make_unique<ControllerLink>(window.model(), portFactory()())),
      live_(std::make_unique<LiveCommands>(*link_))
{
    connect(link_.get(), &ControllerLink::panelChanged, this, [this](int panel, const QString& text) {
        PanelStatusBar* bar = window_.statusBar1();
        // Texts from the line: a control character must not break the line.
        const QString shown = withVisibleControls(text);
        bar->setPanelText(panel, shown);
        // A narrow window clips the panels; the whole text stays at hand.
        // A tooltip that looks like markup is shown as markup: escape it.
        if (QLabel* label = bar->panel(panel))
            label->setToolTip(Qt::mightBeRichText(shown)
                                  ? QStringLiteral("<p style='white-space:pre'>%1</p>").arg(shown.toHtmlEscaped())
                                  : shown);
    });
    connect(link_.get(), &ControllerLink::liveValuesReceived, this, &LinkView::showLiveValues);
    connect(link_.get(), &ControllerLink::lineError, this, [this] {
        if (auto* label = control<QLabel>(&window_, QStringLiteral("Label21")))
            label->setText(QStringLiteral("Fehler RS232"));
    });
    connect(link_.get(), &ControllerLink::linkRestored, this, [this] {
        if (auto* label = control<QLabel>(&window_, QStringLiteral("Label21")))
            if (label->text() == QStringLiteral("Fehler RS232"))
                label->clear();
    });
    connect(link_.get(), &ControllerLink::countersChanged, this, [this] {
        if (!link_->state().DownloadActive)
            return;
        if (auto* bar = control<QProgressBar>(&window_, QStringLiteral("ProgressBar")))
            bar->setValue(static_cast<int>(std::min<long long>(link_->state().RxDCount, bar->maximum())));
    });
    if (QComboBox* combo = portSelector(window_)) {
        connect(combo, &QComboBox::activated, this, &LinkView::Combo_PortNumChange);
        combo->setItemDelegate(new PortItemDelegate(combo));
    }
    deviceWatch_ = new QTimer(this);
    deviceWatch_->setInterval(kDeviceWatchMs);
    connect(deviceWatch_, &QTimer::timeout, this, &LinkView::refreshPortList);
}

LinkView::~LinkView() = default;

QStringList LinkView::pageNames()
{
    QStringList names;
    for (const Shown& page : kPages)
        names << QString::fromLatin1(page.name);
    return names;
}

QStringList LinkView::controlNames()
{
    QStringList names;
    for (const Shown& c : kControls)
        names << QString::fromLatin1(c.name);
    for (const LiveField& f : kLiveFields)
        for (const char* name : f.names)
            if (name)
                names << QString::fromLatin1(name);
    for (const char* name : kOtherControls)
        names << QString::fromLatin1(name);
    return names;
}

QStringList LinkView::logbookButtonNames()
{
    QStringList names;
    for (const char* name : kLogbookButtons)
        names << QString::fromLatin1(name);
    return names;
}

void LinkView::resetRunFlags()
{
    link_->resetRunFlags();
}

void LinkView::openPortAtStartUp()
{
    const int n = demo_ ? 1 : readPortFile(portFilePath());
    if (!demo_)
        link_->rememberAdapter(n, QString::fromStdString(readPortAdapter(portFilePath())));
    if (QComboBox* combo = portSelector(window_))
        combo->setCurrentIndex(n - 1);
    showPortDevices();
    deviceWatch_->start();
    if (!link_->openComPort(n))
        reportOpenFailure(n);
}

void LinkView::showPortDevices()
{
    QComboBox* combo = portSelector(window_);
    if (!combo)
        return;
    const QList<SerialDevice> listed = listSerialDevices();
    listedDevices_.clear();
    for (const SerialDevice& d : listed) {
        listedDevices_ << d.identity() + QLatin1Char('=') + d.path;
        noteDeviceSeen(d.path);
    }
    const QStringList devices = link_->comDevices();
    for (int i = 0; i < std::min<int>(combo->count(), kComPorts); ++i) {
        const QString& path = devices.at(i);
        QString label = path;
        for (const SerialDevice& d : listed)
            if (d.path == path)
                label = d.label();
        combo->setItemData(i, path.isEmpty() ? kNoDeviceText : label, Qt::ToolTipRole);
        combo->setItemData(i, path.isEmpty() ? QString() : label, kDeviceRole);
    }
    if (combo->count() > kTypedDeviceIndex)
        combo->setItemData(kTypedDeviceIndex,
                           QStringLiteral("Einen Ger\u00e4tepfad eingeben, etwa /dev/serial/by-id/\u2026"),
                           Qt::ToolTipRole);
    // The opened list is as wide as its longest line.
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
}

void LinkView::refreshPortList()
{
    QStringList now;
    for (const SerialDevice& d : listSerialDevices())
        now << d.identity() + QLatin1Char('=') + d.path;
    if (now != listedDevices_)
        showPortDevices();
}

void LinkView::chooseTypedDevice()
{
    QComboBox* combo = portSelector(window_);
#ifdef Q_OS_WIN
    const QString question = QStringLiteral("Name der seriellen Schnittstelle (etwa COM23):");
#else
    const QString question =
        QStringLiteral("Ger\u00e4tepfad der seriellen Schnittstelle (etwa /dev/serial/by-id/\u2026 oder /dev/ttyUSB0):");
#endif
    const QString path =
        window_.dialogs().askText(QStringLiteral("Schnittstelle"), question, link_->comDevice(link_->comPort()));
    if (path.isEmpty()) {
        if (combo)
            combo->setCurrentIndex(link_->comPort() - 1);
        return;
    }
    // The first number with nothing behind it, else the last one; on
    // Windows, where every number has its port, COM1 ... COM16 are their own.
    const QStringList devices = link_->comDevices();
    int n = kComPorts;
    for (int i = 0; i < kComPorts; ++i)
        if (devices.at(i).isEmpty() || devices.at(i).compare(path, Qt::CaseInsensitive) == 0) {
            n = i + 1;
            break;
        }
    link_->setComDevice(n, path);
    if (combo)
        combo->setCurrentIndex(n - 1);
    showPortDevices();
    if (!link_->changePort(n))
        reportOpenFailure(n);
}

void LinkView::useDemoDevice(const QString& device)
{
    demo_ = true;
    link_->setComDevice(1, device);
    link_->setWritesPortFile(false);
}

void LinkView::demoDeviceMoved(const QString& device)
{
    link_->setComDevice(1, device);
    showPortDevices();
    if (link_->comPort() == 1)
        link_->openComPort(1);
}

void LinkView::Combo_PortNumChange(int index)
{
    if (index == kTypedDeviceIndex) {
        chooseTypedDevice();
        return;
    }
    const int n = index + 1;
    if (n < 1 || n > kComPorts) {
        // Refused: the selector goes back to the port in use.
        if (QComboBox* combo = portSelector(window_))
            combo->setCurrentIndex(link_->comPort() - 1);
        window_.dialogs().error(QStringLiteral("Ung\u00fcltige Schnittstelle"));
        return;
    }
    // An adapter may have come or gone since the list was filled.
    showPortDevices();
    if (!link_->changePort(n))
        reportOpenFailure(n);
}

void LinkView::reportOpenFailure(int port)
{
    const QString device = link_->comDevice(port);
    window_.dialogs().error(QStringLiteral("COM %1 (%2): %3")
                                .arg(QString::number(port), device.isEmpty() ? kNoDeviceText : device,
                                     link_->openError()));
}

void LinkView::Timer1Timer()
{
    const ControllerLink::TickResult result = link_->pollTick();
    switch (result.tick) {
    case ControllerLink::Tick::Suspended:
        break;
    case ControllerLink::Tick::Down:
        showLinkDown();
        break;
    case ControllerLink::Tick::BadIdentity:
        return;   // reported in panel 5; the next tick tries again
    case ControllerLink::Tick::Unsupported:
        window_.timer1()->stop();
        window_.dialogs().error(fromWindows1252(kUnsupportedControllerMessage));
        window_.close();
        QCoreApplication::exit(0);
        return;
    case ControllerLink::Tick::Up:
        applyFeatures(link_->features());
        if (result.portFileFailed)
            window_.dialogs().error(kPortFileMessage);
        break;
    }
    animateDot();
}

void LinkView::Timer3Timer()
{
    link_->watchdogTick();
}

void LinkView::DCF77_LED_TimerTimer()
{
    live_->timeSignalTick();
}

void LinkView::showLinkDown()
{
    setShown(window_, "KeineVerbindung_Label", true);
    setLogbookButtonsEnabled(false);
}

void LinkView::setLogbookButtonsEnabled(bool on)
{
    for (const char* name : kLogbookButtons)
        if (QWidget* w = control(&window_, QString::fromLatin1(name)))
            w->setEnabled(on);
}

void LinkView::applyFeatures(const DeviceFeatures& f)
{
    for (const Shown& page : kPages)
        window_.setPageVisible(QString::fromLatin1(page.name), page.when(f));
    setShown(window_, "KeineVerbindung_Label", false);

    showTransferButtons();
    setLogbookButtonsEnabled(true);

    for (const Shown& c : kControls)
        setShown(window_, c.name, c.when(f));
    if (auto* url = control<QLabel>(&window_, QStringLiteral("URL_Label")))
        url->setText(f.Conservatory ? kConservatoryUrl : kRollerShutterUrl);
}

void LinkView::showTransferButtons()
{
    // Both pairs sit on the same spot; the controller's kind picks the pair.
    const char* shownPair[] = {"Send_Button_WS", "Read_Button_WS"};
    const char* hiddenPair[] = {"Send_Button_RS", "Read_Button_RS"};
    if (!link_->features().Conservatory)
        std::swap(shownPair, hiddenPair);
    for (const char* name : shownPair)
        if (QWidget* w = control(&window_, QString::fromLatin1(name))) {
            w->setEnabled(true);
            w->show();
        }
    for (const char* name : hiddenPair)
        setShown(window_, name, false);
}

void LinkView::animateDot()
{
    ShapeWidget* dot = window_.dot();
    if (!link_->linkUp()) {
        dot->setColor(Qt::red);
        return;
    }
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
    const LiveDisplay d = liveDisplay(numbers, window_.pageContext().LuxMittel, link_->features().hasSensors());
    for (const LiveField& f : kLiveFields) {
        const QString text = fromWindows1252(d.*f.text);
        for (const char* name : f.names)
            if (name)
                setControlText(window_, name, text);
    }
    if (auto* bar = control<QProgressBar>(&window_, QStringLiteral("WindProgressBar"))) {
        bar->setRange(0, 100);
        bar->setValue(d.windBarValue);
        bar->setVisible(d.windBarVisible);
    }
}

}  // namespace lumivox
