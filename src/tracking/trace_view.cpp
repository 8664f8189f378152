#include "tracking/trace_view.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QStatusBar>

#include "serial/line_trace.h"
#include "widgets/dialogs.h"

namespace lumivox {

const QString TraceView::kFilter = QStringLiteral("Diagnose (*.txt)|*.txt");

TraceView::TraceView(Dialogs& dialogs, QStatusBar* statusBar, QObject* parent)
    : QObject(parent), dialogs_(dialogs), mark_(new QLabel(QStringLiteral("\u25CF Aufzeichnung"), statusBar))
{
    mark_->setObjectName(QStringLiteral("Diagnose_Marke"));
    mark_->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; padding: 0 4px; }"));
    statusBar->addPermanentWidget(mark_);
    LineTrace& trace = lineTrace();
    connect(&trace, &LineTrace::recordingChanged, this, &TraceView::showState);
    // Queued: the trace reports from inside the link's work, and a message
    // box there would run the event loop in the middle of it.
    connect(&trace, &LineTrace::recordingEnded, this, [this](const QString& message) { dialogs_.warning(message); },
            Qt::QueuedConnection);
    showState();
}

void TraceView::setAction(QAction* action)
{
    action_ = action;
    if (action_)
        action_->setCheckable(true);
    showState();
}

void TraceView::toggle()
{
    LineTrace& trace = lineTrace();
    if (trace.recording()) {
        trace.stopFile();
    } else if (const QString path = dialogs_.saveFileName(kFilter, QStringLiteral("txt")); !path.isEmpty()) {
        if (!trace.startFile(path))
            dialogs_.warning(trace.errorText());
    }
    // A cancelled dialog leaves the entry as it was, which the click toggled.
    showState();
}

void TraceView::showState()
{
    const LineTrace& trace = lineTrace();
    const bool on = trace.recording();
    mark_->setVisible(on);
    mark_->setToolTip(on ? QStringLiteral("Die Diagnose wird in „%1“ aufgezeichnet. „Extras“ → „Diagnose "
                                          "aufzeichnen…“ beendet die Aufzeichnung.")
                               .arg(QDir::toNativeSeparators(trace.filePath()))
                         : QString());
    if (action_)
        action_->setChecked(on);
}

}  // namespace lumivox
