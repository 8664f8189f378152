#pragma once
// The window while a transfer runs: the page area disabled around the
// progress bar, which is shown with "Abbrechen" beside it, and Escape or that
// button cancelling through the transfer's watch. begin() and end() tell the
// page context, whose owner stops and resumes the poll; end() leaves the
// window usable again.

#include <QObject>
#include <QPointer>
#include <vector>
#include <QString>

class QProgressBar;
class QPushButton;
class QShortcut;

namespace lumivox {

class PageContext;
class TransferWatch;

class TransferControls : public QObject {
    Q_OBJECT
public:
    // cancelName: the objectName of the "Abbrechen" button placed beside bar.
    TransferControls(PageContext& context, QProgressBar* bar, const QString& cancelName, TransferWatch& watch);

    // pollStops: the poll and watchdog timers stop for the transfer (a
    // download, the logbook); an upload suspends them by its flag instead.
    void begin(int maximum, bool pollStops);
    void setProgress(long long value);
    void end();

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void setControlsEnabled(bool on);
    void lockAround(QWidget* root);

    PageContext& context_;
    QProgressBar* bar_;
    QPushButton* cancel_ = nullptr;
    QShortcut* escape_ = nullptr;
    std::vector<QPointer<QWidget>> locked_;
};

}  // namespace lumivox
