#pragma once
// The page " Parameter": alarm reactions, random spread, sensor corrections,
// heating hysteresis, the active profile and its copy, the motor groups and
// the antenna group. Every control here changes only the settings image.

#include <QObject>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lumivox {

class PageContext;
class ShapeWidget;
struct AutomationFace;

class ParameterPage : public QObject {
    Q_OBJECT
public:
    // Builds its controls on page.
    ParameterPage(PageContext& context, QWidget* page);

    // Start-up: the selectors show the Parameter record, the alarm lists
    // the alarm reactions.
    void startUp();

    // AS_1 .. AS_8, the alarm reaction of each motor; nullptr without a page.
    QListWidget* alarmList(int motor) const;

    // The controls the roof wires, into the automation pages' face.
    void fillFace(AutomationFace& face) const;

public slots:
    // Entering the page (also the end of a download): motor names, alarm
    // rows and the six selectors from the model; check boxes untouched.
    void ParameterEnter();
    void AktivesProfilClick(int index);
    void Profil_KopierenClick();
    // CheckBox1 .. CheckBox32 show the image's group masks; the window calls
    // it when a download brings masks, a file load reaches it by itself.
    void showGroupMasks();

signals:
    // The profile being edited changed.
    void profileChanged();

private:
    void buildAlarmSetup(QWidget* page);
    void buildSelectors(QWidget* page);
    void buildGroups(QWidget* page);
    void buildAntenna(QWidget* page);
    // A box of group g was toggled: the group's mask from its eight boxes.
    void storeGroupMask(int group);

    PageContext& context_;
    QWidget* page_;
    // Box 8*g+k is bit k of group g's mask; empty without a page.
    std::array<QCheckBox*, 32> groupBoxes_{};
    std::array<QListWidget*, 8> alarmLists_{};   // AS_1 ... AS_8
    std::array<QLabel*, 8> alarmNames_{};        // AS_1_Label ... AS_8_Label
    QComboBox* heatingHysteresis_ = nullptr;
    QLabel* heatingHysteresisLabel_ = nullptr;
    QComboBox* activeProfile_ = nullptr;
    QPushButton* copyProfile_ = nullptr;
    QGroupBox* sensorTypes_ = nullptr;
    QGroupBox* conservatory_ = nullptr;
    QGroupBox* alarmSetUp_ = nullptr;
    QGroupBox* groupControl_ = nullptr;
    QLineEdit* alarmStatus_ = nullptr;
    QPushButton* timeSignalButton_ = nullptr;
    ShapeWidget* timeSignalLamp_ = nullptr;
};

}  // namespace lumivox
