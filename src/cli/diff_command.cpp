#include <cstdio>

#include "cli/commands.h"
#include "file/settings_diff.h"
#include "file/settings_io.h"

namespace lumivox::cli {

int printDifferences(const SettingsImage& before, const SettingsImage& after)
{
    const std::vector<SettingsDifference> differences = compareSettings(before, after);
    if (differences.empty()) {
        printLine(stdout, QStringLiteral("Keine Unterschiede."));
        return 0;
    }
    for (std::size_t i = 0; i < differences.size(); ++i) {
        if (i > 0 && differences[i].group != differences[i - 1].group)
            std::fputc('\n', stdout);
        printLine(stdout, QString::fromStdString(differences[i].text));
    }
    return 1;
}

// diff A.vsz B.vsz | diff --port P DATEI.vsz: 0 when both give the same
// settings, 1 when they differ (one line per difference, a blank line
// between record kinds), 2 when a file does not load or the controller
// cannot be read, 4 when it was read with records missing.
int runDiff(const QStringList& args)
{
    const QString port = optionValue(args, QStringLiteral("--port"));
    QStringList files = args;
    if (!port.isEmpty())
        files.remove(files.indexOf(QStringLiteral("--port")), 2);
    if (files.size() != (port.isEmpty() ? 2 : 1))
        return wrongCall(usage::kDiff);
    if (!port.isEmpty())
        return diffWithController(port, files[0]);
    SettingsImage images[2];
    for (int i = 0; i < 2; ++i)
        if (!loadForCommand(files[i], images[i]))
            return 2;
    return printDifferences(images[0], images[1]);
}

}  // namespace lumivox::cli
