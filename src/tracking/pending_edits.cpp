#include "tracking/pending_edits.h"

#include <QDateTime>
#include <QDir>
#include <QWidget>

#include "core/record_tables.h"
#include "file/settings_diff.h"
#include "tracking/edit_history.h"
#include "tracking/log.h"
#include "widgets/dialogs.h"

namespace lumivox {

namespace {

QString recordsChanged(int count)
{
    return count == 1 ? QStringLiteral("1 Datensatz wurde geändert.")
                      : QStringLiteral("%1 Datensätze wurden geändert.").arg(count);
}

}  // namespace

PendingEdits::PendingEdits(Window window, QString journalFolder, QObject* parent)
    : QObject(parent), window_(std::move(window)), journal_(std::move(journalFolder)), clean_(window_.image),
      sent_(window_.image)
{
    timer_.setSingleShot(true);
    timer_.setInterval(kJournalDelayMs);
    connect(&timer_, &QTimer::timeout, this, &PendingEdits::writeJournal);
    QUndoStack& stack = window_.history.stack();
    connect(&stack, &QUndoStack::indexChanged, this, &PendingEdits::update);
    connect(&stack, &QUndoStack::cleanChanged, this, &PendingEdits::update);
}

PendingEdits::~PendingEdits()
{
    window_.widget = nullptr;   // going with us
    if (closeRefused_ && unsaved_) {
        // The program ends though the user kept the window: the next start offers it.
        if (timer_.isActive())
            writeJournal();
        return;
    }
    journal_.clear();
}

bool PendingEdits::unsent() const
{
    return !sameSettings(window_.image, sent_);
}

void PendingEdits::start()
{
    keptAt(true);
    QTimer::singleShot(0, this, &PendingEdits::offerLeftJournals);
}

void PendingEdits::refresh()
{
    unsaved_ = !window_.history.stack().isClean() && !sameSettings(window_.image, clean_);
    if (window_.widget)
        window_.widget->setWindowModified(unsaved_);
}

void PendingEdits::update()
{
    refresh();
    if (!unsaved_) {
        timer_.stop();
        journal_.clear();
    } else if (!timer_.isActive()) {
        // Not restarted by every step: steady editing is still kept each half second.
        timer_.start();
    }
}

void PendingEdits::writeJournal()
{
    timer_.stop();
    // The image may have changed without a step: an aborted download puts it back.
    refresh();
    if (!unsaved_) {
        journal_.clear();
        return;
    }
    // A download empties the switching times before it fills them: the
    // journal keeps what was there before until the transfer has ended.
    if (window_.transferRunning()) {
        timer_.start();
        return;
    }
    JournalContent content{
        .image = window_.image,
        .time = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString(),
        .changedRecords = changedRecords(compareSettings(clean_, window_.image)),
    };
    QString error;
    if (journal_.write(content, &error))
        return;
    qCWarning(lcTracking) << "journal not written:" << error;
    // Said once: the edits go on, only their safety net is missing.
    if (!writeFailureSaid_) {
        writeFailureSaid_ = true;
        window_.dialogs.warning(QStringLiteral("Nicht gespeicherte Änderungen können nicht zwischengespeichert "
                                               "werden: %1. Nach einem Absturz wären sie verloren; speichern Sie "
                                               "sie bitte von Zeit zu Zeit.")
                                    .arg(error));
    }
}

void PendingEdits::keptAt(bool sentToo)
{
    clean_ = window_.image;
    if (sentToo)
        sent_ = window_.image;
    window_.history.stack().setClean();
    update();
}

void PendingEdits::saved()
{
    window_.history.record();   // an edit not yet a step is in the file too
    keptAt(false);
}

void PendingEdits::sent()
{
    keptAt(true);
}

void PendingEdits::replaced()
{
    keptAt(true);
}

void PendingEdits::offerLeftJournals()
{
    bool restoredOne = false;
    // Each stays locked until this ends: a window starting beside this one
    // does not offer it too.
    std::vector<LeftJournal> left = journal_.leftBehind();
    for (LeftJournal& journal : left) {
        QString fault;
        const std::optional<JournalContent> content = journal.read(&fault);
        if (!content) {
            const QString when = journal.lastWritten().toString(QStringLiteral("dd.MM.yyyy, HH:mm"));
            const QString aside = journal.setAside();
            qCWarning(lcTracking) << "journal" << journal.path() << "unreadable:" << fault;
            QString text = QStringLiteral("Nicht gespeicherte Änderungen vom %1 können nicht wiederhergestellt "
                                          "werden: %2.")
                               .arg(when, fault);
            if (!aside.isEmpty())
                text += QStringLiteral("\n\nDie Datei wurde beiseitegelegt: %1").arg(QDir::toNativeSeparators(aside));
            window_.dialogs.warning(text);
            continue;
        }
        if (restoredOne)
            continue;   // one set of edits at a time: the next start offers the others
        const QDateTime when = QDateTime::fromString(QString::fromStdString(content->time), Qt::ISODate);
        enum Answer { Restore, Discard };
        const int answer = window_.dialogs.askChoice(
            QStringLiteral("Nicht gespeicherte Änderungen vom %1 wiederherstellen?\n\n%2")
                .arg(when.toString(QStringLiteral("dd.MM.yyyy, HH:mm")), recordsChanged(content->changedRecords)),
            {QStringLiteral("Wiederherstellen"), QStringLiteral("Verwerfen")}, Restore);
        if (answer == Restore) {
            restore(*content);
            restoredOne = true;
        }
        journal.remove();   // after this window's own journal holds them
    }
}

void PendingEdits::restore(const JournalContent& content)
{
    EditHistory& history = window_.history;
    history.record();
    window_.image = content.image;
    window_.restored();
    // What showing it wrote back is not the journal's: flags exactly as they were.
    window_.image = content.image;
    history.record(QStringLiteral("Wiederherstellen"));
    update();
    writeJournal();
}

QString PendingEdits::changesText() const
{
    const std::vector<SettingsDifference> differences = compareSettings(clean_, window_.image);
    QStringList lines;
    for (const SettingsDifference& d : differences) {
        if (lines.size() == kNamedChanges) {
            lines << QStringLiteral("… und %1 weitere").arg(differences.size() - kNamedChanges);
            break;
        }
        lines << QString::fromStdString(d.text);
    }
    return lines.join(QLatin1Char('\n'));
}

bool PendingEdits::refuse()
{
    closeRefused_ = true;
    return false;
}

bool PendingEdits::mayClose()
{
    window_.history.record();
    bool transferCut = false;
    if (window_.transferRunning()) {
        enum Answer { End, Cancel };
        if (window_.dialogs.askChoice(QStringLiteral("Eine Übertragung läuft. Trotzdem beenden?"),
                                      {QStringLiteral("Beenden"), QStringLiteral("Abbrechen")}, Cancel) != End)
            return refuse();
        // Half read, the window's settings are worth neither saving nor sending.
        if (window_.downloadRunning()) {
            closeRefused_ = false;
            return true;
        }
        transferCut = true;
    }
    update();
    if (unsaved_) {
        enum Answer { Save, Discard, Cancel };
        const int answer = window_.dialogs.askChoice(
            QStringLiteral("Änderungen speichern?"),
            {QStringLiteral("Speichern…"), QStringLiteral("Verwerfen"), QStringLiteral("Abbrechen")}, Cancel,
            changesText());
        if (answer == Cancel)
            return refuse();
        if (answer == Discard) {
            timer_.stop();
            journal_.clear();
            closeRefused_ = false;
            return true;
        }
        window_.save();
        if (unsaved_)
            return refuse();   // the dialog was cancelled or the file not written
    }
    // Saved but not on the controller that is right there.
    if (!transferCut && unsent() && window_.linkUp()) {
        enum Answer { Send, Close, Cancel };
        const int answer = window_.dialogs.askChoice(
            QStringLiteral("Änderungen wurden nicht an die Steuerung gesendet."),
            {QStringLiteral("Senden"), QStringLiteral("Schließen"), QStringLiteral("Abbrechen")}, Cancel);
        if (answer == Send)
            window_.send();   // the window stays; the user closes again once it is sent
        if (answer != Close)
            return refuse();
    }
    closeRefused_ = false;
    return true;
}

}  // namespace lumivox
