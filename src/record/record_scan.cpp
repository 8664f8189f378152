// Reading the service record: the folders are listed each time.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "core/text.h"
#include "file/settings_io.h"
#include "record/service_record.h"

namespace lumivox {

// A non-empty LUMIVOX_DATA_DIR replaces the platform's generic data folder. cleanPath drops
// trailing separators, so suffixes such as "/Sitzungen" join with a single slash.
QString dataFolder()
{
    const QString chosen = qEnvironmentVariable("LUMIVOX_DATA_DIR");
    if (!chosen.isEmpty())
        return QDir::cleanPath(chosen);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Lumivox"));
}

namespace record {

const QString ServiceRecord::kSiteNameFile = QStringLiteral("Anlage.txt");

namespace {

// A site's real name: the first line of its name file; a folder someone
// made by hand is named by itself.
QString siteName(const QDir& folder)
{
    // Reads at most 1024 bytes and uses the first line after cleaning. An unreadable file or an
    // empty name falls back to the folder's own name.
    QFile file(folder.filePath(ServiceRecord::kSiteNameFile));
    if (file.open(QIODevice::ReadOnly)) {
        const std::string name = cleanSiteName(file.read(1024).split('\n').value(0).toStdString());
        if (!name.empty())
            return QString::fromStdString(name);
    }
    return folder.dirName();
}

std::optional<SnapshotFacts> readFacts(const QString& path, QString* error)
{
    QFile file(path);
    // error must not be null: it is written on every failure.
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("nicht lesbar (%1)").arg(file.errorString());
        return std::nullopt;
    }
    // One byte past kMaxFactsBytes is read, so that parseFacts can tell an oversized file apart
    // from one that just fits.
    const QByteArray text = file.read(kMaxFactsBytes + 1);
    std::string why;
    std::optional<SnapshotFacts> facts = parseFacts(std::string_view(text.constData(), text.size()), &why);
    if (!facts)
        *error = QString::fromStdString(why);
    return facts;
}

// "… gelesen (3).vsz" -> 3; a name without a count is the first.
int sameSecondCount(const std::string& file)
{
    // "x gelesen (3).vsz" gives 3 through atoi, which stops at ')'. "x gelesen.vsz" gives 1.
    const std::size_t open = file.rfind(" (");
    if (open == std::string::npos || !file.ends_with(").vsz"))
        return 1;
    return std::atoi(file.c_str() + open + 2);
}

bool newerFirst(const Snapshot& a, const Snapshot& b)
{
    const auto key = [](const Snapshot& s) {
        // Compared descending by time text, then stamp, then count, then file name. The
        // "yyyy-MM-dd HH:mm:ss" text sorts the same way as the times, and a "(2)" from the same
        // second comes before the first.
        return std::tuple(s.facts.time, s.facts.stamp, sameSecondCount(s.facts.file), s.facts.file);
    };
    return key(a) > key(b);
}

// A site's count, last visit and latest good state, from its snapshots newest first.
void summarise(Site& site, const std::vector<Snapshot>& newestFirst)
{
    // lastVisit comes from the newest snapshot, complete or not, while latestGood comes from the
    // newest complete one. An empty list leaves both as they were.
    site.snapshots = static_cast<int>(newestFirst.size());
    if (!newestFirst.empty())
        site.lastVisit = newestFirst.front().time();
    const auto good = std::find_if(newestFirst.begin(), newestFirst.end(),
                                   [](const Snapshot& s) { return s.facts.complete; });
    if (good != newestFirst.end())
        site.latestGood = good->facts;
}

}  // namespace

ServiceRecord::ServiceRecord(QString root) : root_(std::move(root)) {}

QString ServiceRecord::sitesFolder() const
{
    return root_ + QStringLiteral("/Anlagen");
}

std::vector<Snapshot> ServiceRecord::snapshots(const Site& site, std::vector<Problem>* problems) const
{
    const auto problem = [problems](const QString& path, const QString& text) {
        if (problems)
            problems->push_back({QDir::toNativeSeparators(path), text});
    };
    std::vector<Snapshot> out;
    const QDir folder(site.folder);
    QStringList described;
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        // The site's name file also matches "*.txt" but is not a facts file.
        if (info.fileName() == kSiteNameFile)
            continue;
        QString why;
        std::optional<SnapshotFacts> facts = readFacts(info.filePath(), &why);
        if (!facts) {
            problem(info.filePath(), why);
            continue;
        }
        // The facts name their settings file relative to the site folder.
        const QString vsz = folder.filePath(QString::fromStdString(facts->file));
        // The name is recorded even when the file is missing, so the orphan pass below does not
        // report it a second time.
        described << QString::fromStdString(facts->file);
        if (!QFileInfo(vsz).isFile()) {
            problem(info.filePath(), QStringLiteral("die Einstellungsdatei %1 fehlt").arg(QString::fromStdString(facts->file)));
            continue;
        }
        out.push_back({.facts = std::move(*facts), .site = site.name, .vszPath = vsz, .factsPath = info.filePath()});
    }
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.vsz")}, QDir::Files, QDir::Name))
        if (!described.contains(info.fileName()))
            problem(info.filePath(), QStringLiteral("ohne Angaben-Datei, nicht im Verlauf"));
    std::sort(out.begin(), out.end(), newerFirst);
    return out;
}

std::vector<Site> ServiceRecord::sites(std::vector<Problem>* problems) const
{
    std::vector<Site> out;
    const QDir all(sitesFolder());
    // Each subfolder is a site. stable_sort keeps the name order among sites with equal lastVisit.
    for (const QFileInfo& info : all.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        Site site;
        site.name = siteName(QDir(info.filePath()));
        site.folder = info.filePath();
        summarise(site, snapshots(site, problems));
        out.push_back(std::move(site));
    }
    std::stable_sort(out.begin(), out.end(), [](const Site& a, const Site& b) { return a.lastVisit > b.lastVisit; });
    return out;
}

std::optional<Site> ServiceRecord::site(const QString& name) const
{
    // Only the names are read until the site is found.
    const QDir all(sitesFolder());
    for (const QFileInfo& info : all.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        Site site;
        site.name = siteName(QDir(info.filePath()));
        site.folder = info.filePath();
        // Names are compared as cleaned by siteName, and the first match in name order wins.
        // Problems are not collected here.
        if (site.name != name)
            continue;
        summarise(site, snapshots(site));
        return site;
    }
    return std::nullopt;
}

std::optional<Snapshot> ServiceRecord::snapshot(const QString& id) const
{
    // Walks every snapshot of every site until the id matches.
    for (const Site& site : sites())
        for (Snapshot& s : snapshots(site))
            if (s.id() == id)
                return std::move(s);
    return std::nullopt;
}

ServiceRecord::Match ServiceRecord::match(const std::string& identity, const MotorNames& names) const
{
    std::vector<Site> known = sites();
    std::vector<SiteCandidate> candidates;
    std::vector<QString> owners;
    for (const Site& s : known)
        if (s.latestGood) {
            // owners runs parallel to candidates, so found.likeliest indexes both; a negative
            // index leaves likeliest unset. Sites without a complete snapshot are not candidates.
            candidates.push_back({.identity = s.latestGood->identity, .names = s.latestGood->names});
            owners.push_back(s.name);
        }
    const SiteMatch found = matchSite(identity, names, candidates);
    Match out;
    out.kind = found.kind;
    if (found.likeliest >= 0)
        out.likeliest = owners[static_cast<std::size_t>(found.likeliest)];
    return out;
}

QDateTime Snapshot::when() const
{
    // A time in any other format gives an invalid QDateTime.
    return QDateTime::fromString(time(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Snapshot::label() const
{
    return time() + QLatin1Char(' ') + QString::fromLatin1(kindWord(facts.kind).data(), kindWord(facts.kind).size());
}

QString Snapshot::transferText() const
{
    const QDateTime at = when();
    // For example, "aus der Steuerung gelesen am" followed by the day as dd.MM.yyyy, "um" and
    // HH:mm.
    return QStringLiteral("%1 am %2 um %3")
        .arg(facts.kind == SnapshotKind::Sent ? QStringLiteral("an die Steuerung gesendet")
                                              : QStringLiteral("aus der Steuerung gelesen"),
             at.toString(QStringLiteral("dd.MM.yyyy")), at.toString(QStringLiteral("HH:mm")));
}

bool Snapshot::load(SettingsImage& into) const
{
    // The image is initialised, so fields the file lacks keep defined values. On failure the
    // message is dropped and only false is returned.
    into.initialise();
    QString message;
    if (!loadSettingsFile(vszPath, into, &message))
        return false;
    normalizeGroupMasks(into);
    return true;
}

std::vector<Snapshot> earlierVisits(const std::vector<Snapshot>& newestFirst, const QDate& day)
{
    std::vector<Snapshot> out;
    for (const Snapshot& s : newestFirst)
        if (s.facts.complete && s.when().date() < day)
            out.push_back(s);
    return out;
}

MotorNames motorNames(const SettingsImage& image)
{
    MotorNames names;
    for (std::size_t m = 0; m < names.size(); ++m)
        names[m] = fromWindows1252(image.MotorNamen[m]).toStdString();
    return names;
}

}  // namespace record
}  // namespace lumivox
