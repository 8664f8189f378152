#pragma once
// The line trace: every byte that went over the line to the controller and
// back, and what the link made of it, as lines a person reads. Always on in
// memory (the last lines, for a crash report or a look after the fact); on
// request also into a file the customer sends to support.
//
// A line is "hh:mm:ss.zzz MARK TEXT": → bytes sent, ← bytes received, * an
// event of the link. Bytes of one direction that follow each other within
// kBurstPauseMs join one line; control characters and bytes outside the
// printable Windows-1252 range are shown as <CR>, <XON>, \x1F and so on.
//
// Threads: the link lives in the GUI thread and so does every caller today.
// Each call takes a mutex, so another thread may read lastLines() (a crash
// report) or add a line safely; signals go out after the mutex is released,
// in the calling thread. A burst is closed by the next line or by a timer of
// the application's main thread; without an application object only the next
// line closes it.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace lumivox {

// The words of the event lines; `lumivox-cli trace` reads them back.
namespace trace {
inline const QString kSentMark = QStringLiteral("→");
inline const QString kReceivedMark = QStringLiteral("←");
inline const QString kEventMark = QStringLiteral("*");
inline const QString kOpened = QStringLiteral("Geöffnet: ");
inline const QString kOpenFailed = QStringLiteral("Öffnen fehlgeschlagen: ");
inline const QString kClosed = QStringLiteral("Geschlossen");
inline const QString kError = QStringLiteral("Fehler: ");
inline const QString kLinkLost = QStringLiteral("Verbindung verloren");
inline const QString kTransferBegun = QStringLiteral("Übertragung begonnen: ");
inline const QString kTransferEnded = QStringLiteral("Übertragung beendet: ");
inline const QString kFrames = QStringLiteral("Rahmen: ");
inline const QString kRejected = QStringLiteral("Rahmen verworfen: ");
inline const QString kDate = QStringLiteral("Datum: ");
inline const QString kRecordingEnded = QStringLiteral("Aufzeichnung beendet");
// The first line of a trace file.
inline const QString kFileTitle = QStringLiteral("# Lumivox Diagnose-Aufzeichnung");
// The length of "hh:mm:ss.zzz".
inline constexpr int kStampLength = 12;
}  // namespace trace

class LineTrace : public QObject {
    Q_OBJECT
public:
    // The ring: about seven minutes of polling, and a bound for long lines.
    static constexpr int kRingLines = 2000;
    static constexpr qsizetype kRingChars = 256 * 1024;
    static constexpr qint64 kFileLimit = 20LL * 1024 * 1024;
    // A pause this long ends a line: the controller answers a request in one
    // burst, and 9600 baud bring a byte every millisecond.
    static constexpr qint64 kBurstPauseMs = 20;
    // So many bytes at most in one line, so a flood stays readable.
    static constexpr int kBurstBytes = 128;
    // So many frame tags at most in one "Rahmen:" line.
    static constexpr int kFramesPerLine = 32;

    // Milliseconds since the epoch; tests set their own.
    using Clock = std::function<qint64()>;

    explicit LineTrace(QObject* parent = nullptr);
    ~LineTrace() override;

    void sent(QByteArrayView bytes);
    void received(QByteArrayView bytes);
    void opened(const QString& device);
    void openFailed(const QString& device, const QString& error);
    void closed(const QString& why = {});
    void error(const QString& text);
    // Any other event of the link, in its own words.
    void event(const QString& text);
    void transferBegun(const QString& kind);
    void transferEnded(const QString& kind, const QString& result);
    // Frames cut one after another share a line.
    void frameCut(std::string_view tag);
    // tag: empty when the bytes thrown away had none.
    void frameRejected(std::string_view tag, const QString& reason);

    // The newest n lines, oldest first, with a line still being joined.
    QStringList lastLines(int n) const;
    void setRingLimits(int lines, qsizetype chars);
    // Every finished line also goes, as UTF-8 with its line end, to sink: the
    // crash report keeps the tail in a buffer of its own that a signal
    // handler may read.
    using LineSink = void (*)(const char* bytes, std::size_t size);
    void setLineSink(LineSink sink) { sink_ = sink; }
    // Forgets every line in memory (a test that starts afresh).
    void clear();

    // Writes every line from now on into path as well, after a header and
    // the lines the ring still holds. False with errorText() when path cannot
    // be written; a recording before goes on then.
    bool startFile(const QString& path);
    // Ends the recording with a last line; nothing when none runs.
    void stopFile();
    bool recording() const;
    QString filePath() const;
    // Why the last start failed or the last recording ended by itself.
    QString errorText() const;
    // The size a file may reach; it ends with a line that says so.
    void setFileLimit(qint64 bytes);
    void setClock(Clock clock);

    // Closes a line whose burst is over; the timer calls it, tests may too.
    void closeQuietLine();

    // Bytes as a trace line shows them; every byte has one form, and no form
    // is the plain text of another.
    static QString visible(QByteArrayView bytes);
    // Text of the link's own (errors, device names) with its control
    // characters shown the same way.
    static QString visibleText(const QString& text);
    // A frame's tag: letters and digits as they are, anything else as \xNN,
    // "-" for none; never holds a space.
    static QString tagText(std::string_view tag);
    // "20 MiB", "512 KiB", "1000 Bytes".
    static QString sizeText(qint64 bytes);

signals:
    void recordingChanged(bool on);
    // The recording ended by itself (its size was reached, the file could
    // not be written): a German message for the user.
    void recordingEnded(const QString& message);

private:
    enum class Kind { Sent, Received, Frames };
    // The line being joined: a burst of bytes, and the tags of the frames
    // cut from it (or from a burst already written).
    struct Pending {
        Kind kind = Kind::Sent;
        qint64 firstMs = 0;
        qint64 lastMs = 0;    // the last byte's
        QByteArray bytes;
        qint64 framesMs = 0;  // the first frame's
        QStringList tags;
        bool empty() const { return bytes.isEmpty() && tags.isEmpty(); }
    };
    struct Outcome {
        std::optional<QString> ended;   // the recording ended by itself
        bool started = false;
        bool stopped = false;
    };

    template <typename F>
    void locked(F&& f);
    void addBytes(Kind kind, QByteArrayView bytes, Outcome& out);
    void addEvent(const QString& text, Outcome& out);
    void closePending(Outcome& out);
    // With the time each line is stamped with.
    std::vector<std::pair<qint64, QString>> pendingLines() const;
    void dateLine(qint64 ms, Outcome& out);
    void commit(const QString& line, Outcome& out);
    void writeToFile(const QString& line, Outcome& out);
    bool writeBytes(const QByteArray& bytes);
    void endFile(const QString& lastEvent);
    void fail(const QString& message, Outcome& out);
    void scheduleQuietCheck();

    mutable QMutex mutex_;
    Clock clock_;
    std::deque<QString> ring_;
    qsizetype ringChars_ = 0;
    int ringLines_ = kRingLines;
    qsizetype ringCharsLimit_ = kRingChars;
    Pending pending_;
    QDate lastDate_;
    bool quietCheckQueued_ = false;

    std::unique_ptr<QFile> file_;
    qint64 written_ = 0;
    qint64 fileLimit_ = kFileLimit;
    QString errorText_;
    LineSink sink_ = nullptr;
};

// The trace of this process.
LineTrace& lineTrace();

}  // namespace lumivox
