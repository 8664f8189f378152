#include "window/sensor_view.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "automation/automation_editors.h"
#include "automation/list_mask_editor.h"
#include "core/record_words.h"
#include "link/controller_link.h"
#include "widgets/widgets.h"
#include "window/link_view.h"
#include "window/main_window.h"

namespace lumivox {

namespace {

const QString kPanelHint = QStringLiteral("Klicken zeigt den Verlauf der Messwerte");

}  // namespace

SensorView::SensorView(TVirelta& window) : window_(window)
{
    connect(&window_.link().controller(), &ControllerLink::liveValuesReceived, this,
            [this](const PayloadNumbers& numbers) { recording_.add(QDateTime::currentMSecsSinceEpoch(), numbers); });

    // The button stands in the header beside the link's state.
    if (auto* noLink = control<QLabel>(&window_, QStringLiteral("KeineVerbindung_Label"))) {
        auto* layout = qobject_cast<QBoxLayout*>(noLink->parentWidget()->layout());
        auto* button = new QPushButton(QStringLiteral("Messwerte…"), noLink->parentWidget());
        button->setObjectName(QStringLiteral("Messwerte_Button"));
        button->setToolTip(QStringLiteral("Verlauf von Helligkeit, Wind, Temperaturen, Feuchte, Regen und Alarm "
                                          "mit den Schwellen der Automatiken"));
        connect(button, &QPushButton::clicked, this, &SensorView::MesswerteClick);
        if (layout)
            layout->insertWidget(layout->indexOf(noLink), button);
    }

    PanelStatusBar* bar = window_.statusBar1();
    for (int panel : kLivePanels) {
        if (QLabel* label = bar->panel(panel)) {
            label->installEventFilter(this);
            label->setCursor(Qt::PointingHandCursor);
            hintOnPanel(panel);
        }
    }
    // The link view sets each panel's tooltip to its text; the hint follows it.
    connect(&window_.link().controller(), &ControllerLink::panelChanged, this, [this](int panel, const QString&) {
        for (int p : kLivePanels)
            if (p == panel)
                hintOnPanel(panel);
    });
}

SensorView::~SensorView()
{
    delete messwerte_.data();
}

void SensorView::hintOnPanel(int panel)
{
    QLabel* label = window_.statusBar1()->panel(panel);
    if (!label)
        return;
    const QString tip = label->toolTip();
    if (tip.contains(kPanelHint))
        return;
    if (tip.isEmpty())
        label->setToolTip(kPanelHint);
    else if (tip.startsWith(QLatin1String("<p")))
        label->setToolTip(tip + QStringLiteral("<p>%1</p>").arg(kPanelHint));
    else
        label->setToolTip(tip + QLatin1Char('\n') + kPanelHint);
}

sensors::ChartThresholds SensorView::thresholds() const
{
    const SettingsImage& image = window_.model();
    AutomationEditors& editors = window_.automation();
    const int profile = image.BearbeitetesProfil;
    sensors::ChartThresholds t;
    t.lines = sensors::thresholdLines(image, profile, [&editors](std::string_view prefix) {
        const ListMaskEditor* editor = editors.editor(QString::fromLatin1(prefix.data(), qsizetype(prefix.size())));
        return editor ? editor->maskMotor() : -1;
    });
    t.source = QStringLiteral("Schwellen der eingeschalteten Automatiken, Profil %1")
                   .arg(QString::fromStdString(words::profile(profile)));
    return t;
}

void SensorView::MesswerteClick()
{
    if (!messwerte_) {
        // A window of its own beside the main window, which still ends the
        // program when it is closed.
        messwerte_ = new sensors::SensorWindow(recording_, window_.dialogs(), [this] { return thresholds(); }, &window_);
        messwerte_->setAttribute(Qt::WA_QuitOnClose, false);
    }
    messwerte_->show();
    messwerte_->raise();
    messwerte_->activateWindow();
}

bool SensorView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        MesswerteClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lumivox
