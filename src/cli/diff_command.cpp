#include <cstdio>

#include "cli/commands.h"
#include "file/settings_diff.h"
#include "file/settings_io.h"

namespace lumivox::cli {

// diff A.vsz B.vsz: 0 when both files give the same settings, 1 when they
// differ (one line per difference, a blank line between record kinds), 2 when
// a file does not load.
int runDiff(const QStringList& args)
{
    if (args.size() != 2) {
        return wrongCall(usage::kDiff);
    }
    SettingsImage images[2];
    for (int i = 0; i < 2; ++i)
        if (!loadForCommand(args[i], images[i]))
            return 2;
    const std::vector<SettingsDifference> differences = compareSettings(images[0], images[1]);
    for (std::size_t i = 0; i < differences.size(); ++i) {
        if (i > 0 && differences[i].group != differences[i - 1].group)
            std::fputc('\n', stdout);
        printLine(stdout, QString::fromStdString(differences[i].text));
    }
    return differences.empty() ? 0 : 1;
}

}  // namespace lumivox::cli
