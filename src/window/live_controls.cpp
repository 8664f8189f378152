/*
 * Ties the manual-control page and the time-signal indicator to LiveCommands. Manual mode is
 * entered when focus crosses into the manual group, or by a list click without that focus, and is
 * left only when the tab moves off the manual page, which also puts every list back on row 1.
 * Starting the indicator stops the poll and runs the lamp timer; ParameterExit undoes this only
 * while the indicator runs, whether called on leaving the parameter page, at the signal's end, or
 * on a lost link or closed port. A press on any max-wind field resets the maximum through the
 * event filter.
 */
#include "window/live_controls.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "automation/automation_face.h"
#include "core/text.h"
#include "protocol/controller_link.h"
#include "session/live_commands.h"
#include "widgets/page_context.h"
#include "widgets/widgets.h"

namespace lumivox {

namespace {

const QColor kLampOn(0x00, 0xFF, 0x00);    // lime
const QColor kLampOff(0x00, 0x80, 0x00);   // green

}  // namespace

LiveControls::LiveControls(LiveCommands& live, ControllerLink& link, const PageContext& context,
                           const AutomationFace& face, const Window& window)
    : live_(live), context_(context), face_(face), window_(window)
{
    for (int n = 1; n <= AutomationFace::kManualMotors; ++n)
        connect(face_.manualLists[n - 1], &QListWidget::itemClicked, this, [this, n] { HS_Click(n); });
    connect(face_.timeSignalButton, &QPushButton::clicked, this, &LiveControls::DCF77ButtonClick);
    for (QLineEdit* maxWind : face_.fields(LiveValue::MaxWind))
        maxWind->installEventFilter(this);

    connect(&live_, &LiveCommands::signalState, this,
            [this](bool receiving) { face_.timeSignalLamp->setColor(receiving ? kLampOn : kLampOff); });
    connect(&live_, &LiveCommands::timeSignalEnded, this, &LiveControls::ParameterExit);
    // A controller that no longer answers ends no indicator: end it here, so
    // the poll runs again and shows that the link is gone.
    connect(&link, &ControllerLink::linkLost, this, &LiveControls::ParameterExit);
    connect(&link, &ControllerLink::portClosed, this, &LiveControls::ParameterExit);

    // Seeded so the first pageChanged knows which page is being left.
    current_ = window_.pages->currentWidget();
    connect(window_.pages, &QTabWidget::currentChanged, this, &LiveControls::pageChanged);
    // Application-wide focus changes, so a move from any widget into the manual group is seen.
    connect(qApp, &QApplication::focusChanged, this, &LiveControls::focusChanged);
    connect(&context_, &PageContext::motorNamesChanged, this, &LiveControls::showMotorNames);
    showMotorNames();
}

bool LiveControls::insideManualGroup(const QWidget* w) const
{
    const QWidget* group = face_.manualGroup;
    return w && (w == group || group->isAncestorOf(w));
}

void LiveControls::focusChanged(QWidget* old, QWidget* now)
{
    // Moves within the group enter nothing again; moving out only clears the flag, while
    // LiveCommands stays in manual control until the page changes.
    if (insideManualGroup(now) && !insideManualGroup(old))
        HandsteuerungEnter();
    else if (!insideManualGroup(now))
        manualFocus_ = false;
}

void LiveControls::HandsteuerungEnter()
{
    manualFocus_ = true;
    live_.enterManualControl();
}

void LiveControls::HS_Click(int motor)
{
    // A click without focus (an inactive window) still enters manual mode first.
    if (!manualFocus_)
        HandsteuerungEnter();
    const bool known = motor >= 1 && motor <= AutomationFace::kManualMotors;
    // A motor outside the lists' range is sent with row -1.
    live_.manualControl(motor, known ? face_.manualLists[motor - 1]->currentRow() : -1);
}

void LiveControls::Handsteuerung_MaskeExit()
{
    live_.leaveManualControl();
    manualFocus_ = false;
    for (QListWidget* list : face_.manualLists)
        list->setCurrentRow(1);
}

void LiveControls::DCF77ButtonClick()
{
    live_.startTimeSignal();
    window_.lamp->start();
    window_.poll->stop();   // the watchdog keeps running
    face_.timeSignalLamp->show();
}

void LiveControls::ParameterExit()
{
    // Only a running indicator has stopped the poll; a download that
    // stopped it keeps it stopped.
    if (!live_.timeSignalRunning())
        return;
    live_.stopTimeSignal();
    window_.lamp->stop();
    window_.poll->start();
    face_.timeSignalLamp->hide();
}

void LiveControls::MaxWindClick()
{
    live_.resetMaxWind();
}

bool LiveControls::eventFilter(QObject* watched, QEvent* event)
{
    // The press is not consumed: the base filter's result lets the field receive it as usual.
    if (event->type() == QEvent::MouseButtonPress)
        MaxWindClick();
    return QObject::eventFilter(watched, event);
}

void LiveControls::pageChanged(int index)
{
    QWidget* previous = current_;
    current_ = window_.pages->widget(index);
    // Re-selecting the same page runs none of the exits.
    if (previous == current_)
        return;
    if (previous == window_.manualPage)
        Handsteuerung_MaskeExit();
    if (previous == window_.parameterPage)
        ParameterExit();
    if (current_ == window_.manualPage)
        showMotorNames();
}

void LiveControls::showMotorNames()
{
    // The names are stored in Windows-1252 and converted for display.
    for (int n = 1; n <= AutomationFace::kManualMotors; ++n)
        face_.manualNames[n - 1]->setText(fromWindows1252(context_.image().MotorNamen[n - 1]));
}

}  // namespace lumivox
