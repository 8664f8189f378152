// Qt's own texts in the window's language: the buttons of the file dialogs
// and message boxes, the context menu of a text field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <memory>

#include "app/program_start.h"
#include "widgets/dialogs.h"

using namespace lumivox;

namespace {

// Qt marks a shortcut letter with '&'; dropping it lets the texts be compared with plain words.
QStringList withoutAccelerators(QStringList texts)
{
    for (QString& text : texts)
        text.remove(QLatin1Char('&'));
    return texts;
}

struct GermanQt : ::testing::Test {
    QList<QTranslator*> translators;
    QWidget parent;

    // Installed per test on the running application and removed again in TearDown.
    void SetUp() override { translators = installGermanQtTranslations(*qApp); }
    void TearDown() override
    {
        // Each translator is taken out of the application before it is deleted, so none is left
        // pointing at freed memory.
        for (QTranslator* translator : translators) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    // The button texts of the modal dialog that open() runs; the dialog is
    // closed as soon as they are read.
    QStringList buttonsOfModalDialog(const std::function<void()>& open)
    {
        QStringList texts;
        // The reader is held by a shared pointer it captures itself, so it can queue itself again;
        // clearing it after open() ends that cycle.
        auto read = std::make_shared<std::function<void()>>();
        *read = [&texts, read] {
            // The dialog may not be up on the first tick; the reader tries again every 10 ms until
            // it is.
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                QTimer::singleShot(10, *read);
                return;
            }
            // Only visible buttons count; a dialog can hold hidden ones with other texts.
            for (QPushButton* button : modal->findChildren<QPushButton*>())
                if (button->isVisible())
                    texts.push_back(button->text());
            // Rejecting the dialog ends its event loop, so open() returns.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        };
        // Queued before open(), whose modal loop is what runs the timer while open() waits.
        QTimer::singleShot(0, *read);
        open();
        *read = nullptr;
        return withoutAccelerators(texts);
    }
};

}  // namespace

TEST_F(GermanQt, DialogsAndContextMenusSpeakGerman)
{
    // The count installGermanQtTranslations is expected to give when Qt's German files are found.
    ASSERT_EQ(translators.size(), 2) << "Qt's German translations are not installed";
    WidgetDialogs dialogs(&parent);

#ifndef _WIN32   // Windows shows its own file dialogs, in the system's language
    const QStringList save = buttonsOfModalDialog([&] { dialogs.saveFileName(QStringLiteral("Virelta Schaltzeiten (*.vsz)|*.vsz"), QStringLiteral("vsz")); });
    EXPECT_TRUE(save.contains(QStringLiteral("Speichern"))) << save.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(save.contains(QStringLiteral("Abbrechen"))) << save.join(QLatin1Char('|')).toStdString();

    const QStringList open = buttonsOfModalDialog([&] { dialogs.openFileName(QStringLiteral("Virelta Schaltzeiten (*.vsz)|*.vsz")); });
    EXPECT_TRUE(open.contains(QStringLiteral("Öffnen"))) << open.join(QLatin1Char('|')).toStdString();
#endif

    const QStringList question = buttonsOfModalDialog([&] { dialogs.askYesNo(QStringLiteral("Frage")); });
    EXPECT_TRUE(question.contains(QStringLiteral("Ja")) && question.contains(QStringLiteral("Nein")))
        << question.join(QLatin1Char('|')).toStdString();

    QLineEdit field;
    // The menu belongs to the caller; the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList entries;
    for (QAction* action : menu->actions())
        entries.push_back(action->text().section(QLatin1Char('\t'), 0, 0));   // without the shortcut
    EXPECT_TRUE(withoutAccelerators(entries).contains(QStringLiteral("Alles auswählen")))
        << entries.join(QLatin1Char('|')).toStdString();
}

// A question that replaces something offers "Nein" first; the file dialogs
// open in the folder last used for their kind of file.
TEST_F(GermanQt, ConfirmDefaultsToNeinAndFileDialogsRememberTheirFolder)
{
    QTemporaryDir settings, vsz, pdf;
    // Remembered folders go to a temporary ini location, so they start empty and leave the user's
    // own settings alone.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    WidgetDialogs dialogs(&parent);
    const QString settingsFilter = QStringLiteral("Virelta Schaltzeiten (*.vsz)|*.vsz");
    const QString planFilter = QStringLiteral("PDF-Dokument (*.pdf)|*.pdf");

    // What the modal dialog that open() runs shows, read as it opens.
    const auto whenOpen = [](const std::function<void()>& open, const std::function<void(QWidget*)>& look) {
        auto read = std::make_shared<std::function<void()>>();
        *read = [read, look] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                QTimer::singleShot(10, *read);
                return;
            }
            look(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        };
        QTimer::singleShot(0, *read);
        open();
        *read = nullptr;   // it holds itself: let it go
    };

    QString defaultButton;
    // The reader rejects the box, so confirm returns false; the default button is read while it is
    // still open.
    whenOpen([&] { EXPECT_FALSE(dialogs.confirm(QStringLiteral("Frage"), QStringLiteral("Einzelheiten"))); },
             [&](QWidget* box) {
                 if (auto* message = qobject_cast<QMessageBox*>(box))
                     defaultButton = message->defaultButton() ? message->defaultButton()->text() : QString();
             });
    EXPECT_EQ(defaultButton.remove(QLatin1Char('&')), QStringLiteral("Nein"));

    EXPECT_EQ(lastFolder(settingsFilter), QString());
    // Given a file path, the folder is stored per filter, so the settings and the plan filter keep
    // folders of their own.
    rememberFolder(settingsFilter, vsz.filePath(QStringLiteral("a.vsz")));
    rememberFolder(planFilter, pdf.filePath(QStringLiteral("plan.pdf")));
    EXPECT_EQ(lastFolder(settingsFilter), vsz.path());
    EXPECT_EQ(lastFolder(planFilter), pdf.path());
    QString shown;
    whenOpen([&] { dialogs.saveFileName(settingsFilter, QStringLiteral("vsz")); },
             [&](QWidget* dialog) {
                 if (auto* files = qobject_cast<QFileDialog*>(dialog))
                     shown = files->directory().absolutePath();
             });
    // Both sides are absolute paths, so the two forms of the same folder compare equal.
    EXPECT_EQ(shown, QDir(vsz.path()).absolutePath());
}
