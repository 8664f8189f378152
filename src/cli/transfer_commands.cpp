// download and upload: the window's transfer code without the window.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "cli/commands.h"
#include "cli/quiet_link.h"
#include "core/settings_image.h"
#include "core/text.h"
#include "file/settings_io.h"
#include "protocol/controller_link.h"
#include "serial/line_port.h"
#include "session/settings_transfer.h"
#include "session/upload_preview.h"

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace lumivox::cli {

bool stderrIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return ::isatty(STDERR_FILENO) == 1;
#endif
}

namespace {

enum Exit { kDone = 0, kPortOrFile = 1, kNoController = 2, kRejected = 4 };

// How long a controller may take to answer the first poll.
constexpr int kAnswerMs = 5000;

// Text from the line may hold control characters; a terminal must not take
// them as commands. The terminal gets its own coding.
std::string printable(const QString& text)
{
    return terminalBytes(withVisibleControls(text)).toStdString();
}

// Progress on standard error: a percentage updated in place on a terminal,
// a line per block otherwise.
class Progress {
public:
    explicit Progress(const char* what) : what_(what), terminal_(stderrIsTerminal()) {}
    ~Progress() { done(); }

    // What a hundred per cent is, in the unit of show's value.
    void setMaximum(int maximum) { maximum_ = maximum; }
    void show(long long value, const QString& status)
    {
        const int percent = maximum_ > 0 ? static_cast<int>(std::min<long long>(100, value * 100 / maximum_)) : 0;
        const std::string text = printable(status);
        if (terminal_) {
            std::fprintf(stderr, "\r%s %3d %%  %-40s", what_, percent, text.c_str());
            open_ = true;
        } else if (status != last_ && !status.isEmpty()) {
            std::fprintf(stderr, "%s %3d %% %s\n", what_, percent, text.c_str());
        }
        last_ = status;
        std::fflush(stderr);
    }
    void done()
    {
        if (open_)
            std::fputc('\n', stderr);
        open_ = false;
    }

private:
    const char* what_;
    bool terminal_;
    bool open_ = false;
    int maximum_ = 0;
    QString last_;
};

// Runs a download or an upload to its end in an event loop, its size
// going to progress. begin starts it, or says why it cannot and returns
// false: then nothing is returned. An abort gives kNoController; a finish
// what finishedResult makes of the arguments of finished().
template <class Transfer, class FinishedResult>
std::optional<int> runSession(Transfer& transfer, Progress& progress, const std::function<bool()>& begin,
                              FinishedResult finishedResult)
{
    QEventLoop loop;
    int result = kDone;
    QObject::connect(&transfer, &Transfer::started, &loop, [&](int maximum) { progress.setMaximum(maximum); });
    QObject::connect(&transfer, &Transfer::finished, &loop, [&](auto... arguments) {
        result = finishedResult(arguments...);
        loop.quit();
    });
    QObject::connect(&transfer, &Transfer::aborted, &loop, [&] {
        result = kNoController;
        loop.quit();
    });
    if (!begin())
        return std::nullopt;
    loop.exec();
    progress.done();
    return result;
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A link on the port with the controller's features known.
struct Session {
    SettingsImage image;
    std::unique_ptr<ControllerLink> link;
    TransferWatch watch;
    QString label;   // the port as messages name it

    int connect(const QString& portArgument)
    {
        image.initialise();
        QuietLink quiet = openQuietLink(portArgument, image);
        label = quiet.label;
        link = std::move(quiet.link);
        if (!link)
            return kPortOrFile;
        watch.follow(*link);
        return waitForController();
    }

    // What the last download read, and the records it did not, in words.
    wire::DownloadLedger ledger;
    QStringList unread;

    // Runs a download into the image; kDone when it finished, whether or
    // not every record was read (ledger and unread tell).
    int download()
    {
        SettingsDownload transfer(*link, watch);
        Progress progress("Steuerung --> PC");
        long long from = 0;   // a repeat counts from where it began
        QObject::connect(link.get(), &ControllerLink::countersChanged, &transfer, [&] {
            if (transfer.running())
                progress.show(link->state().RxDCount - from, link->activity());
        });
        QObject::connect(&transfer, &SettingsDownload::repeating,
                         [&](int round, const QStringList& requests, int characters) {
                             progress.done();
                             std::fprintf(stderr, "Wiederholung %d: %s\n", round,
                                          terminalBytes(requests.join(QLatin1Char(' '))).constData());
                             from = link->state().RxDCount;
                             progress.setMaximum(characters);
                         });
        const std::optional<int> result = runSession(
            transfer, progress,
            [&] {
                if (transfer.start())
                    return true;
                printLine(stderr, QStringLiteral("Steuerung --> PC kann nicht beginnen: die Verbindung zur Steuerung "
                                                 "ist unterbrochen – Kabel und Port prüfen"));
                return false;
            },
            [] { return kDone; });
        if (!result)
            return kNoController;
        ledger = transfer.ledger();
        unread = transfer.unreadRecords();
        if (*result != kDone)
            printLine(stderr, link->failure().text + QStringLiteral(": die Steuerung antwortet nicht mehr – Kabel prüfen "
                                                              "und erneut übertragen"));
        return *result;
    }

    int upload()
    {
        SettingsUpload transfer(*link, watch);
        Progress progress("PC --> Steuerung");
        QObject::connect(&transfer, &SettingsUpload::blockSent,
                         [&](long long sent) { progress.show(sent, link->activity()); });
        const std::optional<int> result = runSession(
            transfer, progress, [&] { return startUpload(transfer); },
            [](int rejected) { return rejected > 0 ? kRejected : kDone; });
        if (!result)
            return kNoController;
        reportUploadEnd(transfer, *result);
        return *result;
    }

    // How the service record keeps what this session read or sent.
    record::ServiceRecord::Keep keeping(record::SnapshotKind kind, bool complete) const
    {
        return {.kind = kind,
                .complete = complete,
                .identity = record::identityText(link->features().Identity),
                .firmware = link->features().Firmware,
                .port = label};
    }

private:
    // Polls as the window does until a tick finds the controller.
    int waitForController()
    {
        QElapsedTimer clock;
        clock.start();
        ControllerLink::Tick tick = ControllerLink::Tick::Down;
        while (clock.elapsed() < kAnswerMs) {
            tick = link->pollTick().tick;
            if (tick == ControllerLink::Tick::Up)
                return kDone;
            if (tick == ControllerLink::Tick::Unsupported) {
                std::fputs(terminalBytes(QString::fromLatin1(kUnsupportedControllerMessage)).constData(), stderr);
                return kNoController;
            }
            runEventsFor(300);
        }
        if (tick == ControllerLink::Tick::BadIdentity)
            printLine(stderr, QStringLiteral("Die Steuerung an %1 meldet eine Kennung, die nicht lesbar ist (%2)")
                                  .arg(label, link->failure().text));
        else
            printLine(stderr, noAnswerMessage(label));
        return kNoController;
    }

    // Starts the upload, or says why it cannot begin.
    bool startUpload(SettingsUpload& transfer)
    {
        switch (transfer.start()) {
        case SettingsUpload::Start::Started:
            return true;
        case SettingsUpload::Start::LinkDown:
            printLine(stderr, link->features().MotorCount == 0
                                  ? QStringLiteral("PC --> Steuerung kann nicht beginnen: die Kennung der Steuerung "
                                                   "nennt keine Motoren")
                                  : QStringLiteral("PC --> Steuerung kann nicht beginnen: die Verbindung zur "
                                                   "Steuerung ist unterbrochen – Kabel und Port prüfen"));
            return false;
        case SettingsUpload::Start::NoTimeSignal:
            printLine(stderr, SettingsUpload::kNoTimeSignalMessage);
            return false;
        }
        return false;
    }

    // An upload that did not end well says how far it came.
    void reportUploadEnd(const SettingsUpload& transfer, int result)
    {
        const int blocks = static_cast<int>(transfer.plan().size());
        if (result == kNoController)
            printLine(stderr, QStringLiteral("%1: die Steuerung antwortet nicht mehr – Kabel prüfen und erneut "
                                             "übertragen; %2 von %3 Blöcken hatte sie übernommen")
                                  .arg(link->failure().text)
                                  .arg(transfer.takenBlocks())
                                  .arg(blocks));
        else if (result == kRejected)
            printLine(stderr, QStringLiteral("Die Steuerung hat %1 von %2 Blöcken nicht angenommen: %3 (%4) – erneut "
                                             "übertragen")
                                  .arg(transfer.rejectedBlocks().size())
                                  .arg(blocks)
                                  .arg(transfer.rejectedBlocks().join(QStringLiteral(", ")), link->failure().text));
    }
};

// Every record the controller holds, as the upload would send it, in its
// order, with its wire text and its words.
std::vector<PreviewRecord> records(SettingsImage image, const DeviceFeatures& f)
{
    image.markAllChanged();
    std::vector<PreviewRecord> out;
    for (const PreviewBlock& b : previewUpload(image, f).blocks)
        out.insert(out.end(), b.records.begin(), b.records.end());
    return out;
}

// Why a settings file cannot be written to path, or nothing.
QString unwritableTarget(const QString& path)
{
    if (const QString refused = refusedSaveTarget(path); !refused.isEmpty())
        return refused;
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        return QStringLiteral("%1: der Ordner %2 existiert nicht").arg(path, QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isWritable())
        return QStringLiteral("%1: in den Ordner %2 darf nicht geschrieben werden")
            .arg(path, QDir::toNativeSeparators(folder.filePath()));
    return {};
}

void printLines(FILE* to, const QString& prefix, const QStringList& lines)
{
    for (const QString& line : lines)
        printLine(to, prefix + line);
}

// A backup holds the controller's memory or nothing: a record that was not
// read would hold the program's default in the file. Names what was not
// read; true when a file is to be written all the same.
bool acceptUnread(const QStringList& unread, bool partial)
{
    if (unread.isEmpty())
        return true;
    printLines(stderr, QStringLiteral("nicht gelesen: "), unread);
    printLine(stderr, QStringLiteral("%1 Datensätze nicht gelesen, %2")
                          .arg(unread.size())
                          .arg(partial ? QStringLiteral("die Datei enthält für sie die Vorgabewerte")
                                       : QStringLiteral("keine Datei geschrieben")));
    return partial;
}

bool saveBackup(const QString& out, const SettingsImage& image)
{
    QString message;
    if (saveSettingsFile(out, image, &message))
        return true;
    // Some messages name the file themselves.
    const QString shown = message.contains(out) || message.contains(QDir::toNativeSeparators(out))
                              ? message
                              : out + QStringLiteral(": ") + message;
    printFailure(shown);
    return false;
}

// The upload's own plan for this controller, in words; nothing is sent.
void printUploadPlan(const SettingsImage& file, const DeviceFeatures& f)
{
    const QString text = QStringLiteral("Steuerung: ") + fromWindows1252(f.Identity).trimmed() + QStringLiteral("\n") +
                         QString::fromStdString(describe(previewUpload(file, f)));
    std::fputs(terminalBytes(text).constData(), stdout);
}

// The records a read-back could not confirm, by place.
struct Unconfirmed {
    QStringList unchecked;   // not read back
    QStringList differing;   // read back with another wire text
};

// Compares what was sent with what the read-back into s.image found;
// each difference is shown on stdout as it is found.
Unconfirmed compareReadBack(const SettingsImage& sent, const Session& s)
{
    const DeviceFeatures& f = s.link->features();
    std::map<wire::RecordKey, PreviewRecord> found;
    for (PreviewRecord& r : records(s.image, f))
        found.emplace(r.key, std::move(r));
    Unconfirmed out;
    for (const PreviewRecord& wanted : records(sent, f)) {
        const QString place = QString::fromStdString(wire::recordPlace(wanted.key, sent));
        if (s.ledger.state(wanted.key) != wire::DownloadLedger::State::Read) {
            // Names of motors the controller does not have are sent, but
            // only checked when it reports them.
            if (s.ledger.expected(wanted.key))
                out.unchecked << place;
            continue;
        }
        // The wire text decides; the words show it as the editors do.
        const auto back = found.find(wanted.key);
        if (back != found.end() && back->second.wire == wanted.wire)
            continue;
        out.differing << place;
        printLine(stdout, QStringLiteral("abweichend: ") + place);
        printLine(stdout, QStringLiteral("Datei:      ") + QString::fromStdString(wanted.text));
        printLine(stdout, QStringLiteral("Steuerung:  ") +
                              (back != found.end() ? QString::fromStdString(back->second.text) : QString()));
    }
    return out;
}

// Reads everything back into a fresh image: a record that does not come
// back cannot have been checked, whatever the file holds.
int verifyUpload(Session& s)
{
    const SettingsImage sent = s.image;
    s.image.initialise();
    if (const int rc = s.download())
        return rc;
    const Unconfirmed unconfirmed = compareReadBack(sent, s);
    if (!unconfirmed.unchecked.isEmpty() || !unconfirmed.differing.isEmpty()) {
        printLines(stdout, QStringLiteral("nicht geprüft: "), unconfirmed.unchecked);
        printLine(stderr, QStringLiteral("%1 Datensätze abweichend, %2 nicht geprüft")
                              .arg(unconfirmed.differing.size())
                              .arg(unconfirmed.unchecked.size()));
        return kRejected;
    }
    printLine(stderr, QStringLiteral("Alle Daten übertragen und geprüft"));
    return kDone;
}

}  // namespace

// download --port P --out DATEI.vsz [--partial]
int runDownload(const QStringList& args)
{
    const QString port = optionValue(args, QStringLiteral("--port")), out = optionValue(args, QStringLiteral("--out"));
    if (const QString missing = missingOption(args, {"--port", "--out"}); !missing.isEmpty())
        return wrongCall(usage::kDownload, missing);
    // A backup that cannot be written is known before the controller is read.
    if (const QString wrong = unwritableTarget(out); !wrong.isEmpty()) {
        printLine(stderr, wrong);
        return kPortOrFile;
    }
    Session s;
    if (const int rc = s.connect(port))
        return rc;
    if (const int rc = s.download())
        return rc;
    // Kept whether or not a file is written: marked when records are missing.
    keepInRecord(s.image, s.keeping(record::SnapshotKind::Read, s.unread.isEmpty()), args);
    if (!acceptUnread(s.unread, args.contains(QStringLiteral("--partial"))))
        return kRejected;
    if (!saveBackup(out, s.image))
        return kPortOrFile;
    return s.unread.isEmpty() ? kDone : kRejected;
}

// upload --port P --in DATEI.vsz [--verify | --dry-run]
int runUpload(const QStringList& args)
{
    const QString port = optionValue(args, QStringLiteral("--port")), in = optionValue(args, QStringLiteral("--in"));
    if (const QString missing = missingOption(args, {"--port", "--in"}); !missing.isEmpty())
        return wrongCall(usage::kUpload, missing);
    Session s;
    s.image.initialise();
    SettingsImage file;
    file.initialise();
    if (!loadForCommand(in, file))
        return kPortOrFile;
    normalizeGroupMasks(file);   // as the window takes a file in
    if (const int rc = s.connect(port))
        return rc;
    const DeviceFeatures& f = s.link->features();
    if (args.contains(QStringLiteral("--dry-run"))) {
        printUploadPlan(file, f);
        return kDone;
    }
    s.image = file;   // every record flagged by the load: all of them go
    // The user named the file, so nothing is asked; but what is replaced is said.
    printLine(stderr, QStringLiteral("Steuerung %1: %2 Datensätze aus %3 werden gesendet und ersetzen ihre "
                                     "Einstellungen")
                          .arg(fromWindows1252(f.Identity).trimmed())
                          .arg(previewUpload(file, f).records)
                          .arg(in));
    const int uploaded = s.upload();
    // What the controller took: all of it, or with blocks it refused.
    if (uploaded == kDone || uploaded == kRejected)
        keepInRecord(file, s.keeping(record::SnapshotKind::Sent, uploaded == kDone), args);
    if (uploaded != kDone || !args.contains(QStringLiteral("--verify")))
        return uploaded;
    return verifyUpload(s);
}

int diffWithController(const QString& port, const QString& path)
{
    // Port and controller faults are "could not compare", as a file that does not load.
    constexpr int kNotCompared = 2;
    SettingsImage file;
    file.initialise();
    if (!loadForCommand(path, file))
        return kNotCompared;
    normalizeGroupMasks(file);
    Session s;
    if (s.connect(port) != kDone)
        return kNotCompared;
    s.image = file;   // what a controller of fewer motors has no room for is not a difference
    if (s.download() != kDone)
        return kNotCompared;
    if (!s.unread.isEmpty()) {
        printLines(stderr, QStringLiteral("nicht gelesen: "), s.unread);
        printLine(stderr, QStringLiteral("%1 nicht gelesen, es wird nichts verglichen")
                              .arg(s.unread.size() == 1 ? QStringLiteral("1 Datensatz")
                                                        : QStringLiteral("%1 Datensätze").arg(s.unread.size())));
        return kRejected;
    }
    return printDifferences(file, s.image);
}

}  // namespace lumivox::cli
