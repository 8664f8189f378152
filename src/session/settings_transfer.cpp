/*
 * Runs the settings download and the settings upload over a ControllerLink, each ended early
 * through a TransferWatch that reports stalls and cancels. A download copies its target image into
 * saved_ and subscribes to the reply tags. It then sends the download requests and applies each
 * frame while a DownloadLedger notes what was read. The frame whose record equals passEnd_ ends a
 * pass, and unread kinds are asked for again up to kRepeats times; finish() then copies unread
 * records back from the copy, while abort() copies back the whole image. An upload sends one
 * planned block, waits for its "stc" acknowledgement before the next, and re-flags the records of
 * refused blocks at the end.
 */
#include "session/settings_transfer.h"

#include <utility>

#include "core/text.h"
#include "serial/line_trace.h"
#include "session/upload_preview.h"
#include "session/log.h"

namespace lumivox {

Q_LOGGING_CATEGORY(lcTransfer, "lumivox.transfer", QtWarningMsg)

namespace {

// Bytes from the controller are decoded as Windows-1252 for status, trace and failure texts.
QString text(const std::string& bytes)
{
    return fromWindows1252(bytes);
}

const QString kDownloadKind = QStringLiteral("Einstellungen lesen");
const QString kUploadKind = QStringLiteral("Einstellungen senden");

// Why a frame of the download stored nothing, for the line trace.
QString rejectReason(const wire::FrameResult& r)
{
    // An unparsable number is reported before a failed check; any other handled frame that stored
    // nothing falls through to the range text.
    if (!r.badNumber.empty())
        return QStringLiteral("keine Zahl: „%1“").arg(text(r.badNumber));
    if (r.badCheck)
        return QStringLiteral("Prüfzahl falsch");
    return QStringLiteral("Wert außerhalb des Bereichs");
}

// For example, 0 gives "vollständig", and 3 with "Blöcke abgelehnt" gives "3 Blöcke abgelehnt".
QString countText(std::size_t n, const char* what)
{
    return n == 0 ? QStringLiteral("vollständig") : QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(what));
}

}  // namespace

SettingsDownload::SettingsDownload(ControllerLink& link, TransferWatch& watch, QObject* parent)
    : QObject(parent), link_(link), watch_(watch)
{
    // Single-shot: requestWhenQuiet() restarts it for the remaining quiet time and checks again
    // when it fires.
    quiet_.setSingleShot(true);
    connect(&quiet_, &QTimer::timeout, this, &SettingsDownload::requestWhenQuiet);
    // abort() dereferences saved_, which is empty while no download runs, so an end reported then
    // is ignored.
    connect(&watch_, &TransferWatch::ended, this, [this](TransferEnd reason) {
        if (!running())
            return;
        // A stall while repeating loses nothing already read: what came is
        // the controller's, the rest is named as not read.
        if (reason == TransferEnd::TimedOut && round_ > 0)
            finish();
        else
            abort(reason);
    });
}

bool SettingsDownload::start()
{
    // Returns false with no side effect when refused; also refused while this download or an
    // upload runs.
    LinkState& state = link_.state();
    // Before the first poll has identified a controller, nothing is known of
    // what it holds.
    if (!link_.linkUp() || state.LinkDown || running() || state.UploadActive || link_.features().MotorCount == 0)
        return false;
    SettingsImage& image = this->image();
    // Filling saved_ is what makes running() true; the copy serves abort() and the restore of
    // unread records in finish().
    saved_ = image;
    // A fresh ledger, built from the controller's features, so nothing of the last download
    // counts.
    ledger_ = wire::DownloadLedger(link_.features());
    round_ = 0;
    passEnd_.reset();
    // Cleared before reading; any left unread get their old values back from saved_ in finish(),
    // and abort() restores everything.
    image.clearSwitchingTimes();
    image.GruppenZentralsteuerung.Gruppe = {};
    state.DownloadActive = true;
    // The counters restart at zero for the progress that started(maximum) announces.
    state.RxDCount = 0;
    state.TxDCount = 0;
    // The four fixed tags plus the tag of every automatic and every parameter codec; frames with
    // other tags never reach onFrame().
    std::vector<std::string> tags = {"smn", "sas", "sgz", "sfs"};
    for (const wire::AutomaticCodec& c : wire::automaticCodecs())
        tags.push_back(c.tag);
    for (const wire::ParameterCodec& p : wire::parameterCodecs())
        tags.push_back(p.tag);
    frames_ = link_.subscribe(tags, [this](const ReplyFrame& f) { onFrame(f); });
    qCDebug(lcTransfer) << "download started";
    lineTrace().transferBegun(kDownloadKind);
    emit started(wire::downloadMaximum(link_.features()));
    // Started before the requests go out, so even a first answer that never comes ends the
    // download.
    watch_.start();
    // What still comes of a cancelled download is the controller's too and
    // may be stored; only its last frame must not end this one's pass.
    if (std::exchange(cancelled_, false))
        requestWhenQuiet();
    else
        request(wire::downloadRequests(link_.features()));
    return true;
}

void SettingsDownload::requestWhenQuiet()
{
    if (!running())
        return;
    // A negative value is taken as nothing received yet and sends at once. Example: the last
    // character came 120 ms ago, so the timer waits 180 ms (300 − 120), then checks again in case
    // more came.
    const qint64 quiet = link_.msSinceReceived();
    if (quiet >= 0 && quiet < kQuietMs)
        quiet_.start(static_cast<int>(kQuietMs - quiet));
    else
        request(wire::downloadRequests(link_.features()));
}

void SettingsDownload::request(const std::vector<std::string>& requests)
{
    // Set before the writes, so the end of this batch is known when its last answer arrives; a
    // repeat replaces it with the last record of the smaller batch.
    passEnd_ = ledger_.lastRecordOf(requests);
    for (const std::string& r : requests)
        link_.write(QByteArray::fromStdString(r));
}

void SettingsDownload::onFrame(const ReplyFrame& frame)
{
    // Applied to image(), which is the target if one was set, within the motor and time extent of
    // the detected features.
    const wire::FrameResult r =
        wire::applyFrame(image(), frame.tag, frame.payload, wire::Extent::of(link_.features()));
    // Taken as the group page's boxes hold them, so that a file saved and an
    // upload sent afterwards carry what the boxes show.
    if (r.groups)
        normalizeGroupMasks(image());
    // Every result is noted, stored or not; the ledger decides what counts as read and what a
    // repeat must ask for.
    ledger_.note(r);
    // Only frames that were recognized but stored nothing are traced as rejected.
    if (r.handled && !r.stored)
        lineTrace().frameRejected(frame.tag, rejectReason(r));
    if (!r.status.empty())
        link_.setActivity(text(r.status));
    if (!r.badNumber.empty())
        link_.reportBadNumber(r.badNumber);
    if (!r.failure.empty())
        link_.setFailure(FailureKind::Transfer, text(r.failure));
    emit frameApplied(r);
    // The last answer to what was asked, read or not, ends the pass.
    if (running() && r.record && r.record == passEnd_)
        passDone();
}

void SettingsDownload::passDone()
{
    // round_ counts repeats, so with kRepeats 2 there are at most three passes: round 0
    // incomplete, round 1, round 2, then finish() whatever the ledger says.
    if (ledger_.complete() || round_ == kRepeats) {
        finish();
        return;
    }
    ++round_;
    // Only the kinds that still hold unread records are requested again.
    const std::vector<std::string> again = ledger_.repeatRequests();
    QStringList names;
    for (const std::string& r : again)
        names << QString::fromStdString(r);
    // The estimate of answer characters lets a progress display grow for the extra round.
    emit repeating(round_, names, wire::answerEstimate(again, link_.features()));
    request(again);
}

QStringList SettingsDownload::unreadRecords() const
{
    QStringList out;
    // Works after the download ended too, since ledger_ is kept until the next start(); places are
    // named from the current image.
    for (const wire::RecordKey& key : ledger_.unread())
        out << QString::fromStdString(wire::recordPlace(key, image()));
    return out;
}

void SettingsDownload::end()
{
    // end() is shared by finish() and abort(); both read saved_ before calling it, because
    // resetting saved_ here makes running() false.
    quiet_.stop();
    frames_.reset();
    watch_.stop();
    saved_.reset();
    LinkState& state = link_.state();
    state.DownloadActive = false;
    // The watchdog starts again and must not take the pause for a lost link.
    state.RxDCount += 1;
    link_.setActivity(QString());
}

void SettingsDownload::finish()
{
    SettingsImage& image = this->image();
    // Clears every changed flag first, so copying an unread record back below also brings back its
    // old flag.
    image.markAllSent();
    // What was not read stays as the PC had it, changed flag and all.
    for (const wire::RecordKey& key : ledger_.unread())
        wire::copyRecord(image, *saved_, key);
    // Repeats mended what failed: its failure text would contradict that.
    if (round_ > 0 && ledger_.complete())
        link_.clearFailure();
    end();
    qCDebug(lcTransfer) << "download finished; records unread:" << ledger_.unread().size();
    // For example, "vollständig" when the ledger is complete, otherwise the count of unread
    // records.
    lineTrace().transferEnded(kDownloadKind, countText(ledger_.unread().size(), "Datensätze nicht gelesen"));
    emit finished();
}

void SettingsDownload::abort(TransferEnd reason)
{
    // Every record goes back to its state before start(), including those already read in this
    // run.
    image() = *saved_;
    // Remembered for the next start(), which then waits for a quiet line before sending.
    cancelled_ = reason == TransferEnd::Cancelled;
    end();
    link_.setFailure(FailureKind::Transfer, transferEndText(reason));
    qCDebug(lcTransfer) << "download ended early:" << transferEndText(reason);
    lineTrace().transferEnded(kDownloadKind, transferEndText(reason));
    emit aborted(reason);
}

const QString SettingsUpload::kNoTimeSignalMessage = QStringLiteral(
    "Bitte warten Sie, bis das Funk-Zeitsignal (DCF77) entschlüsselt wurde. Erst wenn Datum und Uhrzeit richtig "
    "angezeigt werden, ist es möglich, die Daten zur Steuerung zu senden.");

SettingsUpload::SettingsUpload(ControllerLink& link, TransferWatch& watch, QObject* parent)
    : QObject(parent), link_(link), watch_(watch)
{
    connect(&watch_, &TransferWatch::ended, this, [this](TransferEnd reason) {
        // Guards against an end reported while no upload runs.
        if (!running_)
            return;
        // Nothing is cleared: every flagged record goes again next time.
        end();
        lineTrace().transferEnded(kUploadKind, transferEndText(reason));
        link_.setFailure(FailureKind::Transfer, transferEndText(reason));
        emit aborted(reason);
    });
}

SettingsUpload::Start SettingsUpload::check() const
{
    const LinkState& state = link_.state();
    // Every reason not to start counts as LinkDown, including a running transfer or no identified
    // motors; the clock is checked only after that.
    if (!link_.linkUp() || state.LinkDown || running_ || state.DownloadActive || link_.features().MotorCount == 0)
        return Start::LinkDown;
    if (link_.clockUnset())
        return Start::NoTimeSignal;
    return Start::Started;
}

SettingsUpload::Start SettingsUpload::start()
{
    if (const Start can = check(); can != Start::Started)
        return can;
    LinkState& state = link_.state();
    running_ = true;
    state.UploadActive = true;
    // An old transfer failure is cleared, so a failure shown afterwards belongs to this upload.
    link_.clearFailure();
    state.RxDCount = 0;
    state.TxDCount = 0;
    // The plan is always built from the link's image, never from a download's target.
    plan_ = wire::uploadPlan(link_.image(), link_.features());
    next_ = 0;
    acknowledgements_ = link_.subscribe({"stc"}, [this](const ReplyFrame& f) { onAcknowledgement(f); },
                                        ControllerLink::Phase::AfterCounters);
    // Per-upload tallies; they stay readable after the upload ends, until the next start.
    keep_.clear();
    rejected_ = 0;
    taken_ = 0;
    rejectedTitles_.clear();
    lineTrace().transferBegun(kUploadKind);
    emit started(wire::uploadMaximum(link_.features()));
    watch_.start();
    // Only the first block goes now; each further block is sent from onAcknowledgement(), one
    // block per acknowledgement.
    sendNext();
    return Start::Started;
}

void SettingsUpload::sendNext()
{
    // next_ moves past the block here, so plan_[next_ - 1] is the block waiting for its
    // acknowledgement.
    const wire::UploadBlock& block = plan_[next_++];
    link_.setActivity(text(block.status));
    link_.write(QByteArray::fromStdString(block.wire));
    // TxDCount grows by the block's progress weight, and blockSent reports the running total.
    link_.state().TxDCount += block.progress;
    emit blockSent(link_.state().TxDCount);
}

void SettingsUpload::onAcknowledgement(const ReplyFrame& frame)
{
    // The acknowledgement is judged against the plan and the position reached; `last` says whether
    // any block is still to come.
    const wire::Acknowledgement a = wire::acknowledge(plan_, next_, frame.payload);
    if (!a.parsed) {
        lineTrace().frameRejected(frame.tag, QStringLiteral("keine Zahl: „%1“").arg(text(a.badNumber)));
        link_.reportBadNumber(a.badNumber);   // the stall watch ends the upload if nothing follows
        return;
    }
    // The block being acknowledged is the one sendNext() sent last.
    const wire::UploadBlock& sent = plan_[next_ - 1];
    const bool taken = a.taken;
    if (taken) {
        ++taken_;
    } else {
        link_.setFailure(FailureKind::Transfer, text(a.failure));
        // The flag references of the refused block's records are kept to raise them again after
        // markAllSent().
        keep_.insert(keep_.end(), sent.flags.begin(), sent.flags.end());
        ++rejected_;
        rejectedTitles_ << QString::fromStdString(uploadBlockTitle(sent));
    }
    emit acknowledged(sent, taken);
    // Not the last: the next block goes out only now that this one is answered.
    if (!a.last) {
        sendNext();
        return;
    }
    end();
    SettingsImage& image = link_.image();
    // markAllSent() clears every flag, then the kept flags are set back to 1; in the other order
    // the refused records would lose their marks.
    image.markAllSent();
    // A rejected block goes again next time.
    for (const wire::FlagRef& f : keep_)
        f.in(image) = 1;
    // As at the end of a download, the watchdog gets a received count after the pause.
    link_.state().RxDCount += 1;
    qCDebug(lcTransfer) << "upload finished; blocks refused:" << rejected_;
    lineTrace().transferEnded(kUploadKind, countText(static_cast<std::size_t>(rejected_), "Blöcke abgelehnt"));
    emit finished(rejected_);
}

void SettingsUpload::end()
{
    // Dropping the subscription stops late "stc" replies from reaching onAcknowledgement().
    acknowledgements_.reset();
    running_ = false;
    watch_.stop();
    link_.state().UploadActive = false;
    link_.setActivity(QString());
}

}  // namespace lumivox
