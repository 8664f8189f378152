#pragma once
// The controls that talk to the controller at once: the manual-control
// lists, the time-signal lamp and the highest wind speed. The commands
// themselves are the link's (LiveCommands); this class wires the widgets.

#include <QObject>

class QTabWidget;
class QTimer;
class QWidget;

namespace lumivox {

class ControllerLink;
class LiveCommands;
class PageContext;
struct AutomationFace;

class LiveControls : public QObject {
    Q_OBJECT
public:
    // The window's parts these controls follow and drive.
    struct Window {
        QTabWidget* pages = nullptr;
        QWidget* manualPage = nullptr;      // Handsteuerung_Maske
        QWidget* parameterPage = nullptr;   // Parameter
        QTimer* poll = nullptr;             // Timer1, stopped while the lamp runs
        QTimer* lamp = nullptr;             // DCF77_LED_Timer
    };

    // Everything given outlives this object.
    LiveControls(LiveCommands& live, ControllerLink& link, const PageContext& context, const AutomationFace& face,
                 const Window& window);

public slots:
    // Focus entered the group "Handsteuerung": the controller goes manual.
    void HandsteuerungEnter();
    // A click into the list of motor n (1 ... 8) sends its selected direction.
    void HS_Click(int motor);
    // Leaving the page: manual mode ends, every list back to stop.
    void Handsteuerung_MaskeExit();
    void DCF77ButtonClick();
    // Leaving " Parameter", or the controller's end of the indicator.
    void ParameterExit();
    void MaxWindClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pageChanged(int index);
    void focusChanged(QWidget* old, QWidget* now);
    void showMotorNames();
    bool insideManualGroup(const QWidget* w) const;

    LiveCommands& live_;
    const PageContext& context_;
    const AutomationFace& face_;
    const Window window_;
    QWidget* current_ = nullptr;   // the page shown
    bool manualFocus_ = false;     // the focus is inside "Handsteuerung"
};

}  // namespace lumivox
