#pragma once
// Connects the controller link to the window: port selector, timers, status
// panels, live values, feature-dependent pages and groups. The logic lives in
// ControllerLink; this class only shows it on the controls, found by name.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "link/controller_link.h"
#include "link/live_commands.h"

class QTimer;

namespace lumivox {

class TVirelta;

class LinkView : public QObject {
    Q_OBJECT
public:
    explicit LinkView(TVirelta& window);
    ~LinkView() override;

    // Makes the port of every window created from now on; tests put a
    // simulated or silent line here instead of a real serial device.
    using PortFactory = std::function<std::unique_ptr<LinePort>()>;
    static PortFactory& portFactory();

    ControllerLink& controller() { return *link_; }
    LiveCommands& live() { return *live_; }

    void resetRunFlags();       // start-up: nothing written, no upload running
    // Start-up: the port from "Lumivox.ini" (1 when it names none), opened.
    // A port that cannot be opened is reported and the program goes on
    // without it.
    void openPortAtStartUp();

    // lumivox --demo: COM 1 is this device, and "Lumivox.ini" stays as it is.
    void useDemoDevice(const QString& device);
    // The demo's simulator came back on another line: COM 1 follows it.
    void demoDeviceMoved(const QString& device);

    void Timer1Timer();
    void Timer3Timer();
    void DCF77_LED_TimerTimer();
    // The user picked a port in Combo_PortNum (the item after COM 16 asks
    // for a device path).
    void Combo_PortNumChange(int index);
    // The system's device list changed (an adapter plugged in or out):
    // the port list says so.
    void refreshPortList();
    // The pair of transfer buttons the controller's kind calls for, enabled;
    // the other pair hidden.
    void showTransferButtons();

    // Every page and control this class finds by name (the logbook's
    // buttons apart), so a test can tell a misspelt name.
    static QStringList pageNames();
    static QStringList controlNames();
    static QStringList logbookButtonNames();

    // The two addresses URL_Label shows.
    static const QString kConservatoryUrl;
    static const QString kRollerShutterUrl;

private:
    void applyFeatures(const DeviceFeatures& features);
    void showLinkDown();
    void animateDot();
    void showLiveValues(const PayloadNumbers& numbers);
    void reportOpenFailure(int port);
    // Each item of Combo_PortNum says what is behind it: in the opened
    // list beside its number, and in its tooltip.
    void showPortDevices();
    // Asks for a device path and puts it on a free COM number.
    void chooseTypedDevice();
    void setLogbookButtonsEnabled(bool on);

    TVirelta& window_;
    std::unique_ptr<ControllerLink> link_;
    std::unique_ptr<LiveCommands> live_;
    bool demo_ = false;
    QStringList listedDevices_;   // the system's device list as last shown
    QTimer* deviceWatch_ = nullptr;
};

}  // namespace lumivox
