/*
 * Shows a read-only dialog with the text of what an upload would send; the dialog is built on the
 * first click and reused after that. Without a link, or with no motors reported, the text says
 * nothing will be sent. Otherwise it names the controller and describes the plan previewUpload
 * makes for the current image. When a controller-settings source is set and returns an image, an
 * empty comparison with that image marks the preview unchanged. The dialog only displays text.
 */
#include "window/upload_preview_view.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text.h"
#include "file/settings_diff.h"
#include "protocol/controller_link.h"
#include "session/upload_preview.h"

namespace lumivox {

UploadPreviewView::UploadPreviewView(const ControllerLink& link, const SettingsImage& image, QPushButton* button,
                                     QWidget* dialogParent)
    : link_(link), image_(image), dialogParent_(dialogParent)
{
    // Without a button nothing here triggers the preview, though the slot can still be called
    // directly.
    if (button)
        connect(button, &QPushButton::clicked, this, &UploadPreviewView::Vorschau_ButtonClick);
}

void UploadPreviewView::Vorschau_ButtonClick()
{
    // The dialog and its text box are built once and kept; Schließen only hides the dialog, so the
    // next click refills the same one.
    if (!dialog_) {
        dialog_ = new QDialog(dialogParent_);
        dialog_->setObjectName(QStringLiteral("Vorschau_Dialog"));
        dialog_->setWindowTitle(QStringLiteral("Was wird gesendet?"));
        dialog_->resize(860, 560);
        auto* layout = new QVBoxLayout(dialog_);
        text_ = new QPlainTextEdit(dialog_);
        text_->setObjectName(QStringLiteral("Vorschau_Text"));
        text_->setReadOnly(true);
        text_->setLineWrapMode(QPlainTextEdit::NoWrap);
        text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        layout->addWidget(text_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog_);
        buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
        connect(buttons, &QDialogButtonBox::rejected, dialog_, &QDialog::hide);
        layout->addWidget(buttons);
    }
    QString text;
    if (link_.state().LinkDown || link_.features().MotorCount == 0) {
        // The upload does nothing without a controller, and what it would
        // send depends on the controller's kind, known from its identity.
        text = QStringLiteral("Keine Verbindung zur Steuerung: es wird nichts gesendet.");
    } else {
        UploadPreview preview = previewUpload(image_, link_.features());
        // The source is asked on every click, so the comparison uses the controller's settings as
        // they are known at that moment. No source, or a null result, leaves unchanged false.
        const SettingsImage* controller = controllerSettings_ ? controllerSettings_() : nullptr;
        preview.unchanged = controller && compareSettings(*controller, image_).empty();
        // The identity is decoded from Windows-1252 and trimmed before it heads the text.
        text = QStringLiteral("Steuerung: ") + fromWindows1252(link_.features().Identity).trimmed() +
               QStringLiteral("\n") + QString::fromStdString(describe(preview));
    }
    text_->setPlainText(text);
    dialog_->show();
    dialog_->raise();
}

}  // namespace lumivox
