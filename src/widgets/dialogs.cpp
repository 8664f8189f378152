/*
 * Real Qt dialogs: message boxes, file dialogs and input dialogs, each modal under parent_, except
 * notice, which shows a label inside parent_ that hides itself. The file dialogs start in the
 * folder from lastFolder and, after a choice, store that file's folder with rememberFolder. Both
 * are keyed by the filter's extension in the store from userSettings. qtFileFilter cuts the
 * program's two-part filter down to the part Qt's dialogs understand.
 */
#include "widgets/dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <QPushButton>
#include <QSettings>

namespace lumivox {

// Keeps the text before the first '|'; a filter without '|' comes back whole.
QString qtFileFilter(const QString& filter)
{
    return filter.section(QLatin1Char('|'), 0, 0);
}

namespace {

// "…|*.vsz" -> "Ordner/vsz": one folder per kind of file.
QString folderKey(const QString& filter)
{
    // The pattern after the first '|', such as "*.vsz". A filter without '|' or '.' gives an empty
    // extension and so the key "Ordner/".
    const QString pattern = filter.section(QLatin1Char('|'), 1, 1);
    return QStringLiteral("Ordner/") + pattern.section(QLatin1Char('.'), -1);
}

}  // namespace

// A new QSettings on each call; every caller reads and writes the same user-scope INI store of
// organisation "Lumivox" and application "lumivox".
QSettings userSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lumivox"), QStringLiteral("lumivox"));
}

QString lastFolder(const QString& filter)
{
    const QString folder = userSettings().value(folderKey(filter)).toString();
    // A stored folder that no longer exists, or is not a directory, gives an empty string, so the
    // file dialog opens in its default folder.
    return QFileInfo(folder).isDir() ? folder : QString();
}

void rememberFolder(const QString& filter, const QString& path)
{
    // An empty path, as from a cancelled open dialog, stores nothing; otherwise the file's folder
    // is kept, not the file.
    if (!path.isEmpty())
        userSettings().setValue(folderKey(filter), QFileInfo(path).absolutePath());
}

bool WidgetDialogs::askYesNo(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigen"), text, QMessageBox::NoButton, parent_);
    QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.exec();
    // Any outcome other than a click on Ja, including closing the box, gives false.
    return box.clickedButton() == yes;
}

bool WidgetDialogs::confirm(const QString& text, const QString& details)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Bestätigen"), text, QMessageBox::NoButton, parent_);
    QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    // Nein is both default and escape button, so Enter or Escape without a choice answers no.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
    return box.clickedButton() == yes;
}

int WidgetDialogs::askChoice(const QString& text, const QStringList& buttons, int safeButton, const QString& details)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Bestätigen"), text, QMessageBox::NoButton, parent_);
    QList<QPushButton*> added;
    for (const QString& caption : buttons)
        added << box.addButton(caption, QMessageBox::ActionRole);
    // An out-of-range safeButton, such as -1, or 3 with three buttons, sets no default or escape
    // button.
    if (safeButton >= 0 && safeButton < added.size()) {
        box.setDefaultButton(added[safeButton]);
        box.setEscapeButton(added[safeButton]);
    }
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
    // When the box closes without a click on an added button, indexOf gives -1 and safeButton is
    // returned as it was passed. With buttons {A, B, C} and safeButton 1, Escape clicks B and the
    // answer is 1.
    const auto clicked = added.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return clicked >= 0 ? static_cast<int>(clicked) : safeButton;
}

void WidgetDialogs::information(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok, parent_);
    box.exec();
}

void WidgetDialogs::warning(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warnung"), text, QMessageBox::Ok, parent_);
    box.exec();
}

void WidgetDialogs::notice(const QString& text)
{
    // Without a parent window there is nowhere to place the label, so the notice is dropped.
    if (!parent_)
        return;
    // One label at the top of the window, over the free space of its title
    // area, reused: a new notice replaces the last one and starts its time
    // again.
    auto* label = parent_->findChild<QLabel*>(QStringLiteral("Hinweis"), Qt::FindDirectChildrenOnly);
    // The label and its single-shot timer are made once and found again by object name on later
    // calls; the timer is the label's child, so it lives as long as the label.
    if (!label) {
        label = new QLabel(parent_);
        label->setObjectName(QStringLiteral("Hinweis"));
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(QStringLiteral(
            "QLabel { background: #fff8d0; color: black; border: 1px solid #b8a040; padding: 6px 12px; }"));
        auto* timer = new QTimer(label);
        timer->setObjectName(QStringLiteral("HinweisTimer"));
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, label, &QWidget::hide);
    }
    label->setText(text);
    label->adjustSize();
    const QRect area = parent_->rect();
    // Centred horizontally, 12 pixels below the top. In a 600-pixel-wide window the centre x is
    // 299, so a 200-pixel label lands at x 199.
    label->move(area.center().x() - label->width() / 2, area.top() + 12);
    label->raise();
    label->show();
    // Restarting the timer gives each new text the full kNoticeMs before the label hides.
    label->findChild<QTimer*>(QStringLiteral("HinweisTimer"))->start(kNoticeMs);
}

void WidgetDialogs::error(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), text, QMessageBox::Ok, parent_);
    box.exec();
}

QString WidgetDialogs::saveFileName(const QString& filter, const QString& defaultSuffix)
{
    // The overwrite question is the program's own, so the dialog asks none.
    QFileDialog dialog(parent_, QStringLiteral("Speichern unter"), lastFolder(filter), qtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A cancel, or an accept without a selection, returns an empty string and leaves the
    // remembered folder unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().first();
    rememberFolder(filter, path);
    return path;
}

QString WidgetDialogs::openFileName(const QString& filter)
{
    // getOpenFileName returns an empty string on cancel, which rememberFolder ignores.
    const QString path =
        QFileDialog::getOpenFileName(parent_, QStringLiteral("Öffnen"), lastFolder(filter), qtFileFilter(filter));
    rememberFolder(filter, path);
    return path;
}

QString WidgetDialogs::askText(const QString& title, const QString& label, const QString& initial)
{
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    // A cancel returns a null string, unlike the empty one returned below for OK on an empty line.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // Empty but not null: OK on an empty line is an answer, not a cancel.
    const QString text = dialog.textValue().trimmed();
    return text.isNull() ? QStringLiteral("") : text;
}

QString WidgetDialogs::chooseText(const QString& title, const QString& label, const QStringList& items,
                                  const QString& initial)
{
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    QStringList choices = items;
    // An initial text that is not among the items is put first so the combo can show it; an empty
    // initial adds nothing.
    if (!initial.isEmpty() && !choices.contains(initial))
        choices.prepend(initial);
    dialog.setComboBoxItems(choices);
    dialog.setComboBoxEditable(true);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    // At least 420 pixels wide so that long items fit; the height stays the hint's.
    dialog.resize(std::max(dialog.sizeHint().width(), 420), dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // The chosen or typed text, trimmed; a cancel gives a null string.
    return dialog.textValue().trimmed();
}

}  // namespace lumivox
