#pragma once
// The settings download ("Steuerung --> PC") and upload ("PC --> Steuerung")
// on the link, without widgets: the window and lumivox-cli both drive these.
// Either ends by its last frame, by a stall or by a cancel (TransferWatch);
// after the last two the image is as it was before the transfer.

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "core/settings_image.h"
#include "link/settings_wire.h"
#include "link/transfer_watch.h"

namespace lumivox {

class ControllerLink;
struct ReplyFrame;

class SettingsDownload : public QObject {
    Q_OBJECT
public:
    SettingsDownload(ControllerLink& link, TransferWatch& watch, QObject* parent = nullptr);

    // False while the link is down: nothing happens then.
    bool start();
    bool running() const { return saved_.has_value(); }

signals:
    // The image's switching times and group masks are cleared; the requests
    // go out right after.
    void started(int maximum);
    // One frame was applied (panels 5 and 6 already show it).
    void frameApplied(const wire::FrameResult& result);
    void finished();
    // Ended without its last frame: the image is back as it was.
    void aborted(TransferEnd reason);

private:
    void onFrame(const ReplyFrame& frame);
    void finish();
    void abort(TransferEnd reason);
    void end();

    ControllerLink& link_;
    TransferWatch& watch_;
    std::optional<SettingsImage> saved_;
    // After a cancel the controller may still be answering: those frames
    // must not undo the restored image.
    bool discarding_ = false;
};

class SettingsUpload : public QObject {
    Q_OBJECT
public:
    enum class Start { Started, LinkDown, NoTimeSignal };
    static const QString kNoTimeSignalMessage;

    SettingsUpload(ControllerLink& link, TransferWatch& watch, QObject* parent = nullptr);

    Start start();
    bool running() const { return running_; }
    // The blocks of the running (or last) upload.
    const std::vector<wire::UploadBlock>& plan() const { return plan_; }

signals:
    void started(int maximum);
    void blockSent(long long txdCount);
    void acknowledged(const wire::UploadBlock& block, bool taken);
    // rejected: blocks the controller answered with a failure; their
    // records stay flagged for the next upload.
    void finished(int rejected);
    void aborted(TransferEnd reason);

private:
    void onAcknowledgement();
    void sendNext();
    void end();

    ControllerLink& link_;
    TransferWatch& watch_;
    std::vector<wire::UploadBlock> plan_;
    std::size_t next_ = 0;
    std::vector<wire::FlagRef> keep_;
    int rejected_ = 0;
    bool running_ = false;
};

}  // namespace lumivox
