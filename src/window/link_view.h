#pragma once
// Shows the controller link on the window: port selector, status panels,
// live values, feature-dependent pages and groups, the transfer and logbook
// buttons. The logic lives in ControllerLink; this class only shows it, on
// the controls the pages' faces hand it.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "automation/automation_face.h"
#include "protocol/controller_link.h"
#include "schedule/schedule_editor.h"
#include "session/live_commands.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace lumivox {

class Dialogs;
class PageContext;
class PanelStatusBar;
class ShapeWidget;

// The window's own parts the link shows itself on.
struct LinkWindowFace {
    QTabWidget* pages = nullptr;
    // The pages a controller's features show or hide.
    QWidget* shadingPage = nullptr;        // Beschattung_Maske
    QWidget* windRainPage = nullptr;       // Wind_Regen_Maske
    QWidget* conservatoryPage = nullptr;   // Wintergarten_Maske
    QWidget* heatingPage = nullptr;        // Heizung_Maske
    PanelStatusBar* statusBar = nullptr;   // StatusBar1
    ShapeWidget* dot = nullptr;            // the centre of the activity cross
    QLabel* noLink = nullptr;              // KeineVerbindung_Label
    QLabel* url = nullptr;                 // URL_Label
    QTimer* poll = nullptr;                // Timer1
};

class LinkView : public QObject {
    Q_OBJECT
public:
    // link and live outlive this view; the faces' controls live as long as
    // the window.
    LinkView(ControllerLink& link, LiveCommands& live, Dialogs& dialogs, const PageContext& context,
             const LinkWindowFace& window, const ScheduleFace& schedule, const AutomationFace& automation,
             const QList<QPushButton*>& logbookButtons);
    ~LinkView() override;

    // Makes the port of every window created from now on; tests put a
    // simulated or silent line here instead of a real serial device.
    using PortFactory = std::function<std::unique_ptr<LinePort>()>;
    static PortFactory& portFactory();

    ControllerLink& controller() { return link_; }
    LiveCommands& live() { return live_; }

    void resetRunFlags();       // start-up: nothing written, no upload running
    // Start-up: the port from "Lumivox.ini" (1 when it names none), opened.
    // A port that cannot be opened is reported and the program goes on
    // without it.
    void openPortAtStartUp();

    // lumivox --demo: COM 1 is this device, and "Lumivox.ini" stays as it is.
    void useDemoDevice(const QString& device);
    // lumivox --port: "COMn", a device path or a network address opens at
    // the start instead of the port file's number; a path or an address
    // goes on the first free number, as if typed into the list.
    void useStartPort(const QString& port) { startPort_ = port; }
    // The demo's simulator came back on another line: COM 1 follows it.
    void demoDeviceMoved(const QString& device);

    void Timer1Timer();
    void Timer3Timer();
    void DCF77_LED_TimerTimer();
    // The user picked a port in Combo_PortNum (the two items after COM 16
    // ask for a device path and for a serial server's network address).
    void Combo_PortNumChange(int index);
    // The system's device list changed (an adapter plugged in or out):
    // the port list says so.
    void refreshPortList();
    // The pair of transfer buttons the controller's kind calls for, enabled;
    // the other pair hidden.
    void showTransferButtons();
    // A panel's tooltip ends with hint, below the panel's whole text.
    void setPanelHint(Panel panel, const QString& hint);

    // The two addresses URL_Label shows.
    static const QString kConservatoryUrl;
    static const QString kRollerShutterUrl;

signals:
    // The controller is of a type this program does not serve; the poll
    // has stopped and the user has been told. The window ends.
    void controllerUnsupported();

private:
    void applyFeatures(const DeviceFeatures& features);
    void showLinkDown();
    void animateDot();
    void showLiveValues(const PayloadNumbers& numbers);
    void reportOpenFailure(int port);
    // Each item of Combo_PortNum says what is behind it: in the opened
    // list beside its number, and in its tooltip.
    void showPortDevices();
    // The closed selector's tooltip says what is behind the chosen number.
    void showChosenPortTip();
    // Asks for a device path and puts it on a free COM number.
    void chooseTypedDevice();
    // The same for a serial server's address; the last ones used are offered.
    void chooseNetworkAddress();
    // path on the first free COM number (or the one it is on), chosen and opened.
    int freeNumberFor(const QString& path) const;
    void putOnFreeNumber(const QString& path);
    void setLogbookButtonsEnabled(bool on);
    void showPortInUse();
    void showPanel(int panel, const QString& text);

    ControllerLink& link_;
    LiveCommands& live_;
    Dialogs& dialogs_;
    const PageContext& context_;
    const LinkWindowFace window_;
    const ScheduleFace schedule_;
    const AutomationFace& automation_;
    const QList<QPushButton*> logbookButtons_;
    std::array<QString, kPanelCount> panelHints_;
    bool demo_ = false;
    QString startPort_;
    bool lineFailureShown_ = false;   // Label21 says "Fehler RS232"
    QStringList listedDevices_;       // the system's device list as last shown
    QTimer* deviceWatch_ = nullptr;
};

}  // namespace lumivox
