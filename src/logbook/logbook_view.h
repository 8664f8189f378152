#pragma once
// The page "Logbuch": the list LB under its header, the four logbook
// buttons, the progress bar with "Abbrechen". The reading and writing is
// done by LogbookSession; this class shows it and, like every transfer,
// stops the window's timers and locks the window while a read runs.

#include <QList>
#include <QObject>

#include "session/logbook_session.h"
#include "widgets/dialogs.h"

class QListWidget;
class QProgressBar;
class QPushButton;

namespace lumivox {

class PageContext;
class ControllerLink;
class TransferControls;

class LogbookView : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls on page.
    LogbookView(PageContext& context, QWidget* page, ControllerLink& link);

    // The dialog "Save to Disk" asks with.
    static const FileDialogSetup& fileDialog();
    ~LogbookView() override;

    LogbookSession& session() { return session_; }

    void Logbuch_ButtonClick();
    void Logbuch_AnfangClick();
    void Logbuch_save_ButtonClick();
    void Logbuch_LoeschenClick();
    TransferControls& controls() { return *controls_; }
    // Logbuch_Button, Logbuch_Anfang, Logbuch_save_Button, Logbuch_Loeschen:
    // what the link enables while the controller answers.
    const QList<QPushButton*>& buttons() const { return buttons_; }

private:
    void build(QWidget* page);
    void onStarted();
    void onFinished(LogbookSession::End end);
    void showLine(int line);

    PageContext& context_;
    LogbookSession session_;
    QListWidget* list_ = nullptr;
    QList<QPushButton*> buttons_;
    QPushButton* fromStart_ = nullptr;   // Logbuch_Anfang
    QProgressBar* progress_ = nullptr;   // LogbuchProgressBar
    TransferControls* controls_ = nullptr;
    QString fileName_;
    bool saving_ = false;
};

}  // namespace lumivox
