#include <QDate>
#include <QFileInfo>
#include <cstdio>

#include "cli/commands.h"
#include "core/text.h"
#include "file/settings_io.h"
#include "schedule/week_plan.h"

namespace lumivox::cli {

// plan QUELLE.vsz ZIEL.pdf: the week plan of a settings file as a one-page A4
// PDF, headed with the file's name and today's date; 0 written, 1 not, 3
// written from a file that ends early (as check warns).
int runPlan(const QStringList& args)
{
    if (args.size() != 2) {
        return wrongCall(usage::kPlan);
    }
    SettingsImage image;
    SettingsFileSummary summary;
    if (!loadForCommand(args[0], image, &summary))
        return 1;
    QString message;
    if (!writeWeekPlanPdf(args[1], image, {QFileInfo(args[0]).fileName(), QDate::currentDate()}, &message)) {
        printLine(stderr, args[1] + QStringLiteral(": ") + message);
        return 1;
    }
    if (summary.complete)
        return 0;
    // Its week may be half empty: the owner must not take it for the whole.
    printLine(stderr, cutOffWarning(args[0], summary));
    return 3;
}

}  // namespace lumivox::cli
