/*
 * Puts the window into its transfer state and takes it out again. begin() stops the timers if
 * asked, disables every widget around the progress bar and its cancel button, shows both and arms
 * Escape; setProgress() moves the bar. end() reverses all of that, picks the transfer buttons
 * again from the controller's features and restarts both timers. The constructor wraps the bar in
 * a row together with the cancel button, and both that button and the Escape shortcut call the
 * watch's cancel. locked_ holds exactly the widgets this class disabled, so end() re-enables only
 * those.
 */
#include "window/transfer_controls.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QPointer>
#include <algorithm>

#include "link/features.h"
#include "link/link_view.h"
#include "link/transfer_watch.h"
#include "window/main_window.h"
#include "window/widgets.h"

namespace lumivox {

// std::swap on the two arrays exchanges their names element by element, so with the Conservatory
// flag clear the _RS pair is shown and the _WS pair hidden; a name with no matching control is
// skipped.
void showTransferButtons(TVirelta& window, const DeviceFeatures& f)
{
    // Both pairs sit on the same spot; the controller's kind picks the pair.
    const char* shownPair[] = {"Send_Button_WS", "Read_Button_WS"};
    const char* hiddenPair[] = {"Send_Button_RS", "Read_Button_RS"};
    if (!f.Conservatory)
        std::swap(shownPair, hiddenPair);
    for (const char* name : shownPair)
        if (QWidget* w = control(&window, QString::fromLatin1(name))) {
            // A shown button is enabled explicitly, whatever state it was left in.
            w->setEnabled(true);
            w->show();
        }
    for (const char* name : hiddenPair)
        if (QWidget* w = control(&window, QString::fromLatin1(name)))
            w->hide();
}

TransferControls::TransferControls(TVirelta& window, QProgressBar* bar, const QString& cancelName,
                                   TransferWatch& watch)
    : QObject(&window), window_(window), bar_(bar)
{
    cancel_ = new QPushButton(QStringLiteral("Abbrechen"));
    cancel_->setObjectName(cancelName);
    cancel_->setToolTip(QStringLiteral("Übertragung abbrechen (Esc)"));
    cancel_->hide();
    if (bar_ && bar_->parentWidget()) {
        // The button takes the bar's place beside it, in whatever layout holds it.
        QWidget* parent = bar_->parentWidget();
        auto* row = new QWidget(parent);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        if (QLayout* outer = parent->layout())
            delete outer->replaceWidget(bar_, row);
        layout->addWidget(bar_, 1);
        layout->addWidget(cancel_);
        // The button takes the larger of the bar's height and its own size hint, e.g. a 20 px bar
        // and a 26 px hint give 26 px.
        cancel_->setFixedHeight(std::max(bar_->height(), cancel_->sizeHint().height()));
    }
    connect(cancel_, &QPushButton::clicked, &watch, &TransferWatch::cancel);
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), &window_);
    escape_->setContext(Qt::WindowShortcut);
    // Escape works anywhere in the window but stays disabled until begin(), so outside a transfer
    // it cancels nothing.
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, &watch, &TransferWatch::cancel);
}

void TransferControls::lockAround(QWidget* root)
{
    // A child that contains the cancel button is recursed into rather than disabled, because a
    // disabled parent would disable the button too. Other children that are not already disabled
    // are disabled and remembered; the bar and the button themselves are passed over.
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == cancel_ || child == bar_)
            continue;
        if (child->isAncestorOf(cancel_))
            lockAround(child);
        else if (!child->testAttribute(Qt::WA_Disabled)) {
            child->setEnabled(false);
            locked_.push_back(child);
        }
    }
}

void TransferControls::setControlsEnabled(bool on)
{
    // The bar and "Abbrechen" stand inside the page control, so it cannot be
    // disabled as a whole: everything around them is, and exactly that comes
    // back, so controls an editor keeps disabled stay disabled.
    if (!on) {
        // Locking only from an empty list makes a repeated begin() harmless: the first lock's list
        // is kept until end().
        if (locked_.empty())
            lockAround(window_.pageControl());
        return;
    }
    for (const QPointer<QWidget>& w : locked_)
        if (w)
            w->setEnabled(true);
    locked_.clear();
}

void TransferControls::begin(int maximum, bool stopTimers)
{
    if (stopTimers) {
        window_.timer1()->stop();
        window_.timer3()->stop();
    }
    setControlsEnabled(false);
    if (bar_) {
        // The maximum is at least 1, so a maximum of 0 or less still gives a 0..1 bar instead of
        // Qt's busy indicator.
        bar_->setRange(0, std::max(maximum, 1));
        bar_->setValue(0);
        bar_->show();
    }
    cancel_->show();
    escape_->setEnabled(true);
}

void TransferControls::setProgress(long long value)
{
    if (bar_)
        bar_->setValue(static_cast<int>(std::clamp<long long>(value, 0, bar_->maximum())));
}

void TransferControls::end()
{
    escape_->setEnabled(false);
    cancel_->hide();
    if (bar_) {
        bar_->setMinimum(0);   // a repeat may have moved its start
        bar_->setValue(0);
        bar_->hide();
    }
    setControlsEnabled(true);
    // The buttons are picked again only after the lock is lifted, so their shown and enabled state
    // follows the controller's features rather than the saved lock list.
    showTransferButtons(window_, window_.link().controller().features());
    window_.timer1()->start();
    window_.timer3()->start();
}

}  // namespace lumivox
