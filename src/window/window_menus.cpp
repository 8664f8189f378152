// The menu bar above the form: the record's commands and, a click away,
// what the buttons on the pages do.
#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>
#include <functional>

#include "record/service_record.h"
#include "schedule/schedule_editor.h"
#include "window/file_actions.h"
#include "window/main_window.h"
#include "window/record_view.h"
#include "window/sensor_view.h"

namespace lumivox {

namespace {

struct MenuEntry {
    const char* menu;         // the menu's caption with its accelerator
    const char* text;         // nullptr: a separator
    const char* objectName;
    QKeySequence shortcut;
    std::function<void()> run;
};

// A button stands for its command: while it is locked (a transfer runs), the
// menu's click does nothing either.
void clickShown(QPushButton* first, QPushButton* second = nullptr)
{
    QPushButton* button = second && first->isHidden() ? second : first;
    if (button && button->isEnabled())
        button->click();
}

}  // namespace

void TVirelta::buildMenuBar()
{
    const ScheduleFace& face = schedule_->face();
    const MenuEntry entries[] = {
        {"&Datei", "Einstellungen &öffnen…", "Menu_Oeffnen", QKeySequence::Open, [&face] { clickShown(face.load); }},
        {"&Datei", "Einstellungen &speichern…", "Menu_Speichern", QKeySequence::Save,
         [&face] { clickShown(face.save); }},
        {"&Datei", nullptr, nullptr, {}, {}},
        {"&Datei", "&Beenden", "Menu_Beenden", QKeySequence(QStringLiteral("Ctrl+Q")), [this] { close(); }},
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
             QDir().mkpath(dataFolder());
             QDesktopServices::openUrl(QUrl::fromLocalFile(dataFolder()));
         }},
        {"&Hilfe", "Ü&ber Lumivox…", "Menu_Ueber", {},
         [this] {
             dialogs_->information(QStringLiteral("Lumivox %1\nKonfiguration von Virelta-Steuerungen.\n\n"
                                                  "Verlauf und Datenordner: %2")
                                       .arg(QCoreApplication::applicationVersion(),
                                            QDir::toNativeSeparators(dataFolder())));
         }},
    };
    QMenuBar* bar = menuBar();
    QMenu* menu = nullptr;
    for (const MenuEntry& e : entries) {
        if (!menu || menu->title() != QString::fromUtf8(e.menu)) {
            menu = bar->addMenu(QString::fromUtf8(e.menu));
            menu->setObjectName(QStringLiteral("Menu_") + QString::fromUtf8(e.menu).remove(QLatin1Char('&')));
        }
        if (!e.text) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(e.text));
        action->setObjectName(QString::fromLatin1(e.objectName));
        action->setShortcut(e.shortcut);
        connect(action, &QAction::triggered, this, e.run);
    }
}

}  // namespace lumivox
