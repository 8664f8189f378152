#pragma once
// The two transfer buttons on the window: "Steuerung --> PC" runs the
// download, "PC --> Steuerung" the upload; both show their progress and
// can be cancelled, and the editors follow what arrived.

#include <QObject>
#include <QString>
#include <string>

#include "session/settings_transfer.h"
#include "session/transfer_watch.h"

namespace lumivox {

class AutomationEditors;
class ControllerLink;
class Dialogs;
class PageContext;
class ScheduleEditor;
class TransferControls;

class SettingsTransferView : public QObject {
    Q_OBJECT
public:
    // What a transfer button says while no controller answers.
    static const QString kNoLinkForDownload;
    static const QString kNoLinkForUpload;
    static const QString kNoLinkForComparison;

    // The buttons and the progress bar are the switching-time page's (its
    // face); the pages that show the image are refreshed after a download.
    SettingsTransferView(ControllerLink& link, PageContext& context, ScheduleEditor& schedule,
                         AutomationEditors& automation);
    ~SettingsTransferView() override;

    // Where the settings in the PC came from, as far as an upload cares.
    // Restored: edits brought back after the program ended without closing.
    enum class Source { Defaults, File, Download, LinkLost, PortChanged, Restored };
    struct Origin {
        Source source = Source::Defaults;
        std::string identity;   // the controller of the last complete download
    };
    Origin origin() const { return {source_, downloadedIdentity_}; }
    // An undo brings back the settings of an earlier origin.
    void setOrigin(const Origin& origin)
    {
        source_ = origin.source;
        downloadedIdentity_ = origin.identity;
    }

    // Everything shown as the image is now: after an aborted download, an
    // undo or redo.
    void showRestoredImage();

    SettingsDownload& download() { return download_; }
    SettingsUpload& upload() { return upload_; }
    TransferWatch& watch() { return watch_; }
    TransferControls& controls() { return *controls_; }

    // Reads the controller's settings into an image of their own, for a
    // comparison: the window's settings stay as they are. False when it
    // cannot begin (said when no controller answers).
    bool readForComparison();

public slots:
    void Read_ButtonClick();   // "Steuerung --> PC"
    void Send_ButtonClick();   // "PC --> Steuerung"

signals:
    // A download ended by its last frame: complete when every record was read.
    void downloaded(bool complete);
    // An upload ended by its last acknowledgement: complete when the
    // controller took every block.
    void uploaded(bool complete);
    // readForComparison read every record.
    void controllerRead(const SettingsImage& settings);
    // The upload's question was answered "Erst lesen": compare the window's
    // settings with the controller's before anything is sent.
    void compareBeforeUpload();

private:
    void placeCancelButton();
    void wireButtons();
    void wireDownload();
    void wireUpload();
    void wireComparisonRead();
    // Where the settings in the PC came from, kept up to date.
    void followSource();
    void showFrame(const wire::FrameResult& r);
    // The pages that show the image, refreshed in the order of a finished
    // download; a page that is not built yet is left out.
    void refreshPages();
    void showAlarm(int motor);
    // Asks before settings never read from this controller replace its
    // own; true to send.
    bool replaceConfirmed(const QString& why);
    // A message about the end of a transfer, once the frame that ended it
    // has been handled.
    void tell(void (Dialogs::*how)(const QString&), const QString& text);

    // Why the settings in the PC are not the connected controller's own, or
    // nothing when a complete download from it filled them.
    QString notReadFromController() const;

    Source source_ = Source::Defaults;
    std::string downloadedIdentity_;   // the controller of the last complete download

    ControllerLink& link_;
    PageContext& context_;
    ScheduleEditor& schedule_;
    AutomationEditors& automation_;
    TransferWatch watch_;
    SettingsDownload download_;
    SettingsUpload upload_;
    SettingsImage comparisonImage_;
    SettingsDownload comparisonRead_;
    TransferControls* controls_ = nullptr;
};

}  // namespace lumivox
