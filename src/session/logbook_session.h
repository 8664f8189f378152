#pragma once
// Reading, saving and deleting the controller's logbook over the link. The
// window shows what it reports (LogbookView); lumivox-cli drives it directly.
//
// A read fills the list of 101 lines block by block; a save writes every
// entry to a temporary file that replaces the chosen one only when the end
// frame arrived, so a save that stalls, is cancelled or cannot write leaves
// the previous file as it was.

#include <QObject>
#include <QSaveFile>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "protocol/controller_link.h"
#include "protocol/logbook_lines.h"
#include "session/transfer_watch.h"

namespace lumivox {

class LogbookSession : public QObject {
    Q_OBJECT
public:
    enum class Mode { Idle, Reading, Saving };
    enum class End { Complete, Cancelled, Stalled, WriteFailed };

    explicit LogbookSession(ControllerLink& link, QObject* parent = nullptr);
    ~LogbookSession() override;

    // "Logbuch lesen" (the next block of 100) and "Ab Anfang" (from the first).
    void read(bool fromStart);
    // "Save to Disk": every entry into fileName. False, with errorText(), when
    // the file cannot be created; nothing is sent then. An empty name saves
    // nothing and only reports the entries (lumivox-cli).
    bool save(const QString& fileName);
    // "Logbuch löschen": the controller deletes, the list empties at once.
    void erase();
    // Ends a read or a save without its end frame; a save leaves no file.
    void abort(End why);

    Mode mode() const { return mode_; }
    bool busy() const { return mode_ != Mode::Idle; }
    int32_t logCount() const { return logCount_; }
    int32_t lastLogEntry() const { return lastLogEntry_; }
    // LB as Windows-1252 lines: empty until first cleared, then 101 lines.
    const std::vector<std::string>& lines() const { return lines_; }
    int selectedLine() const { return selected_; }
    // The names its lines show: the controller's, as its "smn" replies to
    // this read or save brought them, else the settings' own. They serve
    // the logbook only; the settings keep theirs.
    const logbook::MotorNames& names() const { return names_; }
    // Entries refused for a wrong check number since the read started.
    int rejected() const { return rejected_; }
    QString errorText() const { return error_; }
    // Ends a read or save that stalls or that the user cancels.
    TransferWatch& watch() { return watch_; }

signals:
    void started();
    void finished(LogbookSession::End end);
    void listCleared();
    void lineChanged(int line);
    void lineSelected(int line);
    void progressMaximum(int maximum);
    void progress(int value);
    // Every record accepted, the end frame included, with its display number.
    void entryAccepted(const logbook::Entry& entry, long long displayNumber);

private:
    void onFrame(const ReplyFrame& frame);
    void onCount(const ReplyFrame& frame);
    void onRecord(const ReplyFrame& frame, Mode forMode);
    void listEntry(const logbook::Entry& entry, int32_t number);
    void writeEntry(const logbook::Entry& entry, int32_t number);
    void begin(Mode mode);
    void finish(End end);
    void clearList();
    bool writeLine(const std::string& line);

    ControllerLink& link_;
    Subscription subscription_;   // while a read or save runs
    logbook::MotorNames names_{};
    Mode mode_ = Mode::Idle;
    int32_t logCount_ = 0;
    int32_t lastLogEntry_ = 0;
    std::vector<std::string> lines_;
    int selected_ = -1;
    int rejected_ = 0;
    QString error_;
    std::unique_ptr<QSaveFile> file_;
    TransferWatch watch_;
};

}  // namespace lumivox
