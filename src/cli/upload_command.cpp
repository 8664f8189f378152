#include <cstdio>

#include "cli/commands.h"
#include "core/text.h"
#include "file/settings_io.h"
#include "link/line_port.h"
#include "link/status_probe.h"
#include "link/upload_preview.h"

namespace lumivox::cli {

namespace {

int usage()
{
    std::fputs("usage: lumivox-cli upload --dry-run --port DEVICE|COMn FILE.vsz\n", stderr);
    return 64;
}

}  // namespace

// upload --dry-run: what uploading a settings file to the controller on the
// port would send, block by block; the controller is only asked what it is.
// 0 listed, 1 the file does not load or the port cannot be opened, 2 no
// controller answered, 3 a controller type this program does not serve.
int runUpload(const QStringList& arguments)
{
    QStringList args = arguments;
    if (!args.removeOne(QStringLiteral("--dry-run")))
        return usage();
    const int at = args.indexOf(QStringLiteral("--port"));
    if (at < 0 || at + 1 >= args.size())
        return usage();
    const QString device = deviceForPortArgument(args.at(at + 1));
    args.remove(at, 2);
    if (args.size() != 1)
        return usage();

    SettingsImage image;
    QString message;
    if (!loadSettingsFile(args[0], image, &message)) {
        std::fprintf(stderr, "%s\n", (args[0] + QStringLiteral(": ") + message).toLocal8Bit().constData());
        return 1;
    }
    const StatusReport report = probeStatus(device, 5000);
    if (const std::optional<int> code = noController(report, device))
        return *code;
    if (report.check == IdentityCheck::Unsupported) {
        std::fputs(QString::fromLatin1(kUnsupportedControllerMessage).toLocal8Bit().constData(), stderr);
        return 3;
    }
    const QString text = QStringLiteral("Steuerung: ") + report.identity.trimmed() + QStringLiteral("\n") +
                         QString::fromStdString(describe(previewUpload(image, report.features)));
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

}  // namespace lumivox::cli
