#pragma once
// What the roof wires on the automation pages: the live-value fields, the
// profile labels, the manual-control lists, the time-signal lamp and the
// controls a controller's features show or hide. Filled by the code that
// builds each control, so a renamed control cannot loosen the wiring.

#include <QList>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;

namespace lumivox {

class ShapeWidget;
class WeekOverview;

// The measured values the link shows, each in one or more fields.
enum class LiveValue {
    IndoorCurrent,
    IndoorMin,
    IndoorMax,
    OutdoorCurrent,
    OutdoorMin,
    OutdoorMax,
    Wind,
    MaxWind,
    Alarm,
    Rain,
    Humidity,
    Brightness,
};
inline constexpr int kLiveValueCount = 12;

struct AutomationFace {
    static constexpr int kManualMotors = 8;

    // Every field of a live value, on every page that shows it.
    std::array<QList<QLineEdit*>, kLiveValueCount> live;
    QList<QLineEdit*>& fields(LiveValue v) { return live[static_cast<int>(v)]; }
    const QList<QLineEdit*>& fields(LiveValue v) const { return live[static_cast<int>(v)]; }

    QProgressBar* windBar = nullptr;              // WindProgressBar
    QList<QLabel*> profileLabels;                 // AP_Label1 ... AP_Label3
    QList<QLabel*> brightnessCaptions;            // "Lux mittel" over each brightness field
    WeekOverview* weekOverview = nullptr;         // WochenUebersicht

    QGroupBox* manualGroup = nullptr;                        // Handsteuerung
    std::array<QListWidget*, kManualMotors> manualLists{};   // HS_1 ... HS_8
    std::array<QLabel*, kManualMotors> manualNames{};        // HS_1_Label ... HS_8_Label
    QPushButton* timeSignalButton = nullptr;                 // DCF77Button
    ShapeWidget* timeSignalLamp = nullptr;                   // DCF_LED

    // Shown only where the controller's features call for them.
    QWidget* heatingHysteresis = nullptr;        // Heiz_Hysterese
    QWidget* heatingHysteresisLabel = nullptr;   // Heiz_Hysterese_Label
    QWidget* humidityGroup = nullptr;            // FeuchteSteuerung
    QWidget* humidityList = nullptr;             // RelF_Liste
    QWidget* humidityListHeader = nullptr;       // RelF_Label_7
    QWidget* sensorTypes = nullptr;              // GroupBox_SensorTypen
    QWidget* alarmSetUp = nullptr;               // GroupBox_AlarmSetUp
    QWidget* conservatorySettings = nullptr;     // GroupBox_WintergStrg
    QWidget* groupControl = nullptr;             // GroupBox_GZS
    QWidget* indoorGroup = nullptr;              // GroupBoxInnentemperatur
    QWidget* indoorGroup2 = nullptr;             // GroupBoxInnentemperatur2
    QWidget* pushButtonGroup = nullptr;          // GroupBox_Tast_Automatik
    QWidget* pushButtonListHeader = nullptr;     // Tast_Label2
    QWidget* pushButtonList = nullptr;           // Tast_Liste
    QWidget* activeProfile = nullptr;            // AktivesProfil
    QWidget* copyProfile = nullptr;              // Profil_Kopieren

    // Every single control and every field of a list, for the check that
    // none stayed unset.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (const auto& fields : live)
            for (auto* field : fields)
                visit(field);
        for (auto* label : profileLabels)
            visit(label);
        for (auto* label : brightnessCaptions)
            visit(label);
        for (auto* list : manualLists)
            visit(list);
        for (auto* label : manualNames)
            visit(label);
        visit(windBar), visit(weekOverview), visit(manualGroup), visit(timeSignalButton), visit(timeSignalLamp);
        for (QWidget* w : {heatingHysteresis, heatingHysteresisLabel, humidityGroup, humidityList, humidityListHeader,
                           sensorTypes, alarmSetUp, conservatorySettings, groupControl, indoorGroup, indoorGroup2,
                           pushButtonGroup, pushButtonListHeader, pushButtonList, activeProfile, copyProfile})
            visit(w);
    }
};

}  // namespace lumivox
