/*
 * Turns the bytes and events of the serial line into time-stamped text lines. Sent or received
 * bytes gather in one pending burst until the direction changes, a pause longer than kBurstPauseMs
 * passes, kBurstBytes are reached or an event arrives; frame tags collect in a line of their own
 * after the bytes. Every finished line goes through commit into a ring bounded by line and
 * character counts, into the recording file when one is open, and to the sink when one is set. All
 * state sits behind mutex_: public calls go through locked, which gathers changes in an Outcome
 * and emits the recording signals only after the mutex is released. A single-shot timer on the
 * application's thread closes a burst that has gone quiet, and startFile seeds a new file with a
 * header and as much of the ring as fits in half its size limit.
 */
#include "serial/line_trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "serial/system_error_text.h"

namespace lumivox {

namespace {
#ifdef Q_OS_WIN
// Only the file takes these line ends; ring lines are stored without one, and the sink always gets
// '\n'.
constexpr const char* kFileLineEnd = "\r\n";
#else
constexpr const char* kFileLineEnd = "\n";
#endif
}  // namespace

namespace {

// Bytes with a name of their own; 0xFF is what an erased memory reads, and
// as "ÿ" it would hide among letters.
QString namedByte(unsigned char b)
{
    // An empty result tells visible to fall back to the \xNN form.
    switch (b) {
    case 0x00: return QStringLiteral("<NUL>");
    case 0x0A: return QStringLiteral("<LF>");
    case 0x0D: return QStringLiteral("<CR>");
    case 0x11: return QStringLiteral("<XON>");
    case 0x13: return QStringLiteral("<XOFF>");
    case 0x1B: return QStringLiteral("<ESC>");
    case 0xFF: return QStringLiteral("<FF>");
    default: return {};
    }
}

QString hexByte(unsigned b)
{
    // Always two upper-case digits: 0x07 gives "\x07", 0xAB gives "\xAB".
    return QStringLiteral("\\x") + QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// Shown as itself: printable ASCII but the two characters that begin a
// shown form, and the printable upper half (no-break space and soft hyphen
// look like nothing).
bool plain(unsigned b)
{
    // '<' and '\' are refused so that data reading "<LF>" shows as "\x3CLF>" and cannot be
    // mistaken for a named byte; DEL, 0x80 to 0xA0, 0xAD and 0xFF are refused too.
    if (b >= 0x20 && b < 0x7F)
        return b != '<' && b != '\\';
    return b > 0xA0 && b < 0xFF && b != 0xAD;
}

QString stamp(qint64 ms)
{
    // Local time of day only; dateLine supplies the date.
    return QDateTime::fromMSecsSinceEpoch(ms).time().toString(QStringLiteral("hh:mm:ss.zzz"));
}

QString format(qint64 ms, const QString& mark, const QString& text)
{
    return stamp(ms) + QLatin1Char(' ') + mark + QLatin1Char(' ') + text;
}

QString endedBySize(qint64 limit)
{
    // For a limit of 1048576 the text ends in "Größe von 1 MiB erreicht".
    return trace::kRecordingEnded + QStringLiteral(": Größe von %1 erreicht").arg(LineTrace::sizeText(limit));
}

}  // namespace

LineTrace::LineTrace(QObject* parent)
    : QObject(parent), clock_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

LineTrace::~LineTrace()
{
    // Gives an open file its closing line.
    stopFile();
}

LineTrace& lineTrace()
{
    // A function-local static: one trace for the whole program, built on first use.
    static LineTrace trace;
    return trace;
}

QString LineTrace::visible(QByteArrayView bytes)
{
    QString out;
    // A lower bound only; named and hex forms are longer than one byte.
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (plain(b))
            out += QChar(b);   // Windows-1252 is Latin-1 from 0xA0 on
        else if (const QString name = namedByte(b); !name.isEmpty())
            out += name;
        else
            out += hexByte(b);
    }
    return out;
}

QString LineTrace::visibleText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Only C0 and C1 control characters are escaped, as single bytes through visible (U+000D
        // becomes "<CR>", U+0085 "\x85"); unlike visible, '<' and '\' stay as they are.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            out += visible(QByteArray(1, static_cast<char>(u)));
        else
            out += c;
    }
    return out;
}

QString LineTrace::tagText(std::string_view tag)
{
    // An empty tag still leaves a visible mark in the frames line.
    if (tag.empty())
        return QStringLiteral("-");
    QString out;
    for (const char c : tag) {
        const auto b = static_cast<unsigned char>(c);
        // Only ASCII letters, digits and '_' pass, so "A-1" becomes "A\x2D1".
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_')
            out += QChar(b);
        else
            out += hexByte(b);
    }
    return out;
}

QString LineTrace::sizeText(qint64 bytes)
{
    constexpr qint64 kKiB = 1024, kMiB = 1024 * 1024;
    // Only exact multiples get a unit: 2048 gives "2 KiB", 1536 gives "1536 Bytes".
    if (bytes >= kMiB && bytes % kMiB == 0)
        return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    if (bytes >= kKiB && bytes % kKiB == 0)
        return QStringLiteral("%1 KiB").arg(bytes / kKiB);
    return QStringLiteral("%1 Bytes").arg(bytes);
}

template <typename F>
void LineTrace::locked(F&& f)
{
    Outcome out;
    {
        QMutexLocker lock(&mutex_);
        f(out);
    }
    // Outside the mutex: a slot may call back in.
    if (out.started)
        emit recordingChanged(true);
    // A stop and an end by size or failure both report that recording is off.
    if (out.stopped || out.ended)
        emit recordingChanged(false);
    if (out.ended)
        emit recordingEnded(*out.ended);
}

void LineTrace::sent(QByteArrayView bytes)
{
    locked([&](Outcome& out) { addBytes(Kind::Sent, bytes, out); });
}

void LineTrace::received(QByteArrayView bytes)
{
    locked([&](Outcome& out) { addBytes(Kind::Received, bytes, out); });
}

void LineTrace::opened(const QString& device)
{
    event(trace::kOpened + device);
}

void LineTrace::openFailed(const QString& device, const QString& error)
{
    event(trace::kOpenFailed + device + QStringLiteral(" – ") + error);
}

void LineTrace::closed(const QString& why)
{
    event(why.isEmpty() ? trace::kClosed : trace::kClosed + QStringLiteral(": ") + why);
}

void LineTrace::error(const QString& text)
{
    event(trace::kError + text);
}

void LineTrace::transferBegun(const QString& kind)
{
    event(trace::kTransferBegun + kind);
}

void LineTrace::transferEnded(const QString& kind, const QString& result)
{
    event(trace::kTransferEnded + kind + QStringLiteral(", ") + result);
}

void LineTrace::event(const QString& text)
{
    locked([&](Outcome& out) { addEvent(visibleText(text), out); });
}

void LineTrace::frameCut(std::string_view tag)
{
    locked([&](Outcome& out) {
        // The frames of a burst follow its bytes in a line of their own, so
        // the bytes stay whole in one line.
        const qint64 now = clock_();
        // Received bytes stay pending, so the frames cut from them go into the same pending burst
        // and are written as a line after its bytes; sent bytes, or a full frames line, are closed
        // first.
        if (!pending_.empty() && (pending_.kind == Kind::Sent || pending_.tags.size() >= kFramesPerLine))
            closePending(out);
        if (pending_.empty()) {
            // A burst of tags alone; the next bytes of either direction close it, since their kind
            // differs.
            pending_.kind = Kind::Frames;
            pending_.firstMs = now;
            pending_.lastMs = now;
        }
        // The frames line carries the time of its first tag; lastMs is not moved, so the quiet
        // check still counts from the last bytes.
        if (pending_.tags.isEmpty())
            pending_.framesMs = now;
        pending_.tags << tagText(tag);
        scheduleQuietCheck();
    });
}

void LineTrace::frameRejected(std::string_view tag, const QString& reason)
{
    event(trace::kRejected + tagText(tag) + QStringLiteral(" – ") + reason);
}

void LineTrace::addBytes(Kind kind, QByteArrayView bytes, Outcome& out)
{
    const qint64 now = clock_();
    // A change of direction or a pause longer than kBurstPauseMs since the last bytes starts a new
    // line.
    if (!pending_.empty() && (pending_.kind != kind || now - pending_.lastMs > kBurstPauseMs))
        closePending(out);
    while (!bytes.isEmpty()) {
        if (pending_.empty()) {
            pending_.kind = kind;
            pending_.firstMs = now;
        }
        // Fills what is left of the line: with room for 10 and 25 bytes given, 10 complete the
        // line, it closes, and the other 15 begin a new one with the same time.
        const qsizetype take = std::min<qsizetype>(bytes.size(), kBurstBytes - pending_.bytes.size());
        pending_.bytes += bytes.first(take);
        pending_.lastMs = now;
        bytes = bytes.sliced(take);
        if (pending_.bytes.size() >= kBurstBytes)
            closePending(out);
    }
    scheduleQuietCheck();
}

void LineTrace::addEvent(const QString& text, Outcome& out)
{
    // Closing first keeps the event after the bytes that came before it.
    closePending(out);
    const qint64 now = clock_();
    dateLine(now, out);
    commit(format(now, trace::kEventMark, text), out);
}

std::vector<std::pair<qint64, QString>> LineTrace::pendingLines() const
{
    std::vector<std::pair<qint64, QString>> lines;
    if (!pending_.bytes.isEmpty()) {
        const QString& mark = pending_.kind == Kind::Sent ? trace::kSentMark : trace::kReceivedMark;
        lines.emplace_back(pending_.firstMs, format(pending_.firstMs, mark, visible(pending_.bytes)));
    }
    if (!pending_.tags.isEmpty())
        lines.emplace_back(pending_.framesMs,
                           format(pending_.framesMs, trace::kEventMark, trace::kFrames + pending_.tags.join(u' ')));
    return lines;
}

void LineTrace::closePending(Outcome& out)
{
    const auto lines = pendingLines();
    // The lines are built before pending_ is cleared, so commit works only on the copies.
    pending_ = {};
    for (const auto& [ms, line] : lines) {
        dateLine(ms, out);
        commit(line, out);
    }
}

// The lines carry the time of day only: a new day gets a line with its date.
void LineTrace::dateLine(qint64 ms, Outcome& out)
{
    const QDate date = QDateTime::fromMSecsSinceEpoch(ms).date();
    // lastDate_ starts invalid, so the first line ever, and the first after clear or startFile,
    // gets a date line.
    if (date == lastDate_)
        return;
    lastDate_ = date;
    commit(format(ms, trace::kEventMark, trace::kDate + date.toString(QStringLiteral("dd.MM.yyyy"))), out);
}

void LineTrace::commit(const QString& line, Outcome& out)
{
    ring_.push_back(line);
    ringChars_ += line.size();
    // At least one line stays even if it alone exceeds the character limit; the count is in UTF-16
    // units.
    while (ring_.size() > 1 && (static_cast<int>(ring_.size()) > ringLines_ || ringChars_ > ringCharsLimit_)) {
        ringChars_ -= ring_.front().size();
        ring_.pop_front();
    }
    writeToFile(line, out);
    if (sink_) {
        const QByteArray bytes = line.toUtf8() + '\n';
        sink_(bytes.constData(), std::size_t(bytes.size()));
    }
}

void LineTrace::closeQuietLine()
{
    locked([&](Outcome& out) {
        // Cleared first so that the reschedule below can queue a new check.
        quietCheckQueued_ = false;
        if (pending_.empty())
            return;
        // Bytes arrived since the timer was set: check again after another pause.
        if (clock_() - pending_.lastMs > kBurstPauseMs)
            closePending(out);
        else
            scheduleQuietCheck();
    });
}

void LineTrace::scheduleQuietCheck()
{
    QCoreApplication* app = QCoreApplication::instance();
    // One timer at a time; without an application nothing is queued, and a pending burst waits for
    // the next byte, event or stopFile.
    if (quietCheckQueued_ || !app)
        return;
    quietCheckQueued_ = true;
    // The application's thread runs it; the trace outlives the application.
    QTimer::singleShot(kBurstPauseMs + 5, app, [this] { closeQuietLine(); });
}

QStringList LineTrace::lastLines(int n) const
{
    QMutexLocker lock(&mutex_);
    QStringList lines;
    if (n <= 0)
        return lines;
    const auto pending = pendingLines();
    // Pending lines count toward n and come last: n = 5 with 2 pending takes the 3 newest ring
    // lines; mid trims when pending alone exceeds n.
    const int fromRing = std::min<int>(static_cast<int>(ring_.size()), n - static_cast<int>(pending.size()));
    for (auto it = ring_.end() - std::max(fromRing, 0); it != ring_.end(); ++it)
        lines << *it;
    for (const auto& [ms, line] : pending)
        lines << line;
    return lines.mid(std::max<qsizetype>(0, lines.size() - n));
}

void LineTrace::setRingLimits(int lines, qsizetype chars)
{
    QMutexLocker lock(&mutex_);
    // Takes effect at the next commit; lines already kept are not trimmed here.
    ringLines_ = std::max(lines, 1);
    ringCharsLimit_ = std::max<qsizetype>(chars, 1);
}

void LineTrace::clear()
{
    QMutexLocker lock(&mutex_);
    ring_.clear();
    ringChars_ = 0;
    pending_ = {};
    // The open file is left as it is; only the memory of the trace starts over.
    lastDate_ = {};
}

void LineTrace::setFileLimit(qint64 bytes)
{
    QMutexLocker lock(&mutex_);
    // Checked at every writeToFile, so an open file goes on under the new limit.
    fileLimit_ = bytes;
}

void LineTrace::setClock(Clock clock)
{
    QMutexLocker lock(&mutex_);
    clock_ = std::move(clock);
}

bool LineTrace::recording() const
{
    QMutexLocker lock(&mutex_);
    return file_ != nullptr;
}

QString LineTrace::filePath() const
{
    QMutexLocker lock(&mutex_);
    return file_ ? file_->fileName() : QString();
}

QString LineTrace::errorText() const
{
    QMutexLocker lock(&mutex_);
    return errorText_;
}

bool LineTrace::startFile(const QString& path)
{
    bool ok = false;
    locked([&](Outcome& out) {
        errorText_.clear();
        const QString shown = QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path));
        if (QFileInfo(path).isDir()) {
            errorText_ = QStringLiteral("Die Diagnose lässt sich nicht aufzeichnen: %1 ist ein Ordner, keine Datei.")
                             .arg(shown);
            return;
        }
        // Line ends as the system's editor expects them (kFileLineEnd),
        // written as they are so that the size cap counts every byte.
        auto file = std::make_unique<QFile>(path);
        // QFile would not create the folder; a missing one gets its own message rather than the
        // system's.
        if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
            errorText_ = QStringLiteral("Die Diagnose lässt sich nicht in %1 aufzeichnen: der Ordner ist nicht vorhanden.")
                             .arg(shown);
            return;
        }
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            errorText_ = QStringLiteral("Die Diagnose lässt sich nicht in %1 aufzeichnen: %2")
                             .arg(shown, withGermanSystemText(file->errorString()));
            return;
        }
        // Pending bytes go to the old file, if any, before it ends with its closing line.
        closePending(out);
        const bool hadFile = file_ != nullptr;
        if (hadFile)
            endFile(trace::kRecordingEnded);
        file_ = std::move(file);
        written_ = 0;
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock_());
        const QString version = QCoreApplication::applicationVersion();
        QStringList header = {
            trace::kFileTitle,
            QStringLiteral("# Beginn: %1%2")
                .arg(now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                     version.isEmpty() ? QString() : QStringLiteral(", Lumivox ") + version),
            QStringLiteral("# Zeilen: Uhrzeit, dann → gesendet, ← empfangen oder * Ereignis. Steuerzeichen als "
                           "<CR> <LF> <XON> <XOFF> <NUL> <ESC>, das Byte 0xFF als <FF>, andere als \\xNN."),
        };
        // What went before, as far as it leaves the recording half the file.
        auto from = ring_.end();
        for (qint64 size = 0; from != ring_.begin();) {
            // Three UTF-8 bytes per UTF-16 unit plus a line end: with a limit of 1 MiB the history
            // may reach 524288 such bytes, and a line of 100 characters counts 301.
            size += std::prev(from)->size() * 3 + 1;   // UTF-8 at its longest
            if (size > fileLimit_ / 2)
                break;
            --from;
        }
        const bool history = from != ring_.end();
        if (history)
            header << QStringLiteral("# Aus dem Speicher, vor Beginn der Aufzeichnung:");
        for (const QString& line : header)
            writeToFile(line, out);
        for (auto it = from; it != ring_.end(); ++it)
            writeToFile(*it, out);
        if (history)
            writeToFile(QStringLiteral("# Aufzeichnung:"), out);
        // The first line of the recording carries its date.
        lastDate_ = {};
        // The file gets its last line while times can still be told: after
        // the application, the program's statics are going.
        if (QCoreApplication* app = QCoreApplication::instance())
            connect(app, &QObject::destroyed, this, &LineTrace::stopFile, Qt::UniqueConnection);
        // The header and history are written under the size cap, so a tiny limit can already have
        // ended the file here.
        ok = file_ != nullptr;
        out.started = ok;
        out.stopped = hadFile && !ok;
        out.ended.reset();   // a header past a tiny size: errorText() says so
    });
    return ok;
}

void LineTrace::stopFile()
{
    locked([&](Outcome& out) {
        if (!file_)
            return;
        closePending(out);
        // Checked again: the lines closePending wrote may have ended the file at its size limit.
        if (file_) {
            endFile(trace::kRecordingEnded);
            out.stopped = true;
        }
    });
}

void LineTrace::writeToFile(const QString& line, Outcome& out)
{
    if (!file_)
        return;
    const QByteArray bytes = line.toUtf8() + kFileLineEnd;
    // Built on every write, so the closing line that must still fit always has its real length.
    const QByteArray last = format(clock_(), trace::kEventMark, endedBySize(fileLimit_)).toUtf8() + kFileLineEnd;
    // Room for the line that says the size was reached, always.
    if (written_ + bytes.size() + last.size() > fileLimit_) {
        // Limit 1000, written 950, a 30-byte line and a 45-byte closing line give 1025: the file
        // ends here with the closing line, which fits because every earlier write left room for
        // it.
        endFile(endedBySize(fileLimit_));
        errorText_ = QStringLiteral("Die Diagnose-Aufzeichnung hat ihre Größe von %1 erreicht und ist beendet.")
                         .arg(sizeText(fileLimit_));
        out.ended = errorText_;
        return;
    }
    // A failed write ends the recording without a closing line, since the file cannot take one.
    if (!writeBytes(bytes))
        fail(file_->errorString(), out);
}

bool LineTrace::writeBytes(const QByteArray& bytes)
{
    // Flushed each line: the file is whole up to the last line if the
    // program ends abruptly.
    if (file_->write(bytes) != bytes.size() || !file_->flush())
        return false;
    // Only bytes that were written and flushed count toward the limit.
    written_ += bytes.size();
    return true;
}

void LineTrace::endFile(const QString& lastEvent)
{
    // The result is not checked: the file is closed and dropped even if this last line fails.
    writeBytes(format(clock_(), trace::kEventMark, lastEvent).toUtf8() + kFileLineEnd);
    file_->close();
    file_.reset();
}

void LineTrace::fail(const QString& reason, Outcome& out)
{
    // The name is taken before the file is dropped, for the message.
    const QString path = file_->fileName();
    file_->close();
    file_.reset();
    errorText_ = QStringLiteral("Die Diagnose-Aufzeichnung in „%1“ ist beendet: Die Datei lässt sich nicht "
                                "schreiben (%2).")
                     .arg(path, withGermanSystemText(reason));
    out.ended = errorText_;
}

}  // namespace lumivox
