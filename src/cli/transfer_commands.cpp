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

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace lumivox::cli {

namespace {

enum Exit { kDone = 0, kPortOrFile = 1, kNoController = 2, kRejected = 4, kUsage = 64 };

QString option(const QStringList& args, const char* name)
{
    const int at = args.indexOf(QString::fromLatin1(name));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

bool stderrIsTerminal()
{
#ifdef Q_OS_UNIX
    return ::isatty(STDERR_FILENO) == 1;
#else
    return false;
#endif
}

// Text from the line may hold control characters; a terminal must not take
// them as commands. Bytes are Windows-1252; the terminal gets its own coding.
std::string printable(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\r'))
            out += QLatin1Char(',');
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out.toLocal8Bit().toStdString();
}

std::string printable(const std::string& bytes)
{
    return printable(fromWindows1252(bytes));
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
            std::fprintf(stderr, "%s: %s\n", qPrintable(portLabel(portArgument, device)), qPrintable(link->openError()));
            return kPortOrFile;
        }
        // Poll as the window does until a tick finds the controller.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            if (link->pollTick().tick == ControllerLink::Tick::Up)
                return kDone;
            wait(300);
        }
        std::fputs("Keine Verbindung\n", stderr);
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
                                          qPrintable(requests.join(QLatin1Char(' '))));
                             from = link->state().RxDCount;
                             maximum = characters;
                         });
        QObject::connect(&transfer, &SettingsDownload::finished, &loop, &QEventLoop::quit);
        QObject::connect(&transfer, &SettingsDownload::aborted, [&] {
            result = kNoController;
            loop.quit();
        });
        if (!transfer.start())
            return kNoController;
        loop.exec();
        progress.done();
        ledger = transfer.ledger();
        unread = transfer.unreadRecords();
        if (result != kDone)
            std::fprintf(stderr, "%s\n", qPrintable(link->panel(5)));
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
            return kNoController;
        case SettingsUpload::Start::NoTimeSignal:
            std::fprintf(stderr, "%s\n", SettingsUpload::kNoTimeSignalMessage.toLocal8Bit().constData());
            return kNoController;
        }
        loop.exec();
        progress.done();
        if (result != kDone)
            std::fprintf(stderr, "%s\n", printable(link->panel(5)).c_str());
        return result;
    }
};

// Every record the controller holds, as the upload would send it, in its order.
std::vector<std::pair<wire::RecordKey, std::string>> records(SettingsImage image, const DeviceFeatures& f)
{
    image.markAllChanged();
    std::vector<std::pair<wire::RecordKey, std::string>> out;
    for (const wire::UploadBlock& b : wire::uploadPlan(image, f))
        for (std::size_t i = 0; i < b.records.size() && i < b.keys.size(); ++i)
            out.emplace_back(b.keys[i], b.records[i]);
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
        std::fprintf(to, "%s\n", printable(prefix + line).c_str());
}

}  // namespace

// download --port P --out FILE.vsz [--partial]
int runDownload(const QStringList& args)
{
    const QString port = option(args, "--port"), out = option(args, "--out");
    if (port.isEmpty() || out.isEmpty()) {
        std::fputs("Aufruf: lumivox-cli download --port DEVICE|COMn --out FILE.vsz [--partial]\n", stderr);
        return kUsage;
    }
    // A backup that cannot be written is known before the controller is read.
    if (const QString wrong = unwritableTarget(out); !wrong.isEmpty()) {
        std::fprintf(stderr, "%s\n", printable(wrong).c_str());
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
        std::fprintf(stderr, "%s\n",
                     printable(QStringLiteral("%1 Datensätze nicht gelesen, %2")
                                   .arg(s.unread.size())
                                   .arg(args.contains(QStringLiteral("--partial"))
                                            ? QStringLiteral("die Datei enthält für sie die Vorgabewerte")
                                            : QStringLiteral("keine Datei geschrieben")))
                         .c_str());
        if (!args.contains(QStringLiteral("--partial")))
            return kRejected;
    }
    QString message;
    if (!saveSettingsFile(out, s.image, &message)) {
        // Some messages name the file themselves.
        const QString shown = message.contains(out) || message.contains(QDir::toNativeSeparators(out))
                                  ? message
                                  : out + QStringLiteral(": ") + message;
        std::fprintf(stderr, "%s\n", printable(shown).c_str());
        return kPortOrFile;
    }
    return complete ? kDone : kRejected;
}

// upload --port P --in FILE.vsz [--verify]
int runUpload(const QStringList& args)
{
    const QString port = option(args, "--port"), in = option(args, "--in");
    if (port.isEmpty() || in.isEmpty()) {
        std::fputs("Aufruf: lumivox-cli upload --port DEVICE|COMn --in FILE.vsz [--verify | --dry-run]\n", stderr);
        return kUsage;
    }
    Session s;
    s.image.initialise();
    QString message;
    SettingsImage file;
    file.initialise();
    if (!loadSettingsFile(in, file, &message)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(in), qPrintable(message));
        return kPortOrFile;
    }
    if (const int rc = s.connect(port))
        return rc;
    if (args.contains(QStringLiteral("--dry-run"))) {
        // The upload's own plan for this controller, in words; nothing is sent.
        const DeviceFeatures& f = s.link->features();
        const QString text = QStringLiteral("Steuerung: ") + fromWindows1252(f.Identity).trimmed() +
                             QStringLiteral("\n") + QString::fromStdString(describe(previewUpload(file, f)));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return kDone;
    }
    s.image = file;   // every record flagged by the load: all of them go
    // The user named the file, so nothing is asked; but what is replaced is said.
    std::fprintf(stderr, "%s\n",
                 printable(QStringLiteral("Steuerung %1: %2 Datensätze aus %3 werden gesendet und ersetzen ihre "
                                          "Einstellungen")
                               .arg(fromWindows1252(s.link->features().Identity).trimmed())
                               .arg(previewUpload(file, s.link->features()).records)
                               .arg(in))
                     .c_str());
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
    const auto wanted = records(sent, f);
    const auto readBack = records(s.image, f);
    const std::map<wire::RecordKey, std::string> found(readBack.begin(), readBack.end());
    QStringList unchecked, differing;
    for (const auto& [key, text] : wanted) {
        const QString place = QString::fromStdString(wire::recordPlace(key, sent));
        if (s.ledger.state(key) != wire::DownloadLedger::State::Read) {
            // Names of motors the controller does not have are sent, but
            // only checked when it reports them.
            if (s.ledger.expected(key))
                unchecked << place;
            continue;
        }
        const auto back = found.find(key);
        if (back != found.end() && back->second == text)
            continue;
        differing << place;
        std::printf("abweichend: %s\nDatei:      %s\nSteuerung:  %s\n", printable(place).c_str(),
                    printable(text).c_str(), printable(back != found.end() ? back->second : std::string()).c_str());
    }
    if (!unchecked.isEmpty() || !differing.isEmpty()) {
        printLines(stdout, QStringLiteral("nicht geprüft: "), unchecked);
        std::fprintf(stderr, "%s\n",
                     printable(QStringLiteral("%1 Datensätze abweichend, %2 nicht geprüft")
                                   .arg(differing.size())
                                   .arg(unchecked.size()))
                         .c_str());
        return kRejected;
    }
    std::fprintf(stderr, "%s\n", printable(QStringLiteral("Alle Daten übertragen und geprüft")).c_str());
    return kDone;
}

}  // namespace lumivox::cli
