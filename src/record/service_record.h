#pragma once
// The service record: every download and every upload, kept per site in
// the data folder without a click. The folders are the record: a list is
// read from them each time, so what a user copies, backs up or deletes
// with a file manager is what Lumivox shows.
//
//   <data folder>/Anlagen/<site folder>/Anlage.txt      the site's real name
//   <data folder>/Anlagen/<site folder>/2026-12-13 11-56-02 gelesen.vsz
//   <data folder>/Anlagen/<site folder>/2026-12-13 11-56-02 gelesen.txt  its facts
//
// Every file is written atomically; changes take a lock on the data folder,
// so two programs keeping snapshots at once lose none.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/settings_image.h"
#include "record/snapshot_facts.h"

namespace lumivox {

// The one data folder of the window and lumivox-cli: LUMIVOX_DATA_DIR when
// set, else "Lumivox" in the generic data location (~/.local/share/Lumivox,
// %LOCALAPPDATA%\Lumivox).
QString dataFolder();

namespace record {

struct Snapshot {
    SnapshotFacts facts{};
    QString site{};        // the site's name, from its folder
    QString vszPath{};
    QString factsPath{};
    QString time() const { return QString::fromStdString(facts.time); }
    QString id() const { return QString::fromStdString(facts.id); }
    QDateTime when() const;
    // "2026-12-13 11:56:02 gelesen"
    QString label() const;
    // What a report says of settings that are this snapshot's: "an die
    // Steuerung gesendet am 13.12.2026 um 11:56", or "aus der Steuerung
    // gelesen am …".
    QString transferText() const;
    // Loads its settings on top of the defaults, masks as the window holds them.
    bool load(SettingsImage& into) const;
};

// Of a site's snapshots (newest first), the complete ones of days before
// `day`: the earlier visits, the previous one first.
std::vector<Snapshot> earlierVisits(const std::vector<Snapshot>& newestFirst, const QDate& day);

struct Site {
    QString name{};
    QString folder{};                        // absolute path
    int snapshots = 0;
    QString lastVisit{};                     // the newest snapshot's time, empty when none
    std::optional<SnapshotFacts> latestGood{};   // the newest complete one
};

// A file of the record that could not be read, and why, in German.
struct Problem {
    QString path{};
    QString text{};
};

class ServiceRecord {
public:
    explicit ServiceRecord(QString root = dataFolder());
    const QString& root() const { return root_; }

    // Every site, the latest visit first.
    std::vector<Site> sites(std::vector<Problem>* problems = nullptr) const;
    std::optional<Site> site(const QString& name) const;
    // A site's snapshots, newest first.
    std::vector<Snapshot> snapshots(const Site& site, std::vector<Problem>* problems = nullptr) const;
    // The snapshot with this id, in whichever site it is.
    std::optional<Snapshot> snapshot(const QString& id) const;

    // Which site a controller of this identity with these motor names
    // (UTF-8) belongs to; likeliest names the site to offer first.
    struct Match {
        SiteMatch::Kind kind = SiteMatch::Kind::None;
        QString likeliest{};
    };
    Match match(const std::string& identity, const MotorNames& names) const;

    struct Keep {
        SnapshotKind kind = SnapshotKind::Read;
        bool complete = true;
        std::string identity{};   // UTF-8
        int firmware = 0;       // 5506
        QString port{};
        QString site{};
        QDateTime when = QDateTime::currentDateTime();
    };
    // Keeps image as a snapshot; the snapshot, or nothing with *error
    // saying why in German.
    std::optional<Snapshot> keep(const SettingsImage& image, const Keep& how, QString* error);

    bool removeSnapshot(const Snapshot& snapshot, QString* error);
    bool removeSite(const Site& site, QString* error);
    // The folder follows the name where it can; the name is what counts.
    bool renameSite(const Site& site, const QString& newName, QString* error);

    // A site name for a controller nobody named: its type and the day.
    static QString automaticSiteName(const std::string& identity, const QDate& day);

    // The name of the file that holds a site's real name.
    static const QString kSiteNameFile;

private:
    QString sitesFolder() const;

    QString root_;
};

// The controller's identity as the record keeps and matches it: UTF-8,
// without the blanks around it.
std::string identityText(const std::string& windows1252);

// MotorNamen of an image, UTF-8.
MotorNames motorNames(const SettingsImage& image);

}  // namespace record
}  // namespace lumivox
