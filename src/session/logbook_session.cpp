/*
 * Runs one logbook read or save at a time over the controller link. read and save send their
 * request and call begin, which subscribes to the smn, sla, sld and slf replies and starts the
 * watch. onFrame routes each reply to motor names, the entry count or a record. Records either
 * fill the list or are written to the file until the end entry calls finish. finish is the only
 * place mode_ returns to Idle, whether on completion, from the watch, from abort or after a failed
 * write. It commits or discards the file, drops the subscription and reports any failure on the
 * link.
 */
#include "session/logbook_session.h"

#include "core/settings_image.h"
#include "protocol/controller_link.h"
#include "protocol/settings_wire.h"
#include "serial/line_trace.h"
#include "session/log.h"

namespace lumivox {

namespace {

const QString kReadingText = QStringLiteral("Logbuch Daten");
const QString kSavingText = QStringLiteral("Save Logbuch to Disk");

QString kindText(bool reading)
{
    return reading ? QStringLiteral("Logbuch lesen") : QStringLiteral("Logbuch speichern");
}

QString endText(LogbookSession::End end)
{
    switch (end) {
    case LogbookSession::End::Complete: return QStringLiteral("vollständig");
    case LogbookSession::End::Cancelled: return transferEndText(TransferEnd::Cancelled);
    case LogbookSession::End::Stalled: return transferEndText(TransferEnd::TimedOut);
    case LogbookSession::End::WriteFailed: return QStringLiteral("Schreibfehler");
    }
    return {};
}

}  // namespace

LogbookSession::LogbookSession(ControllerLink& link, QObject* parent) : QObject(parent), link_(link)
{
    watch_.follow(link_);
    connect(&watch_, &TransferWatch::ended, this, [this](TransferEnd reason) {
        // Any end the watch reports other than a cancel counts as a stall.
        abort(reason == TransferEnd::Cancelled ? End::Cancelled : End::Stalled);
    });
}

LogbookSession::~LogbookSession() = default;

void LogbookSession::read(bool fromStart)
{
    if (busy())
        return;
    begin(Mode::Reading);
    // Either request is followed by "sld"; its records arrive tagged "sld" and are listed.
    link_.write(fromStart ? QByteArrayLiteral("smnslaslr") : QByteArrayLiteral("smnsla"));
    link_.write(QByteArrayLiteral("sld"));
}

bool LogbookSession::save(const QString& fileName)
{
    if (busy())
        return false;
    // error_ is cleared only here, so a read leaves an earlier save error in errorText().
    error_.clear();
    if (!fileName.isEmpty()) {
        auto file = std::make_unique<QSaveFile>(fileName);
        // Opened unbuffered, so each write() goes straight to the file and its return value
        // reflects that write.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            error_ = file->errorString();
            return false;
        }
        // A file that cannot take even its header is refused before anything
        // is asked of the controller; the previous file stays.
        const std::string header = logbook::fileHeader() + "\r\n";
        if (file->write(header.data(), static_cast<qint64>(header.size())) != static_cast<qint64>(header.size())) {
            error_ = file->errorString();
            return false;
        }
        // Kept only once the header is written. On the early returns the QSaveFile is destroyed
        // without a commit.
        file_ = std::move(file);
    }
    // With an empty name no file exists, and writeLine accepts every line without writing.
    begin(Mode::Saving);
    link_.write(QByteArrayLiteral("smnslaslf"));
    emit progress(0);
    return true;
}

void LogbookSession::erase()
{
    if (busy())
        return;
    // Does not wait for a reply: the list is emptied and lastLogEntry_ set to 1 right after the
    // write.
    link_.write(QByteArrayLiteral("sll"));
    clearList();
    lastLogEntry_ = 1;
}

void LogbookSession::abort(End why)
{
    // Does nothing while Idle, so a watch end after a finish has no effect.
    if (busy())
        finish(why);
}

void LogbookSession::begin(Mode mode)
{
    mode_ = mode;
    // rejected_ restarts for each transfer; logCount_ and lastLogEntry_ carry over from earlier
    // ones.
    rejected_ = 0;
    lineTrace().transferBegun(kindText(mode == Mode::Reading));
    // A motor the controller does not name keeps the name the settings give it.
    names_ = link_.image().MotorNamen;
    // Assigning drops any previous subscription. finish resets it, so frames outside a transfer
    // reach nothing here.
    subscription_ = link_.subscribe({"smn", "sla", "sld", "slf"}, [this](const ReplyFrame& f) { onFrame(f); });
    watch_.start();
    emit started();
}

void LogbookSession::finish(End end)
{
    if (file_) {
        // Only a complete save commits. A failed commit turns the end into WriteFailed and keeps
        // the file's error text.
        if (end == End::Complete && !file_->commit()) {
            end = End::WriteFailed;
            error_ = file_->errorString();
        }
        // Without a commit the temporary file goes and the chosen one stays.
        file_.reset();
    }
    lineTrace().transferEnded(kindText(mode_ == Mode::Reading), endText(end));
    // Idle is set before finished is emitted, so a slot reacting to it can start a new read or
    // save at once.
    mode_ = Mode::Idle;
    subscription_.reset();
    watch_.stop();
    // Non-complete ends set a Logbook failure on the link, with the same words endText gives them.
    if (end == End::Complete) {
        // The end frame counts as received, as the watchdog restarts now.
        link_.state().RxDCount += 1;
    } else {
        link_.setFailure(FailureKind::Logbook, end == End::Stalled      ? transferEndText(TransferEnd::TimedOut)
                          : end == End::Cancelled ? transferEndText(TransferEnd::Cancelled)
                                                  : QStringLiteral("Schreibfehler"));
    }
    // Clears the status text set while frames arrived.
    link_.setActivity(QString());
    qCDebug(lcTransfer) << "logbook ended:" << static_cast<int>(end) << "entries refused:" << rejected_;
    emit finished(end);
}

void LogbookSession::onFrame(const ReplyFrame& frame)
{
    if (frame.tag == "smn") {
        if (const std::optional<wire::MotorName> name = wire::motorName(frame.payload))
            names_[static_cast<std::size_t>(name->motor)] = name->name;
    } else if (frame.tag == "sla") {
        onCount(frame);
    } else {
        // Any other subscribed tag is a record. The tag, not the current mode, decides which mode
        // the record belongs to.
        onRecord(frame, frame.tag == "sld" ? Mode::Reading : Mode::Saving);
    }
}

void LogbookSession::onCount(const ReplyFrame& frame)
{
    link_.setActivity(kReadingText);
    const std::optional<PayloadNumbers> n = link_.parseNumbers(frame);
    // An unparsable count keeps the old logCount_ and sends no progressMaximum, though the
    // activity text is already set.
    if (!n)
        return;
    logCount_ = (*n)[0];
    emit progressMaximum(logCount_);
}

void LogbookSession::onRecord(const ReplyFrame& frame, Mode forMode)
{
    // Records nobody asked for, or that come after a read was given up, go
    // nowhere: a late save frame would write into a file already discarded.
    if (mode_ != forMode)
        return;
    link_.setActivity(forMode == Mode::Reading ? kReadingText : kSavingText);
    const std::optional<PayloadNumbers> n = link_.parseNumbers(frame);
    // Unparsable records are counted, but unlike a wrong check number they raise no failure.
    if (!n) {
        ++rejected_;
        return;
    }
    const std::optional<logbook::Entry> entry = logbook::entryFromNumbers(*n);
    if (!entry) {
        lineTrace().frameRejected(frame.tag, QStringLiteral("Prüfzahl falsch"));
        ++rejected_;
        // Names the record's first number minus one, computed in long long.
        link_.setFailure(FailureKind::Logbook, QStringLiteral("LoBuFe %1").arg(static_cast<long long>((*n)[0]) - 1));
        return;
    }
    const int32_t number = logbook::recordNumber(*entry, lastLogEntry_);
    // The end entry moves no progress bar but is still announced through entryAccepted.
    if (!entry->isEnd())
        emit progress(number);
    emit entryAccepted(*entry, logbook::displayNumber(logCount_, number));
    if (forMode == Mode::Reading)
        listEntry(*entry, number);
    else
        writeEntry(*entry, number);
}

void LogbookSession::listEntry(const logbook::Entry& entry, int32_t number)
{
    // The end entry goes to the line after the last entry, others to the line of their number.
    // Either may give no line, and then nothing is shown.
    std::optional<int> line = entry.isEnd() ? logbook::endLineAfter(lastLogEntry_) : logbook::listLineOf(number);
    if (line) {
        // The first list line starts a fresh block, and a list never filled gets its full size
        // before the index is written.
        if (*line == 0 || lines_.empty())
            clearList();
        lines_[static_cast<std::size_t>(*line)] =
            logbook::listLine(entry, logbook::displayNumber(logCount_, number), names_);
        emit lineChanged(*line);
    }
    if (entry.isEnd()) {
        selected_ = 0;
        emit lineSelected(0);
        finish(End::Complete);
    } else if (line) {
        selected_ = *line;
        emit lineSelected(*line);
    }
}

void LogbookSession::writeEntry(const logbook::Entry& entry, int32_t number)
{
    link_.setActivity(QStringLiteral("Logbuch Zeile %1").arg(number));
    const std::string line =
        logbook::fileLine(entry, logbook::displayNumber(logCount_, number), names_);
    // A failed write has already finished the save as WriteFailed, so returning keeps the end
    // entry from finishing it twice.
    if (!writeLine(line))
        return;
    if (entry.isEnd())
        finish(End::Complete);
}

bool LogbookSession::writeLine(const std::string& line)
{
    // Without a file (empty save name), every line counts as written.
    if (!file_)
        return true;
    const std::string bytes = line + "\r\n";
    if (file_->write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()))
        return true;
    error_ = file_->errorString();
    finish(End::WriteFailed);
    return false;
}

void LogbookSession::clearList()
{
    // Refills the list with kListLines empty lines and tells the view to clear.
    lines_.assign(logbook::kListLines, std::string());
    emit listCleared();
}

}  // namespace lumivox
