#pragma once
// The page " Parameter": alarm reactions, random spread, sensor corrections,
// heating hysteresis, the active profile and its copy, the motor groups and
// the antenna group. Every control here changes only the settings image.

#include <QObject>

class QCheckBox;
class QComboBox;
class QListWidget;

namespace lumivox {

class PageContext;

class ParameterPage : public QObject {
    Q_OBJECT
public:
    // Builds its controls on page.
    ParameterPage(PageContext& context, QWidget* page);

    // Start-up: the selectors show the Parameter record, the alarm lists
    // the alarm reactions.
    void startUp();

public slots:
    // Entering the page (also the end of a download): motor names, alarm
    // rows and the six selectors from the model; check boxes untouched.
    void ParameterEnter();
    void AktivesProfilClick(int index);
    void Profil_KopierenClick();

signals:
    // The profile being edited changed.
    void profileChanged();

private:
    void buildAlarmSetup(QWidget* page);
    void buildSelectors(QWidget* page);
    void buildGroups(QWidget* page);
    void buildAntenna(QWidget* page);
    QListWidget* alarmList(int motor) const;

    PageContext& context_;
    QWidget* page_;
};

}  // namespace lumivox
