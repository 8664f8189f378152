#pragma once
// The journal of a window's edits that are neither saved nor sent: its
// settings with every changed flag, kept in the data folder so that a crash,
// a kill or a power loss loses none of them.
//
//   <data folder>/Sitzungen/Sitzung-20261213-115602-4711-1.journal
//   <data folder>/Sitzungen/Sitzung-20261213-115602-4711-1.lock
//
// One journal per window, held by its lock file while the window runs; a
// journal whose lock is free was left by a window that ended without
// closing. Each write replaces the whole file atomically.
//
// The text: one line "Lumivox-Sitzung 1 <body length> <FNV-1a 64 of the
// body in hex>", then the body: the time of writing, the count of changed
// records, the editing profile, the motor names in hex (a name's bytes need
// not survive the settings file's text), every changed flag (switching
// times, then the automatics in forEachAutomaticArray's order) and last the
// settings file itself. A journal cut off or damaged anywhere fails the check.

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_image.h"

class QLockFile;

namespace lumivox {

struct JournalContent {
    SettingsImage image;      // settings, changed flags and the editing profile
    std::string time;         // local time of writing, "2026-12-13T11:56:02"
    int changedRecords = 0;   // records that differ from the last saved or sent state
};

// Far above any real journal (some 70 KB): a larger file is not one, and is
// not read whole.
inline constexpr std::size_t kMaxJournalBytes = 1024 * 1024;

// The bytes of a journal.
std::string encodeJournal(const JournalContent& content);
// The content of a whole, undamaged journal; otherwise nothing, and fault
// says what is wrong (German, for the message).
std::optional<JournalContent> decodeJournal(std::string_view bytes, std::string* fault = nullptr);

// <data folder>/Sitzungen
QString journalFolder();

// A journal left by a window that ended without closing, locked for the
// window that deals with it; the lock goes with this object.
class LeftJournal {
public:
    LeftJournal(QString path, std::unique_ptr<QLockFile> lock);
    LeftJournal(LeftJournal&&) noexcept;
    LeftJournal& operator=(LeftJournal&&) noexcept;
    ~LeftJournal();

    const QString& path() const { return path_; }
    // When it was last written, from the file: a damaged one tells no time.
    QDateTime lastWritten() const;
    std::optional<JournalContent> read(QString* fault = nullptr) const;
    bool remove();
    // Renamed to *.defekt for a look by hand; only the newest few of those
    // are kept. The new path, or empty when it could not be renamed (it is
    // removed then, so it never blocks a start).
    QString setAside();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

class EditJournal {
public:
    static constexpr int kKeptDefective = 5;

    explicit EditJournal(QString folder = journalFolder());
    // The lock goes; a journal written stays for the next start unless
    // clear() was called.
    ~EditJournal();
    EditJournal(const EditJournal&) = delete;
    EditJournal& operator=(const EditJournal&) = delete;

    const QString& folder() const { return folder_; }
    const QString& path() const { return path_; }
    bool exists() const;

    // Replaces the journal; takes the lock first. False with the reason.
    bool write(const JournalContent& content, QString* error = nullptr);
    // The journal goes, and its lock with it.
    void clear();

    // Journals of windows that are gone, newest first, each locked for the
    // caller; lock files of such windows without a journal are removed.
    std::vector<LeftJournal> leftBehind() const;

private:
    QString folder_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace lumivox
