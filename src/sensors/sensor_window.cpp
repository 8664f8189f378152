/*
 * A live chart window over a shared recording. The window builds a bar with range and motor
 * choices, a count label and export buttons above a ChartCanvas, and a one-second timer calls
 * refresh while the window is shown. refresh takes currentView (the chosen range ending at the
 * clock's now, plus the chosen motor's threshold lines) and hands it to the canvas only when
 * something visible changed. The canvas caches the chart without its cursor in an image, so a
 * mouse move repaints only the cursor over that image. Both exports take a fresh currentView, so
 * they cover the range ending when the button is pressed.
 */
#include "sensors/sensor_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "help/help_panel.h"
#include "sensors/sensor_csv.h"
#include "widgets/dialogs.h"

namespace lumivox::sensors {

namespace {

// Read anew for every view, so a change between summer and winter time shows at the next refresh.
int localOffsetSeconds()
{
    return QDateTime::currentDateTime().offsetFromUtc();
}

// Only label, motor and value take part, compared pairwise in order; the same lines in another
// order count as different, which costs one extra repaint.
bool sameLines(const std::vector<ThresholdLine>& a, const std::vector<ThresholdLine>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].label != b[i].label || a[i].motor != b[i].motor || a[i].value != b[i].value)
            return false;
    return true;
}

}  // namespace

// The canvas holds a reference to the recording, so the recording must outlive it.
// WA_OpaquePaintEvent fits because paintEvent covers the whole widget with the cached picture.
ChartCanvas::ChartCanvas(const Recording& recording, QWidget* parent) : QWidget(parent), recording_(recording)
{
    setObjectName(QStringLiteral("MW_Diagramm"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(640, 420);
    setToolTip(QString());
}

// The cursor is kept across a new view because refresh hands over a view every second or so;
// otherwise the values under a still mouse would vanish until it moved. The picture is invalidated
// because range or lines differ.
void ChartCanvas::setView(const ChartView& view)
{
    const std::optional<int64_t> cursor = view_.cursor;
    view_ = view;
    view_.cursor = cursor;
    pictureValid_ = false;
    update();
}

// The picture is not invalidated here, since it holds no cursor; update only redraws the cursor
// over it, and only when the pointed time changed.
void ChartCanvas::pointAt(double x)
{
    const std::optional<int64_t> t = chartTimeAt(QRectF(rect()), view_, x);
    if (t == view_.cursor)
        return;
    view_.cursor = t;
    update();
}

// The cache is in device pixels: at 640×420 with ratio 1.5 it is 960×630, and setDevicePixelRatio
// lets paintChart still draw in logical coordinates. A resize or a move to a screen with another
// ratio changes the pixel size and rebuilds the cache.
void ChartCanvas::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (!pictureValid_ || picture_.size() != pixels) {
        picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        picture_.setDevicePixelRatio(ratio);
        QPainter painter(&picture_);
        ChartView still = view_;
        // The cached chart must not contain the cursor, or an old cursor would stay visible after
        // the mouse moved.
        still.cursor.reset();
        paintChart(painter, QRectF(rect()), recording_, still);
        pictureValid_ = true;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
    // The cursor is drawn with the full view, including view_.cursor, on top of the cached
    // picture.
    paintChartCursor(painter, QRectF(rect()), recording_, view_);
}

void ChartCanvas::mouseMoveEvent(QMouseEvent* event)
{
    pointAt(event->position().x());
}

// Leaving the widget clears the cursor, so no stale value stays on the chart.
void ChartCanvas::leaveEvent(QEvent*)
{
    view_.cursor.reset();
    update();
}

// With fixed lines, motorNames is empty, so the motor choice is hidden. The lines function ignores
// the motor index and yields empty thresholds when no function was given.
SensorWindow::SensorWindow(const Recording& recording, Dialogs& dialogs, Thresholds thresholds, QWidget* parent,
                           Clock clock)
    : SensorWindow(recording, dialogs,
                   ThresholdSource{.motorNames = {},
                                   .pageMotor = {},
                                   .lines = [fixed = std::move(thresholds)](int) {
                                       return fixed ? fixed() : ChartThresholds();
                                   }},
                   parent, std::move(clock))
{
}

// A caller may pass its own clock; without one the window reads the system time in milliseconds.
SensorWindow::SensorWindow(const Recording& recording, Dialogs& dialogs, ThresholdSource thresholds, QWidget* parent,
                           Clock clock)
    : QWidget(parent, Qt::Window),
      recording_(recording),
      dialogs_(dialogs),
      thresholds_(std::move(thresholds)),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
    setObjectName(QStringLiteral("Messwerte"));
    setWindowTitle(QStringLiteral("Messwerte – Lumivox"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* bar = new QHBoxLayout;
    auto* rangeLabel = new QLabel(QStringLiteral("Zeitraum:"), this);
    range_ = new QComboBox(this);
    range_->setObjectName(QStringLiteral("MW_Zeitraum"));
    range_->addItems({QStringLiteral("letzte 10 min"), QStringLiteral("letzte Stunde"),
                      QStringLiteral("letzte 6 Stunden"), QStringLiteral("letzte 24 Stunden")});
    range_->setToolTip(QStringLiteral("Der Zeitraum endet jetzt und folgt der Uhr"));
    rangeLabel->setBuddy(range_);
    bar->addWidget(rangeLabel);
    bar->addWidget(range_);
    bar->addSpacing(12);
    auto* motorLabel = new QLabel(QStringLiteral("Schwellen von:"), this);
    motor_ = new QComboBox(this);
    motor_->setObjectName(QStringLiteral("MW_Motor"));
    motor_->setToolTip(
        QStringLiteral("Die Schwellen der eingeschalteten Automatiken dieses Motors stehen im Diagramm"));
    motorLabel->setBuddy(motor_);
    bar->addWidget(motorLabel);
    bar->addWidget(motor_);
    // The start choice is pageMotor's index when it lies within the list, otherwise 0. For
    // example, pageMotor returning 5 with three motors starts at 0.
    if (thresholds_.motorNames) {
        takeMotorNames();
        const int shown = thresholds_.pageMotor ? thresholds_.pageMotor() : 0;
        motor_->setCurrentIndex(shown >= 0 && shown < motor_->count() ? shown : 0);
    } else {
        motorLabel->hide();
        motor_->hide();
    }
    bar->addSpacing(12);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("MW_Anzahl"));
    bar->addWidget(count_, 1);
    auto* csv = new QPushButton(QStringLiteral("Als CSV speichern…"), this);
    csv->setObjectName(QStringLiteral("MW_CSV"));
    csv->setToolTip(QStringLiteral("Die Messwerte des gezeigten Zeitraums als Tabelle (Semikolon getrennt)"));
    auto* picture = new QPushButton(QStringLiteral("Als Bild speichern…"), this);
    picture->setObjectName(QStringLiteral("MW_Bild"));
    picture->setToolTip(QStringLiteral("Das Diagramm als PNG-Bild oder PDF-Dokument"));
    auto* helpButton = new QToolButton(this);
    helpButton->setObjectName(QStringLiteral("Help_Messwerte"));
    styleHelpButton(helpButton);
    bar->addWidget(csv);
    bar->addWidget(picture);
    bar->addWidget(helpButton);
    layout->addLayout(bar);
    canvas_ = new ChartCanvas(recording_, this);
    canvas_->setToolTip(QStringLiteral("Die Werte unter dem Mauszeiger stehen oben im Diagramm"));
    layout->addWidget(canvas_, 1);
    // Over the chart, on this window: the main window's panel may be far away.
    help_ = new HelpPanel(this, [this](const QString& text) { dialogs_.error(text); });

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("MW_Timer"));
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &SensorWindow::refresh);
    // Setting paintedAdded_ to -1 makes refresh treat the view as moved, so a new range or motor
    // repaints at once instead of waiting for the clock.
    for (QComboBox* choice : {range_, motor_})
        connect(choice, &QComboBox::currentIndexChanged, this, [this] {
            paintedAdded_ = -1;
            refresh();
        });
    connect(csv, &QPushButton::clicked, this, &SensorWindow::exportCsv);
    connect(picture, &QPushButton::clicked, this, &SensorWindow::exportPicture);
    // A help file without the section shows nothing.
    connect(helpButton, &QToolButton::clicked, this,
            [this, helpButton] { help_->showTopicOf(helpButton->objectName()); });
    // Refreshing here fills the chart and the count before the first show; showEvent refreshes
    // once more.
    resize(1000, 680);
    refresh();
}

// Names equal to the current items change nothing. Otherwise the list is rebuilt under a
// QSignalBlocker, so clear and addItems fire no currentIndexChanged and refresh is not re-entered.
// The old index is clamped to the new count: index 4 with three names becomes 2. An empty list
// leaves index -1.
void SensorWindow::takeMotorNames()
{
    const QStringList names = thresholds_.motorNames();
    QStringList items;
    for (int i = 0; i < motor_->count(); ++i)
        items << motor_->itemText(i);
    if (names == items)
        return;
    const QSignalBlocker quiet(motor_);
    const int current = motor_->currentIndex();
    motor_->clear();
    motor_->addItems(names);
    if (!names.isEmpty())
        motor_->setCurrentIndex(std::clamp(current, 0, static_cast<int>(names.size()) - 1));
}

ChartView SensorWindow::currentView() const
{
    ChartView view;
    // Clamped so an index of -1 takes the first range. With 10 minutes, from = to − 600000.
    const int index = std::clamp(range_->currentIndex(), 0, static_cast<int>(std::size(kRangeMinutes)) - 1);
    view.to = clock_();
    view.from = view.to - kRangeMinutes[index] * 60000LL;
    view.offsetSeconds = localOffsetSeconds();
    if (thresholds_.lines) {
        // An empty motor list gives index -1, so motor 0 is asked.
        ChartThresholds t = thresholds_.lines(std::max(0, motor_->currentIndex()));
        view.thresholds = std::move(t.lines);
        view.thresholdSource = t.source;
    }
    return view;
}

// Repaints on any of four conditions: paintedAdded_ is negative, now moved at least one pixel's
// worth of time, new samples arrived in a short range, or the lines changed. For a 24 h range on a
// 1000 px canvas a pixel is 86400 ms, so a repaint comes about every 86 s; for 10 min it is 600
// ms, so every tick repaints. New samples alone repaint only below 1500 ms per pixel, for example
// 10 min on a canvas wider than 400 px. max(1, width) keeps a zero width from dividing by zero.
void SensorWindow::refresh()
{
    if (thresholds_.motorNames)
        takeMotorNames();
    ChartView view = currentView();
    const ChartView& shown = canvas_->view();
    // Idle costs nothing visible: a long range moves less than a pixel a second.
    const double msPerPixel = double(view.to - view.from) / std::max(1, canvas_->width());
    const bool moved = paintedAdded_ < 0 || view.to - shown.to >= msPerPixel;
    const bool newData = recording_.added() != paintedAdded_;
    if (!moved && !(newData && msPerPixel < 1500) && sameLines(view.thresholds, shown.thresholds) &&
        view.thresholdSource == shown.thresholdSource)
        return;
    paintedAdded_ = recording_.added();
    canvas_->setView(view);
    showCount();
}

// The count is grouped the German way (12345 gives "12.345"), with the local time of sample 0 as
// "dd.MM. HH:mm".
void SensorWindow::showCount()
{
    if (recording_.empty()) {
        count_->setText(QStringLiteral("Noch keine Messwerte"));
        return;
    }
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(recording_.at(0).msecs);
    const QLocale german(QLocale::German, QLocale::Germany);
    count_->setText(QStringLiteral("%1 Messungen seit %2")
                        .arg(german.toString(static_cast<qulonglong>(recording_.size())),
                             first.toString(QStringLiteral("dd.MM. HH:mm"))));
}

// While hidden nothing was painted, so paintedAdded_ is reset to force a repaint before the timer
// resumes.
void SensorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    paintedAdded_ = -1;
    refresh();
    timer_->start();
}

void SensorWindow::hideEvent(QHideEvent* event)
{
    // Hidden, it draws nothing and the recording goes on without it.
    timer_->stop();
    QWidget::hideEvent(event);
}

// An empty name from the dialog means cancelled. An existing file is overwritten only after a yes.
QString SensorWindow::askTarget(const QString& filter, const QString& suffix)
{
    QString path = dialogs_.saveFileName(filter, suffix);
    if (path.isEmpty())
        return {};
    if (QFileInfo::exists(path) &&
        !dialogs_.askYesNo(QDir::toNativeSeparators(path) + QStringLiteral(" existiert. Wollen Sie die Datei überschreiben?")))
        return {};
    return path;
}

void SensorWindow::exportCsv()
{
    // The view is taken before the dialog, so the export covers the range as it stood when the
    // button was pressed, not when the dialog closes.
    const ChartView view = currentView();
    const QString path = askTarget(QStringLiteral("CSV-Datei (*.csv)|*.csv"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    const std::string text = csvText(recording_, view.from, view.to, view.offsetSeconds);
    // QSaveFile writes beside the target and replaces it only on commit, so a failed open, write
    // or commit leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
        !file.commit()) {
        dialogs_.error(QStringLiteral("Die Messwerte können nicht gespeichert werden:\n%1\n%2")
                           .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    dialogs_.notice(QStringLiteral("Messwerte gespeichert: %1").arg(QFileInfo(path).fileName()));
}

void SensorWindow::exportPicture()
{
    const ChartView view = currentView();
    QString path = askTarget(QStringLiteral("PNG-Bild (*.png);;PDF-Dokument (*.pdf)|*.png"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    QString message;
    // writeChartFile fills message with the reason on failure; that message goes into the error
    // text next to the path.
    if (!writeChartFile(path, recording_, view, &message)) {
        dialogs_.error(QStringLiteral("Das Diagramm kann nicht gespeichert werden:\n%1\n%2")
                           .arg(QDir::toNativeSeparators(path), message));
        return;
    }
    dialogs_.notice(QStringLiteral("Diagramm gespeichert: %1").arg(QFileInfo(path).fileName()));
}

}  // namespace lumivox::sensors
