// report QUELLE ZIEL.pdf: the commissioning report of a settings file or a
// snapshot of the service record.
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "cli/commands.h"
#include "core/text.h"
#include "file/settings_diff.h"
#include "file/settings_io.h"
#include "protocol/features.h"
#include "protocol/logbook_lines.h"
#include "record/service_record.h"
#include "report/report.h"

namespace lumivox::cli {

namespace {

enum Exit { kWritten = 0, kNotWritten = 1, kBadInput = 2, kCutOff = 3 };

// The latest logbook entries a report lists.
constexpr int kLogbookLines = 20;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSettingsFileBytes)
        return {};
    return file.readAll();
}

// The snapshot a settings file is a copy of: in the named site, else in any.
std::optional<record::Snapshot> snapshotOfFile(const record::ServiceRecord& store, const QString& path,
                                               const QString& siteName)
{
    const QByteArray bytes = fileBytes(path);
    if (bytes.isEmpty())
        return std::nullopt;
    for (const record::Site& site : store.sites()) {
        if (!siteName.isEmpty() && site.name != siteName)
            continue;
        for (record::Snapshot& s : store.snapshots(site))
            if (QFileInfo(s.vszPath).size() == bytes.size() && fileBytes(s.vszPath) == bytes)
                return std::move(s);
    }
    return std::nullopt;
}

// The logbook's latest lines, or nothing with a message: the file must be one.
std::optional<QStringList> readLogbook(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSettingsFileBytes) {
        printLine(stderr, unreadableFile(path));
        return std::nullopt;
    }
    QList<QByteArray> lines = file.readAll().split('\n');
    const QByteArray header = QByteArray::fromStdString(logbook::fileHeader()).trimmed();
    if (lines.isEmpty() || lines.front().trimmed() != header) {
        printLine(stderr, QStringLiteral("%1 ist keine Logbuch-Datei (.vlf): die erste Zeile ist nicht die Kopfzeile "
                                         "des Logbuchs")
                              .arg(path));
        return std::nullopt;
    }
    QStringList out;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (!line.isEmpty())
            out << withVisibleControls(fromWindows1252(line.toStdString()));
    }
    // The file lists the newest entry first.
    return out.mid(0, kLogbookLines);
}

}  // namespace

// report QUELLE ZIEL.pdf [--site NAME] [--compare ALT.vsz] [--logbook LOGBUCH.vlf] [--installer NAME]:
// 0 written, 1 not written (or QUELLE not found), 2 a file that is not what
// it should be, 3 written from a file that ends early.
int runReport(const QStringList& args)
{
    const QStringList plain = plainArguments(args);
    if (plain.size() != 2)
        return wrongCall(usage::kReport);
    const QString source = plain[0], target = plain[1];
    const QString siteName = optionValue(args, QStringLiteral("--site"));
    const record::ServiceRecord store;

    ReportInput input;
    input.settings.initialise();
    input.date = QDate::currentDate();
    input.installer = optionValue(args, QStringLiteral("--installer"));
    SettingsFileSummary summary;
    std::optional<record::Snapshot> snapshot;
    QString path = source;
    if (!QFileInfo::exists(source) && record::validId(source.toStdString())) {
        snapshot = store.snapshot(source);
        if (!snapshot) {
            printLine(stderr, QStringLiteral("%1: weder eine Datei noch die Kennung eines Eintrags im Verlauf").arg(source));
            return kNotWritten;
        }
        path = snapshot->vszPath;
    }
    if (!loadForCommand(path, input.settings, &summary))
        return kNotWritten;
    normalizeGroupMasks(input.settings);
    if (!snapshot)
        snapshot = snapshotOfFile(store, path, siteName);

    // The facts come from the record; a bare file has none, and none are guessed.
    std::optional<record::Site> site;
    if (snapshot) {
        const record::SnapshotFacts& f = snapshot->facts;
        site = store.site(snapshot->site);
        input.site = snapshot->site;
        input.controllerType = QString::fromStdString(f.identity);
        input.firmware = QString::fromStdString(f.firmware);
        input.readAt = snapshot->when().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        const int firmware = qRound(QString::fromStdString(f.firmware).toDouble() * 1000);
        const DetectedFeatures detected = detectFeatures(toWindows1252(input.controllerType), firmware);
        if (detected.check == IdentityCheck::Ok)
            input.features = detected.features;
    } else if (!siteName.isEmpty()) {
        site = store.site(siteName);
        input.site = siteName;
    }
    // On the controller only when nothing was read or sent since.
    input.transferState = QStringLiteral("nicht an die Steuerung gesendet");
    if (snapshot && site && snapshot->facts.complete && site->latestGood && site->latestGood->id == snapshot->facts.id)
        input.transferState = snapshot->transferText();

    // What changed: against the file named, else against the last visit before this one's day.
    const QString compare = optionValue(args, QStringLiteral("--compare"));
    if (!compare.isEmpty()) {
        SettingsImage before;
        before.initialise();
        if (!loadForCommand(compare, before))
            return kBadInput;
        normalizeGroupMasks(before);
        input.hasComparison = true;
        input.comparedWith = QFileInfo(compare).fileName();
        input.changes = compareSettings(before, input.settings);
    } else if (site) {
        const QDate day = snapshot ? snapshot->when().date() : input.date;
        for (const record::Snapshot& s : record::earlierVisits(store.snapshots(*site), day)) {
            SettingsImage before;
            if (!s.load(before))
                continue;
            input.hasComparison = true;
            input.comparedWith = QStringLiteral("Verlauf %1").arg(s.label());
            input.changes = compareSettings(before, input.settings);
            break;
        }
    }
    if (const QString logbookPath = optionValue(args, QStringLiteral("--logbook")); !logbookPath.isEmpty()) {
        const std::optional<QStringList> lines = readLogbook(logbookPath);
        if (!lines)
            return kBadInput;
        input.logbook = *lines;
    }
    if (!summary.complete)
        input.warning = QStringLiteral("Achtung: die Datei endet vorzeitig (nach dem Abschnitt %1); was danach fehlt, "
                                       "zeigt dieses Protokoll mit den Vorgabewerten.")
                            .arg(fromWindows1252(summary.lastSection));

    QString message;
    if (!writeReportPdf(target, input, &message)) {
        printFailure(target + QStringLiteral(": ") + message);
        return kNotWritten;
    }
    if (summary.complete)
        return kWritten;
    printLine(stderr, cutOffWarning(source, summary));
    return kCutOff;
}

}  // namespace lumivox::cli
