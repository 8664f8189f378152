#include "window/live_controls.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "core/text.h"
#include "window/link_view.h"
#include "link/live_commands.h"
#include "window/main_window.h"
#include "widgets/widgets.h"

namespace lumivox {

namespace {

const QColor kLampOn(0x00, 0xFF, 0x00);    // lime
const QColor kLampOff(0x00, 0x80, 0x00);   // green

QListWidget* manualList(const TVirelta& window, int motor)
{
    return control<QListWidget>(&window, QStringLiteral("HS_%1").arg(motor));
}

ShapeWidget* lamp(const TVirelta& window)
{
    return control<ShapeWidget>(&window, QStringLiteral("DCF_LED"));
}

}  // namespace

LiveControls::LiveControls(TVirelta& window) : window_(window), live_(window.link().live())
{
    manualGroup_ = control(&window_, QStringLiteral("Handsteuerung"));
    for (int n = 1; n <= 8; ++n)
        if (QListWidget* list = manualList(window_, n))
            connect(list, &QListWidget::itemClicked, this, [this, n] { HS_Click(n); });
    if (auto* button = control<QPushButton>(&window_, QStringLiteral("DCF77Button")))
        connect(button, &QPushButton::clicked, this, &LiveControls::DCF77ButtonClick);
    if (QWidget* maxWind = control(&window_, QStringLiteral("MaxWind")))
        maxWind->installEventFilter(this);

    connect(&live_, &LiveCommands::signalState, this, [this](bool receiving) {
        if (ShapeWidget* led = lamp(window_))
            led->setColor(receiving ? kLampOn : kLampOff);
    });
    connect(&live_, &LiveCommands::timeSignalEnded, this, &LiveControls::ParameterExit);
    // A controller that no longer answers ends no indicator: end it here, so
    // the poll runs again and shows that the link is gone.
    ControllerLink& link = window_.link().controller();
    connect(&link, &ControllerLink::linkLost, this, &LiveControls::ParameterExit);
    connect(&link, &ControllerLink::portClosed, this, &LiveControls::ParameterExit);

    current_ = window_.pageControl()->currentWidget();
    connect(window_.pageControl(), &QTabWidget::currentChanged, this, &LiveControls::pageChanged);
    connect(qApp, &QApplication::focusChanged, this, &LiveControls::focusChanged);
    connect(&window_.pageContext(), &PageContext::motorNamesChanged, this, &LiveControls::showMotorNames);
    showMotorNames();
}

bool LiveControls::insideManualGroup(const QWidget* w) const
{
    return w && manualGroup_ && (w == manualGroup_ || manualGroup_->isAncestorOf(w));
}

void LiveControls::focusChanged(QWidget* old, QWidget* now)
{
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
    QListWidget* list = manualList(window_, motor);
    live_.manualControl(motor, list ? list->currentRow() : -1);
}

void LiveControls::Handsteuerung_MaskeExit()
{
    live_.leaveManualControl();
    manualFocus_ = false;
    for (int n = 1; n <= 8; ++n)
        if (QListWidget* list = manualList(window_, n))
            list->setCurrentRow(1);
}

void LiveControls::DCF77ButtonClick()
{
    live_.startTimeSignal();
    window_.dcf77LedTimer()->start();
    window_.timer1()->stop();   // the watchdog keeps running
    if (ShapeWidget* led = lamp(window_))
        led->show();
}

void LiveControls::ParameterExit()
{
    // Only a running indicator has stopped the poll; a download that
    // stopped it keeps it stopped.
    if (!live_.timeSignalRunning())
        return;
    live_.stopTimeSignal();
    window_.dcf77LedTimer()->stop();
    window_.timer1()->start();
    if (ShapeWidget* led = lamp(window_))
        led->hide();
}

void LiveControls::MaxWindClick()
{
    live_.resetMaxWind();
}

bool LiveControls::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        MaxWindClick();
    return QObject::eventFilter(watched, event);
}

void LiveControls::pageChanged(int index)
{
    QWidget* previous = current_;
    current_ = window_.pageControl()->widget(index);
    if (previous == current_)
        return;
    if (previous == window_.page(QStringLiteral("Handsteuerung_Maske")))
        Handsteuerung_MaskeExit();
    if (previous == window_.page(QStringLiteral("Parameter")))
        ParameterExit();
    if (current_ == window_.page(QStringLiteral("Handsteuerung_Maske")))
        showMotorNames();
}

void LiveControls::showMotorNames()
{
    for (int n = 1; n <= 8; ++n)
        if (auto* label = control<QLabel>(&window_, QStringLiteral("HS_%1_Label").arg(n)))
            label->setText(fromWindows1252(window_.model().MotorNamen[n - 1]));
}

}  // namespace lumivox
