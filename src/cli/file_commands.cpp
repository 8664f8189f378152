/*
 * Checks and rewrites settings files from the command line. runCheck loads a file with
 * loadForCommand, prints a one-line summary on stdout and warns on standard error when the file
 * stops early. runNormalize loads a file, normalizes its group masks and saves it under a new
 * name. Both return 64 for a wrong word count and 1 when the file does not load or save.
 */
#include <cstdio>

#include "cli/commands.h"
#include "core/settings_image.h"
#include "core/text.h"
#include "file/settings_io.h"

namespace lumivox::cli {

namespace {

// Counts switching times over every day, motor and entry; an entry whose Uhrzeit is 0 counts as
// unset.
int switchingTimesSet(const SettingsImage& image)
{
    int count = 0;
    for (const auto& day : image.Schaltzeit)
        for (const auto& motor : day)
            for (const auto& entry : motor)
                count += entry.Uhrzeit != 0;
    return count;
}

}  // namespace

int runCheck(const QStringList& args)
{
    if (args.size() != 1) {
        return wrongCall(usage::kCheck);
    }
    SettingsImage image;
    SettingsFileSummary summary;
    if (!loadForCommand(args[0], image, &summary))
        return 1;
    // AktivesProfil is zero-based and shown one-based, so a stored 0 prints as "aktives Profil 1".
    QString text = QStringLiteral("%1: %2 Zeilen, %3 Werte gespeichert, %4 Schaltzeiten gesetzt, aktives Profil %5")
                       .arg(summary.complete ? QStringLiteral("ok") : QStringLiteral("unvollständig"))
                       .arg(summary.lines)
                       .arg(summary.stored)
                       .arg(switchingTimesSet(image))
                       .arg(image.Parameter.AktivesProfil + 1);
    if (summary.unaddressed > 0)
        text += QStringLiteral(", %1 Abschnitte oder Zeilen ohne gültigen Motor, Tag, Nummer oder Profil übersprungen")
                    .arg(summary.unaddressed);
    if (summary.utf8)
        text += QStringLiteral(", als UTF-8 gelesen");
    printLine(stdout, text);
    if (summary.complete)
        return 0;
    // A cut-off copy loads, but restoring it would leave the rest as it was.
    printLine(stderr, cutOffWarning(args[0], summary));
    // Exit 3 sets a cut-off file apart from one that does not load at all (1); the summary line
    // has already gone to stdout.
    return 3;
}

int runNormalize(const QStringList& args)
{
    if (args.size() != 2) {
        return wrongCall(usage::kNormalize);
    }
    SettingsImage image;
    if (!loadForCommand(args[0], image, nullptr))
        return 1;
    normalizeGroupMasks(image);   // as the window takes a file in
    QString message;
    if (!saveSettingsFile(args[1], image, &message)) {
        printFailure(message);
        return 1;
    }
    return 0;
}

}  // namespace lumivox::cli
