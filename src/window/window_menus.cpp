// The menu bar above the form: the record's commands and, a click away,
// what the buttons on the pages do.
#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUndoStack>
#include <QUrl>
#include <functional>

#include "protocol/controller_link.h"
#include "record/service_record.h"
#include "schedule/schedule_editor.h"
#include "window/file_actions.h"
#include "window/main_window.h"
#include "tracking/record_view.h"
#include "window/sensor_view.h"
#include "tracking/comparisons.h"
#include "tracking/edit_history.h"
#include "tracking/report_actions.h"
#include "tracking/trace_view.h"

namespace lumivox {

namespace {

// One row of the menu table; consecutive rows with the same menu caption go into one menu.
struct MenuEntry {
    const char* menu;         // the menu's caption with its accelerator
    // With text null the row becomes a separator, and its objectName, shortcut and run are not
    // used.
    const char* text;         // nullptr: a separator
    const char* objectName;
    QKeySequence shortcut;
    std::function<void()> run;
    // Given the entry's action once it is made, for a view that keeps it.
    std::function<void(QAction*)> made = {};
};

// A button stands for its command: while it is locked (a transfer runs), the
// menu's click does nothing either.
void clickShown(QPushButton* first, QPushButton* second = nullptr)
{
    // With a second button given, the first is used unless it is hidden, since only one of the
    // pair is shown at a time; first must not be null whenever second is passed.
    QPushButton* button = second && first->isHidden() ? second : first;
    if (button && button->isEnabled())
        button->click();
}

}  // namespace

// Builds Rückgängig and Wiederholen from one table of member pointers, so each action keeps its
// text, enabled state and shortcuts in step with the undo stack.
void TVirelta::addUndoActions(QMenu* menu)
{
    QUndoStack& stack = history_->stack();
    const struct {
        const char* name;
        QString word;
        QList<QKeySequence> keys;
        void (QUndoStack::*run)();
        bool (QUndoStack::*can)() const;
        QString (QUndoStack::*text)() const;
        void (QUndoStack::*canChanged)(bool);
        void (QUndoStack::*textChanged)(const QString&);
    } actions[] = {
        {"Menu_Rueckgaengig", QStringLiteral("Rückgängig"), QKeySequence::keyBindings(QKeySequence::Undo),
         &QUndoStack::undo, &QUndoStack::canUndo, &QUndoStack::undoText, &QUndoStack::canUndoChanged,
         &QUndoStack::undoTextChanged},
        {"Menu_Wiederholen", QStringLiteral("Wiederholen"),
         {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}, &QUndoStack::redo,
         &QUndoStack::canRedo, &QUndoStack::redoText, &QUndoStack::canRedoChanged, &QUndoStack::redoTextChanged},
    };
    for (const auto& a : actions) {
        QAction* action = menu->addAction(a.word);
        action->setObjectName(QString::fromLatin1(a.name));
        action->setShortcuts(a.keys);
        // "Rückgängig: Schaltzeiten Mo, …", in the menu and its tooltip.
        const auto show = [action, word = a.word](const QString& step) {
            // An empty step text shows the bare word, e.g. "Rückgängig"; otherwise the word, a
            // colon and the step are joined.
            const QString text = step.isEmpty() ? word : word + QStringLiteral(": ") + step;
            action->setText(text);
            action->setToolTip(text);
        };
        // Text and enabled state are set once from the stack now, and the stack's change signals
        // keep them current afterwards.
        show((stack.*a.text)());
        action->setEnabled((stack.*a.can)());
        connect(&stack, a.textChanged, action, show);
        connect(&stack, a.canChanged, action, &QAction::setEnabled);
        // A transfer writes the image frame by frame: no step is taken back meanwhile.
        connect(action, &QAction::triggered, &stack, [this, &stack, run = a.run] {
            const LinkState& state = controller_->state();
            if (!state.DownloadActive && !state.UploadActive)
                (stack.*run)();
        });
    }
}

void TVirelta::buildMenuBar()
{
    // The lambdas capture face by reference and read its buttons at click time, so it must outlive
    // the actions.
    const ScheduleFace& face = schedule_->face();
    const MenuEntry entries[] = {
        {"&Datei", "Einstellungen &öffnen…", "Menu_Oeffnen", QKeySequence::Open, [&face] { clickShown(face.load); }},
        {"&Datei", "Einstellungen &speichern…", "Menu_Speichern", QKeySequence::Save,
         [&face] { clickShown(face.save); }},
        {"&Datei", nullptr, nullptr, {}, {}},
        {"&Datei", "Anlagenprotokoll als &PDF…", "Menu_ProtokollPdf", {}, [this] { report_->saveAsPdf(); }},
        {"&Datei", "Anlagenprotokoll &drucken…", "Menu_ProtokollDrucken", QKeySequence::Print,
         [this] { report_->print(); }},
        {"&Datei", nullptr, nullptr, {}, {}},
        {"&Datei", "&Beenden", "Menu_Beenden", QKeySequence(QStringLiteral("Ctrl+Q")), [this] { close(); }},
        {"&Bearbeiten", nullptr, nullptr, {}, {}},
        {"&Bearbeiten", "Vergleichen mit &Datei…", "Menu_VergleichDatei", {}, [this] { comparisons_->withFile(); }},
        {"&Bearbeiten", "Vergleichen mit Eintrag im &Verlauf…", "Menu_VergleichVerlauf", {},
         [this] { record_->showHistory(); }},
        {"&Bearbeiten", "Vergleichen mit der &Steuerung", "Menu_VergleichSteuerung", {},
         [this] { comparisons_->withController(); }},
        {"&Bearbeiten", "Vergleichen mit den V&orgabewerten", "Menu_VergleichVorgaben", {},
         [this] { comparisons_->withDefaults(); }},
        {"&Bearbeiten", nullptr, nullptr, {}, {}},
        {"&Bearbeiten", "&Was wird gesendet?", "Menu_Vorschau", {}, [&face] { clickShown(face.preview); }},
        {"&Anlage", "Steuerung --> &PC", "Menu_Lesen", QKeySequence(QStringLiteral("F5")),
         [&face] { clickShown(face.downloadShutters, face.downloadConservatory); }},
        {"&Anlage", "PC --> &Steuerung", "Menu_Senden", {},
         [&face] { clickShown(face.uploadShutters, face.uploadConservatory); }},
        {"&Anlage", nullptr, nullptr, {}, {}},
        {"&Anlage", "&Verlauf…", "Menu_Verlauf", QKeySequence(QStringLiteral("Ctrl+H")),
         [this] { record_->showHistory(); }},
        {"&Anlage", "Anlage &wählen…", "Menu_AnlageWaehlen", {}, [this] { record_->chooseSite(); }},
        {"E&xtras", "&Messwerte…", "Menu_Messwerte", {}, [this] { sensors_->MesswerteClick(); }},
        {"E&xtras", "&Datenordner öffnen", "Menu_Datenordner", {},
         [] {
             // The folder is created first, so opening it works even before anything has been
             // written there.
             QDir().mkpath(dataFolder());
             QDesktopServices::openUrl(QUrl::fromLocalFile(dataFolder()));
         }},
        {"E&xtras", nullptr, nullptr, {}, {}},
        {"E&xtras", "Dia&gnose aufzeichnen…", "Menu_Diagnose", {}, [this] { trace_->toggle(); },
         [this](QAction* action) { trace_->setAction(action); }},
        {"&Hilfe", "Ü&ber Lumivox…", "Menu_Ueber", {},
         [this] {
             // %1 is the application version and %2 the data folder written with the platform's
             // separators.
             dialogs_->information(QStringLiteral("Lumivox %1\nKonfiguration von Virelta-Steuerungen.\n\n"
                                                  "Verlauf und Datenordner: %2")
                                       .arg(QCoreApplication::applicationVersion(),
                                            QDir::toNativeSeparators(dataFolder())));
         }},
    };
    QMenuBar* bar = menuBar();
    QMenu* menu = nullptr;
    for (const MenuEntry& e : entries) {
        // A new menu starts whenever the caption differs from the previous row's, so the rows of
        // one menu must stay adjacent. A caption that appears again after another menu would add a
        // second menu with that name.
        if (!menu || menu->title() != QString::fromUtf8(e.menu)) {
            menu = bar->addMenu(QString::fromUtf8(e.menu));
            // The object name drops the accelerator ampersand, e.g. "&Bearbeiten" gives
            // "Menu_Bearbeiten".
            menu->setObjectName(QStringLiteral("Menu_") + QString::fromUtf8(e.menu).remove(QLatin1Char('&')));
            // Undo and redo therefore come first in Bearbeiten, ahead of its leading separator.
            if (menu->objectName() == QLatin1String("Menu_Bearbeiten"))
                addUndoActions(menu);
        }
        if (!e.text) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(e.text));
        action->setObjectName(QString::fromLatin1(e.objectName));
        // A default-constructed key sequence leaves the action without a shortcut.
        action->setShortcut(e.shortcut);
        // The window is the connection's context, so the command is dropped once the window is
        // destroyed.
        connect(action, &QAction::triggered, this, e.run);
        if (e.made)
            e.made(action);
    }
}

}  // namespace lumivox
