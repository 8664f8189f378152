#pragma once
// Joins the recording of the live values to the window: every "skd" reply
// is kept with its time, the button in the header and a click on the status
// bar's live panels open the window "Messwerte", and its threshold lines
// come from the records the automation editors show.

#include <QObject>
#include <QPointer>
#include <memory>

#include "sensors/recording.h"
#include "sensors/sensor_window.h"

namespace lumivox {

class TVirelta;

class SensorView : public QObject {
    Q_OBJECT
public:
    // The status panels a click on which opens the window: Sonne, Wind, AT, IT.
    static constexpr int kLivePanels[] = {7, 8, 9, 10};

    explicit SensorView(TVirelta& window);
    ~SensorView() override;

    sensors::Recording& recording() { return recording_; }
    // nullptr until first opened.
    sensors::SensorWindow* messwerte() const { return messwerte_; }
    // The lines of the automatics that are on, each from its editor's mask
    // motor in the edited profile.
    sensors::ChartThresholds thresholds() const;

public slots:
    // Shows the window (raised when it is open already).
    void MesswerteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hintOnPanel(int panel);

    TVirelta& window_;
    sensors::Recording recording_;
    QPointer<sensors::SensorWindow> messwerte_;
};

}  // namespace lumivox
