#pragma once
// The page "Logbuch": the list LB under its header, the four logbook
// buttons, the progress bar of a save. The reading and writing is done by
// LogbookSession; this class shows it and stops the window's timers while a
// read runs.

#include <QObject>

#include "link/logbook_session.h"

class QListWidget;
class QProgressBar;
class QShortcut;

namespace lumivox {

class TVirelta;
class ControllerLink;

class LogbookView : public QObject {
    Q_OBJECT
public:
    LogbookView(TVirelta& window, ControllerLink& link);
    ~LogbookView() override;

    LogbookSession& session() { return session_; }

    void Logbuch_ButtonClick();
    void Logbuch_AnfangClick();
    void Logbuch_save_ButtonClick();
    void Logbuch_LoeschenClick();
    // Escape or "Abbrechen" while a read or save runs.
    void cancel();

private:
    void build(QWidget* page);
    void onStarted();
    void onFinished(LogbookSession::End end);
    void showLine(int line);
    void setControlsEnabled(bool on);

    TVirelta& window_;
    LogbookSession session_;
    QListWidget* list_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QShortcut* escape_ = nullptr;
    QString fileName_;
    bool saving_ = false;
};

}  // namespace lumivox
