// Changing the service record: keeping, deleting and renaming, each under
// the data folder's lock.
#include "record/service_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <set>

#include "core/text.h"
#include "file/settings_diff.h"
#include "file/settings_io.h"

namespace lumivox::record {

namespace {

// Another program keeping a snapshot holds the lock for a moment only.
constexpr int kLockWaitMs = 10000;

class RecordLock {
public:
    // The lock file sits in the data folder root, and its destructor releases it. Each operation
    // therefore holds the lock until it returns.
    explicit RecordLock(const QString& root) : lock_(root + QStringLiteral("/Lumivox.lock")) {}
    bool take(QString* error)
    {
        // Waits up to kLockWaitMs for another program to finish.
        if (lock_.tryLock(kLockWaitMs))
            return true;
        *error = lock_.error() == QLockFile::LockFailedError
                     ? QStringLiteral("ein anderes Lumivox schreibt gerade in den Verlauf")
                     : QStringLiteral("die Sperrdatei im Datenordner kann nicht angelegt werden");
        return false;
    }

private:
    QLockFile lock_;
};

// The folder exists, or *error says why it cannot.
bool makeFolder(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists()) {
        *error = QStringLiteral("%1 ist eine Datei, kein Ordner").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (QDir().mkpath(path))
        return true;
    // The nearest part that exists tells what is wrong.
    QFileInfo above(path);
    // Climbs to the nearest part of the path that exists, stopping at the root, where the parent
    // equals the path itself. If that part is a file, the message names it.
    while (!above.exists() && above.absolutePath() != above.absoluteFilePath())
        above = QFileInfo(above.absolutePath());
    *error = above.isDir() ? QStringLiteral("der Ordner %1 kann nicht angelegt werden (keine Schreibberechtigung in %2)")
                                 .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(above.filePath()))
                           : QStringLiteral("der Ordner %1 kann nicht angelegt werden: %2 ist eine Datei")
                                 .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(above.filePath()));
    return false;
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // QSaveFile replaces the file only on commit, so a failure leaves any old file unchanged.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

// "name", else "name (2)", "name (3)" ... for which taken is false.
template <class Taken>
QString firstFree(const QString& name, Taken taken)
{
    QString candidate = name;
    // If "Halle" and "Halle (2)" are taken, the result is "Halle (3)".
    for (int n = 2; taken(candidate); ++n)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return candidate;
}

QString newId(const std::set<std::string>& taken)
{
    std::string id;
    do {
        id.clear();
        // Draws kIdLength characters from kIdAlphabet and draws again while the id is already in
        // use.
        for (std::size_t i = 0; i < kIdLength; ++i)
            id += kIdAlphabet[QRandomGenerator::global()->bounded(static_cast<int>(kIdAlphabet.size()))];
    } while (taken.contains(id));
    return QString::fromStdString(id);
}

}  // namespace

std::string identityText(const std::string& windows1252)
{
    return fromWindows1252(windows1252).trimmed().toStdString();
}

QString ServiceRecord::automaticSiteName(const std::string& identity, const QDate& day)
{
    // An empty identity gives "Steuerung" followed by the day as yyyy-MM-dd.
    const QString type = QString::fromStdString(identity).trimmed();
    return QStringLiteral("%1 %2").arg(type.isEmpty() ? QStringLiteral("Steuerung") : type,
                                       day.toString(QStringLiteral("yyyy-MM-dd")));
}

std::optional<Snapshot> ServiceRecord::keep(const SettingsImage& image, const Keep& how, QString* error)
{
    // The name is cleaned and an empty result refused before anything on disk is touched.
    const QString siteName = QString::fromStdString(cleanSiteName(how.site.toStdString()));
    if (siteName.isEmpty()) {
        *error = QStringLiteral("die Anlage hat keinen Namen");
        return std::nullopt;
    }
    // mkpath also creates the root, so the lock file below has a folder to live in.
    if (!makeFolder(sitesFolder(), error))
        return std::nullopt;
    RecordLock lock(root_);
    if (!lock.take(error))
        return std::nullopt;

    // Under the lock, every existing id is gathered so the new one is unique, and the first site
    // with the same name is reused.
    const std::vector<Site> known = sites();
    std::set<std::string> ids;
    std::optional<Site> site;
    for (const Site& s : known) {
        for (const Snapshot& snap : snapshots(s))
            ids.insert(snap.facts.id);
        if (s.name == siteName && !site)
            site = s;
    }
    if (!site) {
        const QString folderName = firstFree(QString::fromStdString(folderNameForSite(siteName.toStdString())),
                                             [&](const QString& n) { return QFileInfo::exists(sitesFolder() + QLatin1Char('/') + n); });
        site = Site{.name = siteName, .folder = sitesFolder() + QLatin1Char('/') + folderName};
        // The exact name goes into the name file, because the folder name may differ from it.
        if (!makeFolder(site->folder, error) ||
            !writeAtomically(site->folder + QLatin1Char('/') + kSiteNameFile, siteName.toUtf8() + '\n', error))
            return std::nullopt;
    }

    // The firmware number is split into thousands: 2015 becomes "2.015", and 0 or less gives an
    // empty text.
    SnapshotFacts facts{
        .id = newId(ids).toStdString(),
        .time = how.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(),
        .kind = how.kind,
        .complete = how.complete,
        .identity = QString::fromStdString(how.identity).trimmed().toStdString(),
        .firmware = how.firmware > 0 ? QStringLiteral("%1.%2").arg(how.firmware / 1000).arg(how.firmware % 1000, 3, 10, QLatin1Char('0')).toStdString()
                                     : std::string(),
        .port = how.port.toStdString(),
        .site = siteName.toStdString(),
        .names = motorNames(image),
        .stamp = how.when.toMSecsSinceEpoch(),
    };
    // The count is taken now, so that a list need not open the settings.
    // Against the last complete one: an incomplete one holds values the controller never had.
    for (const Snapshot& previous : snapshots(*site)) {
        // Snapshots come newest first; only the first complete one is compared, and the loop stops
        // there even if loading it fails. facts.changed then keeps its default.
        if (!previous.facts.complete)
            continue;
        SettingsImage settings;
        settings.initialise();
        QString ignored;
        if (loadSettingsFile(previous.vszPath, settings, &ignored))
            facts.changed = changedRecords(compareSettings(settings, image));
        break;
    }

    const QDir folder(site->folder);
    // Uses dashes in the time, which Windows forbids as colons in file names. A base is free only
    // when neither its ".vsz" nor its ".txt" exists.
    const QString base = firstFree(
        how.when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss ")) + QString::fromLatin1(kindWord(how.kind).data()),
        [&](const QString& n) { return folder.exists(n + QStringLiteral(".vsz")) || folder.exists(n + QStringLiteral(".txt")); });
    facts.file = (base + QStringLiteral(".vsz")).toStdString();
    Snapshot kept{.facts = facts, .site = siteName, .vszPath = folder.filePath(base + QStringLiteral(".vsz")),
                  .factsPath = folder.filePath(base + QStringLiteral(".txt"))};
    QString why;
    if (!saveSettingsFile(kept.vszPath, image, &why)) {
        *error = QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(QDir::toNativeSeparators(kept.vszPath), why);
        return std::nullopt;
    }
    // The facts come last: until they are there, the snapshot is not listed.
    if (!writeAtomically(kept.factsPath, QByteArray::fromStdString(formatFacts(facts)), error)) {
        // Without facts the settings file would be an orphan, so it is deleted.
        QFile::remove(kept.vszPath);
        return std::nullopt;
    }
    return kept;
}

bool ServiceRecord::removeSnapshot(const Snapshot& snapshot, QString* error)
{
    RecordLock lock(root_);
    if (!lock.take(error))
        return false;
    // Without its facts it is no longer listed, whatever becomes of the rest.
    if (QFile::exists(snapshot.factsPath) && !QFile::remove(snapshot.factsPath)) {
        *error = QStringLiteral("%1 kann nicht gelöscht werden").arg(QDir::toNativeSeparators(snapshot.factsPath));
        return false;
    }
    // The settings file goes after the facts, and a failure here is ignored.
    QFile::remove(snapshot.vszPath);
    return true;
}

bool ServiceRecord::removeSite(const Site& site, QString* error)
{
    RecordLock lock(root_);
    if (!lock.take(error))
        return false;
    if (!QDir(site.folder).removeRecursively()) {
        *error = QStringLiteral("der Ordner %1 kann nicht ganz gelöscht werden").arg(QDir::toNativeSeparators(site.folder));
        return false;
    }
    return true;
}

bool ServiceRecord::renameSite(const Site& site, const QString& newName, QString* error)
{
    const QString name = QString::fromStdString(cleanSiteName(newName.toStdString()));
    if (name.isEmpty()) {
        *error = QStringLiteral("der neue Name ist leer");
        return false;
    }
    RecordLock lock(root_);
    if (!lock.take(error))
        return false;
    // A clash is checked only against other folders, so a site may keep its own name.
    for (const Site& other : sites())
        if (other.name == name && other.folder != site.folder) {
            *error = QStringLiteral("eine Anlage „%1“ gibt es schon").arg(name);
            return false;
        }
    // The name file is written first and is what counts; renaming the folder afterwards is best
    // effort.
    if (!writeAtomically(site.folder + QLatin1Char('/') + kSiteNameFile, name.toUtf8() + '\n', error))
        return false;
    // A file manager shows the folder: it follows the name when that is free.
    const QString wanted = QString::fromStdString(folderNameForSite(name.toStdString()));
    const QString target = sitesFolder() + QLatin1Char('/') + wanted;
    // The folder is renamed only when its name would change and the target is free; a failed
    // rename is ignored.
    if (QFileInfo(site.folder).fileName() != wanted && !QFileInfo::exists(target))
        QDir().rename(site.folder, target);
    return true;
}

}  // namespace lumivox::record
