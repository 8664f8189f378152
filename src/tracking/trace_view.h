#pragma once
// „Extras" → "Diagnose aufzeichnen…": the line trace into a file the user
// picks, for support. The entry is checked and a red mark stands in the
// status bar while it records; choosing the entry again ends it. The
// recording is the process's own (LineTrace), so one begun on the command
// line (lumivox --trace) shows here as well.

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QStatusBar;

namespace lumivox {

class Dialogs;

class TraceView : public QObject {
    Q_OBJECT
public:
    static const QString kFilter;

    // The mark goes into statusBar, which outlives this.
    TraceView(Dialogs& dialogs, QStatusBar* statusBar, QObject* parent = nullptr);

    // The menu's entry: checkable, checked while a recording runs.
    void setAction(QAction* action);
    QLabel* mark() const { return mark_; }

public slots:
    // The entry was chosen: ends a recording, or asks for a file and begins one.
    void toggle();

private:
    void showState();

    Dialogs& dialogs_;
    QLabel* mark_;
    QPointer<QAction> action_;
};

}  // namespace lumivox
