#pragma once
// The window "Messwerte": the chart of the recorded live values over a
// chosen range that follows the present, the values under the mouse, and
// the export of the range shown as CSV or as a picture. Non-modal; the
// main window opens it and tells it whose thresholds to draw.

#include <QImage>
#include <QWidget>
#include <functional>

#include "sensors/sensor_chart.h"

class QComboBox;
class QLabel;
class QTimer;

namespace lumivox {

class Dialogs;

namespace sensors {

struct ChartThresholds {
    std::vector<ThresholdLine> lines;
    QString source;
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

    SensorWindow(const Recording& recording, Dialogs& dialogs, Thresholds thresholds, QWidget* parent = nullptr,
                 Clock clock = {});

    ChartCanvas* canvas() const { return canvas_; }
    QComboBox* rangeSelector() const { return range_; }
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

    const Recording& recording_;
    Dialogs& dialogs_;
    Thresholds thresholds_;
    Clock clock_;
    ChartCanvas* canvas_ = nullptr;
    QComboBox* range_ = nullptr;
    QLabel* count_ = nullptr;
    QTimer* timer_ = nullptr;
    long long paintedAdded_ = -1;
};

}  // namespace sensors
}  // namespace lumivox
