// The service record on the command line: what download and upload keep,
// and history to list and export it.
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

#include "cli/commands.h"
#include "record/service_record.h"

namespace lumivox::cli {

namespace {

// Exit codes of history: 1 for a refused or failed target, 2 for an unknown id or site, or an
// unreadable stored file.
enum Exit { kDone = 0, kWriteFailed = 1, kUnknown = 2 };

QString facts(const std::string& value)
{
    return QString::fromStdString(value);
}

// One line a snapshot: id, time, read or sent, identity, firmware, changed records.
QString snapshotLine(const record::Snapshot& s)
{
    const record::SnapshotFacts& f = s.facts;
    // changed below 0 prints as a dash instead of a count; the kind word is padded to 8 characters
    // so the columns after it line up.
    QString line = QStringLiteral("%1  %2  %3  %4  %5  %6")
                       .arg(s.id(), s.time(), facts(std::string(record::kindWord(f.kind))).leftJustified(8),
                            facts(f.identity), facts(f.firmware),
                            f.changed < 0 ? QStringLiteral("–") : QStringLiteral("%1 geändert").arg(f.changed));
    if (!f.complete)
        line += QStringLiteral("  unvollständig");
    return line;
}

void printProblems(const std::vector<record::Problem>& problems)
{
    for (const record::Problem& p : problems)
        printLine(stderr, QStringLiteral("Nicht lesbar: %1: %2").arg(p.path, p.text));
}

// Copies the snapshot's stored .vsz bytes unchanged to target. The target is checked with
// refusedSaveTarget before anything is read.
int exportSnapshot(const record::ServiceRecord& store, const QString& id, const QString& target)
{
    const std::optional<record::Snapshot> s = store.snapshot(id);
    if (!s) {
        printLine(stderr, QStringLiteral("Kein Eintrag mit der Kennung %1 im Verlauf (%2)")
                              .arg(id, QDir::toNativeSeparators(store.root())));
        return kUnknown;
    }
    if (const QString refused = refusedSaveTarget(target); !refused.isEmpty()) {
        printLine(stderr, refused);
        return kWriteFailed;
    }
    QFile in(s->vszPath);
    // A stored file larger than kMaxSettingsFileBytes is reported as unreadable, exit 2, without
    // reading it.
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxSettingsFileBytes) {
        printLine(stderr, unreadableFile(QDir::toNativeSeparators(s->vszPath)));
        return kUnknown;
    }
    const QByteArray bytes = in.readAll();
    QSaveFile out(target);
    // QSaveFile writes to a temporary file and replaces target only on commit, so a short write or
    // failed commit leaves any existing target as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        printFailure(QStringLiteral("%1: %2").arg(target, out.errorString()));
        return kWriteFailed;
    }
    return kDone;
}

}  // namespace

// With --no-history it returns before the record is opened. --site wins over any match; otherwise
// the site is chosen from the controller identity and the image's motor names.
void keepInRecord(const SettingsImage& image, record::ServiceRecord::Keep how, const QStringList& args)
{
    if (args.contains(QStringLiteral("--no-history")))
        return;
    record::ServiceRecord store;
    const QString named = optionValue(args, QStringLiteral("--site"));
    QString said;
    if (!named.isEmpty()) {
        how.site = named;
    } else {
        // Only a match that cannot be wrong joins a site without being told.
        const record::ServiceRecord::Match match = store.match(how.identity, record::motorNames(image));
        if (match.kind == record::SiteMatch::Kind::Sure) {
            how.site = match.likeliest;
        } else {
            // Any match short of Sure gets a new site named from identity and date. The note tells
            // the user how to name it, quoting the likeliest site if there is one.
            how.site = record::ServiceRecord::automaticSiteName(how.identity, how.when.date());
            said = match.likeliest.isEmpty()
                       ? QStringLiteral(" (keine bekannte Anlage erkannt; mit --site NAME benennen)")
                       : QStringLiteral(" (vielleicht „%1“; mit --site NAME benennen)").arg(match.likeliest);
        }
    }
    QString error;
    const std::optional<record::Snapshot> kept = store.keep(image, how, &error);
    // The failure is only reported; the function returns nothing, so the transfer's exit code
    // stays as it was.
    if (!kept) {
        printLine(stderr, QStringLiteral("Kein Eintrag im Verlauf: %1. Die Übertragung selbst ist davon nicht "
                                         "betroffen.")
                              .arg(error));
        return;
    }
    printLine(stderr, QStringLiteral("Im Verlauf der Anlage „%1“ als %2%3")
                          .arg(kept->site, kept->id(), said));
}

// history [--site NAME] [--export ID ZIEL.vsz]
int runHistory(const QStringList& args)
{
    // plainArguments skips the word after every "--" option, so "history --export 7 ziel.vsz"
    // gives exportId 7 and the single plain word ziel.vsz as the target.
    const QString exportId = optionValue(args, QStringLiteral("--export"));
    const QString siteName = optionValue(args, QStringLiteral("--site"));
    const QStringList plain = plainArguments(args);
    if (!exportId.isEmpty() && !siteName.isEmpty())
        return wrongCall(usage::kHistory, QStringLiteral("--export und --site gehen nicht zusammen"));
    if (!exportId.isEmpty() && plain.isEmpty())
        return wrongCall(usage::kHistory, QStringLiteral("--export braucht nach der Kennung die Zieldatei"));
    if (exportId.isEmpty() && !plain.isEmpty())
        return wrongCall(usage::kHistory,
                         QStringLiteral("%1: eine Zieldatei gilt nur mit --export").arg(plain.front()));
    const record::ServiceRecord store;
    if (!exportId.isEmpty())
        return exportSnapshot(store, exportId, plain.front());

    std::vector<record::Problem> problems;
    // Without --site, every site is listed with its entry count and last visit; a site with no
    // last visit shows a dash.
    if (siteName.isEmpty()) {
        for (const record::Site& site : store.sites(&problems))
            printLine(stdout, QStringLiteral("%1  %2  zuletzt %3")
                                  .arg(site.name,
                                       site.snapshots == 1 ? QStringLiteral("1 Eintrag")
                                                           : QStringLiteral("%1 Einträge").arg(site.snapshots),
                                       site.lastVisit.isEmpty() ? QStringLiteral("–") : site.lastVisit));
        // Unreadable parts of the record go to standard error but do not change the exit code 0.
        printProblems(problems);
        return kDone;
    }
    const std::optional<record::Site> site = store.site(siteName);
    // An unknown site name exits with 2 and points to the plain history listing.
    if (!site) {
        printLine(stderr, QStringLiteral("Keine Anlage „%1“ im Verlauf; lumivox-cli history zeigt alle").arg(siteName));
        return kUnknown;
    }
    for (const record::Snapshot& s : store.snapshots(*site, &problems))
        printLine(stdout, snapshotLine(s));
    printProblems(problems);
    return kDone;
}

}  // namespace lumivox::cli
