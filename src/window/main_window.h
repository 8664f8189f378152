#pragma once
// TVirelta, the one window: owns the settings image, the link, the pages,
// the status bar, the timers and the editors of every subsystem. Neither the
// pages nor the views know it: each is given what it uses, and the window
// wires them through the faces the pages expose.

#include <QMainWindow>
#include <QString>
#include <memory>

#include "core/settings_image.h"
#include "protocol/features.h"
#include "widgets/dialogs.h"
#include "widgets/page_context.h"

class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QTextBrowser;

namespace lumivox {

class ControllerLink;
class LiveCommands;
class PanelStatusBar;
class UploadPreviewView;
class WeekPlanActions;
class ShapeWidget;
class ScheduleEditor;
class AutomationEditors;
class LinkView;
class FileActions;
class HelpPanel;
class LogbookView;
class SettingsTransferView;
class LiveControls;
class SensorView;
class ServiceRecordView;
class EditHistory;
class Comparisons;
class ReportActions;
class TraceView;
class PendingEdits;

class TVirelta : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kPageCount = 8;
    // The program's exit code when the controller is of a type it does not
    // serve, the same as lumivox-cli's.
    static constexpr int kUnsupportedControllerExit = lumivox::kUnsupportedControllerExit;

    // dialogs: nullptr for real message boxes; tests pass their stand-in.
    explicit TVirelta(Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~TVirelta() override;

    // A settings file opened from outside the pages (the record's window,
    // the desktop), through the load's usual questions; refused while a
    // transfer runs. True when it was loaded.
    bool openSettingsFile(const QString& path);
    // The title as the window shows it: Qt's mark "*" while edits are
    // pending, nothing otherwise.
    QString shownTitle() const;

    SettingsImage& model() { return model_; }
    const SettingsImage& model() const { return model_; }
    Dialogs& dialogs() { return *dialogs_; }
    PageContext& pageContext() { return *context_; }

    PanelStatusBar* statusBar1() const { return statusBar1_; }
    QTabWidget* pageControl() const { return pages_; }
    QWidget* page(const QString& objectName) const;
    void setPageVisible(const QString& objectName, bool visible);
    bool isPageVisible(const QString& objectName) const;
    ShapeWidget* dot() const { return dot_; }
    QTextBrowser* helpBox() const { return helpBox_; }
    HelpPanel& help() { return *help_; }

    QTimer* timer1() const { return timer1_; }
    QTimer* timer3() const { return timer3_; }
    QTimer* dcf77LedTimer() const { return dcf77LedTimer_; }

    ControllerLink& controller() { return *controller_; }
    ScheduleEditor& schedule() { return *schedule_; }
    AutomationEditors& automation() { return *automation_; }
    LinkView& link() { return *link_; }
    FileActions& files() { return *files_; }
    LogbookView& logbook() { return *logbook_; }
    SettingsTransferView& transfers() { return *transfers_; }
    LiveControls& live() { return *live_; }
    SensorView& sensors() { return *sensors_; }
    WeekPlanActions& weekPlan() { return *weekPlan_; }
    ServiceRecordView& serviceRecord() { return *record_; }
    EditHistory& editHistory() { return *history_; }
    Comparisons& comparisons() { return *comparisons_; }
    ReportActions& report() { return *report_; }
    PendingEdits& pendingEdits() { return *pending_; }

    const FileDialogSetup& saveDialog1() const { return saveDialog1_; }
    const FileDialogSetup& openDialog1() const { return openDialog1_; }
    const FileDialogSetup& saveDialogLogbuch() const { return saveDialogLogbuch_; }

    bool startedUp() const { return startedUp_; }

    // The title: "Lumivox  V5.509.09 - <source> - <site>". The source is the
    // settings file last loaded or saved, or the controller after a complete
    // download, whichever came last; the site once there is one. A "*"
    // follows while edits are neither saved nor sent.
    void showFileName(const QString& path);
    void showDownloadSource();
    void showSite(const QString& site);

public slots:
    // The start-up sequence; runs once, at the first activation.
    void FormActivate();
    void Timer1Timer();
    void Timer3Timer();
    void DCF77_LED_TimerTimer();
    void Parameter_MaskeChange(int index);

protected:
    void showEvent(QShowEvent* event) override;
    // Asks before edits neither saved nor sent, or a running transfer, are lost.
    void closeEvent(QCloseEvent* event) override;
    // A "?" button's click (HelpRequestEvent) shows its topic.
    bool event(QEvent* event) override;

private:
    void buildHeader(QWidget* header);
    void buildPages();
    void buildMenuBar();   // window_menus.cpp
    void addUndoActions(QMenu* menu);
    void updateTitle();
    void wireHistory();
    void wirePendingEdits();
    // Every page shows the image as it is now (after an undo or redo).
    void showWholeImage();
    void wireContext();
    // The controller is of a type this program does not serve.
    void endForUnsupportedController();

    // The widgets are the window's children and outlive every member below.
    QTabWidget* pages_ = nullptr;
    PanelStatusBar* statusBar1_ = nullptr;
    ShapeWidget* dot_ = nullptr;
    QLabel* noLink_ = nullptr;   // KeineVerbindung_Label
    QLabel* url_ = nullptr;      // URL_Label
    QTextBrowser* helpBox_ = nullptr;
    HelpPanel* help_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* timer3_ = nullptr;
    QTimer* dcf77LedTimer_ = nullptr;

    // Each member refers only to those declared before it, so the reverse
    // order of destruction ends every user before what it uses.
    SettingsImage model_;
    std::unique_ptr<Dialogs> ownDialogs_;
    Dialogs* dialogs_ = nullptr;
    FileDialogSetup saveDialog1_;
    FileDialogSetup openDialog1_;
    FileDialogSetup saveDialogLogbuch_;
    std::unique_ptr<PageContext> context_;
    std::unique_ptr<ControllerLink> controller_;
    std::unique_ptr<LiveCommands> liveCommands_;
    std::unique_ptr<ScheduleEditor> schedule_;
    std::unique_ptr<AutomationEditors> automation_;
    std::unique_ptr<LogbookView> logbook_;
    std::unique_ptr<WeekPlanActions> weekPlan_;
    std::unique_ptr<LinkView> link_;
    std::unique_ptr<FileActions> files_;
    std::unique_ptr<UploadPreviewView> preview_;
    std::unique_ptr<SettingsTransferView> transfers_;
    std::unique_ptr<LiveControls> live_;
    std::unique_ptr<SensorView> sensors_;
    std::unique_ptr<ServiceRecordView> record_;
    std::unique_ptr<EditHistory> history_;
    std::unique_ptr<Comparisons> comparisons_;
    std::unique_ptr<ReportActions> report_;
    std::unique_ptr<TraceView> trace_;
    std::unique_ptr<PendingEdits> pending_;
    bool startedUp_ = false;
    QString titleSource_;
    QString titleSite_;
    QString readAt_;   // when the last complete download was, "13.12.2026 11:56"
};

}  // namespace lumivox
