// Qt's own texts in the window's language: the buttons of the file dialogs
// and message boxes, the context menu of a text field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <memory>

#include "link/program_start.h"
#include "window/dialogs.h"

using namespace lumivox;

namespace {

QStringList withoutAccelerators(QStringList texts)
{
    for (QString& text : texts)
        text.remove(QLatin1Char('&'));
    return texts;
}

struct GermanQt : ::testing::Test {
    QList<QTranslator*> translators;
    QWidget parent;

    void SetUp() override { translators = installGermanQtTranslations(*qApp); }
    void TearDown() override
    {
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
        auto read = std::make_shared<std::function<void()>>();
        *read = [&texts, read] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                QTimer::singleShot(10, *read);
                return;
            }
            for (QPushButton* button : modal->findChildren<QPushButton*>())
                if (button->isVisible())
                    texts.push_back(button->text());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        };
        QTimer::singleShot(0, *read);
        open();
        *read = nullptr;
        return withoutAccelerators(texts);
    }
};

}  // namespace

TEST_F(GermanQt, DialogsAndContextMenusSpeakGerman)
{
    ASSERT_EQ(translators.size(), 2) << "Qt's German translations are not installed";
    WidgetDialogs dialogs(&parent);

    const QStringList save = buttonsOfModalDialog([&] { dialogs.saveFileName(QStringLiteral("Virelta Schaltzeiten (*.vsz)|*.vsz"), QStringLiteral("vsz")); });
    EXPECT_TRUE(save.contains(QStringLiteral("Speichern"))) << save.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(save.contains(QStringLiteral("Abbrechen"))) << save.join(QLatin1Char('|')).toStdString();

    const QStringList open = buttonsOfModalDialog([&] { dialogs.openFileName(QStringLiteral("Virelta Schaltzeiten (*.vsz)|*.vsz")); });
    EXPECT_TRUE(open.contains(QStringLiteral("Öffnen"))) << open.join(QLatin1Char('|')).toStdString();

    const QStringList question = buttonsOfModalDialog([&] { dialogs.askYesNo(QStringLiteral("Frage")); });
    EXPECT_TRUE(question.contains(QStringLiteral("Ja")) && question.contains(QStringLiteral("Nein")))
        << question.join(QLatin1Char('|')).toStdString();

    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList entries;
    for (QAction* action : menu->actions())
        entries.push_back(action->text().section(QLatin1Char('\t'), 0, 0));   // without the shortcut
    EXPECT_TRUE(withoutAccelerators(entries).contains(QStringLiteral("Alles auswählen")))
        << entries.join(QLatin1Char('|')).toStdString();
}
