#include <QDate>
#include <QFileInfo>
#include <cstdio>

#include "cli/commands.h"
#include "file/settings_io.h"
#include "schedule/week_plan.h"

namespace lumivox::cli {

// plan IN.vsz OUT.pdf: the week plan of a settings file as a one-page A4
// PDF, headed with the file's name and today's date; 0 written, 1 not.
int runPlan(const QStringList& args)
{
    if (args.size() != 2) {
        std::fputs("usage: lumivox-cli plan IN.vsz OUT.pdf\n", stderr);
        return 64;
    }
    SettingsImage image;
    QString message;
    if (!loadSettingsFile(args[0], image, &message)
        || !writeWeekPlanPdf(args[1], image, {QFileInfo(args[0]).fileName(), QDate::currentDate()}, &message)) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

}  // namespace lumivox::cli
