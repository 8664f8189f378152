#pragma once
// The window "Messwerte": the chart of the recorded live values over a
// chosen range that follows the present, the values under the mouse, and
// the export of the range shown as CSV or as a picture. Non-modal; the
// main window opens it and gives it the motors' thresholds: the window's
// own motor choice, which starts at the motor a page shows, picks whose
// are drawn.

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "sensors/sensor_chart.h"

class QComboBox;
class QLabel;
class QTimer;

namespace lumivox {

class Dialogs;
class HelpPanel;

namespace sensors {

struct ChartThresholds {
    std::vector<ThresholdLine> lines;
    QString source;
};

// Whose thresholds the window can draw.
struct ThresholdSource {
    std::function<QStringList()> motorNames;          // "Motor 1 \"Wohnen\"", ... as the pages name them
    std::function<int()> pageMotor;                   // the motor a page shows, 0-based
    std::function<ChartThresholds(int motor)> lines;  // the lines of one motor
};

// Paints the chart and follows the mouse.
class ChartCanvas : public QWidget {
    Q_OBJECT
public:
    ChartCanvas(const Recording& recording, QWidget* parent);
    void setView(const ChartView& view);
    const ChartView& view() const { return view_; }
    // The time the mouse points at, if any.
    std::optional<int64_t> cursor() const { return view_.cursor; }
    void pointAt(double x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const Recording& recording_;
    ChartView view_;
    // The chart without the cursor, drawn again only when the view or the
    // size changed: the mouse moves over a picture.
    QImage picture_;
    bool pictureValid_ = false;
};

class SensorWindow : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<int64_t()>;   // milliseconds since 1970
    using Thresholds = std::function<ChartThresholds()>;

    // The ranges to choose, in minutes.
    static constexpr int kRangeMinutes[] = {10, 60, 360, 1440};

    SensorWindow(const Recording& recording, Dialogs& dialogs, ThresholdSource thresholds, QWidget* parent = nullptr,
                 Clock clock = {});
    // Lines fixed by the caller: no motor choice (a picture of given thresholds).
    SensorWindow(const Recording& recording, Dialogs& dialogs, Thresholds thresholds, QWidget* parent = nullptr,
                 Clock clock = {});

    ChartCanvas* canvas() const { return canvas_; }
    QComboBox* rangeSelector() const { return range_; }
    // MW_Motor: whose thresholds are drawn; hidden for fixed lines.
    QComboBox* motorSelector() const { return motor_; }
    HelpPanel* help() const { return help_; }
    // The view as the next paint shows it: the range up to now, the thresholds.
    ChartView currentView() const;

public slots:
    // Follows the present: repaints when time moved a pixel or the
    // thresholds changed.
    void refresh();
    void exportCsv();
    void exportPicture();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Asks for a file name; empty when cancelled or not to be overwritten.
    QString askTarget(const QString& filter, const QString& suffix);
    void showCount();
    // The motors' names anew (a page may have renamed one); the choice stays.
    void takeMotorNames();

    const Recording& recording_;
    Dialogs& dialogs_;
    ThresholdSource thresholds_;
    Clock clock_;
    ChartCanvas* canvas_ = nullptr;
    QComboBox* range_ = nullptr;
    QComboBox* motor_ = nullptr;
    HelpPanel* help_ = nullptr;
    QLabel* count_ = nullptr;
    QTimer* timer_ = nullptr;
    long long paintedAdded_ = -1;
};

}  // namespace sensors
}  // namespace lumivox
