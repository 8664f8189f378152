#include "widgets/transfer_controls.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QPointer>
#include <algorithm>

#include "session/transfer_watch.h"
#include "widgets/page_context.h"

namespace lumivox {

TransferControls::TransferControls(PageContext& context, QProgressBar* bar, const QString& cancelName,
                                   TransferWatch& watch)
    : QObject(&context), context_(context), bar_(bar)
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
        cancel_->setFixedHeight(std::max(bar_->height(), cancel_->sizeHint().height()));
    }
    connect(cancel_, &QPushButton::clicked, &watch, &TransferWatch::cancel);
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), context_.pageArea()->window());
    escape_->setContext(Qt::WindowShortcut);
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, &watch, &TransferWatch::cancel);
}

void TransferControls::lockAround(QWidget* root)
{
    const QObjectList children = root->children();   // a copy: disabling may run handlers
    for (QObject* object : children) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child == cancel_ || child == bar_)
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
        if (locked_.empty())
            lockAround(context_.pageArea());
        return;
    }
    for (const QPointer<QWidget>& w : locked_)
        if (w)
            w->setEnabled(true);
    locked_.clear();
}

void TransferControls::begin(int maximum, bool pollStops)
{
    emit context_.transferStarted(pollStops);
    setControlsEnabled(false);
    if (bar_) {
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
    emit context_.transferEnded();
}

}  // namespace lumivox
