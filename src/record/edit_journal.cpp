/*
 * Keeps a crash journal of one window's unsaved edits and finds the journals that other windows
 * left behind when they ended without closing. encodeJournal turns a JournalContent into a checked
 * text: a header line with the body length and an FNV-1a hash, then key lines, the changed flags
 * and the settings file. decodeJournal reverses this and rejects any mismatch. EditJournal takes
 * its lock file on the first write, replaces the journal through QSaveFile, and drops both in
 * clear(). leftBehind() removes half-written temporaries and stale locks, then hands each journal
 * whose lock it can take to the caller as a LeftJournal, which keeps that lock until the file is
 * read, removed or set aside.
 */
#include "record/edit_journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <vector>

#include "file/settings_file.h"
#include "record/service_record.h"

namespace lumivox {

namespace {

// The trailing space belongs to the prefix, so the decimal body length starts directly after it.
constexpr std::string_view kMagic = "Lumivox-Sitzung 1 ";
constexpr std::string_view kSettingsLine = "Einstellungen\n";
// A decoded motor name may hold at most this many bytes, which is 512 hex digits on its line.
constexpr std::size_t kMaxNameBytes = 256;
// A time field longer than this is treated as damage rather than copied.
constexpr std::size_t kMaxTimeChars = 32;

// The 64-bit FNV-1a hash of the raw bytes. Each char is cast to unsigned char, so bytes above 0x7F
// hash the same whether char is signed or not.
uint64_t fnv1a(std::string_view bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Writes lower-case hex from the last digit backwards, zero-padded to exactly `digits` characters.
// Bits beyond digits*4 are dropped; for example, hex(255, 4) gives "00ff".
std::string hex(uint64_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return out;
}

// Two digits per byte, so any byte, including a newline or '=', can sit inside a key line. For
// example, "A\n" gives "410a".
std::string hexBytes(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes)
        out += hex(static_cast<unsigned char>(c), 2);
    return out;
}

// Reverses hexBytes. Odd length, more than kMaxNameBytes bytes or any pair that is not two hex
// digits gives nothing, while an empty text gives an empty name.
std::optional<std::string> bytesFromHex(std::string_view text)
{
    if (text.size() % 2 != 0 || text.size() / 2 > kMaxNameBytes)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        // The end check rejects a pair such as "0g", where from_chars stops after one digit.
        if (ec != std::errc() || end != text.data() + i + 2)
            return std::nullopt;
        out += static_cast<char>(value);
    }
    return out;
}

// The whole text is a number within [low, high].
template <typename Int>
std::optional<Int> number(std::string_view text, Int low, Int high, int base = 10)
{
    Int value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // All of the text must be consumed. "12x" stops at 'x' and is rejected, as is any value
    // outside [low, high].
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Every changed flag, switching times first, then the automatics in the
// order markAllChanged goes through them.
template <typename Fn>
void forEachFlag(SettingsImage& image, Fn&& fn)
{
    // decodeJournal writes the flags back by position, so this walk defines the meaning of each
    // entry in the Geaendert list. The encoder and the decoder must walk the same sequence.
    for (auto& day : image.Schaltzeit)
        for (auto& motor : day)
            for (auto& entry : motor)
                fn(entry.Geaendert);
    image.forEachAutomaticArray([&fn](auto& array) {
        for (auto& profile : array)
            for (auto& record : profile)
                fn(record.Geaendert);
    });
}

// The body's lines, one key at a time, in their fixed order.
class Lines {
public:
    explicit Lines(std::string_view body) : rest_(body) {}
    // Accepts only a next line of the form "key=value", and the value may be empty. A wrong key or
    // a missing '=' leaves rest_ untouched. A line without a final '\n' is never taken.
    std::optional<std::string_view> take(std::string_view key)
    {
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string_view line = rest_.substr(0, end);
        if (line.size() <= key.size() || !line.starts_with(key) || line[key.size()] != '=')
            return std::nullopt;
        rest_.remove_prefix(end + 1);
        return line.substr(key.size() + 1);
    }
    std::string_view rest() const { return rest_; }
    // n must not exceed rest().size(); the caller checks this with starts_with first.
    void skip(std::size_t n) { rest_.remove_prefix(n); }

private:
    std::string_view rest_;
};

std::optional<JournalContent> fail(std::string* fault, const char* why)
{
    if (fault)
        *fault = why;
    return std::nullopt;
}

// Chops as many characters as ".journal" has, whatever the path ends with. "…/Sitzung-x.journal"
// becomes "…/Sitzung-x.lock".
QString lockPathOf(const QString& journalPath)
{
    QString path = journalPath;
    path.chop(QStringLiteral(".journal").size());
    return path + QStringLiteral(".lock");
}

// Unique among the windows of all programs: the time, the process and a
// count within it.
QString newJournalName()
{
    // The counter keeps names apart for several journals that one process creates within the same
    // second. It is incremented before use, so the first one is 1.
    static std::atomic<int> count{0};
    return QStringLiteral("Sitzung-%1-%2-%3.journal")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))
        .arg(QCoreApplication::applicationPid())
        .arg(++count);
}

}  // namespace

std::string encodeJournal(const JournalContent& content)
{
    // A copy, because forEachFlag needs a non-const image.
    SettingsImage image = content.image;
    std::string body = "Zeit=" + content.time + "\n";
    body += "Datensaetze=" + std::to_string(content.changedRecords) + "\n";
    body += "BearbeitetesProfil=" + std::to_string(image.BearbeitetesProfil) + "\n";
    for (int m = 0; m < kMotors; ++m)
        body += "Motor" + std::to_string(m + 1) + "=" + hexBytes(image.MotorNamen[m]) + "\n";
    std::string flags;
    // Comma-separated with no trailing comma, for example "0,1,0".
    forEachFlag(image, [&flags](int32_t flag) {
        if (!flags.empty())
            flags += ',';
        flags += std::to_string(flag);
    });
    body += "Geaendert=" + flags + "\n";
    body += kSettingsLine;
    body += writeSettingsFile(image);
    // For a body of 70000 bytes the header reads "Lumivox-Sitzung 1 70000 " followed by 16 hex
    // digits and '\n'.
    return std::string(kMagic) + std::to_string(body.size()) + " " + hex(fnv1a(body), 16) + "\n" + body;
}

std::optional<JournalContent> decodeJournal(std::string_view bytes, std::string* fault)
{
    constexpr const char* kDamaged = "die Datei ist beschädigt";
    // The size is checked first, so an oversized input is never scanned or hashed.
    if (bytes.size() > kMaxJournalBytes)
        return fail(fault, "die Datei ist zu groß");
    if (!bytes.starts_with(kMagic))
        return fail(fault, "die Datei ist keine Sitzungsdatei von Lumivox");
    bytes.remove_prefix(kMagic.size());
    const std::size_t space = bytes.find(' ');
    const std::size_t eol = bytes.find('\n');
    // The length field ends at the first space, and that space must come before the end of the
    // header line.
    if (space == std::string_view::npos || eol == std::string_view::npos || space > eol)
        return fail(fault, "die Datei ist unvollständig");
    const auto length = number<std::size_t>(bytes.substr(0, space), 0, kMaxJournalBytes);
    const auto checksum = number<uint64_t>(bytes.substr(space + 1, eol - space - 1), 0, UINT64_MAX, 16);
    // hex() always writes 16 digits, so a checksum field of any other width counts as damaged.
    if (!length || !checksum || eol - space - 1 != 16)
        return fail(fault, kDamaged);
    const std::string_view body = bytes.substr(eol + 1);
    // A short body means the write was cut off and is reported as incomplete. Extra bytes or a
    // hash mismatch are reported as damage.
    if (body.size() < *length)
        return fail(fault, "die Datei ist unvollständig");
    if (body.size() > *length || fnv1a(body) != *checksum)
        return fail(fault, kDamaged);

    JournalContent content;
    content.image.initialise();
    Lines lines(body);
    // The keys must come in exactly the order encodeJournal writes them, because take() reads only
    // the next line.
    const auto time = lines.take("Zeit");
    const auto records = lines.take("Datensaetze");
    const auto profile = lines.take("BearbeitetesProfil");
    if (!time || time->size() > kMaxTimeChars || !records || !profile)
        return fail(fault, kDamaged);
    const auto changed = number<int>(*records, 0, 1000000);
    const auto editing = number<int>(*profile, 0, kProfiles - 1);
    if (!changed || !editing)
        return fail(fault, kDamaged);
    std::array<std::string, kMotors> names;
    for (int m = 0; m < kMotors; ++m) {
        const auto line = lines.take("Motor" + std::to_string(m + 1));
        const auto name = line ? bytesFromHex(*line) : std::nullopt;
        if (!name)
            return fail(fault, kDamaged);
        names[m] = *name;
    }
    const auto flagLine = lines.take("Geaendert");
    // The "Einstellungen" line must directly follow the flag line.
    if (!flagLine || !lines.rest().starts_with(kSettingsLine))
        return fail(fault, kDamaged);
    lines.skip(kSettingsLine.size());
    SettingsFileSummary summary;
    // The settings are read before the flags are applied, so the journal's flag values are
    // assigned last. A settings text that is not complete fails the whole journal.
    if (!readSettingsFile(lines.rest(), content.image, nullptr, &summary) || !summary.complete)
        return fail(fault, kDamaged);

    std::vector<std::string_view> flags;
    // An empty flag line yields one empty token, which number() rejects.
    for (std::string_view rest = *flagLine;;) {
        const std::size_t comma = rest.find(',');
        flags.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    std::size_t next = 0;
    bool flagsFit = true;
    forEachFlag(content.image, [&](int32_t& flag) {
        // next counts every slot, even past the last token. Too few tokens clear flagsFit, and too
        // many leave next below flags.size().
        const auto value = next < flags.size() ? number<int32_t>(flags[next], INT32_MIN, INT32_MAX) : std::nullopt;
        ++next;
        flagsFit = flagsFit && value.has_value();
        if (value)
            flag = *value;
    });
    if (!flagsFit || next != flags.size())
        return fail(fault, kDamaged);
    // Fields are assigned only after every check has passed.
    content.image.MotorNamen = names;
    content.image.BearbeitetesProfil = *editing;
    content.time = std::string(*time);
    content.changedRecords = *changed;
    return content;
}

QString journalFolder()
{
    return dataFolder() + QStringLiteral("/Sitzungen");
}

// ---------------------------------------------------------------- left behind

LeftJournal::LeftJournal(QString path, std::unique_ptr<QLockFile> lock) : path_(std::move(path)), lock_(std::move(lock))
{
}

// Move-only: the lock travels with the object and is released when it is destroyed.
LeftJournal::LeftJournal(LeftJournal&&) noexcept = default;
LeftJournal& LeftJournal::operator=(LeftJournal&&) noexcept = default;
LeftJournal::~LeftJournal() = default;

QDateTime LeftJournal::lastWritten() const
{
    return QFileInfo(path_).lastModified();
}

std::optional<JournalContent> LeftJournal::read(QString* fault) const
{
    const auto failed = [fault](const QString& why) -> std::optional<JournalContent> {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("die Datei kann nicht gelesen werden (%1)").arg(file.errorString()));
    // The file is read only up to one byte past the limit. A file that grows after this check
    // still exceeds the limit and is rejected by decodeJournal.
    if (file.size() > static_cast<qint64>(kMaxJournalBytes))
        return failed(QStringLiteral("die Datei ist zu groß"));
    const QByteArray bytes = file.read(static_cast<qint64>(kMaxJournalBytes) + 1);
    std::string why;
    std::optional<JournalContent> content = decodeJournal(std::string_view(bytes.constData(), bytes.size()), &why);
    if (!content)
        return failed(QString::fromStdString(why));
    // The time must also parse as an ISO date, which decodeJournal alone does not check.
    if (!QDateTime::fromString(QString::fromStdString(content->time), Qt::ISODate).isValid())
        return failed(QStringLiteral("die Datei ist beschädigt"));
    return content;
}

bool LeftJournal::remove()
{
    // A file that is already gone counts as removed. The lock is released only afterwards.
    const bool removed = QFile::remove(path_) || !QFileInfo::exists(path_);
    lock_.reset();
    return removed;
}

QString LeftJournal::setAside()
{
    const QString aside = path_ + QStringLiteral(".defekt");
    // Any earlier aside with the same name is deleted first, since QFile::rename does not
    // overwrite.
    QFile::remove(aside);
    const bool renamed = QFile::rename(path_, aside);
    if (!renamed)
        QFile::remove(path_);
    lock_.reset();
    // Kept for a look by hand, not for ever.
    QDir folder = QFileInfo(path_).dir();
    const QFileInfoList defective =
        folder.entryInfoList({QStringLiteral("*.defekt")}, QDir::Files, QDir::Time);
    // The list is sorted newest first, and everything from index kKeptDefective on is deleted.
    // With seven files, the two oldest go.
    for (qsizetype i = EditJournal::kKeptDefective; i < defective.size(); ++i)
        QFile::remove(defective[i].filePath());
    return renamed ? aside : QString();
}

// ---------------------------------------------------------------- this window's

EditJournal::EditJournal(QString folder)
    : folder_(std::move(folder)), path_(folder_ + QLatin1Char('/') + newJournalName())
{
}

// Destroying lock_ releases the lock file; the journal itself stays on disk.
EditJournal::~EditJournal() = default;

bool EditJournal::exists() const
{
    return QFileInfo::exists(path_);
}

bool EditJournal::write(const JournalContent& content, QString* error)
{
    const auto failed = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // The lock is taken once, at the first write after construction or clear(). tryLock(0) does
    // not wait, so a taken lock fails this write.
    if (!lock_) {
        if (!QDir().mkpath(folder_))
            return failed(
                QStringLiteral("der Ordner %1 kann nicht angelegt werden").arg(QDir::toNativeSeparators(folder_)));
        auto lock = std::make_unique<QLockFile>(lockPathOf(path_));
        if (!lock->tryLock(0))
            return failed(QStringLiteral("die Sperrdatei %1 kann nicht angelegt werden")
                              .arg(QDir::toNativeSeparators(lock->fileName())));
        lock_ = std::move(lock);
    }
    const std::string bytes = encodeJournal(content);
    // QSaveFile writes to "<name>.XXXXXX" and renames it only on commit, so an interrupted write
    // leaves the previous journal whole.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit())
        return failed(file.errorString());
    return true;
}

void EditJournal::clear()
{
    if (!lock_)
        return;   // nothing was written since the last clear
    // The file goes before the lock, so another window's leftBehind cannot take a journal that is
    // being cleared.
    QFile::remove(path_);
    lock_.reset();
}

std::vector<LeftJournal> EditJournal::leftBehind() const
{
    std::vector<LeftJournal> left;
    const QDir folder(folder_);
    if (!folder.exists())
        return left;
    // A window that ended in the middle of a write, where the system keeps
    // the half-written file beside the journal (QSaveFile's "<name>.XXXXXX").
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.journal.*")}, QDir::Files)) {
        // "*.journal.*" also matches set-aside "*.journal.defekt" files, and those must stay.
        if (info.fileName().endsWith(QStringLiteral(".defekt")))
            continue;
        const QString journal = info.filePath().left(info.filePath().lastIndexOf(QLatin1Char('.')));
        QLockFile owner(lockPathOf(journal));
        // The temporary is deleted only when its window's lock can be taken. A running window's
        // save in progress is left alone.
        if (owner.tryLock(0)) {
            QFile::remove(info.filePath());
            owner.unlock();
        }
    }
    // QDir::Time sorts newest first, which gives the caller's order.
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.journal")}, QDir::Files, QDir::Time)) {
        if (info.filePath() == path_)
            continue;
        // A lock that is taken belongs to a window still running.
        auto lock = std::make_unique<QLockFile>(lockPathOf(info.filePath()));
        // On success the lock moves into the LeftJournal and stays held for the caller.
        if (lock->tryLock(0))
            left.emplace_back(info.filePath(), std::move(lock));
    }
    // A window that ended between taking its lock and writing its journal.
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.lock")}, QDir::Files)) {
        QString journal = info.filePath();
        journal.chop(QStringLiteral(".lock").size());
        // Lock files that still have a journal are handled by the loop above.
        if (QFileInfo::exists(journal + QStringLiteral(".journal")))
            continue;
        QLockFile stale(info.filePath());
        // Only a lock whose owner is gone can be taken, and unlock() deletes the lock file. A lock
        // held by a live window stays.
        if (stale.tryLock(0))
            stale.unlock();
    }
    return left;
}

}  // namespace lumivox
