#pragma once
// The settings download ("Steuerung --> PC") and upload ("PC --> Steuerung")
// on the link, without widgets: the window and lumivox-cli both drive these.
// Either ends by its last frame, by a stall or by a cancel (TransferWatch);
// after the last two the image is as it was before the transfer.
//
// A download accounts for every record the controller has: one that failed
// its check or never came is asked for again (its whole kind, as requests
// name kinds) up to kRepeats times; one still not read after that keeps the
// value the PC held before, and the download says which.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <vector>

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "protocol/settings_wire.h"
#include "session/transfer_watch.h"

namespace lumivox {

class SettingsDownload : public QObject {
    Q_OBJECT
public:
    static constexpr int kRepeats = 2;
    // After a cancel the controller may still be answering the old
    // requests: a new download sends its own once the line was quiet this
    // long, so that no old answer is taken for the end of the new.
    static constexpr int kQuietMs = 300;

    SettingsDownload(ControllerLink& link, TransferWatch& watch, QObject* parent = nullptr);

    // Reads into target instead of the link's image (a comparison with the
    // controller leaves the window's settings alone); nullptr: the link's.
    void setTarget(SettingsImage* target) { target_ = target; }
    SettingsImage& image() { return target_ ? *target_ : link_.image(); }
    const SettingsImage& image() const { return target_ ? *target_ : link_.image(); }

    // False while the link is down: nothing happens then.
    bool start();
    bool running() const { return saved_.has_value(); }

    // What became of every record of the running or last download.
    const wire::DownloadLedger& ledger() const { return ledger_; }
    bool complete() const { return ledger_.complete(); }
    // The records the last download did not read, in the editors' words.
    QStringList unreadRecords() const;

signals:
    // The image's switching times and group masks are cleared; the requests
    // go out right after.
    void started(int maximum);
    // One frame was applied (panels 5 and 6 already show it).
    void frameApplied(const wire::FrameResult& result);
    // The kinds with records not read are asked for again (round 1, 2);
    // their answers take about characters.
    void repeating(int round, const QStringList& requests, int characters);
    // Every record read, or the repeats used up: complete() tells which.
    void finished();
    // Ended by a cancel, or by a stall before the first pass was through:
    // the image is back as it was.
    void aborted(TransferEnd reason);

private:
    void onFrame(const ReplyFrame& frame);
    void requestWhenQuiet();
    void request(const std::vector<std::string>& requests);
    void passDone();
    void finish();
    void abort(TransferEnd reason);
    void end();

    ControllerLink& link_;
    TransferWatch& watch_;
    SettingsImage* target_ = nullptr;
    std::optional<SettingsImage> saved_;
    wire::DownloadLedger ledger_;
    // Only while it runs: a late frame of a cancelled or finished download
    // reaches nobody, and the frames of other sessions never reach it.
    Subscription frames_;
    std::optional<wire::RecordKey> passEnd_;   // its frame ends the requests sent
    int round_ = 0;                            // 0: the first pass, then the repeats
    bool cancelled_ = false;                   // the last download was cancelled
    QTimer quiet_;
};

class SettingsUpload : public QObject {
    Q_OBJECT
public:
    enum class Start { Started, LinkDown, NoTimeSignal };
    static const QString kNoTimeSignalMessage;

    SettingsUpload(ControllerLink& link, TransferWatch& watch, QObject* parent = nullptr);

    Start start();
    // What start() would answer, without starting.
    Start check() const;
    bool running() const { return running_; }
    // The blocks of the running (or last) upload.
    const std::vector<wire::UploadBlock>& plan() const { return plan_; }
    // Of the running (or last) upload: the blocks the controller took, and
    // the ones it refused, in the words of their masks ("Beschattung").
    int takenBlocks() const { return taken_; }
    const QStringList& rejectedBlocks() const { return rejectedTitles_; }

signals:
    void started(int maximum);
    void blockSent(long long txdCount);
    void acknowledged(const wire::UploadBlock& block, bool taken);
    // rejected: blocks the controller answered with a failure; their
    // records stay flagged for the next upload.
    void finished(int rejected);
    void aborted(TransferEnd reason);

private:
    void onAcknowledgement(const ReplyFrame& frame);
    void sendNext();
    void end();

    ControllerLink& link_;
    TransferWatch& watch_;
    Subscription acknowledgements_;   // only while it runs
    std::vector<wire::UploadBlock> plan_;
    std::size_t next_ = 0;
    std::vector<wire::FlagRef> keep_;
    int rejected_ = 0;
    int taken_ = 0;
    QStringList rejectedTitles_;
    bool running_ = false;
};

}  // namespace lumivox
