#pragma once
// The controls that talk to the controller at once: the manual-control
// lists, the time-signal lamp and the highest wind speed. The commands
// themselves are the link's (LiveCommands); this class wires the widgets.

#include <QObject>

class QWidget;

namespace lumivox {

class TVirelta;
class LiveCommands;

class LiveControls : public QObject {
    Q_OBJECT
public:
    explicit LiveControls(TVirelta& window);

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

    TVirelta& window_;
    LiveCommands& live_;
    QWidget* manualGroup_ = nullptr;
    QWidget* current_ = nullptr;   // the page shown
    bool manualFocus_ = false;     // the focus is inside "Handsteuerung"
};

}  // namespace lumivox
