/*
 * Keeps every live-values reply with its arrival time and opens the sensor history window from a
 * header button or from a left click on one of the status bar's live panels. The constructor
 * connects the link's liveValuesReceived to the recording, puts the button into the header layout
 * just before the no-link label, and installs this object as an event filter on each live panel.
 * The window is built on the first click and gets three callbacks (motor names, the page's motor,
 * threshold lines). They read the settings image and the editors only when called, so the window
 * sees the current edits.
 */
#include "window/sensor_view.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "automation/automation_editors.h"
#include "automation/list_mask_editor.h"
#include "core/record_words.h"
#include "protocol/controller_link.h"
#include "widgets/widgets.h"

namespace lumivox {

const QString SensorView::kPanelHint = QStringLiteral("Klicken zeigt den Verlauf der Messwerte");

SensorView::SensorView(ControllerLink& link, const SettingsImage& image, const AutomationEditors& editors,
                       Dialogs& dialogs, PanelStatusBar* statusBar, QLabel* noLink, QWidget* window)
    : image_(image), editors_(editors), dialogs_(dialogs), window_(window)
{
    // The time stamp is taken when the reply arrives, in milliseconds since the epoch, and not
    // from the reply itself.
    connect(&link, &ControllerLink::liveValuesReceived, this,
            [this](const PayloadNumbers& numbers) { recording_.add(QDateTime::currentMSecsSinceEpoch(), numbers); });

    // The button stands in the header beside the link's state.
    auto* layout = qobject_cast<QBoxLayout*>(noLink->parentWidget()->layout());
    auto* button = new QPushButton(QStringLiteral("Messwerte…"), noLink->parentWidget());
    button->setObjectName(QStringLiteral("Messwerte_Button"));
    button->setToolTip(QStringLiteral("Verlauf von Helligkeit, Wind, Temperaturen, Feuchte, Regen und Alarm "
                                      "mit den Schwellen der Automatiken"));
    connect(button, &QPushButton::clicked, this, &SensorView::MesswerteClick);
    // If the label's parent has no box layout, the button is still a child of the header but no
    // layout places it.
    if (layout)
        layout->insertWidget(layout->indexOf(noLink), button);

    // Each Panel value, cast to int, is the status bar's panel index. A panel that the status bar
    // does not return is skipped.
    for (Panel panel : kLivePanels) {
        if (QLabel* label = statusBar->panel(static_cast<int>(panel))) {
            label->installEventFilter(this);
            label->setCursor(Qt::PointingHandCursor);
        }
    }
}

SensorView::~SensorView()
{
    // The window's parent is window_, so it could outlive this view while its callbacks still
    // point here. Deleting it ties its life to the view. If it has already been destroyed, the
    // QPointer is null and the delete does nothing.
    delete messwerte_.data();
}

sensors::ChartThresholds SensorView::thresholds(int motor) const
{
    const int profile = image_.BearbeitetesProfil;
    sensors::ChartThresholds t;
    t.lines = sensors::thresholdLines(image_, profile, motor);
    t.source = QStringLiteral("Schwellen der eingeschalteten Automatiken, Profil %1")
                   .arg(QString::fromStdString(words::profile(profile)));
    return t;
}

int SensorView::pageMotor() const
{
    int first = -1;
    for (std::string_view prefix : sensors::thresholdPrefixes()) {
        const ListMaskEditor* editor = editors_.editor(QString::fromLatin1(prefix.data(), qsizetype(prefix.size())));
        if (!editor)
            continue;
        // isVisibleTo(window_) is false for a group on a tab page that is not current, so only the
        // editor on the page shown wins. If no editor exists at all, first stays -1 and the
        // std::max below gives motor 0.
        if (editor->group() && editor->group()->isVisibleTo(window_))
            return editor->maskMotor();
        if (first < 0)
            first = editor->maskMotor();
    }
    return std::max(first, 0);
}

QStringList SensorView::motorNames() const
{
    QStringList names;
    for (int m = 0; m < kMotors; ++m)
        names << QString::fromStdString(words::motor(image_, m));
    return names;
}

void SensorView::MesswerteClick()
{
    // After the window has been destroyed the QPointer reads null, so a new window is built here.
    // A window that was only hidden is reused with its state.
    if (!messwerte_) {
        // A window of its own beside the main window, which still ends the
        // program when it is closed.
        const sensors::ThresholdSource source{.motorNames = [this] { return motorNames(); },
                                              .pageMotor = [this] { return pageMotor(); },
                                              .lines = [this](int motor) { return thresholds(motor); }};
        messwerte_ = new sensors::SensorWindow(recording_, dialogs_, source, window_);
        messwerte_->setAttribute(Qt::WA_QuitOnClose, false);
    }
    messwerte_->show();
    messwerte_->raise();
    messwerte_->activateWindow();
}

bool SensorView::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release opens the window. The event is consumed so the panel does not
    // handle it, and every other event passes on unchanged.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        MesswerteClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lumivox
