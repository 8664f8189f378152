// trace DATEI: what a line trace holds, in a few tables, for the service who
// got the file from a customer. The file is read as untrusted: any bytes,
// any length; a line that is not a trace line is counted and skipped.
#include <QFile>
#include <QLocale>
#include <cstdio>
#include <map>
#include <vector>

#include "cli/commands.h"
#include "serial/line_trace.h"
#include "session/transfer_watch.h"

namespace lumivox::cli {

namespace {

// The watchdog's period (the window's and the CLI's watchdog timers): the
// link counts a silence this long as lost.
constexpr qint64 kWatchdogMs = TransferWatch::kStallMs / 2;
// A trace line is at most a few hundred characters; longer is not one.
constexpr qint64 kLongestLine = 4096;
// Bounds of what is kept from a file of any content.
constexpr std::size_t kMostTags = 200;
constexpr std::size_t kMostReasons = 50;
constexpr std::size_t kMostListed = 100;
constexpr qint64 kDayMs = 24LL * 3600 * 1000;

struct Moment {
    QString date;   // the last date line's, or the header's
    QString time;   // as the line wrote it
    QString text() const { return date.isEmpty() ? time : date + QLatin1Char(' ') + time; }
};

struct Summary {
    QString begin;
    bool titled = false;   // the first line of a trace file was seen
    long long lines = 0, skipped = 0, tooLong = 0;
    std::map<QString, long long> frames;
    long long otherTags = 0;   // past kMostTags kinds
    long long rejected = 0;
    std::map<QString, long long> reasons;
    long long silences = 0;
    std::vector<std::pair<Moment, qint64>> silenceList;
    long long opened = 0, openFailed = 0, closed = 0, errors = 0, lost = 0, begun = 0, ended = 0;
    std::vector<std::pair<Moment, QString>> transfers;
};

// The time of day of "hh:mm:ss.zzz" in milliseconds; -1 for anything else.
qint64 timeOfDay(QStringView stamp)
{
    if (stamp.size() != trace::kStampLength)
        return -1;
    for (int i = 0; i < trace::kStampLength; ++i) {
        const bool separator = i == 2 || i == 5 || i == 8;
        const QChar c = stamp[i];
        if (separator ? c != (i == 8 ? QLatin1Char('.') : QLatin1Char(':')) : !(c >= u'0' && c <= u'9'))
            return -1;
    }
    const auto number = [&](int at, int digits) { return stamp.mid(at, digits).toInt(); };
    const int h = number(0, 2), m = number(3, 2), s = number(6, 2), ms = number(9, 3);
    if (h > 23 || m > 59 || s > 59)
        return -1;
    return ((h * 60LL + m) * 60 + s) * 1000 + ms;
}

// The kind of a reason: what follows a comma or colon names the case
// ("keine Zahl: „1x“").
QString kindOf(const QString& reason)
{
    qsizetype end = 0;
    while (end < reason.size() && end < 60 && reason[end] != u',' && reason[end] != u':')
        ++end;
    return reason.left(end).trimmed();
}

// Reads the lines and keeps the counts; each line once, in order.
class TraceReader {
public:
    explicit TraceReader(Summary& s) : s_(s) {}

    void line(const QString& text)
    {
        if (text.isEmpty())
            return;
        // Comments: the header, and where the lines from memory end.
        if (text.startsWith(QLatin1Char('#'))) {
            static const QString kBegin = QStringLiteral("# Beginn: ");
            s_.titled = s_.titled || text == trace::kFileTitle;
            if (s_.begin.isEmpty() && text.startsWith(kBegin)) {
                s_.begin = text.mid(kBegin.size()).left(80);
                date_ = s_.begin.left(10);
            }
            return;
        }
        const qint64 time = timeOfDay(QStringView(text).left(trace::kStampLength));
        const QString mark = text.mid(trace::kStampLength + 1, 1);
        const bool known = mark == trace::kSentMark || mark == trace::kReceivedMark || mark == trace::kEventMark;
        if (time < 0 || text.size() < trace::kStampLength + 2 || text[trace::kStampLength] != u' ' || !known) {
            ++s_.skipped;
            return;
        }
        ++s_.lines;
        // The lines carry the time of day: a step back of hours is the next day.
        if (last_ >= 0 && time + offset_ < last_ - kDayMs / 2)
            offset_ += kDayMs;
        now_ = time + offset_;
        last_ = now_;
        moment_ = Moment{date_, text.left(trace::kStampLength)};
        if (quietSince_ < 0 && open_)
            startQuiet();
        const QString rest = text.mid(trace::kStampLength + 3);
        if (mark == trace::kReceivedMark) {
            endQuiet();
            startQuiet();
        } else if (mark == trace::kEventMark) {
            event(rest);
        }
    }

    // The file ended: a silence still running counts up to its last line.
    void finish() { endQuiet(); }

private:
    void startQuiet()
    {
        quietSince_ = now_;
        quietStart_ = moment_;
    }
    void endQuiet()
    {
        if (quietSince_ >= 0 && now_ - quietSince_ > kWatchdogMs) {
            ++s_.silences;
            if (s_.silenceList.size() < kMostListed)
                s_.silenceList.emplace_back(quietStart_, now_ - quietSince_);
        }
        quietSince_ = -1;
    }

    void event(const QString& text)
    {
        if (text.startsWith(trace::kFrames)) {
            for (const QString& tag : text.mid(trace::kFrames.size()).split(u' ', Qt::SkipEmptyParts))
                countTag(tag.left(16));
            // Frames are cut when their last byte came: the silence starts now.
            if (quietSince_ >= 0)
                startQuiet();
        } else if (text.startsWith(trace::kRejected)) {
            ++s_.rejected;
            const QString rest = text.mid(trace::kRejected.size());
            const qsizetype dash = rest.indexOf(QStringLiteral(" – "));
            const QString reason = kindOf(dash < 0 ? rest : rest.mid(dash + 3));
            if (s_.reasons.count(reason) || s_.reasons.size() < kMostReasons)
                ++s_.reasons[reason];
            else
                ++s_.reasons[QStringLiteral("(weitere)")];
        } else if (text.startsWith(trace::kOpened)) {
            ++s_.opened;
            open_ = true;
            startQuiet();
        } else if (text.startsWith(trace::kOpenFailed)) {
            ++s_.openFailed;
            closeQuiet();
        } else if (text == trace::kClosed || text.startsWith(trace::kClosed + QLatin1Char(':'))) {
            ++s_.closed;
            closeQuiet();
        } else if (text.startsWith(trace::kError)) {
            ++s_.errors;
        } else if (text.startsWith(trace::kLinkLost)) {
            ++s_.lost;
        } else if (text.startsWith(trace::kTransferBegun)) {
            ++s_.begun;
        } else if (text.startsWith(trace::kTransferEnded)) {
            ++s_.ended;
            if (s_.transfers.size() < kMostListed)
                s_.transfers.emplace_back(moment_, text.mid(trace::kTransferEnded.size()).left(120));
        } else if (text.startsWith(trace::kDate)) {
            date_ = text.mid(trace::kDate.size()).left(10);
            moment_.date = date_;
        }
    }

    void closeQuiet()
    {
        endQuiet();
        open_ = false;
    }

    void countTag(const QString& tag)
    {
        if (s_.frames.count(tag) || s_.frames.size() < kMostTags)
            ++s_.frames[tag];
        else
            ++s_.otherTags;
    }

    Summary& s_;
    QString date_;
    Moment moment_;
    qint64 now_ = 0;
    qint64 last_ = -1;
    qint64 offset_ = 0;
    // A trace may begin while the port is open already.
    bool open_ = true;
    qint64 quietSince_ = -1;
    Moment quietStart_;
};

// Reads file line by line with a bounded buffer; a line longer than
// kLongestLine is skipped whole. False on a read error.
bool readLines(QFile& file, Summary& s, TraceReader& reader)
{
    QByteArray buffer(kLongestLine + 2, Qt::Uninitialized);
    bool skipping = false;
    for (;;) {
        const qint64 n = file.readLine(buffer.data(), buffer.size());
        if (n <= 0)
            return file.error() == QFileDevice::NoError;
        QByteArrayView line(buffer.constData(), n);
        const bool whole = line.endsWith('\n') || file.atEnd();
        if (skipping || !whole) {
            if (!skipping)
                ++s.tooLong;
            skipping = !whole;
            continue;
        }
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        reader.line(QString::fromUtf8(line));
    }
}

QString seconds(qint64 ms)
{
    return QLocale(QLocale::German).toString(ms / 1000.0, 'f', 1) + QStringLiteral(" s");
}

void print(const QString& text)
{
    printLine(stdout, text);
}

void printSummary(const QString& path, const Summary& s)
{
    print(QStringLiteral("Aufzeichnung: %1").arg(path));
    if (!s.begin.isEmpty())
        print(QStringLiteral("Beginn: %1").arg(s.begin));
    print(QStringLiteral("Zeilen: %1 gelesen, %2 übersprungen (%3 zu lang)")
              .arg(s.lines)
              .arg(s.skipped + s.tooLong)
              .arg(s.tooLong));
    print(QString());
    print(QStringLiteral("Rahmen je Kennung:"));
    print(QStringLiteral("  Kennung   Anzahl"));
    for (const auto& [tag, count] : s.frames)
        print(QStringLiteral("  %1 %2").arg(tag.leftJustified(8)).arg(count, 7));
    if (s.otherTags > 0)
        print(QStringLiteral("  %1 %2").arg(QStringLiteral("(weitere)")).arg(s.otherTags, 7));
    print(QString());
    print(QStringLiteral("Verworfene Rahmen: %1").arg(s.rejected));
    for (const auto& [reason, count] : s.reasons)
        print(QStringLiteral("  %1 %2").arg(count, 7).arg(reason));
    print(QString());
    print(QStringLiteral("Stille länger als %1 (Watchdog): %2").arg(seconds(kWatchdogMs)).arg(s.silences));
    for (const auto& [moment, ms] : s.silenceList)
        print(QStringLiteral("  ab %1  %2").arg(moment.text(), seconds(ms)));
    if (s.silences > static_cast<long long>(s.silenceList.size()))
        print(QStringLiteral("  … und %1 weitere").arg(s.silences - static_cast<long long>(s.silenceList.size())));
    print(QString());
    print(QStringLiteral("Schnittstelle: %1 geöffnet, %2 nicht geöffnet, %3 geschlossen, %4 Fehler, %5 Verbindung "
                         "verloren")
              .arg(s.opened)
              .arg(s.openFailed)
              .arg(s.closed)
              .arg(s.errors)
              .arg(s.lost));
    print(QStringLiteral("Übertragungen: %1 begonnen, %2 beendet").arg(s.begun).arg(s.ended));
    for (const auto& [moment, result] : s.transfers)
        print(QStringLiteral("  %1  %2").arg(moment.text(), result));
}

}  // namespace

// trace DATEI: 0 when read, 1 when the file cannot be read or holds no line
// of a trace.
int runTrace(const QStringList& args)
{
    const QStringList plain = plainArguments(args);
    if (plain.size() != 1)
        return wrongCall(usage::kTrace);
    const QString path = plain.front();
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        printFailure(unreadableFile(path));
        return 1;
    }
    Summary summary;
    TraceReader reader(summary);
    if (!readLines(file, summary, reader)) {
        printFailure(path + QStringLiteral(": ") + file.errorString());
        return 1;
    }
    reader.finish();
    if (summary.lines == 0 && !summary.titled) {
        printFailure(QStringLiteral("%1 ist keine Diagnose-Aufzeichnung: keine Zeile erkannt").arg(path));
        return 1;
    }
    printSummary(path, summary);
    return 0;
}

}  // namespace lumivox::cli
