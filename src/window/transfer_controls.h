#pragma once
// The window while a transfer runs: transfer buttons, page control and port
// selector disabled, the progress bar shown with "Abbrechen" beside it, and
// Escape or that button cancelling through the transfer's watch. end()
// leaves the window as the poll tick would: usable again.

#include <QObject>
#include <QPointer>
#include <vector>
#include <QString>

class QProgressBar;
class QPushButton;
class QShortcut;

namespace lumivox {

class TVirelta;
class TransferWatch;
struct DeviceFeatures;

class TransferControls : public QObject {
    Q_OBJECT
public:
    // cancelName: the objectName of the "Abbrechen" button placed beside bar.
    TransferControls(TVirelta& window, QProgressBar* bar, const QString& cancelName, TransferWatch& watch);

    // stopTimers: the poll and watchdog timers stop for the transfer (a
    // download, the logbook); an upload suspends them by its flag instead.
    void begin(int maximum, bool stopTimers);
    void setProgress(long long value);
    void end();

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void setControlsEnabled(bool on);
    void lockAround(QWidget* root);

    TVirelta& window_;
    QProgressBar* bar_;
    QPushButton* cancel_ = nullptr;
    QShortcut* escape_ = nullptr;
    std::vector<QPointer<QWidget>> locked_;
};

// The pair of transfer buttons the controller's kind calls for, enabled; the
// other pair hidden.
void showTransferButtons(TVirelta& window, const DeviceFeatures& features);

}  // namespace lumivox
