#pragma once
// Joins the recording of the live values to the window: every "skd" reply
// is kept with its time, the button in the header and a click on the status
// bar's live panels open the window "Messwerte", and its threshold lines
// come from the records of the motor chosen there (at first the motor the
// page shown selects) in the edited profile.

#include <QObject>
#include <QPointer>
#include <memory>

#include "protocol/controller_link.h"
#include "sensors/recording.h"
#include "sensors/sensor_window.h"

class QLabel;
class QWidget;

namespace lumivox {

class AutomationEditors;
class Dialogs;
class PanelStatusBar;
struct SettingsImage;

class SensorView : public QObject {
    Q_OBJECT
public:
    // The status panels a click on which opens the window, and what their
    // tooltips say about it (the link view shows it below each panel's text).
    static constexpr Panel kLivePanels[] = {Panel::Sun, Panel::Wind, Panel::Outdoor, Panel::Indoor};
    static const QString kPanelHint;

    // noLink: KeineVerbindung_Label, beside which the button goes; the
    // window "Messwerte" stands beside window. Everything given outlives
    // this object.
    SensorView(ControllerLink& link, const SettingsImage& image, const AutomationEditors& editors, Dialogs& dialogs,
               PanelStatusBar* statusBar, QLabel* noLink, QWidget* window);
    ~SensorView() override;

    sensors::Recording& recording() { return recording_; }
    // nullptr until first opened.
    sensors::SensorWindow* messwerte() const { return messwerte_; }
    // The lines of one motor's automatics that are on, in the edited profile.
    sensors::ChartThresholds thresholds(int motor) const;
    // The motor a page selects: the mask's of the threshold editor on the
    // page shown, else the shading editor's.
    int pageMotor() const;
    QStringList motorNames() const;

public slots:
    // Shows the window (raised when it is open already).
    void MesswerteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const SettingsImage& image_;
    const AutomationEditors& editors_;
    Dialogs& dialogs_;
    QWidget* window_;
    sensors::Recording recording_;
    QPointer<sensors::SensorWindow> messwerte_;
};

}  // namespace lumivox
