// download and upload: the window's transfer code without the window.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>

#include "cli/commands.h"
#include "core/settings_image.h"
#include "core/text.h"
#include "file/settings_io.h"
#include "link/controller_link.h"
#include "link/line_port.h"
#include "link/settings_transfer.h"
#include "link/upload_preview.h"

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

QString option(const QStringList& args, const char* name)
{
    const int at = args.indexOf(QString::fromLatin1(name));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}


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

    void show(long long value, int maximum, const QString& status)
    {
        const int percent = maximum > 0 ? static_cast<int>(std::min<long long>(100, value * 100 / maximum)) : 0;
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
    QString last_;
};

// A link on the port with the controller's features known.
struct Session {
    SettingsImage image;
    std::unique_ptr<ControllerLink> link;
    TransferWatch watch;
    QString device;

    int connect(const QString& portArgument)
    {
        image.initialise();
        device = deviceForPortArgument(portArgument);
        link = std::make_unique<ControllerLink>(image, std::make_unique<SerialLinePort>());
        link->setWritesPortFile(false);
        link->setSendsLogRestart(false);
        watch.follow(*link);
        if (!link->openDevice(device)) {
            std::fprintf(stderr, "%s: %s\n", terminalBytes(portLabel(portArgument, device)).constData(), terminalBytes(link->openError()).constData());
            return kPortOrFile;
        }
        // Poll as the window does until a tick finds the controller.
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
            wait(300);
        }
        if (tick == ControllerLink::Tick::BadIdentity)
            printLine(stderr, QStringLiteral("Die Steuerung an %1 meldet eine Kennung, die nicht lesbar ist (%2)")
                                  .arg(portLabel(portArgument, device), link->panel(5)));
        else
            printLine(stderr, noAnswerMessage(portLabel(portArgument, device)));
        return kNoController;
    }

    static void wait(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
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
        QEventLoop loop;
        int result = kDone;
        int maximum = 0;
        long long from = 0;   // a repeat counts from where it began
        QObject::connect(&transfer, &SettingsDownload::started, [&](int m) { maximum = m; });
        QObject::connect(link.get(), &ControllerLink::countersChanged, &transfer, [&] {
            if (transfer.running())
                progress.show(link->state().RxDCount - from, maximum, link->panel(6));
        });
        QObject::connect(&transfer, &SettingsDownload::repeating,
                         [&](int round, const QStringList& requests, int characters) {
                             progress.done();
                             std::fprintf(stderr, "Wiederholung %d: %s\n", round,
                                          terminalBytes(requests.join(QLatin1Char(' '))).constData());
                             from = link->state().RxDCount;
                             maximum = characters;
                         });
        QObject::connect(&transfer, &SettingsDownload::finished, &loop, &QEventLoop::quit);
        QObject::connect(&transfer, &SettingsDownload::aborted, [&] {
            result = kNoController;
            loop.quit();
        });
        if (!transfer.start()) {
            printLine(stderr, QStringLiteral("Steuerung --> PC kann nicht beginnen: die Verbindung zur Steuerung ist "
                                             "unterbrochen – Kabel und Port prüfen"));
            return kNoController;
        }
        loop.exec();
        progress.done();
        ledger = transfer.ledger();
        unread = transfer.unreadRecords();
        if (result != kDone)
            printLine(stderr, link->panel(5) + QStringLiteral(": die Steuerung antwortet nicht mehr – Kabel prüfen "
                                                              "und erneut übertragen"));
        // The window keeps the group masks in its 32 check boxes; saving
        // packs them again, and a file from here must equal the window's.
        image.GruppenZentralsteuerung.Gruppe = GroupMasksFromChecks(ChecksFromGroupMasks(image.GruppenZentralsteuerung.Gruppe));
        return result;
    }

    int upload()
    {
        SettingsUpload transfer(*link, watch);
        Progress progress("PC --> Steuerung");
        QEventLoop loop;
        int result = kDone;
        int maximum = 0;
        QObject::connect(&transfer, &SettingsUpload::started, [&](int m) { maximum = m; });
        QObject::connect(&transfer, &SettingsUpload::blockSent,
                         [&](long long sent) { progress.show(sent, maximum, link->panel(6)); });
        QObject::connect(&transfer, &SettingsUpload::finished, [&](int rejected) {
            result = rejected > 0 ? kRejected : kDone;
            loop.quit();
        });
        QObject::connect(&transfer, &SettingsUpload::aborted, [&] {
            result = kNoController;
            loop.quit();
        });
        // As the window sends them: through its 32 group check boxes.
        image.GruppenZentralsteuerung.Gruppe = GroupMasksFromChecks(ChecksFromGroupMasks(image.GruppenZentralsteuerung.Gruppe));
        switch (transfer.start()) {
        case SettingsUpload::Start::Started:
            break;
        case SettingsUpload::Start::LinkDown:
            printLine(stderr, link->features().MotorCount == 0
                                  ? QStringLiteral("PC --> Steuerung kann nicht beginnen: die Kennung der Steuerung "
                                                   "nennt keine Motoren")
                                  : QStringLiteral("PC --> Steuerung kann nicht beginnen: die Verbindung zur "
                                                   "Steuerung ist unterbrochen – Kabel und Port prüfen"));
            return kNoController;
        case SettingsUpload::Start::NoTimeSignal:
            printLine(stderr, SettingsUpload::kNoTimeSignalMessage);
            return kNoController;
        }
        loop.exec();
        progress.done();
        const int blocks = static_cast<int>(transfer.plan().size());
        if (result == kNoController)
            printLine(stderr, QStringLiteral("%1: die Steuerung antwortet nicht mehr – Kabel prüfen und erneut "
                                             "übertragen; %2 von %3 Blöcken hatte sie übernommen")
                                  .arg(link->panel(5))
                                  .arg(transfer.takenBlocks())
                                  .arg(blocks));
        else if (result == kRejected)
            printLine(stderr, QStringLiteral("Die Steuerung hat %1 von %2 Blöcken nicht angenommen: %3 (%4) – erneut "
                                             "übertragen")
                                  .arg(transfer.rejectedBlocks().size())
                                  .arg(blocks)
                                  .arg(transfer.rejectedBlocks().join(QStringLiteral(", ")), link->panel(5)));
        return result;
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

}  // namespace

// download --port P --out DATEI.vsz [--partial]
int runDownload(const QStringList& args)
{
    const QString port = option(args, "--port"), out = option(args, "--out");
    if (port.isEmpty() || out.isEmpty()) {
        return wrongCall(usage::kDownload);
    }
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
    // A backup holds the controller's memory or nothing: a record that was
    // not read would hold the program's default in the file.
    const bool complete = s.unread.isEmpty();
    if (!complete) {
        printLines(stderr, QStringLiteral("nicht gelesen: "), s.unread);
        printLine(stderr, QStringLiteral("%1 Datensätze nicht gelesen, %2")
                              .arg(s.unread.size())
                              .arg(args.contains(QStringLiteral("--partial"))
                                       ? QStringLiteral("die Datei enthält für sie die Vorgabewerte")
                                       : QStringLiteral("keine Datei geschrieben")));
        if (!args.contains(QStringLiteral("--partial")))
            return kRejected;
    }
    QString message;
    if (!saveSettingsFile(out, s.image, &message)) {
        // Some messages name the file themselves.
        const QString shown = message.contains(out) || message.contains(QDir::toNativeSeparators(out))
                                  ? message
                                  : out + QStringLiteral(": ") + message;
        printLine(stderr, shown);
        return kPortOrFile;
    }
    return complete ? kDone : kRejected;
}

// upload --port P --in DATEI.vsz [--verify | --dry-run]
int runUpload(const QStringList& args)
{
    const QString port = option(args, "--port"), in = option(args, "--in");
    if (port.isEmpty() || in.isEmpty()) {
        return wrongCall(usage::kUpload);
    }
    Session s;
    s.image.initialise();
    SettingsImage file;
    file.initialise();
    if (!loadForCommand(in, file))
        return kPortOrFile;
    if (const int rc = s.connect(port))
        return rc;
    if (args.contains(QStringLiteral("--dry-run"))) {
        // The upload's own plan for this controller, in words; nothing is sent.
        const DeviceFeatures& f = s.link->features();
        const QString text = QStringLiteral("Steuerung: ") + fromWindows1252(f.Identity).trimmed() +
                             QStringLiteral("\n") + QString::fromStdString(describe(previewUpload(file, f)));
        std::fputs(terminalBytes(text).constData(), stdout);
        return kDone;
    }
    s.image = file;   // every record flagged by the load: all of them go
    // The user named the file, so nothing is asked; but what is replaced is said.
    printLine(stderr, QStringLiteral("Steuerung %1: %2 Datensätze aus %3 werden gesendet und ersetzen ihre "
                                     "Einstellungen")
                          .arg(fromWindows1252(s.link->features().Identity).trimmed())
                          .arg(previewUpload(file, s.link->features()).records)
                          .arg(in));
    const int uploaded = s.upload();
    if (uploaded != kDone || !args.contains(QStringLiteral("--verify")))
        return uploaded;
    const SettingsImage sent = s.image;

    // Read everything back into a fresh image: a record that does not come
    // back cannot have been checked, whatever the file holds.
    s.image.initialise();
    if (const int rc = s.download())
        return rc;
    const DeviceFeatures& f = s.link->features();
    std::map<wire::RecordKey, PreviewRecord> found;
    for (PreviewRecord& r : records(s.image, f))
        found.emplace(r.key, std::move(r));
    QStringList unchecked, differing;
    for (const PreviewRecord& wanted : records(sent, f)) {
        const QString place = QString::fromStdString(wire::recordPlace(wanted.key, sent));
        if (s.ledger.state(wanted.key) != wire::DownloadLedger::State::Read) {
            // Names of motors the controller does not have are sent, but
            // only checked when it reports them.
            if (s.ledger.expected(wanted.key))
                unchecked << place;
            continue;
        }
        // The wire text decides; the words show it as the editors do.
        const auto back = found.find(wanted.key);
        if (back != found.end() && back->second.wire == wanted.wire)
            continue;
        differing << place;
        printLine(stdout, QStringLiteral("abweichend: ") + place);
        printLine(stdout, QStringLiteral("Datei:      ") + QString::fromStdString(wanted.text));
        printLine(stdout, QStringLiteral("Steuerung:  ") +
                              (back != found.end() ? QString::fromStdString(back->second.text) : QString()));
    }
    if (!unchecked.isEmpty() || !differing.isEmpty()) {
        printLines(stdout, QStringLiteral("nicht geprüft: "), unchecked);
        printLine(stderr,
                  QStringLiteral("%1 Datensätze abweichend, %2 nicht geprüft").arg(differing.size()).arg(unchecked.size()));
        return kRejected;
    }
    printLine(stderr, QStringLiteral("Alle Daten übertragen und geprüft"));
    return kDone;
}

}  // namespace lumivox::cli
