#pragma once
// What the window holds and nothing else does: edits neither saved nor
// sent. Half a second after a step they are in the journal, the title marks
// them, the start after a crash offers them back, and closing asks before
// they are lost.
//
// Saved or sent is measured against the settings as they were when last
// saved, sent, loaded or read: an undo back there leaves nothing pending,
// and so does an edit undone by hand. Sent alone is measured against the
// last upload, download or load, for the question on closing.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "core/settings_image.h"
#include "record/edit_journal.h"

class QWidget;

namespace lumivox {

class Dialogs;
class EditHistory;

class PendingEdits : public QObject {
    Q_OBJECT
public:
    static constexpr int kJournalDelayMs = 500;
    // Changes listed by name in the details of the question on closing.
    static constexpr int kNamedChanges = 30;

    struct Window {
        QWidget* widget = nullptr;   // its title carries the mark
        SettingsImage& image;
        EditHistory& history;
        Dialogs& dialogs;
        std::function<bool()> linkUp;            // a controller answers that could take an upload
        std::function<bool()> transferRunning;   // settings or the logbook on the line
        std::function<bool()> downloadRunning;   // the window's settings are being replaced
        std::function<void()> save;              // the usual save dialog
        std::function<void()> send;              // "PC --> Steuerung", with its own question
        // Shows the image on every page; its origin is a restore.
        std::function<void()> restored;
    };

    explicit PendingEdits(Window window, QString journalFolder = lumivox::journalFolder(),
                          QObject* parent = nullptr);
    // A journal stays only when a close was refused and the window goes
    // all the same; otherwise the window ended as it should.
    ~PendingEdits() override;

    bool unsaved() const { return unsaved_; }
    bool unsent() const;
    EditJournal& journal() { return journal_; }
    const SettingsImage& cleanImage() const { return clean_; }

    // The window's start: its settings as they are now are kept. Once the
    // event loop runs, journals left by windows that ended without closing
    // are offered.
    void start();
    void offerLeftJournals();

    // The settings are kept elsewhere now.
    void saved();      // written to a file
    void sent();       // a complete upload
    void replaced();   // a complete download or a file load: the source's own

    // Asks what closing would lose; true to close.
    bool mayClose();

private:
    void refresh();   // the state and the title's mark
    void update();    // and the journal after them
    void writeJournal();
    void keptAt(bool sentToo);
    void restore(const JournalContent& content);
    QString changesText() const;
    bool refuse();

    Window window_;
    EditJournal journal_;
    QTimer timer_;
    SettingsImage clean_;   // as last saved, sent, loaded or read
    SettingsImage sent_;    // as last sent, loaded or read
    bool unsaved_ = false;
    bool writeFailureSaid_ = false;
    bool closeRefused_ = false;
};

}  // namespace lumivox
