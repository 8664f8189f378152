/*
 * Runs the settings download and upload over ControllerLink. A download registers one handler per
 * reply tag, keeps a copy of the image in saved_, clears switching times and group masks, sends
 * all its requests at once and applies each frame until the one marked last; an abort puts the
 * copy back. An upload builds a plan of blocks, sends the first and sends each later one only when
 * an "stc" acknowledgement arrives. Both start the TransferWatch and stop it in their end(), and
 * neither starts while the link is down or the other transfer runs.
 */
#include "link/settings_transfer.h"

#include "core/text.h"
#include "link/controller_link.h"

namespace lumivox {

namespace {

QString text(const std::string& bytes)
{
    return fromWindows1252(bytes);
}

}  // namespace

SettingsDownload::SettingsDownload(ControllerLink& link, TransferWatch& watch, QObject* parent)
    : QObject(parent), link_(link), watch_(watch)
{
    // The fixed tags plus every automatic and parameter tag are exactly the tags applyFrame
    // handles.
    std::vector<std::string> tags = {"smn", "sas", "sgz", "sfs"};
    for (const wire::AutomaticCodec& c : wire::automaticCodecs())
        tags.push_back(c.tag);
    for (const wire::ParameterCodec& p : wire::parameterCodecs())
        tags.push_back(p.tag);
    for (const std::string& tag : tags)
        link_.setHandler(tag, [this](const ReplyFrame& f) { onFrame(f); });
    connect(&watch_, &TransferWatch::ended, this, [this](TransferEnd reason) {
        if (running())
            abort(reason);
    });
}

bool SettingsDownload::start()
{
    LinkState& state = link_.state();
    // running() is saved_.has_value(), so the copy of the image is also what marks a download as
    // running.
    if (state.LinkDown || running() || state.UploadActive)
        return false;
    SettingsImage& image = link_.image();
    // The copy is taken before anything is cleared, so abort can restore the image as it was.
    saved_ = image;
    discarding_ = false;
    image.clearSwitchingTimes();
    image.GruppenZentralsteuerung.Gruppe = {};
    state.DownloadActive = true;
    state.RxDCount = 0;
    state.TxDCount = 0;
    // started goes out before the watch starts and the requests are written, so receivers see it
    // before any frame.
    emit started(wire::downloadMaximum(link_.features()));
    watch_.start();
    for (const std::string& request : wire::downloadRequests(link_.features()))
        link_.write(QByteArray::fromStdString(request));
    return true;
}

void SettingsDownload::onFrame(const ReplyFrame& frame)
{
    // After an abort, frames still coming in are dropped; start resets discarding_ for the next
    // download.
    if (discarding_ && !running())
        return;
    const wire::FrameResult r =
        wire::applyFrame(link_.image(), frame.tag, frame.payload, wire::Extent::of(link_.features()));
    if (!r.status.empty())
        link_.setPanel(6, text(r.status));
    if (!r.badNumber.empty())
        link_.parseNumbers();   // reports the number in panel 5
    if (!r.failure.empty())
        link_.setPanel(5, text(r.failure));
    emit frameApplied(r);
    // The last frame finishes only a running download; end() then empties saved_, so a repeated
    // last frame does nothing.
    if (r.lastFrame && running())
        finish();
}

void SettingsDownload::end()
{
    watch_.stop();
    // Emptying saved_ is what makes running() false.
    saved_.reset();
    LinkState& state = link_.state();
    state.DownloadActive = false;
    // The watchdog starts again and must not take the pause for a lost link.
    state.RxDCount += 1;
    link_.setPanel(6, QString());
}

void SettingsDownload::finish()
{
    link_.image().markAllSent();
    end();
    emit finished();
}

void SettingsDownload::abort(TransferEnd reason)
{
    // abort is only reached from the watch while running() holds, so saved_ has a value here.
    link_.image() = *saved_;
    // Set before end() so that frames arriving after the restore cannot overwrite it.
    discarding_ = true;
    end();
    link_.setPanel(5, transferEndText(reason));
    emit aborted(reason);
}

const QString SettingsUpload::kNoTimeSignalMessage = QStringLiteral(
    "Bitte warten Sie, bis das Funk-Zeitsignal (DCF77) entschlüsselt wurde. Erst wenn Datum und Uhrzeit richtig "
    "angezeigt werden, ist es möglich, die Daten zur Steuerung zu senden.");

SettingsUpload::SettingsUpload(ControllerLink& link, TransferWatch& watch, QObject* parent)
    : QObject(parent), link_(link), watch_(watch)
{
    link_.setHandler("stc", [this](const ReplyFrame&) { onAcknowledgement(); },
                     ControllerLink::Phase::AfterCounters);
    connect(&watch_, &TransferWatch::ended, this, [this](TransferEnd reason) {
        // A watch ending after the upload finished on its own must not report an abort.
        if (!running_)
            return;
        // Nothing is cleared: every flagged record goes again next time.
        end();
        link_.setPanel(5, transferEndText(reason));
        emit aborted(reason);
    });
}

SettingsUpload::Start SettingsUpload::start()
{
    LinkState& state = link_.state();
    if (state.LinkDown || running_ || state.DownloadActive)
        return Start::LinkDown;
    // A panel 2 date of "01.01.00" is refused as no time signal, the case kNoTimeSignalMessage
    // explains.
    if (link_.panel(2) == QStringLiteral("01.01.00"))
        return Start::NoTimeSignal;
    running_ = true;
    state.UploadActive = true;
    link_.setPanel(5, QString());
    state.RxDCount = 0;
    state.TxDCount = 0;
    // The plan is built from a copy of the image; next_ indexes the block to send next.
    plan_ = wire::uploadPlan(link_.image(), link_.features());
    next_ = 0;
    keep_.clear();
    rejected_ = 0;
    emit started(wire::uploadMaximum(link_.features()));
    watch_.start();
    // Only the first block goes out here; each later one goes out from onAcknowledgement.
    sendNext();
    return Start::Started;
}

void SettingsUpload::sendNext()
{
    // uploadPlan starts every plan with the first day's block, so plan_[0] exists on the first
    // call.
    const wire::UploadBlock& block = plan_[next_++];
    link_.setPanel(6, text(block.status));
    link_.write(QByteArray::fromStdString(block.wire));
    // TxDCount adds up the progress weights of the blocks sent, the value blockSent reports.
    link_.state().TxDCount += block.progress;
    emit blockSent(link_.state().TxDCount);
}

void SettingsUpload::onAcknowledgement()
{
    // An acknowledgement nobody waits for must not send a block.
    if (!running_)
        return;
    const std::optional<PayloadNumbers> n = link_.parseNumbers();
    if (!n)
        return;   // reported; the stall watch ends the upload if nothing follows
    // sendNext has already advanced next_, so next_ - 1 is the block this acknowledgement answers.
    const wire::UploadBlock& sent = plan_[next_ - 1];
    const bool taken = (*n)[0] == 0;
    if (!taken) {
        // The number shown is the step of the block still pending, or kUploadEndStep after the
        // last: with blocks of steps 3 and 4, a rejected step 3 shows "Fehler 4".
        const int pending = next_ < plan_.size() ? plan_[next_].step : wire::kUploadEndStep;
        link_.setPanel(5, QStringLiteral("Fehler %1").arg(pending));
        keep_.insert(keep_.end(), sent.flags.begin(), sent.flags.end());
        ++rejected_;
    }
    emit acknowledged(sent, taken);
    if (next_ < plan_.size()) {
        sendNext();
        return;
    }
    end();
    SettingsImage& image = link_.image();
    // markAllSent runs first, so only the flags of rejected blocks, set again from keep_, carry
    // over to the next upload.
    image.markAllSent();
    // A rejected block goes again next time.
    for (const wire::FlagRef& f : keep_)
        f.in(image) = 1;
    // Mirrors the download's end(): the restarting watchdog must not take the pause for a lost
    // link.
    link_.state().RxDCount += 1;
    emit finished(rejected_);
}

void SettingsUpload::end()
{
    running_ = false;
    watch_.stop();
    link_.state().UploadActive = false;
    link_.setPanel(6, QString());
}

}  // namespace lumivox
