#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <optional>

#include "cli/commands.h"
#include "cli/quiet_link.h"
#include "core/record_words.h"
#include "protocol/controller_link.h"
#include "sensors/sensor_chart.h"
#include "sensors/sensor_csv.h"

namespace lumivox::cli {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

// A wrong value of an option: what is wrong, the usage, exit 64.
int wrongValue(const QString& text, const char* usage)
{
    return wrongCall(usage, text);
}

std::string localTime(int64_t msecs)
{
    return sensors::isoTime(msecs, QDateTime::fromMSecsSinceEpoch(msecs).offsetFromUtc());
}

constexpr int kPollMs = 900;
constexpr int kWatchdogMs = 2500;
constexpr int64_t kNoAnswerMs = 5000;
constexpr int64_t kProgressMs = 60000;

// The file record appends to: a new one gets the header, an old one only
// when it is a recording of this program, in that file's format, and a line
// cut off by a killed writer is ended first so the next line stands on its own.
class CsvOut {
public:
    explicit CsvOut(const QString& path) : file_(path) {}

    bool open(QString* error)
    {
        // The common refusals in German; the system's words only for the rare rest.
        const QFileInfo info(file_.fileName());
        const QFileInfo folder(info.absolutePath());
        if (!folder.isDir()) {
            *error = QStringLiteral("der Ordner %1 existiert nicht").arg(QDir::toNativeSeparators(folder.filePath()));
            return false;
        }
        if (info.exists() ? (info.isFile() && !info.isWritable()) : !folder.isWritable()) {
            *error = QStringLiteral("keine Schreibberechtigung");
            return false;
        }
        const bool existed = file_.exists() && file_.size() > 0;
        if (existed) {
            if (!file_.open(QIODevice::ReadOnly)) {
                *error = file_.errorString();
                return false;
            }
            const QByteArray head = file_.read(4096);
            file_.seek(std::max<qint64>(0, file_.size() - 1));
            const bool endsWithLine = file_.read(1) == "\n";
            file_.close();
            const std::optional<sensors::CsvFormat> format =
                sensors::csvFormatOf(std::string_view(head.constData(), head.size()));
            if (!format) {
                *error = QStringLiteral("keine Aufzeichnung von lumivox-cli record; die Datei bleibt, wie sie ist");
                return false;
            }
            format_ = *format;
            needsLineEnd_ = !endsWithLine;
        }
        if (QFileInfo(file_.fileName()).isDir()) {
            *error = QStringLiteral("ist ein Ordner, keine Datei");
            return false;
        }
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
            *error = file_.errorString();
            return false;
        }
        created_ = !existed;
        return true;
    }

    bool write(const sensors::Sample& sample)
    {
        std::string text;
        if (needsLineEnd_)
            text += "\r\n";
        if (created_ && lines_ == 0)
            text += std::string(sensors::kByteOrderMark) + sensors::csvHeader(format_);
        text += sensors::csvLine(sample, QDateTime::fromMSecsSinceEpoch(sample.msecs).offsetFromUtc(), format_);
        // Each line goes to the system at once: a pulled cable or a killed
        // process loses nothing already written.
        if (file_.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
            !file_.flush())
            return false;
        needsLineEnd_ = false;
        ++lines_;
        return true;
    }

    // A file this run created and never wrote to goes again.
    void finish()
    {
        file_.close();
        if (created_ && lines_ == 0)
            file_.remove();
    }

    long long lines() const { return lines_; }
    QString errorString() const { return file_.errorString(); }

private:
    QFile file_;
    sensors::CsvFormat format_ = sensors::CsvFormat::Decimal;
    bool created_ = false;
    bool needsLineEnd_ = false;
    long long lines_ = 0;
};

// "Zeile" or "Zeilen", as many as there are.
QString linesWord(long long lines)
{
    return lines == 1 ? QStringLiteral("Zeile") : QStringLiteral("Zeilen");
}

// record's --seconds: how long it records, 0 (no option) until Ctrl-C.
// Returns the exit code of a wrong value.
std::optional<int> readSeconds(const QStringList& args, long long& seconds)
{
    seconds = 0;
    if (!args.contains(QStringLiteral("--seconds")))
        return std::nullopt;
    bool ok = false;
    seconds = optionValue(args, QStringLiteral("--seconds")).toLongLong(&ok);
    if (!ok || seconds <= 0 || seconds > 100LL * 365 * 86400)
        return wrongValue(QStringLiteral("--seconds erwartet eine ganze Zahl von Sekunden größer als 0"), usage::kRecord);
    return std::nullopt;
}

// A running record: a line per live reply into the file, and on standard
// error how many there are now and then, and when the controller falls
// silent or answers again.
class Recorder {
public:
    Recorder(ControllerLink& link, CsvOut& csv, const QString& out, const QString& label, long long seconds)
        : link_(link), csv_(csv), out_(out), portLabel_(label), seconds_(seconds)
    {
    }

    // Polls as the window does until Ctrl-C, the end of the time, a write
    // that failed or no answer at the start; the exit code.
    int run()
    {
        QObject::connect(&link_, &ControllerLink::liveValuesReceived, &loop_,
                         [this](const PayloadNumbers& numbers) { write(numbers); });
        QTimer poll;
        poll.setInterval(kPollMs);
        QObject::connect(&poll, &QTimer::timeout, &loop_, [this] { link_.pollTick(); });
        QTimer watchdog;
        watchdog.setInterval(kWatchdogMs);
        QObject::connect(&watchdog, &QTimer::timeout, &loop_, [this] { link_.watchdogTick(); });
        // Ctrl-C, the end of the time and silence are looked at here, outside
        // the signal handler.
        QTimer check;
        check.setInterval(100);
        QObject::connect(&check, &QTimer::timeout, &loop_, [this] { lookAround(); });

        sinceReply_.start();
        running_.start();
        stopRequested = 0;
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
        link_.pollTick();
        poll.start();
        watchdog.start();
        check.start();
        loop_.exec();
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        return exitCode_;
    }

private:
    void write(const PayloadNumbers& numbers)
    {
        const int64_t now = QDateTime::currentMSecsSinceEpoch();
        if (!csv_.write({now, numbers})) {
            printFailure(out_ + QStringLiteral(": ") + csv_.errorString());
            stop(1);
            return;
        }
        sinceReply_.restart();
        if (silentReported_)
            printLine(stderr, QStringLiteral("%1  Die Steuerung antwortet wieder").arg(QString::fromStdString(localTime(now))));
        silentReported_ = false;
        if (csv_.lines() == 1)
            printLine(stderr, QStringLiteral("Aufzeichnung in %1 läuft (Strg+C beendet sie)").arg(out_));
        if (csv_.lines() == 1 || now - lastProgress_ >= kProgressMs) {
            printLine(stderr, QStringLiteral("%1  %2 %3")
                                  .arg(QString::fromStdString(localTime(now)))
                                  .arg(csv_.lines())
                                  .arg(linesWord(csv_.lines())));
            lastProgress_ = now;
        }
    }

    void lookAround()
    {
        if (stopRequested || (seconds_ > 0 && running_.elapsed() >= seconds_ * 1000)) {
            stop(exitCode_);
            return;
        }
        if (sinceReply_.elapsed() < kNoAnswerMs || silentReported_)
            return;
        if (csv_.lines() == 0) {
            printLine(stderr, noAnswerMessage(portLabel_));
            stop(2);
            return;
        }
        printLine(stderr, QStringLiteral("%1  Keine Antwort seit %2 s – Kabel und Port prüfen; die Aufzeichnung wartet")
                              .arg(QString::fromStdString(localTime(QDateTime::currentMSecsSinceEpoch())))
                              .arg(kNoAnswerMs / 1000));
        silentReported_ = true;
    }

    void stop(int exitCode)
    {
        exitCode_ = exitCode;
        loop_.quit();
    }

    ControllerLink& link_;
    CsvOut& csv_;
    const QString out_;
    const QString portLabel_;
    const long long seconds_;
    QEventLoop loop_;
    int exitCode_ = 0;
    QElapsedTimer sinceReply_;
    QElapsedTimer running_;
    bool silentReported_ = false;
    int64_t lastProgress_ = 0;
};

// What chart is asked for besides the range.
struct ChartRequest {
    QString source;
    QString target;
    int motor = 1;
};

// Reads chart's files and options; the times only as far as their form.
// Returns the exit code of a wrong call.
std::optional<int> readChartRequest(const QStringList& args, ChartRequest& request)
{
    const QStringList plain = plainArguments(args);
    if (plain.size() != 2)
        return wrongCall(usage::kChart);
    request.source = plain[0];
    request.target = plain[1];
    const QString suffix = QFileInfo(request.target).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("png"))
        return wrongValue(QStringLiteral("%1: der Name muss auf .pdf oder .png enden").arg(request.target), usage::kChart);
    if (args.contains(QStringLiteral("--motor"))) {
        bool ok = false;
        request.motor = optionValue(args, QStringLiteral("--motor")).toInt(&ok);
        if (!ok || request.motor < 1 || request.motor > kMotors)
            return wrongValue(QStringLiteral("--motor erwartet eine Zahl von 1 bis 8"), usage::kChart);
        if (!args.contains(QStringLiteral("--settings")))
            return wrongValue(QStringLiteral("--motor gilt nur mit --settings"), usage::kChart);
    }

    // Times are read again below in the file's own zone; a typo ends the command before that.
    for (const QString& name : {QStringLiteral("--from"), QStringLiteral("--to")})
        if (args.contains(name) && !sensors::parseIsoTime(optionValue(args, name).toStdString()))
            return wrongValue(QStringLiteral("%1 erwartet eine Zeit wie 2025-06-01T14:00 (ohne Zone in der Zeit der Datei)").arg(name),
                              usage::kChart);
    return std::nullopt;
}

// The samples of a recording file; nothing, said on standard error, when
// it cannot be read or holds none.
std::optional<sensors::Recording> readRecording(const QString& source, sensors::CsvContents& contents)
{
    QFile file(source);
    if (!QFileInfo(source).isFile() || !file.open(QIODevice::ReadOnly)) {
        printLine(stderr, unreadableFile(source));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // One sample per line; the ring keeps the newest of a file too long for memory.
    const std::size_t lines = static_cast<std::size_t>(bytes.count('\n')) + 1;
    std::optional<sensors::Recording> recording(std::in_place, std::min<std::size_t>(lines, 10'000'000));
    contents = sensors::readCsv(std::string_view(bytes.constData(), bytes.size()), *recording);
    if (!contents.ok) {
        printLine(stderr, source + QStringLiteral(": ") + QString::fromStdString(contents.error));
        return std::nullopt;
    }
    if (contents.badLines > 0)
        printLine(stderr, QStringLiteral("Warnung: %1: %2 Zeilen ohne vollständige Messung übergangen (die erste ist Zeile %3)")
                              .arg(source).arg(contents.badLines).arg(contents.firstBadLine));
    if (recording->empty()) {
        printLine(stderr, source + QStringLiteral(": enthält keine Messwerte"));
        return std::nullopt;
    }
    return recording;
}

// The range shown: the whole recording (at least a minute) unless --from
// or --to say otherwise, in the file's zone. Returns the exit code of a
// range that ends before it begins.
std::optional<int> chooseRange(const QStringList& args, const sensors::Recording& recording,
                               const sensors::CsvContents& contents, sensors::ChartView& view)
{
    view.offsetSeconds = contents.offsetSeconds;
    view.from = recording.at(0).msecs;
    view.to = std::max(recording.last().msecs, view.from + 60000);
    for (const auto& [name, bound] : {std::pair{QStringLiteral("--from"), &view.from}, std::pair{QStringLiteral("--to"), &view.to}}) {
        if (!args.contains(name))
            continue;
        *bound = *sensors::parseIsoTime(optionValue(args, name).toStdString(), contents.offsetSeconds);
    }
    if (view.from >= view.to)
        return wrongValue(QStringLiteral("--from muss vor --to liegen"), usage::kChart);
    return std::nullopt;
}

// The thresholds of a settings file's motor, in its active profile; false
// (said on standard error) when the file does not load.
bool addThresholds(const QString& settings, int motor, sensors::ChartView& view)
{
    SettingsImage image;
    if (!loadForCommand(settings, image))
        return false;
    const int profile = validProfile(image.Parameter.AktivesProfil) ? image.Parameter.AktivesProfil : 0;
    view.thresholds = sensors::thresholdLines(image, profile, [motor](std::string_view) { return motor - 1; });
    view.thresholdSource = QStringLiteral("Schwellen von %1 aus %2, Profil %3")
                               .arg(QString::fromStdString(words::motor(image, motor - 1)), QFileInfo(settings).fileName(),
                                    QString::fromStdString(words::profile(profile)));
    return true;
}

}  // namespace

// record --port GERÄT|COMn --out DATEI.csv [--seconds N]: polls as the window
// does and appends a line per live reply. 0 after Ctrl-C or N seconds, 1 the
// port or the file failed, 2 no controller answered at the start.
int runRecord(const QStringList& args)
{
    const QString port = optionValue(args, QStringLiteral("--port"));
    const QString out = optionValue(args, QStringLiteral("--out"));
    if (const QString missing = missingOption(args, {"--port", "--out"}); !missing.isEmpty())
        return wrongCall(usage::kRecord, missing);
    long long seconds = 0;
    if (const std::optional<int> wrong = readSeconds(args, seconds))
        return *wrong;

    CsvOut csv(out);
    QString error;
    if (!csv.open(&error)) {
        printFailure(out + QStringLiteral(": ") + error);
        return 1;
    }
    SettingsImage image;
    const QuietLink quiet = openQuietLink(port, image);
    if (!quiet.link) {
        csv.finish();
        return 1;
    }
    const int exitCode = Recorder(*quiet.link, csv, out, quiet.label, seconds).run();
    quiet.link->port().close();
    if (exitCode == 0)
        printLine(stderr, QStringLiteral("%1 %2 in %3 geschrieben").arg(csv.lines()).arg(linesWord(csv.lines()), out));
    csv.finish();
    return exitCode;
}

// chart QUELLE.csv ZIEL.pdf|ZIEL.png [--from ZEIT] [--to ZEIT] [--settings
// DATEI.vsz [--motor N]]: the window's chart of a recording, with the
// thresholds of a settings file's motor. 0 written, 1 a file failed.
int runChart(const QStringList& args)
{
    ChartRequest request;
    if (const std::optional<int> wrong = readChartRequest(args, request))
        return *wrong;
    sensors::CsvContents contents;
    const std::optional<sensors::Recording> recording = readRecording(request.source, contents);
    if (!recording)
        return 1;
    sensors::ChartView view;
    if (const std::optional<int> wrong = chooseRange(args, *recording, contents, view))
        return *wrong;
    if (args.contains(QStringLiteral("--settings")) &&
        !addThresholds(optionValue(args, QStringLiteral("--settings")), request.motor, view))
        return 1;
    QString message;
    if (!sensors::writeChartFile(request.target, *recording, view, &message)) {
        printFailure(request.target + QStringLiteral(": ") + message);
        return 1;
    }
    return 0;
}

}  // namespace lumivox::cli
